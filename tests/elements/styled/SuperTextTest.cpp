// The text-art element: its stored form, layout, the letters drawn only
// through glyph paths, the cut caption and the placeholder, the menu and the
// properties round trip.

#include "design/OffscreenPanel.h"
#include "elements/styled/Gsupertext.h"
#include "elements/text/ZoomedFont.h"
#include "files/ClassRegistry.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "platform/CommonDialogs.h"
#include "printengine/PainterPrintSurface.h"
#include "support/DesignFixture.h"
#include "support/PaintProbe.h"
#include "support/RecordingPrintSurface.h"
#include "support/StreamBytes.h"

#include <QPdfWriter>
#include <QProcess>
#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// Builds the stored form of an identifier value: a one-byte prefix, then the name as S writes it.
QByteArray Ident(const char* name)
{
    // Used for every enumeration and named colour in the expected streams, so the expected bytes
    // change in one place if the prefix does.
    return B({7}) + S(name);
}

// The properties of a new element as the writer stores them.
QByteArray DefaultProperties()
{
    return S("BorderStyle") + Ident("bsNone") + S("ControlTransparent") + B({9}) + S("BGColor") + Ident("clWhite") +
           S("Caption") + B({6}) + S("Text") + S("Font.Color") + Ident("clBlack") + S("Font.Height") + B({2, 0xC0}) +
           S("Font.Name") + B({6}) + S("Arial") + S("Font.Style") + B({0x0B}) + S("fsBold") + B({0}) +
           S("FillDirection") + Ident("gdRight") + S("GradientToColor") + Ident("clYellow") + S("GradientFromColor") +
           Ident("clBlue") + S("OutlineColor") + Ident("clBlack") + S("OutlineStyle") + Ident("psSolid") +
           S("OutlineWidth") + B({2, 1}) + S("SurfaceType") + Ident("stGradientFill");
}

// A 2 x 2 24-bit bitmap file as a design stores it ("Data": the file's
// length, then the file): red, green / blue, white, rows bottom-up.
QByteArray TextureData()
{
    const QByteArray pixels = B({0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    const QByteArray file = QByteArray("BM") + Int32(70) + Int32(0) + Int32(54) + Int32(40) + Int32(2) + Int32(2) +
                            B({1, 0, 24, 0}) + Int32(0) + Int32(16) + Int32(2835) + Int32(2835) + Int32(0) + Int32(0) +
                            pixels;
    return Int32(file.size()) + file;
}

// Drops the alpha byte so pixels compare directly with 0xRRGGBB constants such as 0xFF0000.
QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// Counts pixels of exactly this colour; anti-aliased pixels of a near colour do not count, so
// tests that use it rely on hard-edged painting.
int CountColor(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == color ? 1 : 0;
    return n;
}

// The first column (from the left) of a row that is inked.
int FirstInk(const QImage& image)
{
    // Columns are the outer loop, so the result is the leftmost inked column over all rows; -1
    // means the image has no ink at all.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (Ink(image, x, y))
                return x;
    return -1;
}

} // namespace

// Each slot works on a fresh fixture: init starts it and cleanup finishes it, so elements added by
// one test never reach the next.
class SuperTextTest : public QObject {
    Q_OBJECT

    DesignFixture f;

    // Adds through the fixture so the element has an owner and a panel; the default box is the one
    // most tests paint at 142 x 60.
    TGSuperText* Add(QRect bounds = QRect(0, 0, 142, 60)) { return f.Add<TGSuperText>(bounds); }

    // A plain look: letters in one colour, no outline, no shadow.
    static void Plain(TGSuperText& e, TColor color = clRed)
    {
        // With a single-colour surface and no outline, ink pixels can be compared against exact
        // colours.
        e.SetSurfaceType(TGSuperText::stNormal);
        e.Font()->SetColor(color);
        e.SetOutlineWidth(0);
    }

private slots:
    // Registered once before any slot reads a design stream that names this class.
    void initTestCase() { ClassRegistry::Instance().Register(TGSuperText::StaticClass()); }
    void init() { f.Start(); }
    void cleanup()
    {
        f.Finish();
        // The dialog and handler hooks are global. The lambdas some tests install capture that
        // test's locals by reference, so they must be cleared before those locals go out of scope.
        TGSuperText::SetPropertiesDialog({});
        SetFontDialogHandler({});
        SetColorDialogHandler({});
    }

    void newElementIsStoredByteForByte()
    {
        // Created directly rather than through Add, so no bounds are set and the stream shows the
        // element's own defaults.
        auto* e = new TGSuperText(&f.owner);
        e->SetName(QStringLiteral("Special1"));
        TControl* const one[] = {e};
        const QByteArray base = S("Left") + B({2, 0}) + S("Top") + B({2, 0}) + S("Width") + B({3, 0x8E, 0}) +
                                S("Height") + B({2, 33}) + S("Locked") + B({8}) + S("Unselectable") + B({8});
        // The whole record must match byte for byte: the base properties followed by every default
        // the writer stores.
        QCOMPARE(WriteDesignStream(one), Design(Record("TGSuperText", "Special1", base + DefaultProperties())));
        // The stored font height and this size of 48 must describe the same default.
        QCOMPARE(e->Font()->Size(), 48);
    }

    // A design as written elsewhere, with every value of every enumeration
    // somewhere, reads and writes back unchanged.
    void everyEnumerationValueSurvivesByteForByte_data()
    {
        // Seven rows, one for each pen style. The other enumerations are cycled by index so that
        // across the rows every value appears at least once.
        QTest::addColumn<QByteArray>("props");
        const QByteArray shadows[] = {"sdNone", "sdRight", "sdLeft", "sdDownRight", "sdDownLeft", "sdDown"};
        const QByteArray surfaces[] = {"stNormal", "stBrushTransparent", "stBrushImage", "stGradientFill"};
        const QByteArray directions[] = {"gdUp", "gdDown", "gdLeft", "gdRight"};
        const QByteArray pens[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                   "psDashDotDot", "psClear", "psInsideFrame"};
        // Worked: shadows i % 6 give 0..5 then 0, surfaces (i + 1) % 4 give 1,2,3,0,1,2,3, and
        // directions i % 4 give 0..3 then 0..2.
        for (int i = 0; i < 7; ++i) {
            // The stream default of the direction (sdDownRight) is never written.
            const QByteArray& shadow = shadows[i % 6];
            // Depth i + 1 runs from 1 to 7, and the outline width i from 0 to 6, so a width of
            // zero is also covered.
            QByteArray p = S("ShadowDepth") + B({2, i + 1});
            if (shadow != "sdDownRight")
                p += S("ShadowOrientation") + Ident(shadow.constData());
            // Odd rows use a named shadow colour, a single border and the other transparency byte;
            // even rows use a numeric colour, so both colour forms are written back.
            p += S("Shadowcolor") + (i % 2 ? Ident("clNavy") : B({4}) + Int32(0x123456)) + S("BorderStyle") +
                 Ident(i % 2 ? "bsSingle" : "bsNone") + S("ControlTransparent") + B({i % 2 ? 8 : 9}) + S("BGColor") +
                 Ident("clSilver") + S("Caption") + B({6}) + S("Art") + S("Font.Color") + Ident("clGreen") +
                 S("Font.Height") + B({2, 0xD0}) + S("Font.Name") + B({6}) + S("Times New Roman") + S("Font.Style") +
                 B({0x0B}) + S("fsItalic") + B({0}) + S("FillDirection") + Ident(directions[i % 4].constData()) +
                 S("GradientToColor") + Ident("clLime") + S("GradientFromColor") + B({4}) + Int32(0x10A0F0) +
                 (surfaces[(i + 1) % 4] == "stBrushImage"
                      ? S("Image.Data") + B({0x0A}) + Int32(TextureData().size()) + TextureData()
                      : QByteArray()) +
                 S("OutlineColor") + Ident("clMaroon") + S("OutlineStyle") + Ident(pens[i].constData()) +
                 S("OutlineWidth") + B({2, i}) + S("SurfaceType") + Ident(surfaces[(i + 1) % 4].constData()) +
                 S("LastBitmapFileNameandPath") + B({6}) + S("C:\\PNR\\BMBRUSH\\MARBLE.BMP");
            QTest::newRow(pens[i].constData()) << p;
        }
        // Has no shadow properties at all, so shadow depth, orientation and colour must all stay
        // at values the writer omits.
        QTest::newRow("empty caption, shadow colour at its default")
            << S("BorderStyle") + Ident("bsNone") + S("ControlTransparent") + B({9}) + S("BGColor") + Ident("clWhite") +
                   S("Caption") + B({6, 0}) + S("Font.Color") + Ident("clBlack") + S("Font.Height") + B({2, 0xC0}) +
                   S("Font.Name") + B({6}) + S("Arial") + S("Font.Style") + B({0x0B, 0}) + S("FillDirection") +
                   Ident("gdUp") + S("GradientToColor") + Ident("clYellow") + S("GradientFromColor") + Ident("clBlue") +
                   S("OutlineColor") + Ident("clBlack") + S("OutlineStyle") + Ident("psClear") + S("OutlineWidth") +
                   B({2, 1}) + S("SurfaceType") + Ident("stNormal");
    }
    void everyEnumerationValueSurvivesByteForByte()
    {
        QFETCH(QByteArray, props);
        // The height a design holds is the one its layout left (the
        // original saves what it shows); find it, then read, render and
        // write the design back.
        auto design = [&](int height) {
            // Base takes left, top, width and height; only the height varies between the two
            // passes.
            return Design(Record("TGSuperText", "Component0", Base(12, 34, 120, height) + props));
        };
        auto readAndRender = [&](const QByteArray& stream) {
            // Anything other than exactly one read control counts as a failed read and yields
            // null, which the callers check.
            const auto read = ReadDesignStream(stream, &f.owner, f.panel.get());
            if (read.size() != 1)
                return static_cast<TGSuperText*>(nullptr);
            auto* e = static_cast<TGSuperText*>(read[0]);
            // Painting runs the layout, which may change the height held by the element.
            PaintElement(*e, QSize(200, 100));
            return e;
        };
        // The first pass only learns the laid-out height; that element is then deleted.
        TGSuperText* first = readAndRender(design(50));
        QVERIFY(first != nullptr);
        const int laidOut = first->Height();
        delete first;
        QVERIFY(laidOut > 0 && laidOut < 128);
        // The stream is rebuilt with the height layout leaves, so the second read lays out to the
        // same height and the written stream can equal the input.
        const QByteArray stream = design(laidOut);
        TGSuperText* e = readAndRender(stream);
        QVERIFY(e != nullptr);
        // For the textured rows the bitmap must decode to 2 x 2, with the top-left pixel red as
        // the file's rows are bottom-up.
        if (e->SurfaceType() == TGSuperText::stBrushImage) {
            QCOMPARE(e->Image()->Image().size(), QSize(2, 2));
            QCOMPARE(e->Image()->Image().pixel(0, 0) & 0xFFFFFF, QRgb(0xFF0000));
        }
        TControl* const one[] = {e};
        const QByteArray again = WriteDesignStream(one);
        // On a mismatch the written bytes are printed as hex to show where they differ.
        QVERIFY2(again == stream, again.toHex(' ').constData());
    }

    void shadowToTheLeftPushesTheTextRight()
    {
        auto* plain = Add();
        plain->LayoutText();
        auto* e = Add();
        // Leftward shadow: its offset is negative, so the text origin is pushed right by the depth
        // to keep the shadow inside the element.
        e->SetShadowDepth(4);
        e->SetShadowOrientation(sdLeft);
        e->LayoutText();
        QCOMPARE(e->ShadowOffset(), QPoint(-4, 0));
        QCOMPARE(e->TextOrigin(), QPoint(4, 0));
        QCOMPARE(e->TextPosition(), plain->TextPosition() + QPoint(4, 0));
        // The shadow takes the spot the unshadowed text would have, and the letters move 4 pixels
        // right of it.
        QCOMPARE(e->ShadowPosition(), plain->TextPosition());

        // Painted: the shadow's letters start where the plain text's do,
        // the letters four pixels further right.
        Plain(*plain);
        Plain(*e);
        // A blue shadow with red letters keeps the two distinguishable by exact colour.
        e->SetShadowcolor(clBlue);
        const QImage alone = PaintElement(*plain, QSize(142, 60));
        const QImage shadowed = PaintElement(*e, QSize(142, 60));
        // The loop stops once firstRed is set. The break only leaves the row loop, and the column
        // loop's condition ends the search.
        int firstRed = -1;
        for (int x = 0; x < 142 && firstRed < 0; ++x)
            for (int y = 0; y < 60; ++y)
                if (At(shadowed, x, y) == 0xFF0000) {
                    firstRed = x;
                    break;
                }
        // The leftmost ink of the shadowed image is the shadow, which starts where the plain text
        // starts.
        QCOMPARE(FirstInk(shadowed), FirstInk(alone));
        QCOMPARE(firstRed, FirstInk(alone) + 4);
        QVERIFY(CountColor(shadowed, 0x0000FF) > 0);
    }

    void transparentElementShrinksToItsText()
    {
        // A font whose text is 20 pixels high.
        TFont font;
        font.SetName(QStringLiteral("Arial"));
        TCanvas canvas;
        int height = -1;
        // Tries font heights -1 down to -39 until Arial's "Text" is 20 pixels high; the comparison
        // after the loop fails the test if none matched.
        for (; height > -40; --height) {
            font.SetHeight(height);
            canvas.Font().Assign(font);
            if (canvas.TextHeight(QStringLiteral("Text")) == 20)
                break;
        }
        QCOMPARE(canvas.TextHeight(QStringLiteral("Text")), 20);

        struct Case {
            bool transparent;
            TBorderStyle border;
            int height;
        };
        // Only a transparent element without a border shrinks to its text (20 pixels of text gives
        // 24); with a border, or when opaque, the 100 pixel box is kept.
        for (const Case c : {Case{true, bsNone, 24}, Case{true, bsSingle, 100}, Case{false, bsNone, 100}}) {
            auto* e = Add(QRect(0, 0, 142, 100));
            e->Font()->Assign(font);
            e->SetControlTransparent(c.transparent);
            e->SetBorderStyle(c.border);
            e->LayoutText();
            QCOMPARE(e->Height(), c.height);
        }
        // Never lower than the text and its shadow.
        auto* low = Add(QRect(0, 0, 142, 10));
        low->Font()->Assign(font);
        low->SetShadowDepth(3);
        low->SetShadowOrientation(sdDown);
        low->SetControlTransparent(false);
        low->LayoutText();
        QCOMPARE(low->Height(), 23);
    }

    void captionIsCutFromTheEnd()
    {
        auto* e = Add(QRect(0, 0, 100, 60));
        e->SetCaption(QStringLiteral("Business cards for everybody"));
        e->LayoutText();
        // The visible caption is the longest prefix that fits.
        const QString shown = e->VisibleCaption();
        QVERIFY(!shown.isEmpty());
        QVERIFY(e->Caption().startsWith(shown));
        QVERIFY(shown.size() < e->Caption().size());
        TCanvas c;
        ApplyZoomedFont(c, *e->Font(), 1.0f);
        // Room is measured from the text's left edge to the element's right edge, using the
        // unzoomed font.
        const int room = e->Width() - e->TextRect().left();
        QVERIFY(c.TextWidth(shown) <= room);
        // Adding one more character would overflow, so no longer prefix could have been shown.
        QVERIFY(c.TextWidth(e->Caption().left(shown.size() + 1)) > room);

        // Nothing spills out of the element, also on another canvas.
        Plain(*e);
        const QImage image = PaintElement(*e, QSize(200, 60));
        // The canvas is wider than the element, so columns 100..199 must stay free of ink.
        for (int x = 100; x < 200; ++x)
            QCOMPARE(InkRowsAt(image, x), 0);

        // A character outside the basic plane is never cut in half.
        e->SetCaption(QStringLiteral("AB") + QString::fromUcs4(U"\U0001F642") + QStringLiteral("CDEFGHIJKLMNOP"));
        // Sweeps every width from 20 to 99 so that some cut would fall between the two halves of
        // the surrogate pair; a cut may drop the pair but never end on its high half.
        for (int w = 20; w < 100; ++w) {
            e->SetWidth(w);
            e->LayoutText();
            const QString s = e->VisibleCaption();
            QVERIFY(s.isEmpty() || !s.back().isHighSurrogate());
        }
    }

    void nothingFitsShowsTheCrossedBox_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        // One row has a single wide letter in a box narrower than that letter; the other has
        // nothing to draw at all.
        QTest::newRow("too narrow for a letter") << QStringLiteral("W") << 20;
        QTest::newRow("empty caption") << QString() << 80;
    }
    void nothingFitsShowsTheCrossedBox()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        auto* e = Add(QRect(0, 0, width, 40));
        e->SetCaption(caption);
        // Opaque yellow background, so the black frame and diagonals stand out, and the middle
        // between them can be checked as yellow.
        e->SetControlTransparent(false);
        e->SetBGColor(clYellow);
        e->LayoutText();
        const int W = e->Width(), H = e->Height();
        QCOMPARE(e->VisibleCaption(), QString());
        const QImage image = PaintElement(*e, QSize(W + 10, H + 10));
        // Frame and both diagonals in black on the background colour.
        QCOMPARE(At(image, 0, 0), QRgb(0));
        QCOMPARE(At(image, W - 1, 0), QRgb(0));
        QCOMPARE(At(image, 0, H - 1), QRgb(0));
        // Bottom middle lies on the frame's lower edge, not on a diagonal.
        QCOMPARE(At(image, W / 2, H - 1), QRgb(0));
        // The point on the top-left to bottom-right diagonal at a third of the width. For W 80 and
        // H 40, x = 26 and y = Trunc(26 * 40 / 80) = 13; a pixel either side is accepted for
        // rasterisation.
        const int x = W / 3, y = Trunc(double(x) * H / W);
        QVERIFY(At(image, x, y) == 0 || At(image, x + 1, y) == 0 || At(image, x - 1, y) == 0);
        // At a quarter height in the middle column the point lies between the two diagonals, so it
        // shows the background.
        QCOMPARE(At(image, W / 2, H / 4), QRgb(0xFFFF00));
        // Outside the element the canvas stays white, so the box is clipped to the element.
        QCOMPARE(At(image, W + 2, 2), QRgb(0xFFFFFF));
    }

    void lettersComeOnlyFromFillAndOutline()
    {
        auto* e = Add();
        e->SetSurfaceType(TGSuperText::stBrushTransparent);
        e->SetOutlineWidth(0);
        // A transparent brush with no outline draws no ink at all: every pixel of the canvas stays
        // white.
        QCOMPARE(CountColor(PaintElement(*e, QSize(150, 70)), 0xFFFFFF), 150 * 70);
        // With a border only the border shows.
        e->SetBorderStyle(bsSingle);
        const QImage framed = PaintElement(*e, QSize(150, 100));
        // With a border, the middle row is inked only at the frame's two columns 0 and 141, and no
        // letter pixels appear between them.
        QCOMPARE(InkSpan(framed, e->Height() / 2), QStringLiteral("0..141"));
        // Black pixels are exactly the one-pixel frame: two full rows of 142 plus the side columns
        // without their corners. For a height of 60 that is 284 + 116 = 400.
        QCOMPARE(CountColor(framed, 0), 2 * 142 + 2 * (e->Height() - 2));

        // The outline alone draws letters, in its own colour.
        e->SetBorderStyle(bsNone);
        e->SetOutlineWidth(1);
        e->SetOutlineColor(clMaroon);
        const QImage outlined = PaintElement(*e, QSize(150, 70));
        QVERIFY(CountColor(outlined, 0x800000) > 50);
        // Every pixel is either maroon outline or white, so the outline is drawn without a fill
        // and without blended edge colours.
        QCOMPARE(CountColor(outlined, 0x800000) + CountColor(outlined, 0xFFFFFF), 150 * 70);
    }

    void gradientRunsAcrossTheLetters()
    {
        auto* e = Add(QRect(0, 0, 256, 80));
        // A run of narrow letters spreads ink over most columns, so many columns of the strip are
        // sampled.
        e->SetCaption(QStringLiteral("IIIIIIIIIIIIIIIIIIIIIII"));
        e->SetOutlineWidth(0);
        // The strip is built by layout: with the width equal to the 256 bands, each column holds
        // one band.
        e->LayoutText();
        // Left to right from blue to yellow; one pixel column per band.
        QCOMPARE(e->GradientStrip().size(), QSize(256, 1));
        QCOMPARE(e->GradientStrip().pixel(0, 0) & 0xFFFFFF, QRgb(0x0000FF));
        QCOMPARE(e->GradientStrip().pixel(255, 0) & 0xFFFFFF, QRgb(0xFFFF00));
        const QImage image = PaintElement(*e, QSize(256, 80));
        int checked = 0;
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 80; ++y)
                if (Ink(image, x, y)) {
                    // Each inked pixel carries exactly the strip colour of its column, so the fill
                    // is aligned to the element and not to the letters.
                    QCOMPARE(At(image, x, y), e->GradientStrip().pixel(x, 0) & 0xFFFFFF);
                    ++checked;
                }
        QVERIFY(checked > 500);

        // Up: from the "to" colour at the top to the "from" colour at the bottom.
        e->SetFillDirection(gdUp);
        // For a vertical direction the strip turns into one column as tall as the element.
        QCOMPARE(e->GradientStrip().size(), QSize(1, e->Height()));
        // Fewer rows than bands: a row shows the last band that reaches it,
        // so the ends lie within a band or two of the end colours.
        const QColor top = e->GradientStrip().pixelColor(0, 0);
        const QColor bottom = e->GradientStrip().pixelColor(0, e->Height() - 1);
        // The tolerance of 8 per channel is the "band or two" the comment above allows.
        QVERIFY(top.red() >= 0xF8 && top.green() >= 0xF8 && top.blue() <= 0x08);
        QVERIFY(bottom.red() <= 0x08 && bottom.green() <= 0x08 && bottom.blue() >= 0xF8);
        // A move does not remake it, a new height does.
        const qint64 key = e->GradientStrip().cacheKey();
        e->SetLeft(30);
        QCOMPARE(e->GradientStrip().cacheKey(), key);
        // Made opaque first, because a transparent element shrinks back to its text on layout, and
        // the new height would not hold.
        e->SetControlTransparent(false);
        e->SetHeight(e->Height() + 20);
        QCOMPARE(e->GradientStrip().height(), e->Height());
    }

    void textureTilesFromTheElementCorner()
    {
        QImage tile(4, 4, QImage::Format_RGB32);
        tile.fill(Qt::green);
        // A 4 x 4 tile whose top-left 2 x 2 is red and the rest green, so each pixel's colour
        // gives its position within the tile.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                tile.setPixel(i, j, qRgb(255, 0, 0));
        auto* e = Add();
        e->SetCaption(QStringLiteral("HH"));
        TTextureBitmap texture;
        texture.SetImage(tile);
        e->SetImage(&texture);
        e->SetSurfaceType(TGSuperText::stBrushImage);
        e->SetOutlineWidth(0);
        const QImage image = PaintElement(*e, QSize(142, 70));
        int inked = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 142; ++x)
                if (Ink(image, x, y)) {
                    // Each inked pixel's colour follows x % 4 and y % 4 measured from the
                    // element's top-left, which is also the canvas origin here.
                    QCOMPARE(At(image, x, y), QRgb(x % 4 < 2 && y % 4 < 2 ? 0xFF0000 : 0x00FF00));
                    ++inked;
                }
        QVERIFY(inked > 100);

        // Another surface discards the texture.
        e->SetSurfaceType(TGSuperText::stGradientFill);
        // Leaving the brush-image surface and coming back leaves it empty; the next check shows
        // the letters then draw nothing.
        e->SetSurfaceType(TGSuperText::stBrushImage);
        QVERIFY(e->Image()->Empty());
        QCOMPARE(CountColor(PaintElement(*e, QSize(142, 70)), 0xFFFFFF), 142 * 70);
    }

    void transparentSurfaceKeepsAnOutline()
    {
        auto* e = Add();
        // The clear style is set first; choosing the transparent surface afterwards must replace
        // it, otherwise nothing at all would be drawn.
        e->SetOutlineStyle(psClear);
        e->SetSurfaceType(TGSuperText::stBrushTransparent);
        QCOMPARE(e->OutlineStyle(), psSolid);
    }

    void menuTicksFollowTheElement()
    {
        auto* e = Add();
        QStringList captions;
        for (const auto& item : e->ContextMenu()->Items())
            captions << item->Caption;
        // Only the last six items, the separator and the element's own commands, are checked.
        QCOMPARE(captions.mid(captions.size() - 6),
                 QStringList({"-", "Font", "Transparent", "Background Color", "Border", "Properties"}));
        // All four combinations of transparency and border; each popup must refresh both ticks
        // from the element.
        for (bool transparent : {false, true})
            for (TBorderStyle border : {bsSingle, bsNone}) {
                e->SetControlTransparent(transparent);
                e->SetBorderStyle(border);
                e->ContextMenu()->OnPopup();
                QCOMPARE(e->TransparentMenuItem()->Checked, transparent);
                QCOMPARE(e->BorderMenuItem()->Checked, border == bsSingle);
            }
        // The loop left the border at bsNone and transparency on, so the Border command toggles to
        // bsSingle and Transparent toggles off.
        e->ContextMenu()->Find(QStringLiteral("Border"))->Click();
        QCOMPARE(e->BorderStyle(), bsSingle);
        e->ContextMenu()->Find(QStringLiteral("Transparent"))->Click();
        QVERIFY(!e->ControlTransparent());
        SetColorDialogHandler([](TColor& c) {
            c = clTeal;
            return true;
        });
        // Transparency is switched back on so the check after the click shows that picking a
        // colour turns it off.
        e->SetControlTransparent(true);
        e->ContextMenu()->Find(QStringLiteral("Background Color"))->Click();
        QCOMPARE(e->BGColor(), clTeal);
        QVERIFY(!e->ControlTransparent());
    }

    void fontCommandOffersOutlineFacesOnly()
    {
        auto* e = Add();
        e->LayoutText();
        // Starts at AnyFace, so the check after the click proves the handler ran and saw the
        // restricted choice.
        TFontChoice offered = TFontChoice::AnyFace;
        SetFontDialogHandler([&](TFont& font) {
            // The choice is read while the dialog is open, because it is in effect only then.
            offered = FontDialogChoice();
            font.SetSize(20);
            return true;
        });
        e->ContextMenu()->Find(QStringLiteral("Font"))->Click();
        QVERIFY(offered == TFontChoice::OutlineFaces);
        QCOMPARE(e->Font()->Size(), 20);
        // Layout was done before the click, so this flag comes from the font change itself.
        QVERIFY(e->NeedsLayout());
    }

    void propertiesTakeTheLookBackButNotTheBox()
    {
        auto* e = Add(QRect(10, 10, 142, 60));
        e->SetControlTransparent(false);
        e->SetLastBitmapFileNameandPath(QStringLiteral("/old.bmp"));
        // Without a dialog the command does nothing.
        e->ContextMenu()->Find(QStringLiteral("Properties"))->Click();
        QCOMPARE(e->SurfaceType(), TGSuperText::stGradientFill);

        QImage tile(2, 2, QImage::Format_RGB32);
        tile.fill(Qt::red);
        TTextureBitmap texture;
        texture.SetImage(tile);
        QString seenPath;
        // The handler receives the element and the last bitmap path. It changes look, box,
        // transparency and border, and replaces the path.
        TGSuperText::SetPropertiesDialog([&](TGSuperText& p, QString& path) {
            seenPath = path;
            path = QStringLiteral("/new.bmp");
            p.SetCaption(QStringLiteral("Hello"));
            p.Font()->SetColor(clPurple);
            p.SetImage(&texture);
            p.SetSurfaceType(TGSuperText::stBrushImage);
            p.SetShadowDepth(3);
            p.SetOutlineStyle(psDot);
            p.SetBounds(0, 0, 400, 200);
            p.SetControlTransparent(true);
            p.SetBorderStyle(bsSingle);
            return true;
        });
        e->ShowProperties();
        // The dialog sees the old path, and the path it writes back is kept even though it
        // differs.
        QCOMPARE(seenPath, QStringLiteral("/old.bmp"));
        QCOMPARE(e->LastBitmapFileNameandPath(), QStringLiteral("/new.bmp"));
        QCOMPARE(e->Caption(), QStringLiteral("Hello"));
        QCOMPARE(e->Font()->Color(), clPurple);
        QCOMPARE(e->SurfaceType(), TGSuperText::stBrushImage);
        QCOMPARE(e->Image()->Data(), texture.Data());
        QCOMPARE(e->ShadowDepth(), 3);
        QCOMPARE(e->OutlineStyle(), psDot);
        // Bounds, transparency and border set in the dialog are not taken back; only the look is.
        QCOMPARE(e->Left(), 10);
        QCOMPARE(e->Width(), 142);
        QVERIFY(!e->ControlTransparent());
        QCOMPARE(e->BorderStyle(), bsNone);

        // Cancel changes nothing.
        TGSuperText::SetPropertiesDialog([](TGSuperText& p, QString&) {
            p.SetCaption(QStringLiteral("No"));
            return false;
        });
        e->ShowProperties();
        QCOMPARE(e->Caption(), QStringLiteral("Hello"));
    }

    void assignTextCopiesLookAndSize()
    {
        auto* source = Add(QRect(0, 0, 200, 70));
        source->SetCaption(QStringLiteral("Copy me"));
        source->Font()->SetName(QStringLiteral("Times New Roman"));
        source->SetBGColor(clAqua);
        source->SetFillDirection(gdDown);
        source->SetShadowOrientation(sdDownLeft);
        source->SetShadowDepth(2);
        source->SetOutlineWidth(3);
        auto* copy = Add();
        copy->AssignText(*source);
        // Names are set after the copy so the two streams can differ only in the name.
        source->SetName(QStringLiteral("A"));
        copy->SetName(QStringLiteral("B"));
        TControl* const a[] = {source};
        TControl* const b[] = {copy};
        // The copy's stream, with its name swapped, must equal the source's, which covers box
        // size, font, colours, gradient, shadow and outline.
        QCOMPARE(WriteDesignStream(b).replace(S("B"), S("A")), WriteDesignStream(a));
    }

    void fitToTextMakesRoomForTheText()
    {
        for (const QString& caption : {QStringLiteral("Wide text art caption"), QStringLiteral("i")}) {
            // A box only 20 wide, far too narrow for either caption, with a shadow that needs room
            // to the left and below.
            auto* e = Add(QRect(5, 6, 20, 300));
            e->SetCaption(caption);
            e->SetShadowDepth(6);
            e->SetShadowOrientation(sdDownLeft);
            // Returns true when it resized; the top-left corner stays where it was.
            QVERIFY(e->FitToText());
            QCOMPARE(e->Left(), 5);
            QCOMPARE(e->Top(), 6);
            // The whole caption shows.
            e->LayoutText();
            // After fitting, the visible caption is the whole caption, for both the long and the
            // one-letter case.
            QCOMPARE(e->VisibleCaption(), caption);
        }
    }

    void zoomScalesTextAndShadowButNotTheOutline()
    {
        auto* e = Add(QRect(0, 0, 142, 60));
        Plain(*e);
        e->SetShadowDepth(4);
        e->SetShadowOrientation(sdRight);
        // At scale 2 the 4 pixel rightward shadow sits 8 pixels from the letters.
        e->SetScale(2.0f);
        e->LayoutText();
        QCOMPARE(e->ShadowRect().left() - e->TextRect().left(), 8);
        TCanvas c;
        ApplyZoomedFont(c, *e->Font(), 2.0f);
        // The text box is as tall as the caption measured with the font zoomed by the same factor.
        QCOMPARE(e->TextRect().height(), c.TextHeight(e->Caption()));
    }

    // What goes to the page, in order: shadow as text, letters as a clip
    // path filled with the widened gradient bands, outline as a stroked path.
    void printsThroughTextPaths()
    {
        auto* e = Add(QRect(10, 20, 142, 60));
        e->SetShadowDepth(2);
        e->SetShadowOrientation(sdDownRight);
        e->SetOutlineWidth(3);
        // Strike-out is asked for here, but the first font call below carries only the bold bit.
        e->Font()->SetStyle((1u << fsBold) | (1u << fsStrikeOut));
        RecordingPrintSurface r;
        r.marginLeft = 0.25;
        r.marginTop = 0.5;
        e->PrintTo(r, 1.0, 2.0);
        // The bands inside the clip count as one step here.
        QStringList ops;
        bool clipped = false;
        for (const PrintCall& c : r.calls) {
            if (clipped && c.op != QLatin1String("endclip")) {
                if (ops.back() != QLatin1String("bands"))
                    ops << QStringLiteral("bands");
                continue;
            }
            clipped = c.op == QLatin1String("clippath");
            ops << c.op;
        }
        QCOMPARE(ops, QStringList({"font", "brush", "transparent", "font", "text", "font", "beginpath", "text",
                                   "endpath", "clippath", "bands", "endclip", "brush", "pen", "beginpath", "text",
                                   "endpath", "strokepath"}));
        // Font calls in order: the first one set, then the shadow's, then the letters' path font.
        const auto fonts = r.Of(QStringLiteral("font"));
        QCOMPARE(fonts[0].text, QStringLiteral("Arial"));
        QCOMPARE(fonts[0].values, (std::vector<double>{48, double(1u << fsBold), double(clBlack)}));
        QCOMPARE(fonts[1].values[2], double(0x808080)); // the shadow's colour

        // Shadow and letters at their element points, baselines 0.88 of a
        // line lower.
        const auto texts = r.Of(QStringLiteral("text"));
        // Positions are inches: the print offset plus element pixels over 96, and the element sits
        // at 10, 20.
        const QPoint t = e->TextPosition(), sh = e->ShadowPosition();
        QCOMPARE(texts[0].values[0], 1.0 + (10 + sh.x()) / 96.0);
        QCOMPARE(texts[0].values[1], 2.0 + (20 + sh.y()) / 96.0 + 0.88 * 0.2);
        QCOMPARE(texts[1].values[0], 1.0 + (10 + t.x()) / 96.0);
        QCOMPARE(texts[1].values[1], 2.0 + (20 + t.y()) / 96.0 + 0.88 * 0.2);
        QCOMPARE(texts[1].text, e->Caption());

        // The 256 bands start 0.03 inch above and left of the element and
        // reach a quarter inch beyond it both ways.
        const QRect fill = r.DotRect(1.0 + 10 / 96.0 - 0.03, 2.0 + 20 / 96.0 - 0.03, 1.0 + 152 / 96.0,
                                     2.0 + (20 + e->Height()) / 96.0);
        // The gradient is painted by exactly one stretched image call, whose rectangle is compared
        // in device dots.
        const auto stretched = r.Of(QStringLiteral("stretch"));
        QCOMPARE(stretched.size(), std::size_t(1));
        const QRect bands =
            r.DotRect(stretched[0].values[0], stretched[0].values[1], stretched[0].values[2], stretched[0].values[3]);
        QCOMPARE(bands, QRect(fill.left(), fill.top(), 150 + fill.width() + 1, 150 + fill.height() + 1));
        QCOMPARE(r.images.at(0).size(), QSize(256, 1));
        QCOMPARE(r.images.at(0).pixel(0, 0) & 0xFFFFFF, QRgb(0x0000FF));
        QCOMPARE(r.images.at(0).pixel(255, 0) & 0xFFFFFF, QRgb(0xFFFF00));
        // Every card gets the same bitmap, so a PDF stores it once.
        RecordingPrintSurface again;
        // A second print at another offset hands over the same image; an equal cache key shows it
        // was not rebuilt.
        e->PrintTo(again, 3.0, 2.0);
        QCOMPARE(again.images.at(0).cacheKey(), r.images.at(0).cacheKey());
        const auto pens = r.Of(QStringLiteral("pen"));
        QCOMPARE(pens.back().values, (std::vector<double>{double(clBlack), double(psSolid), -3, double(pmCopy)}));

        // Nothing but the font for a caption that does not fit; no crossed box.
        e->SetCaption(QString());
        RecordingPrintSurface empty;
        e->PrintTo(empty, 1.0, 2.0);
        QStringList emptyOps;
        for (const PrintCall& c : empty.calls)
            emptyOps << c.op;
        QCOMPARE(emptyOps, QStringList({"font", "brush"}));
    }

    // A printed page keeps glyph outlines as vectors and bitmaps lossless,
    // and shows the gradient and the texture where the panel does.
    void printedPageShowsFillsWhereThePanelDoes()
    {
        // Both poppler tools are needed, one to list the PDF's images and one to rasterise the
        // page; without them the test is skipped.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
            QSKIP("poppler-utils is not installed");
        auto* gradient = Add(QRect(0, 0, 300, 80));
        gradient->SetCaption(QStringLiteral("IIIIIIIIIIIIIIIIIIII"));
        gradient->SetOutlineWidth(0);
        // The textured element sits 100 pixels below the gradient one, which the page comparison
        // below relies on.
        auto* textured = Add(QRect(0, 100, 300, 80));
        textured->SetCaption(QStringLiteral("IIIIIIIIIIIIIIIIIIII"));
        textured->SetOutlineWidth(0);
        QImage tile(8, 8, QImage::Format_RGB32);
        tile.fill(QColor(0, 160, 0));
        TTextureBitmap texture;
        texture.SetImage(tile);
        textured->SetSurfaceType(TGSuperText::stBrushImage);
        textured->SetImage(&texture);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("art.pdf"));
        {
            QPdfWriter writer(file);
            // 96 dpi with no margins makes one page pixel equal one element pixel when rasterised
            // at 96.
            writer.setResolution(96);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter p(&writer);
            // Asks Qt to embed images losslessly rather than as JPEG.
            p.setRenderHint(QPainter::LosslessImageRendering);
            TPainterPrintSurface surface(&p, 96, 96);
            gradient->PrintTo(surface, 0, 0);
            textured->PrintTo(surface, 0, 0);
        }
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
        QVERIFY(list.waitForFinished(30000));
        const QString images = QString::fromLatin1(list.readAllStandardOutput());
        // The only images are the texture's tiles and the gradient's bands,
        // lossless: the letters stay vectors.
        const QStringList lines = images.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 3);
        // The pdfimages listing starts with two header lines; columns 3 and 4 hold width and
        // height and column 8 the encoding.
        for (qsizetype i = 2; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(f.size() > 8 && f[8] != QLatin1String("jpeg"), qPrintable(lines[i]));
            const QString size = f[3] + QLatin1Char('x') + f[4];
            // Only the 8 x 8 texture tile and the 256 x 1 band strip may appear, so no glyph was
            // turned into a bitmap.
            QVERIFY2(size == QLatin1String("8x8") || size == QLatin1String("256x1"), qPrintable(lines[i]));
        }
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      file, dir.filePath(QStringLiteral("page"))});
        QVERIFY(raster.waitForFinished(30000));
        const QImage page(dir.filePath(QStringLiteral("page.png")));
        QVERIFY(!page.isNull());
        const QImage panel = PaintElement(*gradient, QSize(300, 80));
        const QImage panelTexture = PaintElement(*textured, QSize(300, 80));
        // Where the panel shows the letters' middle, the page shows them
        // in nearly the same colour.
        int compared = 0;
        // Compares along the middle row of the letters, where the ink is solid.
        const int y = gradient->TextRect().top() + gradient->TextRect().height() / 2;
        for (int x = 0; x < 300; ++x) {
            // A column is skipped unless it and both neighbours are inked, so glyph edges, where
            // anti-aliasing differs, do not count.
            if (!Ink(panel, x, y) || !Ink(panel, x - 1, y) || !Ink(panel, x + 1, y))
                continue;
            // Red and blue within 40 of the panel colour; the gradient runs blue to yellow, so
            // these two channels show the band.
            const QColor want = panel.pixelColor(x, y), got = page.pixelColor(x, y);
            QVERIFY2(std::abs(want.red() - got.red()) < 40 && std::abs(want.blue() - got.blue()) < 40,
                     qPrintable(QStringLiteral("%1: %2 vs %3").arg(x).arg(want.name(), got.name())));
            // The same column 100 pixels lower must show the green texture on the page, where the
            // panel also draws a textured letter.
            const QColor tex = page.pixelColor(x, 100 + y);
            QVERIFY2(Ink(panelTexture, x, y) && tex.green() > 120 && tex.red() < 60,
                     qPrintable(QStringLiteral("%1: %2").arg(x).arg(tex.name())));
            ++compared;
        }
        QVERIFY(compared > 20);
    }

    void hostileValuesStayBounded()
    {
        // Extreme inputs: the largest shadow depth, 200000 zero-width characters before one
        // letter, and a height of 2^30.
        auto* e = Add(QRect(0, 0, 300, 60));
        e->SetShadowDepth(std::numeric_limits<int>::max());
        e->SetShadowOrientation(sdDownLeft);
        e->SetCaption(QString(200000, QChar(0x200B)) + QStringLiteral("x"));
        e->SetFillDirection(gdDown);
        e->SetBounds(0, 0, 300, 1 << 30);
        // The strip is capped at 65536 rows whatever the element's height.
        QVERIFY(e->GradientStrip().height() <= 1 << 16);
        e->LayoutText();
        // The visible caption is capped at 2048 characters.
        QVERIFY(e->VisibleCaption().size() <= 2048);
        // Passes if painting returns at all; no pixel is checked.
        PaintElement(*e, QSize(50, 50));
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this source file.
QTEST_MAIN(SuperTextTest)
#include "SuperTextTest.moc"
