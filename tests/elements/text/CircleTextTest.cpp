// The circle text element: its stored form, the layout of its characters
// along the arc, painting and printing, its menu, the properties dialog and
// the colour button of that dialog.

#include "controls/ColorButton.h"
#include "controls/HelpRequest.h"
#include "controls/ModalRun.h"
#include "controls/ShellDialogs.h"
#include "design/OffscreenPanel.h"
#include "elements/text/CircleTextProperties.h"
#include "elements/text/Gcircletext.h"
#include "elements/text/ZoomedFont.h"
#include "files/ClassRegistry.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "platform/CommonDialogs.h"
#include "platform/Screen.h"
#include "support/DesignFixture.h"
#include "support/RecordingPrintSurface.h"
#include "support/StreamBytes.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <numbers>

using namespace pennaro;
using namespace pennaro::test;

using ElementChange = std::function<void(pennaro::TGPCircleText&)>;
// Registers the std::function type so it can be a QTest data column.
Q_DECLARE_METATYPE(ElementChange)

namespace {

// Writes just this element as a design stream, so tests can compare its stored bytes before and
// after a change.
QByteArray WriteOne(TControl* e)
{
    TControl* const one[] = {e};
    return WriteDesignStream(one);
}

// Measures the element's font at its own scale through the same zoomed-font path the element uses.
// The layout rows build their expected points from this height and average width.
TTextMetric MetricsOf(const TGPCircleText& e)
{
    TCanvas c;
    ApplyZoomedFont(c, *e.Font(), e.Scale());
    return c.TextMetrics();
}

// Paints the element at the origin on a white image. When canvasAfter is given, it receives the
// text alignment and escapement the canvas was left with, so a caller can check that painting
// reset them.
QImage Paint(TGPCircleText& e, QSize size, TCanvas* canvasAfter = nullptr)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TCanvas canvas;
    canvas.Begin(&p);
    e.PaintTo(canvas, 0, 0);
    canvas.End();
    if (canvasAfter != nullptr) {
        canvasAfter->SetTextAlign(canvas.TextAlign());
        canvasAfter->SetEscapement(canvas.Escapement());
    }
    return image;
}

// Clips area to the image first. Any pixel whose colour, with alpha masked off, is not pure white
// counts as ink.
bool AnyInk(const QImage& image, QRect area)
{
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

// Looks a child up by object name and stops the whole run when it is missing, so callers can
// dereference the result without a check.
template <class W>
W* Find(QObject& parent, const char* name)
{
    W* w = parent.findChild<W*>(QLatin1String(name));
    if (w == nullptr)
        qFatal("no child %s", name);
    return w;
}

// Confirms that the modal dialog handed to a handler is the circle text properties dialog, and
// stops the run otherwise.
TCircleTextProperties& AsProperties(QDialog& d)
{
    auto* p = qobject_cast<TCircleTextProperties*>(&d);
    if (p == nullptr)
        qFatal("not the circle text dialog");
    return *p;
}

} // namespace

class CircleTextTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    // Both references alias the fixture's members, which f.Start and f.Finish rebuild around each
    // test.
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;

    // The default bounds match the element's default 142 by 33 size, placed at (10, 20) on the
    // fixture's panel.
    TGPCircleText* AddText(QRect bounds = QRect(10, 20, 142, 33)) { return f.Add<TGPCircleText>(bounds); }

private slots:
    // Registering the class lets ReadDesignStream create circle text elements by name. Fixing the
    // pixel density keeps font metrics and stored font heights independent of the screen.
    void initTestCase()
    {
        ClassRegistry::Instance().Register(TGPCircleText::StaticClass());
        SetPixelsPerInchForTesting(96);
    }
    void init() { f.Start(); }
    // Clears every injected dialog, message and help handler, so one test's fakes never answer
    // another test's dialogs.
    void cleanup()
    {
        f.Finish();
        SetModalHandler({});
        SetColorDialogHandler({});
        SetFontDialogHandler({});
        SetMessageHandler({});
        SetHelpTopicShower({});
    }

    void defaultsAndBoundsFloor()
    {
        TGPCircleText e(nullptr);
        QCOMPARE(e.BoundsRect(), QRect(0, 0, 142, 33));
        QCOMPARE(e.StartingVector(), dg180);
        QCOMPARE(e.Degrees(), dg360);
        QCOMPARE(e.Font()->Name(), QStringLiteral("Arial"));
        QCOMPARE(e.Font()->Size(), 10);
        QCOMPARE(e.Font()->Style(), 1u << fsBold);
        QCOMPARE(e.Font()->Color(), clBlack);
        QVERIFY(!e.Mirror());
        QVERIFY(e.DrawLettersAngled());
        QCOMPARE(e.BorderStyle(), bsNone);
        QVERIFY(e.ControlTransparent());
        QCOMPARE(e.BGColor(), clWhite);
        QCOMPARE(e.Caption(), QStringLiteral("ABC DEF GHI JKL"));
        QVERIFY(!e.Painting());

        // A zero width and a negative height are each raised to one pixel, while the position is
        // kept.
        e.SetBounds(5, 6, 0, -4);
        QCOMPARE(e.BoundsRect(), QRect(5, 6, 1, 1));
        // Values no design can hold are refused.
        e.SetDegrees(static_cast<TDegrees>(7));
        e.SetStartingVector(static_cast<TDegrees>(-1));
        QCOMPARE(e.Degrees(), dg360);
        QCOMPARE(e.StartingVector(), dg180);
    }

    void settersReportDesignChanges_data()
    {
        // notifies tells whether the panel's change count must rise. Every row must change the
        // stored bytes either way.
        QTest::addColumn<ElementChange>("change");
        QTest::addColumn<bool>("notifies");
        using C = ElementChange;
        QTest::newRow("starting vector") << C([](auto& e) { e.SetStartingVector(dg90); }) << false;
        QTest::newRow("degrees") << C([](auto& e) { e.SetDegrees(dg270); }) << false;
        QTest::newRow("mirror") << C([](auto& e) { e.SetMirror(true); }) << false;
        QTest::newRow("transparent") << C([](auto& e) { e.SetControlTransparent(false); }) << false;
        QTest::newRow("angled") << C([](auto& e) { e.SetDrawLettersAngled(false); }) << true;
        QTest::newRow("border") << C([](auto& e) { e.SetBorderStyle(bsSingle); }) << true;
        QTest::newRow("background") << C([](auto& e) { e.SetBGColor(clRed); }) << true;
        QTest::newRow("caption") << C([](auto& e) { e.SetCaption(QStringLiteral("Round")); }) << true;
    }
    void settersReportDesignChanges()
    {
        QFETCH(ElementChange, change);
        QFETCH(bool, notifies);
        TGPCircleText* e = AddText();
        const QByteArray before = WriteOne(e);
        const int changes = panel->ChangeCount();
        change(*e);
        QVERIFY(WriteOne(e) != before);
        QCOMPARE(panel->ChangeCount(), changes + (notifies ? 1 : 0));
        // The same value again is no change.
        change(*e);
        QCOMPARE(panel->ChangeCount(), changes + (notifies ? 1 : 0));
    }

    void storedByteForByte()
    {
        // The element is owned by the fixture's owner and written with its name and bounds. The
        // expected record lists the properties in the exact order and encoding the writer must
        // produce.
        auto* e = new TGPCircleText(&owner);
        e->SetName(QStringLiteral("CircleText1"));
        e->SetBounds(10, 20, 142, 33);
        // Every property is written, defaults included; the empty popup
        // menu reference is not.
        const QByteArray props =
            S("Left") + B({2, 10}) + S("Top") + B({2, 20}) + S("Width") + B({3, 142, 0}) + S("Height") + B({2, 33}) +
            S("Locked") + B({8}) + S("Unselectable") + B({8}) + S("StartingVector") + B({7}) + S("dg180") +
            S("Degrees") + B({7}) + S("dg360") + S("Font.Color") + B({7}) + S("clBlack") + S("Font.Height") +
            B({2, 0xF3}) + S("Font.Name") + B({6, 5}) + "Arial" + S("Font.Style") + B({0x0B}) + S("fsBold") + B({0}) +
            S("Mirror") + B({8}) + S("DrawLettersAngled") + B({9}) + S("BorderStyle") + B({7}) + S("bsNone") +
            S("ControlTransparent") + B({9}) + S("BGColor") + B({7}) + S("clWhite") + S("Caption") + B({6, 15}) +
            "ABC DEF GHI JKL";
        QCOMPARE(WriteOne(e), Design(Record("TGPCircleText", "CircleText1", props)));
    }

    void roundTripKeepsEverySetting_data()
    {
        QTest::addColumn<ElementChange>("change");
        using C = ElementChange;
        QTest::newRow("defaults") << C([](auto&) {});
        QTest::newRow("all changed") << C([](auto& e) {
            e.SetStartingVector(dg360);
            e.SetDegrees(dg90);
            e.Font()->SetName(QStringLiteral("Courier New"));
            e.Font()->SetSize(24);
            e.Font()->SetColor(0x123456);
            e.SetMirror(true);
            e.SetDrawLettersAngled(false);
            e.SetBorderStyle(bsSingle);
            e.SetControlTransparent(false);
            e.SetBGColor(clAqua);
            e.SetCaption(QStringLiteral("Café ★ Zoë"));
        });
        // Without the written empty string the default text would come back.
        QTest::newRow("empty caption") << C([](auto& e) { e.SetCaption(QString()); });
    }
    void roundTripKeepsEverySetting()
    {
        QFETCH(ElementChange, change);
        auto* e = new TGPCircleText(&owner);
        e->SetName(QStringLiteral("Ring"));
        e->SetBounds(3, 4, 200, 150);
        change(*e);
        const QByteArray bytes = WriteOne(e);
        // Reading into a separate owner avoids a clash with the name "Ring". keepStoredNames makes
        // the copy carry that name, so its bytes can match exactly.
        TComponent other(nullptr);
        DesignReadOptions keep;
        keep.keepStoredNames = true;
        const auto read = ReadDesignStream(bytes, &other, panel.get(), keep);
        QCOMPARE(read.size(), std::size_t(1));
        auto* copy = dynamic_cast<TGPCircleText*>(read[0]);
        QVERIFY(copy != nullptr);
        // The caption is compared on its own so a text mismatch shows readably. The byte compare
        // then covers every other property.
        QCOMPARE(copy->Caption(), e->Caption());
        QCOMPARE(WriteOne(copy), bytes);
    }

    void storedPopupMenuReferenceIsSkipped()
    {
        // PopupMenu appears twice with two different value encodings, with Degrees between them.
        // Reading Degrees correctly shows that each PopupMenu value is consumed and skipped.
        const QByteArray props = Base(1, 2, 30, 40) + S("PopupMenu") + B({7}) + S("PopupMenu1") + S("Degrees") +
                                 B({7}) + S("dg90") + S("PopupMenu") + B({0x0D});
        const auto read = ReadDesignStream(Design(Record("TGPCircleText", "C", props)), &owner, panel.get());
        QCOMPARE(read.size(), std::size_t(1));
        auto* e = dynamic_cast<TGPCircleText*>(read[0]);
        QVERIFY(e != nullptr);
        QCOMPARE(e->Degrees(), dg90);
        // The skipped reference is not written back.
        QVERIFY(!WriteOne(e).contains("PopupMenu"));
    }

    void layout_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("mirror");
        QTest::addColumn<bool>("angled");
        QTest::addColumn<QString>("order");
        // Escapements are in tenths of a degree, counter-clockwise; the layout check divides them
        // by ten.
        QTest::addColumn<QList<int>>("escapements");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QPoint>("first");
        // last is left empty for rows whose final character does not fall on a point that is easy
        // to state.
        QTest::addColumn<QVariant>("last"); // a QPoint, or nothing when off the cardinal points

        TGPCircleText probe(nullptr);
        // A default element supplies the text height th and average character width aw that the
        // expected points are built from.
        const TTextMetric m = MetricsOf(probe);
        const int th = m.Height, aw = m.AveCharWidth;
        const QSize square(200, 200), wide(200, 100), tall(100, 200);
        const QVariant none;

        // 15 characters on a full circle: 355 degrees in steps of 355/15,
        // "A" at the left point turned a quarter counter-clockwise, the rest
        // clockwise over the top.
        QTest::newRow("full circle, 15 characters")
            << square << "ABC DEF GHI JKL" << int(dg360) << int(dg180) << false << true << "ABC DEF GHI JKL"
            << QList<int>{900, 663, 427, 190, 3553, 3317, 3080, 2843, 2607, 2370, 2133, 1897, 1660, 1423, 1187}
            << QPoint(100, 100) << 96 - th << QPoint(100 - (96 - th), 100) << none;
        QTest::newRow("five on a full circle: steps of 72")
            << square << "ABCDE" << int(dg360) << int(dg180) << false << true << "ABCDE"
            << QList<int>{900, 180, 3060, 2340, 1620} << QPoint(100, 100) << 96 - th << QPoint(4 + th, 100) << none;
        QTest::newRow("six on a full circle: 355 degrees")
            << square << "ABCDEF" << int(dg360) << int(dg180) << false << true << "ABCDEF"
            << QList<int>{900, 308, 3317, 2725, 2133, 1542} << QPoint(100, 100) << 96 - th << QPoint(4 + th, 100)
            << none;
        QTest::newRow("three quarters from the top")
            << square << "ABCD" << int(dg270) << int(dg90) << false << true << "ABCD" << QList<int>{0, 2700, 1800, 900}
            << QPoint(100, 100) << 96 - th << QPoint(100, 4 + th) << QVariant(QPoint(4 + th, 100));

        // Half arcs hang on the edge they bend around, the last character
        // exactly at the arc's end.
        QTest::newRow("half arc over the bottom edge")
            << wide << "ABCDE" << int(dg180) << int(dg180) << false << true << "ABCDE"
            << QList<int>{900, 450, 0, 3150, 2700} << QPoint(100, 100 - th) << 96 - 2 * th
            << QPoint(4 + 2 * th, 100 - th) << QVariant(QPoint(196 - 2 * th, 100 - th));
        QTest::newRow("half arc on the left edge")
            << tall << "AB" << int(dg180) << int(dg90) << false << true << "AB" << QList<int>{0, 1800}
            << QPoint(aw, 100) << 96 - aw - th << QPoint(aw, 4 + aw + th) << QVariant(QPoint(aw, 196 - aw - th));
        QTest::newRow("half arc on the right edge")
            << tall << "AB" << int(dg180) << int(dg270) << false << true << "AB" << QList<int>{1800, 0}
            << QPoint(100 - aw, 100) << 96 - aw - th << QPoint(100 - aw, 196 - aw - th)
            << QVariant(QPoint(100 - aw, 4 + aw + th));
        QTest::newRow("half arc under the top edge")
            << wide << "AB" << int(dg180) << int(dg360) << false << true << "AB" << QList<int>{2700, 900}
            << QPoint(100, th) << 96 - 2 * th << QPoint(196 - 2 * th, th) << QVariant(QPoint(4 + 2 * th, th));

        // Quarter arcs hang on a corner.
        QTest::newRow("quarter from the top, bottom-left corner")
            << wide << "ABC" << int(dg90) << int(dg90) << false << true << "ABC" << QList<int>{0, 3150, 2700}
            << QPoint(aw, 100 - th) << 96 - 2 * th << QPoint(aw, 4 + th)
            << QVariant(QPoint(aw + 96 - 2 * th, 100 - th));
        QTest::newRow("quarter from the left, bottom-right corner")
            << wide << "AB" << int(dg90) << int(dg180) << false << true << "AB" << QList<int>{900, 0}
            << QPoint(200 - aw, 100 - th) << 96 - 2 * th << QPoint(104 - aw + 2 * th, 100 - th)
            << QVariant(QPoint(200 - aw, 4 + th));
        QTest::newRow("quarter from the bottom, top-right corner")
            << wide << "AB" << int(dg90) << int(dg270) << false << true << "AB" << QList<int>{1800, 900}
            << QPoint(200 - aw, th) << 96 - 2 * th << QPoint(200 - aw, 96 - th)
            << QVariant(QPoint(104 - aw + 2 * th, th));
        QTest::newRow("quarter from the right, top-left corner")
            << wide << "AB" << int(dg90) << int(dg360) << false << true << "AB" << QList<int>{2700, 1800}
            << QPoint(aw, th) << 96 - 2 * th << QPoint(aw + 96 - 2 * th, th) << QVariant(QPoint(aw, 96 - th));

        // Mirrored: reversed, turned half round, inside the circle (no room
        // left for the character height).
        QTest::newRow("mirrored") << square << "ABCD" << int(dg360) << int(dg180) << true << true << "DCBA"
                                  << QList<int>{2700, 1800, 900, 3600} << QPoint(100, 100) << 96 << QPoint(4, 100)
                                  << none;
        QTest::newRow("mirror needs angled characters")
            << square << "ABC" << int(dg360) << int(dg180) << true << false << "ABC" << QList<int>{900, 3300, 2100}
            << QPoint(100, 100) << 96 - th << QPoint(4 + th, 100) << none;
        QTest::newRow("one character ends a partial arc")
            << wide << "Q" << int(dg180) << int(dg180) << false << true << "Q" << QList<int>{2700}
            << QPoint(100, 100 - th) << 96 - 2 * th << QPoint(196 - 2 * th, 100 - th) << none;
    }
    void layout()
    {
        QFETCH(QSize, box);
        QFETCH(QString, caption);
        QFETCH(int, degrees);
        QFETCH(int, start);
        QFETCH(bool, mirror);
        QFETCH(bool, angled);
        QFETCH(QString, order);
        QFETCH(QList<int>, escapements);
        QFETCH(QPoint, centre);
        QFETCH(int, radius);
        QFETCH(QPoint, first);
        QFETCH(QVariant, last);

        TGPCircleText e(nullptr);
        e.SetBounds(0, 0, box.width(), box.height());
        e.SetCaption(caption);
        e.SetDegrees(static_cast<TDegrees>(degrees));
        e.SetStartingVector(static_cast<TDegrees>(start));
        e.SetMirror(mirror);
        e.SetDrawLettersAngled(angled);
        const std::vector<TCircleGlyph> glyphs = e.LayoutGlyphs();

        QString gotOrder;
        QList<int> gotEscapements;
        for (const TCircleGlyph& g : glyphs) {
            gotOrder += g.character;
            gotEscapements << g.escapement;
        }
        QCOMPARE(gotOrder, order);
        QCOMPARE(gotEscapements, escapements);
        QCOMPARE(QPoint(glyphs.front().x, glyphs.front().y), first);
        if (last.isValid())
            QCOMPARE(QPoint(glyphs.back().x, glyphs.back().y), last.toPoint());

        // Every character lies on the circle, its top turned away from the
        // centre (towards it when mirrored).
        const double inward = mirror && angled ? -1.0 : 1.0;
        for (const TCircleGlyph& g : glyphs) {
            const double dx = g.x - centre.x(), dy = g.y - centre.y();
            const double distance = std::hypot(dx, dy);
            // One pixel of slack allows for rounding each point to whole pixels.
            QVERIFY2(std::abs(distance - radius) <= 1.0, qPrintable(QStringLiteral("%1 at %2 from the centre, not %3")
                                                                        .arg(g.character)
                                                                        .arg(distance)
                                                                        .arg(radius)));
            const double turn = g.escapement / 10.0 * std::numbers::pi / 180;
            // In screen coordinates, a glyph's up direction at escapement t is (-sin t, -cos t).
            // Its dot product with the unit vector from the centre is 1 when the glyph points
            // straight outwards. For example, escapement 900 gives up = (-1, 0), which matches "A"
            // at the left point.
            const double up = (dx * -std::sin(turn) + dy * -std::cos(turn)) / distance;
            // 0.995 allows about six degrees off the radius.
            QVERIFY2(up * inward > 0.995, qPrintable(QStringLiteral("%1 points off the radius").arg(g.character)));
            QVERIFY(g.drawn);
        }
    }

    void hugeCaptionIsPlacedAsFarAsTheArcHolds()
    {
        TGPCircleText e(nullptr);
        e.SetBounds(0, 0, 200, 200);
        // Three hundred characters stay, even on a circle of fewer pixels.
        e.SetCaption(QString(300, QLatin1Char('x')));
        QCOMPARE(e.LayoutGlyphs().size(), std::size_t(300));
        // Two million do not: no more characters than pixels along the arc.
        e.SetCaption(QStringLiteral("ABC DEF GHI JKL ").repeated(125000));
        const std::vector<TCircleGlyph> glyphs = e.LayoutGlyphs();
        // The count is capped to somewhere between 360 and 700, and the first kept character is
        // still the start of the caption.
        QVERIFY2(glyphs.size() >= 360 && glyphs.size() <= 700, qPrintable(QString::number(glyphs.size())));
        QCOMPARE(glyphs[0].character, QStringLiteral("A"));
    }

    void characterIsWhatTheReaderSees()
    {
        TGPCircleText e(nullptr);
        e.SetBounds(0, 0, 200, 200);
        // An accent typed as its own code and a character beyond the basic
        // plane each stay with their letter.
        e.SetCaption(QStringLiteral("e\u0301A\U0001F600"));
        const std::vector<TCircleGlyph> glyphs = e.LayoutGlyphs();
        QCOMPARE(glyphs.size(), std::size_t(3));
        QCOMPARE(glyphs[0].character, QStringLiteral("e\u0301"));
        QCOMPARE(glyphs[2].character, QStringLiteral("\U0001F600"));
        // 900 - 1200 + 3600 = 3300.
        QCOMPARE(glyphs[1].escapement, 900 - 1200 + 3600); // three characters: steps of 120
    }

    void pointsOnTheFarEdgesAreSkipped_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<int>("start");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QPoint>("point"); // of the first character
        QTest::addColumn<bool>("drawn");
        TGPCircleText probe(nullptr);
        const TTextMetric m = MetricsOf(probe);
        const int th = m.Height, aw = m.AveCharWidth;
        // Boxes too small for the arc: the radius comes out negative and is
        // used as it is, which puts the first character on the far edges.
        QTest::newRow("on y = H") << int(dg90) << int(dg90) << QSize(200, th + 4) << QPoint(aw, th + 4) << false;
        // One more row of height leaves y at th + 4, which is now height - 1, inside the box.
        QTest::newRow("on y = H - 1") << int(dg90) << int(dg90) << QSize(200, th + 5) << QPoint(aw, th + 4) << true;
        // The first character lands on x = 100, the box width, so it is skipped. The next row, one
        // pixel taller, puts it at x = 99.
        QTest::newRow("on x = W") << int(dg90) << int(dg180) << QSize(100, 2 * th + 4 - aw) << QPoint(100, th + 4 - aw)
                                  << false;
        QTest::newRow("on x = W - 1") << int(dg90) << int(dg180) << QSize(100, 2 * th + 5 - aw)
                                      << QPoint(99, th + 5 - aw) << true;
    }
    void pointsOnTheFarEdgesAreSkipped()
    {
        QFETCH(int, degrees);
        QFETCH(int, start);
        QFETCH(QSize, box);
        QFETCH(QPoint, point);
        QFETCH(bool, drawn);
        TGPCircleText e(nullptr);
        e.SetBounds(0, 0, box.width(), box.height());
        e.SetCaption(QStringLiteral("AB"));
        e.SetDegrees(static_cast<TDegrees>(degrees));
        e.SetStartingVector(static_cast<TDegrees>(start));
        const std::vector<TCircleGlyph> glyphs = e.LayoutGlyphs();
        QCOMPARE(QPoint(glyphs[0].x, glyphs[0].y), point);
        QCOMPARE(glyphs[0].drawn, drawn);
        // Painting leaves out exactly what the layout leaves out.
        bool any = false;
        for (const TCircleGlyph& g : glyphs)
            any = any || g.drawn;
        // The image is 40 pixels larger each way, so ink drawn past the box would still be seen.
        const QImage image = Paint(e, QSize(box.width() + 40, box.height() + 40));
        QCOMPARE(AnyInk(image, image.rect()), any);
    }

    void painting_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<int>("border");
        QTest::addColumn<QRgb>("corner");    // (0, 0)
        QTest::addColumn<QRgb>("farCorner"); // (W - 1, H - 1)
        QTest::addColumn<QRgb>("inside");    // (5, 5) and (W - 2, H - 2)
        QTest::newRow("transparent") << true << int(bsNone) << QRgb(0xFFFFFF) << QRgb(0xFFFFFF) << QRgb(0xFFFFFF);
        // Without a frame the fill leaves out the last column and row.
        QTest::newRow("filled") << false << int(bsNone) << QRgb(0xFFFF00) << QRgb(0xFFFFFF) << QRgb(0xFFFF00);
        // A single border is black at all four corners and leaves the inside unfilled.
        QTest::newRow("border only") << true << int(bsSingle) << QRgb(0) << QRgb(0) << QRgb(0xFFFFFF);
        QTest::newRow("filled with border") << false << int(bsSingle) << QRgb(0) << QRgb(0) << QRgb(0xFFFF00);
    }
    void painting()
    {
        QFETCH(bool, transparent);
        QFETCH(int, border);
        QFETCH(QRgb, corner);
        QFETCH(QRgb, farCorner);
        QFETCH(QRgb, inside);
        TGPCircleText e(nullptr);
        e.SetBounds(0, 0, 60, 40);
        e.SetControlTransparent(transparent);
        e.SetBorderStyle(static_cast<TBorderStyle>(border));
        e.SetBGColor(clYellow);
        // An empty caption leaves only the background and the border to check.
        e.SetCaption(QString()); // background and border only
        const QImage image = Paint(e, QSize(80, 60));
        QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, corner);
        QCOMPARE(image.pixel(59, 39) & 0xFFFFFF, farCorner);
        QCOMPARE(image.pixel(59, 0) & 0xFFFFFF, farCorner);
        QCOMPARE(image.pixel(0, 39) & 0xFFFFFF, farCorner);
        QCOMPARE(image.pixel(5, 5) & 0xFFFFFF, inside);
        QCOMPARE(image.pixel(30, 20) & 0xFFFFFF, inside);
        QCOMPARE(image.pixel(58, 38) & 0xFFFFFF, inside);
        // Nothing is drawn right of or below the 60 by 40 box.
        QVERIFY(!AnyInk(image, QRect(60, 0, 20, 60)));
        QVERIFY(!AnyInk(image, QRect(0, 40, 80, 20)));
    }

    void boxWithoutAreaDrawsNothing_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("zero width") << QSize(0, 40);
        QTest::newRow("negative width") << QSize(-30, 40);
        QTest::newRow("negative height") << QSize(60, -20);
    }
    void boxWithoutAreaDrawsNothing()
    {
        // Only a design file can hold such a box: the element keeps at least
        // one pixel each way once it is on the card, but not while read.
        QFETCH(QSize, size);
        // The box comes from a stream with a single border requested, so a border drawn despite
        // the missing area would show as ink.
        const QByteArray props = Base(40, 40, size.width(), size.height()) + S("ControlTransparent") + B({8}) +
                                 S("BorderStyle") + B({7}) + S("bsSingle");
        const auto read = ReadDesignStream(Design(Record("TGPCircleText", "C", props)), &owner, panel.get());
        QCOMPARE(read.size(), std::size_t(1));
        auto* e = dynamic_cast<TGPCircleText*>(read[0]);
        QVERIFY(e != nullptr);
        // The width is kept as read, not raised to one pixel.
        QCOMPARE(e->Width(), size.width());
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        TCanvas canvas;
        canvas.Begin(&p);
        // The element paints at offset (40, 40) in a 120 by 120 image; no pixel may change.
        e->PaintTo(canvas, 40, 40);
        canvas.End();
        QVERIFY(!AnyInk(image, image.rect()));
    }

    void charactersAreDrawnWhereTheLayoutPutsThem()
    {
        TGPCircleText e(nullptr);
        e.SetBounds(0, 0, 200, 200);
        TCanvas after;
        // The canvas is seeded with a non-default alignment and escapement, so the reset after
        // painting is visible.
        after.SetTextAlign(TTextAlign::BottomCenter);
        after.SetEscapement(450);
        const QImage image = Paint(e, QSize(200, 200), &after);
        const int th = MetricsOf(e).Height;
        for (const TCircleGlyph& g : e.LayoutGlyphs()) {
            // Spaces leave no ink, so they are skipped.
            if (g.character == QLatin1String(" "))
                continue;
            // A square of twice the text height, centred on the glyph's layout point, must contain
            // some ink.
            QVERIFY2(AnyInk(image, QRect(g.x - th, g.y - th, 2 * th, 2 * th)), qPrintable(g.character));
        }
        // Nothing in the middle of the ring.
        QVERIFY(!AnyInk(image, QRect(60, 60, 80, 80)));
        // The canvas is left with plain text output.
        QCOMPARE(after.TextAlign(), TTextAlign::TopLeft);
        QCOMPARE(after.Escapement(), 0);
    }

    void printingRecordsOnePicture()
    {
        TGPCircleText e(nullptr);
        e.SetBounds(48, 24, 96, 48);
        RecordingPrintSurface report;
        e.PrintTo(report, 1.0, 1.0);
        // The whole element prints as one recorded picture, placed by four values.
        QCOMPARE(report.calls.size(), std::size_t(1));
        QCOMPARE(report.calls[0].op, QStringLiteral("picture"));
        QCOMPARE(report.calls[0].values, (std::vector<double>{1.5, 1.25, 2.5, 1.75}));
        QCOMPARE(report.pictures.size(), std::size_t(1));
        // The picture is drawn in the element's own coordinates: 96 by 48 from (0, 0).
        QCOMPARE(report.pictures[0].boundingRect(), QRect(0, 0, 96, 48));
        QVERIFY(report.pictures[0].size() > 0);
    }

    void contextMenu()
    {
        TGPCircleText* e = AddText();
        TPopupMenu* m = e->ContextMenu();
        QVERIFY(m != nullptr);
        QStringList tail;
        // Checks only the last six entries, which the element adds after a separator.
        for (int i = m->Count() - 6; i < m->Count(); ++i)
            tail << m->Item(i)->Caption;
        QCOMPARE(tail, (QStringList{"-", "Font", "Transparent", "Background Color", "Border", "Properties"}));

        int changes = panel->ChangeCount();
        // The default is transparent, so one click turns it off, unticks the item and counts one
        // design change.
        m->Find(QStringLiteral("Transparent"))->Click();
        QVERIFY(!e->ControlTransparent());
        QVERIFY(!e->TransparentMenuItem()->Checked);
        QCOMPARE(panel->ChangeCount(), changes + 1); // a design change, to be saved
        m->Find(QStringLiteral("Border"))->Click();
        QCOMPARE(e->BorderStyle(), bsSingle);
        e->SetControlTransparent(true);
        // The element was made transparent directly. OnPopup refreshes both ticks from the
        // element's current state.
        m->OnPopup();
        QVERIFY(e->BorderMenuItem()->Checked);
        QVERIFY(e->TransparentMenuItem()->Checked);
        m->Find(QStringLiteral("Border"))->Click();
        QCOMPARE(e->BorderStyle(), bsNone);

        TColor offered = 0;
        // The fake colour dialog records the colour it was offered and answers aqua.
        SetColorDialogHandler([&offered](TColor& c) {
            offered = c;
            c = clAqua;
            return true;
        });
        e->SetBGColor(clYellow);
        changes = panel->ChangeCount();
        m->Find(QStringLiteral("Background Color"))->Click();
        QCOMPARE(offered, clYellow);
        QCOMPARE(e->BGColor(), clAqua);
        // Picking a background colour also turns transparency off.
        QVERIFY(!e->ControlTransparent());
        QVERIFY(panel->ChangeCount() > changes);

        TFont offeredFont;
        bool fontOk = false;
        // The fake font dialog records the font it was given and always renames it. It answers
        // fontOk, first false and then true.
        SetFontDialogHandler([&](TFont& font) {
            offeredFont.Assign(font);
            font.SetName(QStringLiteral("Courier New"));
            return fontOk;
        });
        changes = panel->ChangeCount();
        m->Find(QStringLiteral("Font"))->Click();
        QVERIFY(offeredFont == *e->Font());
        // A refused font dialog leaves both the font and the change count as they were.
        QCOMPARE(e->Font()->Name(), QStringLiteral("Arial"));
        QCOMPARE(panel->ChangeCount(), changes);
        fontOk = true;
        m->Find(QStringLiteral("Font"))->Click();
        QCOMPARE(e->Font()->Name(), QStringLiteral("Courier New"));
        // Accepting takes the dialog's font: its name changes and the size of 10 stays.
        QCOMPARE(e->Font()->Size(), 10);
        QCOMPARE(panel->ChangeCount(), changes + 1);

        bool opened = false;
        SetModalHandler([&opened](QDialog& d) {
            // The dialog is never really shown. The handler only checks its type and rejects it.
            opened = qobject_cast<TCircleTextProperties*>(&d) != nullptr;
            return int(QDialog::Rejected);
        });
        m->Find(QStringLiteral("Properties"))->Click();
        QVERIFY(opened);
    }

    void dialogEditsAPreviewAndOkCopiesItBack()
    {
        TGPCircleText* e = AddText(QRect(10, 20, 142, 33));
        e->SetDegrees(dg90);
        e->SetStartingVector(dg270);
        e->SetDrawLettersAngled(false);
        e->SetMirror(true);
        e->Font()->SetColor(clRed);
        e->SetCaption(QStringLiteral("Hello"));
        int topic = 0;
        SetHelpTopicShower([&topic](int t) { topic = t; });
        SetFontDialogHandler([](TFont& font) {
            font.SetName(QStringLiteral("Courier New"));
            return true;
        });
        const int changes = panel->ChangeCount();
        SetModalHandler([&](QDialog& d) {
            TCircleTextProperties& dialog = AsProperties(d);
            // The dialog edits this preview element, not the element itself.
            TGPCircleText* preview = dialog.Preview();
            // The dialog opens with the element's settings.
            [&] {
                QCOMPARE(d.windowTitle(), QStringLiteral("CircleText Properties"));
                QCOMPARE(d.size(), QSize(582, 423));
                // Slider positions count quarter turns: 1 is 90 degrees and 3 is 270.
                QCOMPARE(Find<QSlider>(d, "DegreesBar")->value(), 1);
                QCOMPARE(Find<QLabel>(d, "DegreesLabel")->text(), QStringLiteral("90 degrees"));
                QCOMPARE(Find<QSlider>(d, "StartingAngleBar")->value(), 3);
                QCOMPARE(Find<QLabel>(d, "StartingAngleLabel")->text(), QStringLiteral("270 degrees"));
                QVERIFY(!Find<QCheckBox>(d, "cbDrawLettersAngled")->isChecked());
                QVERIFY(Find<QCheckBox>(d, "cbMirrored")->isChecked());
                QCOMPARE(Find<TColorButton>(d, "FontColorButton")->Color(), clRed);
                QCOMPARE(Find<QLineEdit>(d, "CaptionText")->text(), QStringLiteral("Hello"));
                QCOMPARE(Find<QLabel>(d, "ZoomLabel")->text(), QStringLiteral("100%"));
                QCOMPARE(preview->BoundsRect(), QRect(0, 0, 142, 33));
            }();
            if (QTest::currentTestFailed())
                return int(QDialog::Rejected);

            // Every control goes to the preview at once.
            Find<QSlider>(d, "DegreesBar")->setValue(4);
            Find<QSlider>(d, "StartingAngleBar")->setValue(2);
            // Each click toggles its box: angled goes to on and mirrored to off.
            Find<QCheckBox>(d, "cbDrawLettersAngled")->click();
            Find<QCheckBox>(d, "cbMirrored")->click();
            auto* colors = Find<TColorButton>(d, "FontColorButton");
            // Swatch 12 is blue in the palette order checked at the end of this file.
            colors->Swatch(12)->click();
            Find<QPushButton>(d, "Fontbutton")->click();
            // The font button applies the fake dialog's Courier New. The size button then adds 5,
            // taking 10 to 15.
            Find<QToolButton>(d, "RapidChangeFontSizeUp")->click();
            QTest::keyClicks(Find<QLineEdit>(d, "CaptionText"), QStringLiteral(" World"));
            [&] {
                QCOMPARE(Find<QLabel>(d, "DegreesLabel")->text(), QStringLiteral("360 degrees"));
                QCOMPARE(Find<QLabel>(d, "StartingAngleLabel")->text(), QStringLiteral("180 degrees"));
                QCOMPARE(preview->Degrees(), dg360);
                QCOMPARE(preview->StartingVector(), dg180);
                QCOMPARE(preview->Caption(), QStringLiteral("Hello World"));
                QCOMPARE(preview->Font()->Color(), clBlue);
            }();
            // The preview zoom does not reach the element, nor does its
            // rounding of the box.
            Find<QPushButton>(d, "ZoomOutButton")->click();
            Find<QPushButton>(d, "ZoomOutButton")->click();
            Find<QPushButton>(d, "HelpButton")->click();
            // OK copies the preview back and closes the dialog as accepted.
            Find<QPushButton>(d, "OkButton")->click();
            return d.result();
        });
        QVERIFY(e->ShowCircleTextProperties());
        QCOMPARE(e->Degrees(), dg360);
        QCOMPARE(e->StartingVector(), dg180);
        QVERIFY(e->DrawLettersAngled());
        QVERIFY(!e->Mirror());
        QCOMPARE(e->Font()->Color(), clBlue);
        QCOMPARE(e->Font()->Name(), QStringLiteral("Courier New"));
        QCOMPARE(e->Font()->Size(), 15);
        QCOMPARE(e->Caption(), QStringLiteral("Hello World"));
        // Scale 1 and the original bounds show that the zoom and its rounding stayed in the
        // preview.
        QCOMPARE(e->Scale(), 1.0f);
        QCOMPARE(e->BoundsRect(), QRect(10, 20, 142, 33));
        QVERIFY(panel->ChangeCount() > changes);
        // The help button shows the dialog's own help topic.
        QCOMPARE(topic, TCircleTextProperties::kHelpContext);
        QVERIFY(!e->Painting());
    }

    void zoomAndSizeButtonsStopAtTheirLimits()
    {
        TGPCircleText* e = AddText();
        auto play = [](QDialog& d) {
            TGPCircleText* preview = AsProperties(d).Preview();
            auto* in = Find<QPushButton>(d, "ZoomInButton");
            auto* out = Find<QPushButton>(d, "ZoomOutButton");
            auto* label = Find<QLabel>(d, "ZoomLabel");
            auto* up = Find<QToolButton>(d, "RapidChangeFontSizeUp");
            auto* down = Find<QToolButton>(d, "RapidChangeFontSizeDown");
            // Zooming in at 100% does nothing.
            in->click();
            QCOMPARE(label->text(), QStringLiteral("100%"));
            QCOMPARE(preview->Scale(), 1.0f);
            out->click();
            QCOMPARE(label->text(), QStringLiteral("90%"));
            // At 90%, the 142 width becomes 127.8, which rounds to 128.
            QCOMPARE(preview->Width(), 128);
            for (int i = 0; i < 10; ++i)
                out->click();
            // Ten more zoom-outs stop at 50%, after only four steps of 10 from 90%.
            QCOMPARE(label->text(), QStringLiteral("50%"));
            QVERIFY(std::abs(preview->Scale() - 0.5f) < 1e-5f);
            for (int i = 0; i < 10; ++i)
                in->click();
            QCOMPARE(label->text(), QStringLiteral("100%"));
            QCOMPARE(preview->Scale(), 1.0f);
            // Zooming back to 100% restores the exact 142 by 33 box, with no rounding left over.
            QCOMPARE(preview->BoundsRect(), QRect(0, 0, 142, 33));
            // The preview's surface in the scroll area follows the box.
            QCOMPARE(d.findChild<QWidget*>(QStringLiteral("PreviewSurface"))->size(), QSize(142, 33));

            down->click();
            // A size of 10 does not go down.
            QCOMPARE(preview->Font()->Size(), 10);
            for (int i = 0; i < 40; ++i)
                up->click();
            // Forty clicks up stop at 150.
            QCOMPARE(preview->Font()->Size(), 150);
            for (int i = 0; i < 40; ++i)
                down->click();
            QCOMPARE(preview->Font()->Size(), 10);
            // The size changes here end when the dialog is rejected, and the element keeps size
            // 10.
            up->click();
        };
        SetModalHandler([&play](QDialog& d) {
            play(d);
            return int(QDialog::Rejected);
        });
        QVERIFY(!e->ShowCircleTextProperties());
        QCOMPARE(e->Font()->Size(), 10);
    }

    // The size buttons say what size they reached, readable in full.
    void fontSizeIsShownBesideItsButtons()
    {
        TGPCircleText* e = AddText();
        e->Font()->SetSize(12);
        QStringList seen;
        bool readable = false;
        SetFontDialogHandler([](TFont& font) {
            font.SetSize(100);
            return true;
        });
        SetModalHandler([&seen, &readable](QDialog& d) {
            // The dialog must be shown so the label's visibility and laid-out width are real.
            d.show();
            auto* shown = d.findChild<QLabel*>(QStringLiteral("FontSizeLabel"));
            if (shown == nullptr)
                return int(QDialog::Rejected);
            seen << shown->text();
            Find<QToolButton>(d, "RapidChangeFontSizeUp")->click();
            seen << shown->text();
            Find<QToolButton>(d, "RapidChangeFontSizeDown")->click();
            Find<QToolButton>(d, "RapidChangeFontSizeDown")->click();
            seen << shown->text();
            Find<QPushButton>(d, "Fontbutton")->click();
            seen << shown->text();
            // The label must be wide enough for "150", the largest size the buttons reach.
            readable = shown->isVisible() &&
                       shown->width() >= shown->fontMetrics().horizontalAdvance(QStringLiteral("150"));
            return int(QDialog::Rejected);
        });
        e->ShowCircleTextProperties();
        // 12 plus 5 is 17. Two clicks down give 17 - 5 - 5 = 7. The font dialog then sets 100.
        QCOMPARE(seen, (QStringList{"12", "17", "7", "100"}));
        QVERIFY(readable);
    }

    void emptyTextKeepsTheDialogOpen()
    {
        TGPCircleText* e = AddText();
        QStringList messages;
        SetMessageHandler([&messages](const QString& kind, const QString& text, const QString&) {
            messages << kind + QLatin1Char(':') + text;
            return true;
        });
        SetModalHandler([&](QDialog& d) {
            auto* text = Find<QLineEdit>(d, "CaptionText");
            auto* ok = Find<QPushButton>(d, "OkButton");
            // An emptied caption with OK gives one information message and leaves the dialog open.
            // The result stays Rejected and focus goes back to the caption field.
            text->clear();
            ok->click();
            [&] {
                QCOMPARE(messages, QStringList{QStringLiteral("information:Please enter some text")});
                QVERIFY(d.isVisible());
                QCOMPARE(d.result(), int(QDialog::Rejected));
                QCOMPARE(d.focusWidget(), text);
            }();
            text->setText(QStringLiteral("X"));
            // With text entered, the same OK click now accepts.
            ok->click();
            return d.result();
        });
        QVERIFY(e->ShowCircleTextProperties());
        QCOMPARE(e->Caption(), QStringLiteral("X"));
        QCOMPARE(messages.size(), 1);
    }

    void okKeepsAVeryLongCaption()
    {
        // Longer than a line edit takes by default; only a design holds such
        // a caption, and showing it in the dialog must not shorten it.
        TGPCircleText* e = AddText();
        // 40000 characters is more than a line edit's default limit of 32767. The emoji and " end"
        // after them would be lost by any cut.
        const QString caption = QString(40000, QLatin1Char('x')) + QStringLiteral("\U0001F600 end");
        e->SetCaption(caption);
        SetModalHandler([](QDialog& d) {
            Find<QPushButton>(d, "OkButton")->click();
            return d.result();
        });
        QVERIFY(e->ShowCircleTextProperties());
        QCOMPARE(e->Caption().size(), caption.size());
        QCOMPARE(e->Caption(), caption);
    }

    void cancelLeavesTheElementAlone()
    {
        TGPCircleText* e = AddText();
        const QByteArray before = WriteOne(e);
        const int changes = panel->ChangeCount();
        SetFontDialogHandler([](TFont& font) {
            font.SetSize(30);
            return true;
        });
        SetModalHandler([&](QDialog& d) {
            // Every control, including the font dialog, zoom and colour, is changed before Cancel.
            Find<QLineEdit>(d, "CaptionText")->setText(QStringLiteral("changed"));
            Find<QSlider>(d, "DegreesBar")->setValue(2);
            Find<QSlider>(d, "StartingAngleBar")->setValue(4);
            Find<QCheckBox>(d, "cbDrawLettersAngled")->click();
            Find<QPushButton>(d, "Fontbutton")->click();
            Find<QPushButton>(d, "ZoomOutButton")->click();
            Find<TColorButton>(d, "FontColorButton")->SetColor(clGreen);
            Find<QPushButton>(d, "CancelButton")->click();
            return d.result();
        });
        QVERIFY(!e->ShowCircleTextProperties());
        // After Cancel, the stored bytes are unchanged and no change is counted.
        QCOMPARE(WriteOne(e), before);
        QCOMPARE(panel->ChangeCount(), changes);
    }

    void colorButtonPicksFromItsPalette()
    {
        const auto& palette = TColorButton::PaletteColors();
        const std::array<TColor, 16> basic = {clBlack, clMaroon, clGreen, clOlive, clNavy,  clPurple,
                                              clTeal,  clGray,   clSilver, clRed,  clLime,  clYellow,
                                              clBlue,  clFuchsia, clAqua, clWhite};
        // The first 16 palette entries are the basic colours in this order, and the palette holds
        // 20 distinct colours in all.
        QVERIFY(std::equal(basic.begin(), basic.end(), palette.begin()));
        QCOMPARE(QSet<TColor>(palette.begin(), palette.end()).size(), 20);

        TColorButton button;
        QSignalSpy changed(&button, &TColorButton::colorChanged);
        // Swatch 19 is the last palette colour. Picking it emits colorChanged once, carrying that
        // colour.
        button.Swatch(19)->click();
        QCOMPARE(button.Color(), palette[19]);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<TColor>(), palette[19]);
        button.Swatch(19)->click();
        QCOMPARE(changed.size(), 1); // the same colour again is no change

        TColor offered = 0;
        bool ok = false;
        SetColorDialogHandler([&](TColor& c) {
            offered = c;
            c = 0x123456;
            return ok;
        });
        // The "Other..." action opens the colour dialog on the current colour.
        QAction* other = button.Palette()->findChild<QAction*>(QStringLiteral("OtherColor"));
        QVERIFY(other != nullptr);
        QCOMPARE(other->text(), QStringLiteral("Other..."));
        other->trigger();
        QCOMPARE(offered, palette[19]);
        // A refused dialog leaves the colour unchanged and emits nothing.
        QCOMPARE(button.Color(), palette[19]);
        ok = true;
        other->trigger();
        QCOMPARE(button.Color(), TColor(0x123456));
        // An accepted dialog takes its colour and emits the second signal.
        QCOMPARE(changed.size(), 2);
    }
};

QTEST_MAIN(CircleTextTest)
#include "CircleTextTest.moc"
