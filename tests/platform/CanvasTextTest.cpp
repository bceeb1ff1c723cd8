// Text on the canvas: how design faces resolve on this desktop, the symbol
// tables, metrics, the two reference points, rotation, clipping, and text
// kept as text (and sized right) when replayed from a recorded picture.

#include "platform/Canvas.h"
#include "platform/FontFaces.h"
#include "platform/Screen.h"
#include "platform/SymbolMaps.h"
#include "printengine/PainterPrintSurface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>
#include <limits>

using namespace pennaro;

namespace {

// Unites one-pixel rects into the bounding box of every non-white pixel. An image with no ink
// gives an empty QRect, which the tests check with isEmpty.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Paints with a fresh canvas on a new white RGB32 image, 200 by 120 unless a size is given, and
// returns that image.
QImage Draw(const std::function<void(TCanvas&)>& draw, QSize size = QSize(200, 120))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TCanvas c;
    c.Begin(&p);
    draw(c);
    return image;
}

// A negative height selects the character height without internal leading. With -13, for example,
// the internal leading is the cell height minus 13, as metricsFollowTheCellModel checks.
void SetFont(TCanvas& c, const QString& name, int height)
{
    c.Font().SetName(name);
    c.Font().SetHeight(height);
    c.Font().SetColor(clBlack);
}

} // namespace

class CanvasTextTest : public QObject {
    Q_OBJECT

private slots:
    // Fixing the resolution at 96 pixels per inch keeps font sizes and the metrics below
    // independent of this desktop's screen.
    void initTestCase() { SetPixelsPerInchForTesting(96); }

    void designFacesResolveToInstalledFaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        // Design names resolve to faces installed here, whatever their case. A face that is not
        // installed falls back to Liberation Sans, and the symbol faces go to Symbola.
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("case") << "arial" << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
        QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
        QTest::newRow("not installed") << "No Such Face 123" << "Liberation Sans";
        QTest::newRow("WingDings") << "WingDings" << "Symbola";
        QTest::newRow("Symbol") << "Symbol" << "Symbola";
    }
    void designFacesResolveToInstalledFaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        TFont font;
        font.SetName(name);
        const QFont drawing = DrawingFont(font, -13);
        // The face that is actually used, not just the name asked for.
        QCOMPARE(QFontInfo(drawing).family(), family);
        // Name() must equal at most the first 31 characters of what was set, so resolving never
        // rewrites the stored name; every row here is shorter than that.
        QCOMPARE(font.Name(), name.left(31)); // the stored name never changes
    }

    void familiesMatchAsTheFontDatabaseLists_data()
    {
        const QStringList listed{QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Roman [urw]"),
                                 QStringLiteral("Nimbus Roman [UKWN]"), QStringLiteral("C059 [UKWN]")};
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        // Matching ignores case. A bare name matches an entry listed with a foundry in brackets,
        // and a name given with a foundry matches only that foundry. Part of a name, the foundry
        // alone and the empty name never match.
        QTest::newRow("plain") << listed << "DejaVu Sans" << true;
        QTest::newRow("case") << listed << "dejavu sans" << true;
        QTest::newRow("made by two foundries") << listed << "Nimbus Roman" << true;
        QTest::newRow("made by one foundry, listed with it") << listed << "C059" << true;
        QTest::newRow("with its foundry") << listed << "Nimbus Roman [urw]" << true;
        QTest::newRow("foundry in another case") << listed << "nimbus roman [URW]" << true;
        QTest::newRow("another foundry") << listed << "Nimbus Roman [adobe]" << false;
        QTest::newRow("part of a name") << listed << "Nimbus" << false;
        QTest::newRow("the foundry alone") << listed << "urw" << false;
        QTest::newRow("empty") << listed << "" << false;
    }
    void familiesMatchAsTheFontDatabaseLists()
    {
        QFETCH(QStringList, families);
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QCOMPARE(FamilyListed(name, families), listed);
    }

    void facesListedWithTheirFoundryAreInstalled()
    {
        // Every family this desktop lists only as "Family [Foundry]" is
        // drawn in itself, not in the fallback face.
        QStringList bare;
        const QStringList families = QFontDatabase::families();
        for (const QString& f : families) {
            // open > 0 requires some name before " [", and the family counts only if its bare name
            // is missing from the list.
            const qsizetype open = f.lastIndexOf(QLatin1String(" ["));
            if (open > 0 && f.endsWith(QLatin1Char(']')) && !families.contains(f.left(open)))
                bare << f.left(open);
        }
        bare.removeDuplicates();
        if (bare.isEmpty())
            QSKIP("no face here is made by more than one foundry");
        for (const QString& name : bare) {
            // ResolveFace must put the family itself first, not a substitute.
            QCOMPARE(ResolveFace(name).families.value(0), name);
            TFont font;
            font.SetName(name);
            // The face drawn is reported with its foundry.
            QCOMPARE(QFontInfo(DrawingFont(font, -13)).family().section(QStringLiteral(" ["), 0, 0), name);
        }
    }

    void symbolTablesMapEveryFaceCode_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        // Faces are found by name in any case. The private-use form 0xF000 plus the code maps like
        // the code itself, and space maps to space. A code without a symbol, or below 0x20, gives
        // 0.
        QTest::newRow("wingdings pencil") << "Wingdings" << 0x21 << 0x1F589;
        QTest::newRow("private-use form") << "Wingdings" << 0xF021 << 0x1F589;
        QTest::newRow("wingdings space") << "Wingdings" << 0x20 << 0x20;
        QTest::newRow("wingdings flag unmapped") << "Wingdings" << 0xFF << 0;
        QTest::newRow("symbol alpha") << "Symbol" << 0x61 << 0x03B1;
        QTest::newRow("symbol Delta") << "symbol" << 0x44 << 0x0394;
        QTest::newRow("below range") << "Webdings" << 0x1F << 0;
        // Wingdings 2 is looked up in its own table, not in the Wingdings one.
        QTest::newRow("wingdings 2 own table") << "Wingdings 2" << 0x84 << 0x2E3F;
    }
    void symbolTablesMapEveryFaceCode()
    {
        QFETCH(QString, face);
        QFETCH(int, code);
        QFETCH(int, expected);
        const SymbolMap* map = SymbolMapForFace(face);
        QVERIFY(map != nullptr);
        QCOMPARE(int(map->Lookup(char32_t(code))), expected);
        // An ordinary text face has no table at all.
        QVERIFY(SymbolMapForFace(u"Arial") == nullptr);
    }

    void symbolaDrawsEveryMappedCode()
    {
        // Every symbol of every table must come from a real glyph of the
        // font chosen for it, never from an automatic fallback.
        const QRawFont symbola = QRawFont::fromFont(DrawingFont([] {
            TFont f;
            f.SetName(QStringLiteral("Wingdings"));
            return f;
        }(), -20));
        // The lambda above builds a TFont named Wingdings, so the raw font is the face that
        // DrawingFont picks for it at -20.
        QCOMPARE(symbola.familyName(), QStringLiteral("Symbola"));
        int mapped = 0;
        for (const char* face : {"Wingdings", "Wingdings 2", "Wingdings 3", "Webdings", "Symbol"}) {
            const SymbolMap* map = SymbolMapForFace(QString::fromLatin1(face));
            QVERIFY(map != nullptr);
            // Each code 0x21..0xFF of every table is checked; codes that map to 0 are skipped.
            for (char32_t code = 0x21; code <= 0xFF; ++code) {
                const char32_t u = map->Lookup(code);
                if (u == 0)
                    continue;
                ++mapped;
                // On failure the message names the face, the code and the value it maps to, both
                // in hex.
                QVERIFY2(symbola.supportsCharacter(u), qPrintable(QStringLiteral("%1 0x%2 -> U+%3")
                                                                      .arg(QLatin1String(face))
                                                                      .arg(uint(code), 0, 16)
                                                                      .arg(uint(u), 0, 16)));
            }
        }
        // The mapped codes total 1053 over the five tables, so a table that gains or loses an
        // entry fails here.
        QCOMPARE(mapped, 221 + 216 + 207 + 222 + 187);
    }

    void symbolTextIsMeasuredAsDrawn()
    {
        // The canvas is never begun, so measuring has to work without a painter.
        TCanvas c;
        SetFont(c, QStringLiteral("Wingdings"), -32);
        // -32 asks for a 32-pixel character height, and the first Wingdings code must take up some
        // room.
        const QSize pencil = c.TextExtent(QStringLiteral("!"));
        QVERIFY(pencil.width() > 0);
        // A code without a symbol takes no room and draws nothing.
        QCOMPARE(c.TextWidth(QString(QChar(0xFF))), 0);
        const QImage image = Draw([](TCanvas& c) {
            SetFont(c, QStringLiteral("Wingdings"), -32);
            c.TextOut(10, 10, QString(QChar(0xFF)));
        });
        // 0xFF has no Wingdings symbol, as the table rows above show, so not even a fallback box
        // may be inked.
        QVERIFY(InkBox(image).isEmpty());
    }

    void absurdHeightsStayBounded()
    {
        // Heights from damaged designs: measured and drawn without
        // exhausting the machine.
        for (int height : {std::numeric_limits<int>::min(), -100000, 0, 100000, std::numeric_limits<int>::max()}) {
            TCanvas c;
            SetFont(c, QStringLiteral("Arial"), height);
            const TTextMetric m = c.TextMetrics();
            // The heights tried include both int extremes and 0. Each must still give a positive
            // height and widths under 20000 pixels.
            QVERIFY(m.Height > 0 && m.Height < 20000);
            QVERIFY(c.TextWidth(QStringLiteral("W")) < 20000);
        }
    }

    void metricsFollowTheCellModel()
    {
        TCanvas c;
        SetFont(c, QStringLiteral("Arial"), -13);
        const TTextMetric m = c.TextMetrics();
        // Height is ascent plus descent. With -13 the internal leading is whatever the cell adds
        // above 13 pixels, which must be 0 to 4 here.
        QCOMPARE(m.Height, m.Ascent + m.Descent);
        QCOMPARE(m.InternalLeading, m.Height - 13);
        QVERIFY(m.InternalLeading >= 0 && m.InternalLeading <= 4);
        QVERIFY(m.AveCharWidth > 3 && m.AveCharWidth < 9);
        // TextHeight ignores the string and returns the cell height. AVAV below also contains the
        // pair VA, so it is exactly twice AV only if no pair of letters changes spacing.
        QCOMPARE(c.TextHeight(QStringLiteral("Hello")), m.Height);
        // Widths add up: no pair kerning between characters.
        QCOMPARE(c.TextWidth(QStringLiteral("AVAV")), 2 * c.TextWidth(QStringLiteral("AV")));
    }

    void textOutPlacesTheCellAtTheReferencePoint()
    {
        TTextMetric m;
        int width = 0;
        const QImage image = Draw([&](TCanvas& c) {
            SetFont(c, QStringLiteral("Arial"), -40);
            m = c.TextMetrics();
            width = c.TextWidth(QStringLiteral("H"));
            // With the default alignment, (20, 10) is the top-left corner of the cell.
            c.TextOut(20, 10, QStringLiteral("H"));
        });
        // ink.bottom() + 1 is the row just under the H, which is the baseline at 10 + Ascent. An
        // ascent of 36, say, expects the last inked row at 45.
        const QRect ink = InkBox(image);
        // "H" stands on the baseline (ascent below the top) and starts near x.
        QVERIFY2(qAbs(ink.bottom() + 1 - (10 + m.Ascent)) <= 1, qPrintable(QString::number(ink.bottom())));
        // The left edge may sit up to a quarter of the glyph's width right of x, to allow for its
        // side bearing.
        QVERIFY(ink.left() >= 20 && ink.left() <= 20 + width / 4);

        const QImage centred = Draw([&](TCanvas& c) {
            SetFont(c, QStringLiteral("Arial"), -40);
            // BottomCenter makes (100, 80) the middle of the cell's bottom edge, so the baseline
            // sits Descent above row 80 and the ink centres on x = 100.
            c.SetTextAlign(TTextAlign::BottomCenter);
            c.TextOut(100, 80, QStringLiteral("H"));
        });
        const QRect cink = InkBox(centred);
        QVERIFY(qAbs(cink.center().x() - 100) <= 1);
        // m comes from the first drawing, which used the same face and height.
        QVERIFY2(qAbs(cink.bottom() + 1 - (80 - m.Descent)) <= 1, qPrintable(QString::number(cink.bottom())));
    }

    void escapementTurnsCounterClockwise()
    {
        const QImage image = Draw(
            [](TCanvas& c) {
                SetFont(c, QStringLiteral("Arial"), -30);
                // Escapement counts tenths of a degree counter-clockwise: 900 is a quarter turn
                // and 1800 half a turn.
                c.SetEscapement(900);
                c.TextOut(50, 150, QStringLiteral("HHHH"));
            },
            QSize(200, 200));
        const QRect ink = InkBox(image);
        // Running upwards from the reference point, the cell to its right.
        QVERIFY(ink.height() > ink.width() * 2);
        // The quarter turn puts the cell's top-left reference point at the bottom-left of the ink.
        // The ink therefore ends within 10 pixels above y = 150 and starts within 10 pixels right
        // of x = 50.
        QVERIFY(ink.bottom() <= 150 && ink.bottom() > 140);
        QVERIFY(ink.left() >= 50 && ink.left() < 60);

        // Half a turn: upside down, running left from the reference point.
        const QRect upsideDown = InkBox(Draw(
            [](TCanvas& c) {
                SetFont(c, QStringLiteral("Arial"), -30);
                c.SetEscapement(1800);
                c.TextOut(150, 100, QStringLiteral("HHHH"));
            },
            QSize(200, 200)));
        // Half a turn puts the cell above and to the left of (150, 100), so the ink's right and
        // bottom edges lie within 10 pixels of that point.
        QVERIFY(upsideDown.right() <= 150 && upsideDown.right() > 140);
        QVERIFY(upsideDown.bottom() <= 100 && upsideDown.bottom() > 90);
        QVERIFY(upsideDown.width() > upsideDown.height() * 2);
    }

    void textRectDrawsNothingOutsideTheClip()
    {
        const QImage image = Draw([](TCanvas& c) {
            SetFont(c, QStringLiteral("Arial"), -40);
            // The clip is 30 wide, while four Ws at 40 pixels run far past it. Some ink must show,
            // and none may reach x = 30.
            c.TextRect(QRect(0, 0, 30, 120), 5, 5, QStringLiteral("WWWW"));
        });
        const QRect ink = InkBox(image);
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.right() < 30);
    }

    void stretchedPictureTextKeepsItsSizeOnAnyDevice_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("screen") << 96;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
    }
    void stretchedPictureTextKeepsItsSizeOnAnyDevice()
    {
        // Elements print as pictures of their box stretched onto the page:
        // the text must grow with the page's resolution exactly like lines
        // do, whatever the device.
        QFETCH(int, dpi);
        // Draws a 96 by 48 picture: text in the top rows, and a line at y = 40 that lies outside
        // the top 30 rows measured below.
        auto drawing = [](QPainter& p) {
            TCanvas c;
            c.Begin(&p);
            SetFont(c, QStringLiteral("Arial"), -20);
            c.TextOut(0, 0, QStringLiteral("MMMM"));
            c.Pen().SetColor(clBlack);
            c.MoveTo(0, 40);
            c.LineTo(96, 40);
        };
        // The page is dpi pixels wide plus a margin. Dots per metre are dpi / 0.0254, so 300 dpi
        // gives 11811.
        QImage page(dpi + 10, dpi / 2 + 10, QImage::Format_RGB32);
        page.fill(Qt::white);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        {
            // The painter lives in its own scope so it has finished before the page is read.
            QPainter painter(&page);
            TPainterPrintSurface report(&painter, dpi, dpi);
            // The drawing is replayed from its 96 by 48 box onto the page at the top-left corner.
            report.StretchPicture(0, 0, 1.0, 0.5, QSize(96, 48), drawing);
        }
        // The same drawing on a plain image at 96 pixels per inch is the reference. The drawing
        // lambda builds its own canvas on the painter it is given.
        const QImage screen = Draw([&](TCanvas& c) { drawing(*c.Painter()); }, QSize(96, 48));
        // k scales screen pixels to page pixels. At 300 dpi, k = 3.125, so the text band is
        // int(93.75) = 93 rows and the tolerance is 6.25 pixels.
        const double k = dpi / 96.0;
        const QRect text = InkBox(page.copy(0, 0, page.width(), int(30 * k)));
        const QRect ref = InkBox(screen.copy(0, 0, 96, 30));
        QVERIFY2(qAbs(text.width() - ref.width() * k) <= 2 * k && qAbs(text.height() - ref.height() * k) <= 2 * k,
                 qPrintable(QStringLiteral("%1x%2 vs %3x%4 at %5").arg(text.width()).arg(text.height())
                                .arg(ref.width()).arg(ref.height()).arg(k)));
    }
};

QTEST_MAIN(CanvasTextTest)
#include "CanvasTextTest.moc"
