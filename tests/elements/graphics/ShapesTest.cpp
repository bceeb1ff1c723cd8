// Rectangles, rounded rectangles and ellipses: defaults, painting, printing
// and their menu.

#include "support/PaintProbe.h"
#include "elements/graphics/Gbcshape.h"
#include "design/OffscreenPanel.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "platform/CommonDialogs.h"
#include "platform/Screen.h"
#include "printengine/PainterPrintSurface.h"
#include "support/RecordingPrintSurface.h"
#include "support/DesignFixture.h"
#include "support/TestElements.h"

#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// The smallest rectangle holding every inked pixel.
QRect InkBox(const QImage& image)
{
    // Starts as a null QRect and grows by uniting each inked pixel; an image with no ink gives
    // back the null rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Ink(image, x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class ShapesTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;

    TBCShapes* AddShape(QRect bounds, TShapeType shape = stRectangle)
    {
        // Sets the kind through the fixture's setup callback; without it, shapes are rectangles.
        return f.Add<TBCShapes>(bounds, [shape](TBCShapes& s) { s.SetShape(shape); });
    }

private slots:
    void initTestCase()
    {
        RegisterTestClasses();
        SetPixelsPerInchForTesting(96);
    }
    void init() { f.Start(); }
    void cleanup()
    {
        f.Finish();
        // Clears the colour dialog stub that contextMenu installs, so it cannot answer dialogs in
        // later tests.
        SetColorDialogHandler({});
    }

    void constructedWithItsDefaults()
    {
        TGLabelShapes s(nullptr);
        // A default shape is an opaque 25 x 25 rectangle with a default pen and brush and 25 %
        // rounding.
        QCOMPARE(s.BoundsRect(), QRect(0, 0, 25, 25));
        QVERIFY(*s.Pen() == TPen());
        QVERIFY(*s.Brush() == TBrush());
        QCOMPARE(s.Transparent(), false);
        QCOMPARE(s.Shape(), stRectangle);
        QCOMPARE(s.RoundPerc(), 25);
    }

    void outlineCoversTheBox_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("inkRows"); // inked rows in a middle column
        QTest::addColumn<QString>("topRow");
        // A transparent outline of width w inks w rows at both the top and bottom edges, so a
        // middle column has 2 w inked rows; zoom scales the pen too, 3 * 1.5 = 4.5 rounding to 4
        // for 8 rows, while 0.4 still draws one pixel.
        QTest::newRow("width 1") << 1 << 1.0f << 2 << "0..39";
        QTest::newRow("width 3") << 3 << 1.0f << 6 << "0..39";
        QTest::newRow("width 1 at 1.2") << 1 << 1.2f << 2 << "0..47";
        QTest::newRow("width 1 at 0.4") << 1 << 0.4f << 2 << "0..15";
        QTest::newRow("width 3 at 1.5") << 3 << 1.5f << 8 << "0..59";
    }
    void outlineCoversTheBox()
    {
        QFETCH(int, width);
        QFETCH(float, zoom);
        QFETCH(int, inkRows);
        QFETCH(QString, topRow);
        TGLabelShapes s(nullptr);
        s.SetBounds(0, 0, 40, 20);
        s.Pen()->SetWidth(width);
        s.SetTransparent(true);
        s.SetScale(zoom);
        const QImage image = PaintElement(s);
        // Row 0 is inked across the zoomed width, for example 40 * 1.2 = 48 pixels, and row
        // Height(), one past the box, stays empty.
        QCOMPARE(InkSpan(image, 0), topRow);
        QCOMPARE(InkRowsAt(image, s.Width() / 2), inkRows);
        QCOMPARE(InkSpan(image, s.Height()), QString());
    }

    void everyKindHasTheRectanglesReach_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<int>("zoom");
        for (TShapeType shape : {stRectangle, stRoundRect, stEllipse})
            for (int width = 1; width <= 4; ++width)
                for (int zoom = 1; zoom <= 2; ++zoom)
                    QTest::addRow("%s w%d x%d", shape == stRectangle ? "rectangle"
                                                : shape == stRoundRect ? "rounded"
                                                                       : "ellipse",
                                  width, zoom)
                        << int(shape) << width << zoom;
    }
    void everyKindHasTheRectanglesReach()
    {
        // The pen reaches w div 2 left and up of its line and the rest right
        // and down; the box arithmetic keeps the whole outline inside the
        // element for every kind, on screen and in print.
        QFETCH(int, shape);
        QFETCH(int, penWidth);
        QFETCH(int, zoom);
        TGLabelShapes s(nullptr);
        // The ink box must equal the zoomed element box exactly, so the outline touches all four
        // sides and no pixel falls outside.
        s.SetBounds(0, 0, 41, 22);
        s.SetShape(static_cast<TShapeType>(shape));
        s.Pen()->SetWidth(penWidth);
        s.SetTransparent(true);
        s.SetScale(float(zoom));
        QCOMPARE(InkBox(PaintElement(s)), QRect(0, 0, s.Width(), s.Height()));

        auto printed = [&](TShapeType kind) {
            TGLabelShapes p(nullptr);
            p.SetBounds(10, 10, 41, 22);
            p.SetShape(kind);
            p.Pen()->SetWidth(penWidth);
            p.SetTransparent(true);
            QImage page(150, 100, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            // The surface maps 96 * zoom device pixels to an inch, so at 96 pixels per inch the
            // print matches the screen size at zoom 1 and doubles it at zoom 2.
            TPainterPrintSurface surface(&painter, 96.0 * zoom, 96.0 * zoom);
            // Card offset (0, 0) places the element at its own bounds, (10, 10), on the 150 x 100
            // page.
            p.PrintTo(surface, 0, 0);
            painter.end();
            return InkBox(page);
        };
        // Printed, a curve may stop a pixel short of the rectangle's right or
        // bottom edge where an odd pen's edge falls on pixel centres, but it
        // never reaches past the rectangle.
        const QRect curve = printed(static_cast<TShapeType>(shape)), rectangle = printed(stRectangle);
        // The rectangle's printed ink box is the reference each kind is measured against.
        QCOMPARE(curve.topLeft(), rectangle.topLeft());
        QVERIFY(rectangle.contains(curve));
        QVERIFY(rectangle.right() - curve.right() <= 1 && rectangle.bottom() - curve.bottom() <= 1);
    }

    void fillAndTransparency()
    {
        TGLabelShapes s(nullptr);
        s.SetBounds(0, 0, 40, 20);
        s.Brush()->SetColor(clRed);
        // Opaque by default, so the red brush fills the interior pixel (10, 10); once transparent,
        // the same pixel stays white.
        QCOMPARE(PaintElement(s).pixel(10, 10) & 0xFFFFFF, QRgb(0xFF0000));
        s.SetTransparent(true);
        // Transparency is held in the brush style: turning it on sets bsClear, and turning it off
        // sets bsSolid.
        QCOMPARE(s.Brush()->Style(), bsClear);
        QCOMPARE(PaintElement(s).pixel(10, 10) & 0xFFFFFF, QRgb(0xFFFFFF));
        s.SetTransparent(false);
        QCOMPARE(s.Brush()->Style(), bsSolid);
    }

    void roundingFollowsRoundPerc()
    {
        // 100 x 40 with 25 %: 25 x 25 corner ellipses, so the left edge
        // runs straight from about y = 12 on.
        TGLabelShapes s(nullptr);
        s.SetBounds(0, 0, 100, 40);
        s.SetShape(stRoundRect);
        s.SetTransparent(true);
        QImage image = PaintElement(s);
        QVERIFY(!Ink(image, 0, 2));
        QVERIFY(Ink(image, 0, 14));
        QVERIFY(Ink(image, 14, 0));
        QVERIFY(!Ink(image, 2, 0));
        s.SetRoundPerc(40); // 40 x 40 corners: nothing straight at y = 14
        image = PaintElement(s);
        QVERIFY(!Ink(image, 0, 14));
    }

    void ellipseStaysInItsBox()
    {
        TGLabelShapes s(nullptr);
        s.SetBounds(0, 0, 41, 21);
        // stCircle in a 41 x 21 box still touches both side edges on the middle row, so on screen
        // the curve takes the box's full width; the corners and x = 41 stay blank.
        s.SetShape(stCircle);
        const QImage image = PaintElement(s);
        QVERIFY(Ink(image, 0, 10));
        QVERIFY(Ink(image, 40, 10));
        QVERIFY(!Ink(image, 0, 0));
        QVERIFY(!Ink(image, 41, 10));
    }

    void dashedPenShowsSolidAndPrintsDashed()
    {
        TGLabelShapes s(nullptr);
        s.SetBounds(0, 0, 60, 20);
        s.Pen()->SetStyle(psDash);
        s.SetTransparent(true);
        // Row 0 spans 0..59 whether or not there are gaps, so the loop counts every pixel: all 60
        // inked shows the on-screen outline is solid although the pen is dashed.
        QCOMPARE(InkSpan(PaintElement(s), 0), QStringLiteral("0..59"));
        const QImage image = PaintElement(s);
        int inked = 0;
        for (int x = 0; x < 60; ++x)
            inked += Ink(image, x, 0);
        QCOMPARE(inked, 60);
        RecordingPrintSurface report;
        s.PrintTo(report, 0, 0);
        // Printing keeps the dash, which is the pen call's second value.
        QCOMPARE(report.Of(QStringLiteral("pen")).at(0).values[1], double(psDash));
    }

    void printing_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("printWidth");
        QTest::addColumn<double>("corner");
        // Element (48, 24) 96 x 48 px on a card at (1, 1) in: (1.5, 1.25) to (2.5, 1.75).
        QTest::newRow("rectangle w1") << int(stRectangle) << 1 << "rect" << -1 << 0.0;
        QTest::newRow("square w3") << int(stSquare) << 3 << "rect" << -3 << 0.0;
        // The corner pair is the RoundPerc share of the wider side: 25 % of 96 pixels is 24, or
        // 0.25 inch; rectangles and ellipses add no such values.
        QTest::newRow("rounded w10") << int(stRoundRect) << 10 << "roundrect" << -10 << 0.25;
        QTest::newRow("round square") << int(stRoundSquare) << 2 << "roundrect" << -2 << 0.25;
        QTest::newRow("ellipse") << int(stEllipse) << 1 << "ellipse" << -1 << 0.0;
        // Square and circle kinds print the same 96 x 48 box as rectangle and ellipse; nothing
        // squares the box in print.
        QTest::newRow("circle") << int(stCircle) << 1 << "ellipse" << -1 << 0.0;
    }
    void printing()
    {
        QFETCH(int, shape);
        QFETCH(int, penWidth);
        QFETCH(QString, op);
        QFETCH(int, printWidth);
        QFETCH(double, corner);
        TGLabelShapes s(nullptr);
        s.SetBounds(48, 24, 96, 48);
        s.SetShape(static_cast<TShapeType>(shape));
        s.Pen()->SetWidth(penWidth);
        s.Pen()->SetMode(pmNotXor);
        s.Brush()->SetColor(clYellow);
        s.Brush()->SetStyle(bsCross);
        RecordingPrintSurface report;
        s.PrintTo(report, 1.0, 1.0);
        QCOMPARE(report.calls.size(), std::size_t(3));
        // The line element prints in copy mode, but the shape passes pmNotXor through; the width
        // is negated as in the line's pen call.
        QCOMPARE(report.calls[0].values, (std::vector<double>{0, double(psSolid), double(printWidth), double(pmNotXor)}));
        // The brush call carries the colour and the style, here yellow cross-hatch.
        QCOMPARE(report.calls[1].values, (std::vector<double>{double(clYellow), double(bsCross)}));
        QCOMPARE(report.calls[2].op, op);
        // 1 + 48 / 96 = 1.5, 1 + 24 / 96 = 1.25, 1 + 144 / 96 = 2.5 and 1 + 72 / 96 = 1.75: the
        // box is not shrunk by the pen, even at width 10.
        const std::vector<double> box{1.5, 1.25, 2.5, 1.75};
        QCOMPARE(std::vector<double>(report.calls[2].values.begin(), report.calls[2].values.begin() + 4), box);
        if (op == QLatin1String("roundrect")) {
            QCOMPARE(report.calls[2].values[4], corner); // 25 % of the wider side's inches
            QCOMPARE(report.calls[2].values[5], corner);
        }
    }

    void tallRoundRectCornerFollowsHeight()
    {
        TGLabelShapes s(nullptr);
        s.SetBounds(0, 0, 48, 96);
        s.SetShape(stRoundRect);
        s.SetRoundPerc(50);
        RecordingPrintSurface report;
        s.PrintTo(report, 0, 0);
        // Here the height is the wider side: 50 % of 96 pixels is 48, which is half an inch.
        QCOMPARE(report.Of(QStringLiteral("roundrect")).at(0).values[4], 0.5);
    }

    void contextMenu()
    {
        auto* rect = AddShape(QRect(0, 0, 50, 30));
        auto* round = AddShape(QRect(0, 0, 50, 30), stRoundRect);
        QStringList tail;
        // Entries from index 12 on are the shape's own, after the base menu.
        for (int i = 12; i < rect->ContextMenu()->Count(); ++i)
            tail << rect->ContextMenu()->Item(i)->Caption;
        QCOMPARE(tail, (QStringList{"-", "Background Color", "Line Color", "Line Thickness", "-", "Transparent"}));
        // The rounding submenu exists only on shapes that were already rounded when their menu was
        // built.
        QVERIFY(rect->ContextMenu()->Find(QStringLiteral("Degree of Rounding")) == nullptr);
        TMenuItem* rounding = round->ContextMenu()->Find(QStringLiteral("Degree of Rounding"));
        QVERIFY(rounding != nullptr);
        QCOMPARE(rounding->Count(), 7);
        // Item 0 is 20 %, and the last of the seven, item 6, sets 80.
        QCOMPARE(rounding->Item(0)->Caption, QStringLiteral("20 %"));
        rounding->Item(6)->Click();
        QCOMPARE(round->RoundPerc(), 80);

        // A shape made rounded later keeps its menu until it is loaded again.
        rect->SetShape(stRoundRect);
        QVERIFY(rect->ContextMenu()->Find(QStringLiteral("Degree of Rounding")) == nullptr);
        TControl* const one[] = {rect};
        // Writing and reading the shape back builds a new element whose menu is made for the
        // rounded kind, so the submenu appears there while rect keeps its old menu.
        auto* reloaded = static_cast<TBCShapes*>(ReadDesignStream(WriteDesignStream(one), &owner, panel.get()).at(0));
        QVERIFY(reloaded->ContextMenu()->Find(QStringLiteral("Degree of Rounding")) != nullptr);

        rect->ContextMenu()->Find(QStringLiteral("Transparent"))->Click();
        QVERIFY(rect->Transparent());
        rect->ContextMenu()->Find(QStringLiteral("Line Thickness"))->Item(2)->Click();
        // OnPopup syncs the Transparent check and the thickness checks, so item 2 is checked and
        // item 0 no longer is.
        rect->ContextMenu()->OnPopup();
        QVERIFY(rect->TransparentMenuItem()->Checked);
        QVERIFY(rect->ThicknessMenuItems()[2]->Checked);
        QVERIFY(!rect->ThicknessMenuItems()[0]->Checked);

        // Choosing a background colour makes a transparent shape opaque.
        SetColorDialogHandler([](TColor& c) {
            c = clAqua;
            return true;
        });
        const int changes = panel->ChangeCount();
        // Accepting a background colour sets it, clears transparency and restores a solid brush;
        // each accepted colour counts one change.
        rect->ContextMenu()->Find(QStringLiteral("Background Color"))->Click();
        QCOMPARE(rect->Brush()->Color(), clAqua);
        QVERIFY(!rect->Transparent());
        QCOMPARE(rect->Brush()->Style(), bsSolid);
        rect->ContextMenu()->Find(QStringLiteral("Line Color"))->Click();
        QCOMPARE(rect->Pen()->Color(), clAqua);
        QCOMPARE(panel->ChangeCount(), changes + 2);
    }

    void bothClassesHaveTheSameMenu()
    {
        auto* a = AddShape(QRect(0, 0, 10, 10));
        auto* b = f.Add<TGLabelShapes>(QRect(0, 0, 10, 10));
        // TBCShapes and TGLabelShapes must build menus with the same captions in the same order,
        // every item visible.
        QCOMPARE(a->ContextMenu()->Count(), b->ContextMenu()->Count());
        for (int i = 0; i < a->ContextMenu()->Count(); ++i) {
            QCOMPARE(a->ContextMenu()->Item(i)->Caption, b->ContextMenu()->Item(i)->Caption);
            QVERIFY(a->ContextMenu()->Item(i)->Visible);
        }
    }
};

QTEST_MAIN(ShapesTest)
#include "ShapesTest.moc"
