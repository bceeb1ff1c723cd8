// The line element: defaults, painting at every zoom, printing, its menu.

#include "support/PaintProbe.h"
#include "elements/graphics/Glines.h"
#include "design/OffscreenPanel.h"
#include "files/DesignStreamWriter.h"
#include "platform/CommonDialogs.h"
#include "platform/Screen.h"
#include "support/RecordingPrintSurface.h"
#include "support/DesignFixture.h"
#include "support/TestElements.h"

#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

class LineShapeTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;

    TGLineShape* AddLine(QRect bounds, TLineStyle style = stHorizontal)
    {
        // The style is set through the fixture's setup callback on the new line; without it, lines
        // are horizontal.
        return f.Add<TGLineShape>(bounds, [style](TGLineShape& l) { l.SetLineStyle(style); });
    }

private slots:
    void initTestCase()
    {
        RegisterTestClasses();
        // Fixes the screen at 96 pixels per inch, the factor the printing rows use to turn pixels
        // into inches.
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
        TGLineShape line(nullptr);
        // Constructed with no owner, the line is 10 x 10 at the origin, horizontal, with a default
        // pen.
        QCOMPARE(line.BoundsRect(), QRect(0, 0, 10, 10));
        QCOMPARE(line.LineStyle(), stHorizontal);
        QVERIFY(*line.Pen() == TPen());
        TControl* const one[] = {&line};
        // Only the base properties are stored.
        QVERIFY(!WriteDesignStream(one).contains("Pen."));
        QVERIFY(!WriteDesignStream(one).contains("LineStyle"));
    }

    void paintedPixels_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("span");
        // Width 3 in a 100 x 10 box: from (1, 1) to (99, 1), the pen reaching 1 pixel around it.
        QTest::newRow("horizontal w3 top row") << int(stHorizontal) << 3 << QRect(0, 0, 100, 10) << 0 << "0..99";
        QTest::newRow("horizontal w3 row 2") << int(stHorizontal) << 3 << QRect(0, 0, 100, 10) << 2 << "0..99";
        // Row 3 is past the pen's reach, so it comes back as an empty span.
        QTest::newRow("horizontal w3 row 3") << int(stHorizontal) << 3 << QRect(0, 0, 100, 10) << 3 << "";
        QTest::newRow("horizontal w1") << int(stHorizontal) << 1 << QRect(0, 0, 100, 10) << 0 << "0..99";
        // Vertical: at x = w div 2, not centred in a wider box.
        QTest::newRow("vertical w3") << int(stVertical) << 3 << QRect(0, 0, 40, 30) << 15 << "0..2";
        QTest::newRow("vertical w1") << int(stVertical) << 1 << QRect(0, 0, 40, 30) << 29 << "0..0";
        // Sloping up runs from bottom-left to top-right, so row 1 is inked at x = 39; sloping down
        // runs from the top-left, putting row 10 at x = 10.
        QTest::newRow("sloping up w1 top") << int(stAngleSlopingUp) << 1 << QRect(0, 0, 40, 40) << 1 << "39..39";
        QTest::newRow("sloping down w1") << int(stAngleSlopingDown) << 1 << QRect(0, 0, 40, 40) << 10 << "10..10";
    }
    void paintedPixels()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(QRect, box);
        QFETCH(int, row);
        QFETCH(QString, span);
        TGLineShape line(nullptr);
        line.SetBounds(box.x(), box.y(), box.width(), box.height());
        line.SetLineStyle(static_cast<TLineStyle>(style));
        line.Pen()->SetWidth(width);
        // InkSpan gives the first and last inked column of the row as "a..b", or an empty string
        // when the row has no ink.
        QCOMPARE(InkSpan(PaintElement(line), row), span);
    }

    void penWidthAtZoom_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        // The drawn width is the stored width times the zoom, rounded to even and never below one
        // pixel: 1.5 -> 2, 4.5 -> 4, 1.3 -> 1, 10 stays 10, and 0.4 -> 1.
        QTest::newRow("1.5, width 1") << 1.5f << 1 << 2;
        QTest::newRow("1.5, width 3 (4.5 to even)") << 1.5f << 3 << 4;
        QTest::newRow("1.3, width 1") << 1.3f << 1 << 1;
        QTest::newRow("2.0, width 5") << 2.0f << 5 << 10;
        QTest::newRow("0.4, width 1 draws one pixel") << 0.4f << 1 << 1;
    }
    void penWidthAtZoom()
    {
        QFETCH(float, zoom);
        QFETCH(int, width);
        QFETCH(int, pixels);
        TGLineShape line(nullptr);
        line.SetBounds(0, 0, 50, 20);
        line.Pen()->SetWidth(width);
        line.SetScale(zoom);
        // Counts the inked rows in column 5, which for a horizontal line is the pen's drawn
        // thickness.
        QCOMPARE(InkRowsAt(PaintElement(line), 5), pixels);
        QCOMPARE(line.Pen()->Width(), width); // the stored width stays
    }

    void stretchToEdges()
    {
        auto* h = AddLine(QRect(30, 40, 50, 5), stHorizontal);
        auto* v = AddLine(QRect(30, 40, 5, 50), stVertical);
        auto* d = AddLine(QRect(30, 40, 50, 50), stAngleSlopingUp);
        for (auto* l : {h, v, d})
            l->ContextMenu()->Find(QStringLiteral("Stretch To Edges"))->Click();
        // Stretch To Edges spans the panel's full width for a horizontal line and its full height
        // for a vertical one, keeping the other coordinates; a sloping line is left as it was.
        QCOMPARE(h->BoundsRect(), QRect(0, 40, 336, 5));
        QCOMPARE(v->BoundsRect(), QRect(30, 0, 5, 192));
        QCOMPARE(d->BoundsRect(), QRect(30, 40, 50, 50));
    }

    void printing_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<double>>("from");
        QTest::addColumn<QList<double>>("to");
        // Card at (1, 2) inches; element at (96, 48) px, 192 x 96 px; p = 96.
        QTest::newRow("horizontal") << int(stHorizontal) << 10 << QList<double>{2.0, 2.5 + 5 / 96.0}
                                    << QList<double>{4.0, 2.5 + 5 / 96.0};
        // x runs from 1 + 96 / 96 = 2 to 2 + 192 / 96 = 4 inches and y from 2 + 48 / 96 = 2.5 to
        // 3.5; the horizontal line sits half its 10-pixel pen, 5 / 96 inch, lower, while the
        // vertical one with width 1 gets no offset and prints at x = 2.
        QTest::newRow("vertical") << int(stVertical) << 1 << QList<double>{2.0, 2.5}
                                  << QList<double>{2.0, 3.5};
        // Sloping lines span the whole box, shifted down by half the pen (2 / 2 = 1 pixel): up
        // runs from bottom-left to top-right, down from top-left to bottom-right.
        QTest::newRow("sloping up") << int(stAngleSlopingUp) << 2 << QList<double>{2.0, 3.5 + 1 / 96.0}
                                    << QList<double>{4.0, 2.5 + 1 / 96.0};
        QTest::newRow("sloping down") << int(stAngleSlopingDown) << 2 << QList<double>{2.0, 2.5 + 1 / 96.0}
                                      << QList<double>{4.0, 3.5 + 1 / 96.0};
    }
    void printing()
    {
        QFETCH(int, style);
        QFETCH(int, width);
        QFETCH(QList<double>, from);
        QFETCH(QList<double>, to);
        TGLineShape line(nullptr);
        line.SetBounds(96, 48, 192, 96);
        line.SetLineStyle(static_cast<TLineStyle>(style));
        line.Pen()->SetWidth(width);
        line.Pen()->SetStyle(psDash);
        line.Pen()->SetColor(clRed);
        // Dash, red and XOR are set so the recorded pen call shows which settings carry into print
        // and which are replaced.
        line.Pen()->SetMode(pmXor);
        RecordingPrintSurface report;
        line.PrintTo(report, 1.0, 2.0);
        // Printing makes exactly three calls: the pen, a moveto to the start point, and a final
        // call that carries the end point.
        QCOMPARE(report.calls.size(), std::size_t(3));
        // Width in hundredths of an inch, always in copy mode.
        QCOMPARE(report.calls[0].values, (std::vector<double>{double(clRed), double(psDash), double(-width), double(pmCopy)}));
        QCOMPARE(report.calls[1].op, QStringLiteral("moveto"));
        QCOMPARE(report.calls[1].values[0], from[0]);
        QCOMPARE(report.calls[1].values[1], from[1]);
        QCOMPARE(report.calls[2].values[0], to[0]);
        QCOMPARE(report.calls[2].values[1], to[1]);
    }

    void contextMenu()
    {
        auto* line = AddLine(QRect(0, 0, 50, 10));
        TPopupMenu* m = line->ContextMenu();
        QStringList tail;
        // Index 12 is where the line's own entries begin, after the base menu checked in
        // ElementBaseTest.
        for (int i = 12; i < m->Count(); ++i)
            tail << m->Item(i)->Caption;
        QCOMPARE(tail, (QStringList{"-", "Style", "Color", "Line Thickness", "-", "Stretch To Edges"}));
        TMenuItem* style = m->Find(QStringLiteral("Style"));
        QCOMPARE(style->Count(), 4);
        QCOMPARE(style->Item(2)->Caption, QStringLiteral("Angled Sloping Up"));
        TMenuItem* thickness = m->Find(QStringLiteral("Line Thickness"));
        QCOMPARE(thickness->Count(), 10);
        QCOMPARE(thickness->Item(0)->Caption, QStringLiteral("1 Point"));
        QCOMPARE(thickness->Item(9)->Caption, QStringLiteral("10 Point"));

        const int changes = panel->ChangeCount();
        // Style items follow the style order, so item 3 is sloping down; thickness item i sets
        // width i + 1, so item 6 gives 7. Each click counts one change.
        style->Item(3)->Click();
        QCOMPARE(line->LineStyle(), stAngleSlopingDown);
        thickness->Item(6)->Click();
        QCOMPARE(line->Pen()->Width(), 7);
        QCOMPARE(panel->ChangeCount(), changes + 2);
        // OnPopup refreshes the check marks from the current style and width.
        m->OnPopup();
        QVERIFY(thickness->Item(6)->Checked);
        QVERIFY(!thickness->Item(0)->Checked);
        QVERIFY(style->Item(3)->Checked);
        QVERIFY(!style->Item(0)->Checked);

        // The stub accepts only when handed clBlack, so the green result also proves that the
        // dialog starts from the pen's current colour.
        SetColorDialogHandler([](TColor& c) {
            if (c != clBlack)
                return false;
            c = clGreen;
            return true;
        });
        m->Find(QStringLiteral("Color"))->Click();
        QCOMPARE(line->Pen()->Color(), clGreen);
        QCOMPARE(panel->ChangeCount(), changes + 3);
        SetColorDialogHandler([](TColor&) { return false; }); // Cancel changes nothing
        m->Find(QStringLiteral("Color"))->Click();
        QCOMPARE(line->Pen()->Color(), clGreen);
        QCOMPARE(panel->ChangeCount(), changes + 3);
    }
};

QTEST_MAIN(LineShapeTest)
#include "LineShapeTest.moc"
