// The design panel and its selection frame, driven with the mouse and keys.

#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "files/StreamDump.h"
#include "support/PanelDriver.h"
#include "support/TestElements.h"

#include <QImage>

using namespace pennaro;
using namespace pennaro::test;

// Drives the design panel and its selection frame with the driver's presses, moves, releases and
// keys. It checks selection, frame geometry, resize zones, grid snapping, cursors, context menus,
// zoom, saving and painting. The driver's now field is a test clock, advanced to put a release
// inside or outside time windows such as the 150 ms quick-click rule. Many expected numbers follow
// a few fixed rules: a frame 2 pixels left of and above its element, 5 pixels larger after a click
// and 6 after a refit; a grid of 4; and a panel 336 wide. Each data-driven test reads rows from
// its matching _data method through QFETCH.
class PanelTest : public QObject {
    Q_OBJECT

    PanelDriver d;

    // The frame's selection comes back in selection order, and the tests compare it as such.
    std::vector<TGGraphicControl*> Selected() const { return d.panel->Frame().Selection(); }
    TBCShapes* Box(QRect r) { return d.Add<TBCShapes>(r); }

private slots:
    void initTestCase() { RegisterTestClasses(); }
    void init() { d.Start(); }
    void cleanup() { d.Finish(); }

    void rubberBandSelectsInBothDirections_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // Every row's band overlaps a at (20, 20, 30, 20) and misses the second box at (150, 100).
        QTest::newRow("down and right") << QPoint(10, 10) << QPoint(60, 60);
        QTest::newRow("up and left") << QPoint(60, 60) << QPoint(10, 10);
        QTest::newRow("down and left") << QPoint(60, 10) << QPoint(10, 60);
        // This band, from (45, 35) to (55, 45), covers only part of a, yet a is still selected.
        QTest::newRow("partial overlap") << QPoint(55, 45) << QPoint(45, 35);
    }
    void rubberBandSelectsInBothDirections()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        auto* a = Box(QRect(20, 20, 30, 20));
        Box(QRect(150, 100, 30, 20));
        d.Press(from);
        // The press lands on the empty card, so it starts a band instead of selecting anything.
        QVERIFY(d.panel->RubberBandActive());
        d.Move(to);
        // The band's outline runs to the pointer, right and bottom exclusive.
        const QRect band = d.panel->BandOutline();
        // For "up and left" the outline still ends at x = 60, the larger x, whichever way the drag
        // ran.
        QCOMPARE(band.left() + band.width(), std::max(from.x(), to.x()));
        QCOMPARE(band.top() + band.height(), std::max(from.y(), to.y()));
        d.Release(to);
        QVERIFY(!d.panel->RubberBandActive());
        QCOMPARE(Selected(), (std::vector<TGGraphicControl*>{a}));
    }

    void bandEdgesAreExclusive()
    {
        // This box starts at x = 60, where the band's exclusive right edge lies, so only b is
        // selected.
        Box(QRect(60, 20, 30, 20)); // starts where the band ends
        auto* b = Box(QRect(20, 20, 30, 20));
        d.Press(QPoint(10, 10));
        d.Move(QPoint(60, 60));
        d.Release(QPoint(60, 60));
        QCOMPARE(Selected(), (std::vector<TGGraphicControl*>{b}));
    }

    void shiftBandTogglesTheSelection()
    {
        auto* a = Box(QRect(20, 20, 30, 20));
        auto* b = Box(QRect(100, 20, 30, 20));
        d.Press(QPoint(5, 5));
        d.Move(QPoint(200, 60));
        d.Release(QPoint(200, 60));
        QCOMPARE(Selected().size(), std::size_t(2));
        // Shift + band over a only: a leaves, b stays.
        d.Press(QPoint(5, 5), Qt::LeftButton, Qt::ShiftModifier);
        d.Move(QPoint(30, 30), Qt::LeftButton, Qt::ShiftModifier);
        d.Release(QPoint(30, 30), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(Selected(), (std::vector<TGGraphicControl*>{b}));
        (void)a;
    }

    void pressOnUnselectableStartsABand()
    {
        auto* a = Box(QRect(20, 20, 100, 60));
        a->SetUnselectable(true);
        // a is unselectable, so a press on it starts a band rather than selecting it.
        d.Press(QPoint(50, 50));
        QVERIFY(d.panel->RubberBandActive());
        QVERIFY(Selected().empty());
        d.Release(QPoint(60, 60));
        QVERIFY(Selected().empty()); // the band skips unselectable elements
    }

    void clickSelectsAndShiftClickAdds()
    {
        auto* a = Box(QRect(20, 20, 30, 20));
        auto* b = Box(QRect(100, 20, 30, 20));
        d.Click(QPoint(25, 25));
        QCOMPARE(Selected(), (std::vector<TGGraphicControl*>{a}));
        // Element (20, 20, 30, 20) gives a frame 2 pixels up and left and 5 larger: (18, 18, 35,
        // 25).
        QCOMPARE(d.panel->Frame().Bounds(), QRect(18, 18, 35, 25));
        d.Click(QPoint(105, 25), Qt::ShiftModifier);
        QCOMPARE(Selected(), (std::vector<TGGraphicControl*>{a, b}));
        // With a and b selected the frame spans both: from 18 to b's right edge 130, plus 3, so
        // 115 wide.
        QCOMPARE(d.panel->Frame().Bounds(), QRect(18, 18, 115, 25));
        d.panel->RemoveFromSelection(a);
        // After a leaves, the frame fits b alone: 100 - 2 = 98.
        QCOMPARE(d.panel->Frame().Bounds(), QRect(98, 18, 35, 25));
        d.panel->AddToSelection(a);
        // The frame holds the mouse after a selection change until it moves.
        d.Move(QPoint(300, 150), Qt::NoButton);
        d.Click(QPoint(300, 150)); // the empty card clears it
        QVERIFY(Selected().empty());
        QVERIFY(!d.panel->Frame().Visible());
    }

    void refitIsOnePixelLarger()
    {
        auto* a = Box(QRect(20, 20, 30, 20));
        d.panel->AddToSelection(a);
        QCOMPARE(d.panel->Frame().Bounds(), QRect(18, 18, 35, 25));
        d.panel->Frame().RefitFrame();
        // RefitFrame makes the frame one pixel larger on each axis than the post-click 35 by 25.
        QCOMPARE(d.panel->Frame().Bounds(), QRect(18, 18, 36, 26));
    }

    void dragsLandOnTheGrid_data()
    {
        QTest::addColumn<bool>("snap");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("topLeft");
        // Pressing at (30, 28) and dragging to (47, 33) is a shift of (17, 5), so (22, 23) moves
        // to (39, 28).
        QTest::newRow("free") << false << QPoint(47, 33) << QPoint(39, 28);
        // The frame's left snaps to 4k: the element lands at 4k + 2.
        QTest::newRow("snap 4") << true << QPoint(47, 33) << QPoint(38, 26);
        // A shift of (-8, -8) puts the frame at (12, 13); it snaps to (12, 12), which puts the
        // element at (14, 14).
        QTest::newRow("snap 4, other way") << true << QPoint(22, 20) << QPoint(14, 14);
    }
    void dragsLandOnTheGrid()
    {
        QFETCH(bool, snap);
        QFETCH(QPoint, to);
        QFETCH(QPoint, topLeft);
        d.panel->SetSnapToGrid(snap);
        auto* a = Box(QRect(22, 23, 30, 20));
        d.Drag(QPoint(30, 28), to);
        QCOMPARE(a->BoundsRect().topLeft(), topLeft);
        QCOMPARE(a->BoundsRect().size(), QSize(30, 20));
        if (snap)
            QCOMPARE((a->Left() - 2) % 4, 0);
        // The frame follows (refit after the move).
        QCOMPARE(d.panel->Frame().Bounds(), QRect(a->Left() - 2, a->Top() - 2, 36, 26));
    }

    void quickClickMovesNothing()
    {
        auto* a = Box(QRect(40, 40, 30, 20));
        d.Press(QPoint(50, 50));
        d.now += 20;
        d.Move(QPoint(50, 50));
        d.Move(QPoint(53, 52));
        // Press to release takes 120 ms in all, so the 3-by-2 move is dropped.
        d.now += 100; // released within 150 ms
        d.Release(QPoint(53, 52));
        QCOMPARE(a->BoundsRect(), QRect(40, 40, 30, 20));
    }

    void lockedElementsStayPut()
    {
        auto* a = Box(QRect(40, 40, 30, 20));
        auto* b = Box(QRect(100, 40, 30, 20));
        b->SetLocked(true);
        d.panel->AddToSelection(a);
        d.panel->AddToSelection(b);
        // Two selected: no grab zones; a drag moves the unlocked one only.
        d.Drag(QPoint(45, 45), QPoint(55, 60));
        // Only a moves, by the drag's (10, 15).
        QCOMPARE(a->BoundsRect(), QRect(50, 55, 30, 20));
        QCOMPARE(b->BoundsRect(), QRect(100, 40, 30, 20));
    }

    void resizeZones_data()
    {
        // Element (100, 50, 60, 40); frame (98, 48, 65, 45) after a click.
        QTest::addColumn<QPoint>("grab"); // in frame coordinates
        QTest::addColumn<int>("zone");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("result");
        QTest::newRow("top-left") << QPoint(2, 2) << 1 << QPoint(-10, -6) << QRect(90, 44, 70, 46);
        // Dragging a right or bottom edge adds the shift less one: 60 + 10 - 1 = 69.
        QTest::newRow("top-right") << QPoint(62, 2) << 2 << QPoint(10, -6) << QRect(100, 44, 69, 46);
        QTest::newRow("bottom-left") << QPoint(2, 42) << 3 << QPoint(-10, 6) << QRect(90, 50, 70, 45);
        QTest::newRow("bottom-right") << QPoint(62, 42) << 4 << QPoint(10, 6) << QRect(100, 50, 69, 45);
        // A top or bottom edge ignores the x part of the shift, and a left or right edge ignores
        // the y part.
        QTest::newRow("top edge") << QPoint(32, 2) << 5 << QPoint(7, -6) << QRect(100, 44, 60, 46);
        QTest::newRow("left edge") << QPoint(2, 22) << 6 << QPoint(-10, 7) << QRect(90, 50, 70, 40);
        QTest::newRow("bottom edge") << QPoint(32, 42) << 7 << QPoint(3, 6) << QRect(100, 50, 60, 45);
        QTest::newRow("right edge") << QPoint(62, 22) << 8 << QPoint(10, 3) << QRect(100, 50, 69, 40);
        // The frame keeps at least 5 pixels across, which leaves the element 0 wide.
        QTest::newRow("right edge, at least 5") << QPoint(62, 22) << 8 << QPoint(-90, 0) << QRect(100, 50, 0, 40);
        // Zone 0 is the frame's interior, and a drag there moves the element by the full shift.
        QTest::newRow("middle moves") << QPoint(20, 20) << 0 << QPoint(5, 5) << QRect(105, 55, 60, 40);
    }
    void resizeZones()
    {
        QFETCH(QPoint, grab);
        QFETCH(int, zone);
        QFETCH(QPoint, delta);
        QFETCH(QRect, result);
        auto* a = Box(QRect(100, 50, 60, 40));
        d.Click(QPoint(130, 70));
        QCOMPARE(d.panel->Frame().Bounds(), QRect(98, 48, 65, 45));
        // grab is in frame coordinates, so the frame's origin (98, 48) is added to get a panel
        // point.
        const QPoint at = grab + QPoint(98, 48);
        d.Move(at, Qt::NoButton); // hovering finds the zone
        QCOMPARE(d.panel->Frame().Zone(), zone);
        d.now += 500;
        d.Press(at);
        d.Move(at + delta);
        // With 300 ms between press and release, the drag counts and is not treated as a quick
        // click.
        d.now += 300;
        d.Release(at + delta);
        QCOMPARE(a->BoundsRect(), result);
    }

    void dragStopsAtThePanelEdge()
    {
        auto* a = Box(QRect(300, 50, 20, 20));
        d.Drag(QPoint(305, 55), QPoint(500, 55));
        // Frame left + X stops at the panel's width (336): X = 336 - 298.
        QCOMPARE(a->Left(), 300 + (336 - 298) - 7);
    }

    void arrowKeysNudgeAndResize()
    {
        auto* a = Box(QRect(40, 40, 30, 20));
        d.Click(QPoint(50, 50));
        // A plain arrow moves the element 1 pixel; Shift with an arrow resizes it by 1 instead.
        d.Key(Qt::Key_Right);
        QCOMPARE(a->BoundsRect(), QRect(41, 40, 30, 20));
        d.Key(Qt::Key_Down);
        QCOMPARE(a->BoundsRect(), QRect(41, 41, 30, 20));
        d.Key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(a->BoundsRect(), QRect(41, 41, 31, 20));
        d.Key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(a->BoundsRect(), QRect(41, 41, 31, 21));
        // Shrinking stops at a box 10 pixels wide; after each refit the box
        // is the element and 2 pixels.
        for (int i = 0; i < 40; ++i)
            d.Key(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(a->Width(), 8);
        for (int i = 0; i < 60; ++i)
            d.Key(Qt::Key_Left);
        // Sixty left presses from x = 41 stop at 0 instead of going negative.
        QCOMPARE(a->Left(), 0);
    }

    void heldArrowMovesOnRelease()
    {
        auto* a = Box(QRect(40, 40, 30, 20));
        d.Click(QPoint(50, 50));
        for (int i = 0; i < 5; ++i)
            QTest::keyPress(d.panel.get(), Qt::Key_Left);
        QCOMPARE(a->Left(), 40); // nothing moves until the key goes up
        // The nudge outline already shows the pending 5 pixels: 40 - 5 = 35.
        QCOMPARE(d.panel->Frame().NudgeOutline().left(), 35);
        QTest::keyRelease(d.panel.get(), Qt::Key_Left);
        QCOMPARE(a->Left(), 35);
    }

    void rightPressMenus()
    {
        auto* a = Box(QRect(40, 40, 30, 20));
        auto* b = Box(QRect(100, 40, 30, 20));
        d.Press(QPoint(50, 50), Qt::RightButton);
        d.Release(QPoint(50, 50), Qt::RightButton);
        QCOMPARE(Selected(), (std::vector<TGGraphicControl*>{a}));
        // A right press on an unselected element selects it and opens its own menu; d.opened
        // records every menu the driver saw open.
        QCOMPARE(d.opened, (std::vector<TPopupMenu*>{a->ContextMenu()}));
        // On the selected element again: its menu, through the frame.
        d.Press(QPoint(45, 45), Qt::RightButton);
        d.Release(QPoint(45, 45), Qt::RightButton);
        QCOMPARE(d.opened.back(), a->ContextMenu());
        // Two selected: the panel's menu.
        d.panel->AddToSelection(b);
        d.Press(QPoint(45, 45), Qt::RightButton);
        d.Release(QPoint(45, 45), Qt::RightButton);
        QCOMPARE(d.opened.back(), &d.panel->PanelMenu());
        // In a creation mode, right on the one selected element: its menu.
        d.panel->ClearSelection();
        d.panel->AddToSelection(a);
        d.panel->SetPanelState(psLine);
        d.Press(QPoint(45, 45), Qt::RightButton);
        d.Release(QPoint(45, 45), Qt::RightButton);
        QCOMPARE(d.opened.back(), a->ContextMenu());
        // The empty card in a creation mode: the panel's menu, nothing created.
        d.panel->ClearSelection();
        d.panel->SetPanelState(psRectangle);
        const std::size_t count = d.panel->Controls().size();
        d.Press(QPoint(250, 150), Qt::RightButton);
        d.Release(QPoint(250, 150), Qt::RightButton);
        QCOMPARE(d.opened.back(), &d.panel->PanelMenu());
        QCOMPARE(d.panel->Controls().size(), count);
    }

    void leavingTheFrameRestoresTheCursor()
    {
        Box(QRect(40, 40, 30, 20));
        d.Click(QPoint(50, 50));
        d.Move(QPoint(50, 50), Qt::NoButton);
        // Hovering inside the frame of a single selected element shows crHandGrab; outside it the
        // cursor returns to crDefault.
        QCOMPARE(ScreenCursor(), crHandGrab);
        d.Move(QPoint(200, 150), Qt::NoButton);
        QCOMPARE(ScreenCursor(), crDefault);
    }

    void elementDeletedDuringAPressIsForgotten()
    {
        auto* a = Box(QRect(40, 40, 30, 20));
        a->SetUnselectable(true); // the press goes to the element, then the panel
        d.Press(QPoint(50, 50));
        // The element goes while the press is still under way, and the move and release that
        // follow must not touch it.
        delete a;
        d.Move(QPoint(60, 60));
        d.Release(QPoint(60, 60));
        QVERIFY(d.panel->Controls().empty());
    }

    void doubleClickOpensTheElementMenu()
    {
        auto* a = Box(QRect(40, 40, 30, 20));
        // With no EditHandler set, a double click opens the element's context menu.
        d.DoubleClick(QPoint(50, 50));
        QVERIFY(!d.opened.empty());
        QCOMPARE(d.opened.back(), a->ContextMenu());
        int edits = 0;
        a->EditHandler = [&](TGGraphicControl*) { ++edits; };
        d.opened.clear();
        d.DoubleClick(QPoint(50, 50));
        // With EditHandler set, a double click calls it once and opens no menu.
        QCOMPARE(edits, 1);
        QVERIFY(d.opened.empty());
    }

    void zoomingThePanel()
    {
        d.panel->resize(343, 191);
        auto* a = Box(QRect(10, 20, 100, 10));
        d.panel->SetScale(1.1f);
        // The panel scales with truncation: 343 * 1.1 = 377.3 gives 377, and 191 * 1.1 = 210.1
        // gives 210.
        QCOMPARE(d.panel->size(), QSize(377, 210));
        // Each coordinate of (10, 20, 100, 10) is multiplied by 1.1.
        QCOMPARE(a->BoundsRect(), QRect(11, 22, 110, 11));
        QCOMPARE(a->Scale(), 1.1f);
    }

    void savingWhileZoomedWritesZoomOneGeometry()
    {
        auto* a = d.Add<TGLineShape>(QRect(10, 20, 100, 10));
        int changes = 0;
        d.panel->LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        d.panel->SetScale(1.3f);
        QCOMPARE(changes, 0); // silent while scaling
        // At scale 1.3, (10, 20, 100, 10) shows as (13, 26, 130, 13).
        QCOMPARE(a->BoundsRect(), QRect(13, 26, 130, 13));
        const QString file = d.home.filePath(QStringLiteral("zoomed.pnr"));
        d.panel->SaveToFile(file);
        QCOMPARE(d.panel->Scale(), 1.3f);
        // Saving leaves both the scale and the on-screen geometry as they were.
        QCOMPARE(a->BoundsRect(), QRect(13, 26, 130, 13));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString dump = DumpDesignStream(f.readAll());
        // The stream holds the unscaled geometry 10, 20, 100, 10; the dump goes into the failure
        // message.
        QVERIFY2(dump.contains(QStringLiteral("Left = 10\n  Top = 20\n  Width = 100\n  Height = 10\n")), qPrintable(dump));

        // Opened again while zoomed, it looks as before.
        d.panel->ClearAll();
        d.panel->LoadFromFile(file);
        QCOMPARE(d.panel->Controls().size(), std::size_t(1));
        // Loading at scale 1.3 applies the scale again, so the element looks as it did before
        // saving.
        QCOMPARE(d.panel->Controls()[0]->BoundsRect(), QRect(13, 26, 130, 13));
    }

    void strayElementsGoBeforeSaving()
    {
        Box(QRect(10, 10, 20, 20));
        Box(QRect(330, 10, 20, 20));  // left beyond width - 10
        Box(QRect(10, 185, 20, 20));  // top beyond height - 10
        Box(QRect(50, 50, 0, 20));    // no width
        d.panel->RemoveStrayElements();
        // Only the first box is inside the limits and has a width, so it alone remains.
        QCOMPARE(d.panel->Controls().size(), std::size_t(1));
    }

    void newElementsAreNamedSpecialN()
    {
        auto* a = d.Add<TGLineShape>(QRect(10, 10, 5, 5));
        auto* b = d.Add<TGLineShape>(QRect(10, 10, 5, 5));
        QCOMPARE(a->Name(), QStringLiteral("Special1"));
        QCOMPARE(b->Name(), QStringLiteral("Special2"));
        delete a;
        // Once Special1 is deleted, UniqueName hands out the lowest free number again.
        QCOMPARE(d.panel->UniqueName(QStringLiteral("Special")), QStringLiteral("Special1"));
    }

    void paintingComposesCardGridElementsAndMarks()
    {
        d.panel->SetShape(lsRectangle);
        d.panel->SetDrawOutline(true);
        d.panel->SetShowGrid(true);
        auto* a = Box(QRect(40, 40, 30, 20));
        a->Brush()->SetColor(clRed);
        d.panel->AddToSelection(a);
        const QImage shot = d.panel->grab().toImage();
        // The mask drops the alpha byte, so the comparisons see only RGB.
        auto at = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; };
        QCOMPARE(at(6, 6), QRgb(0x008000));   // grid dot at 4k + 2
        QCOMPARE(at(7, 6), QRgb(0xFFFFFF));
        QCOMPARE(at(50, 50), QRgb(0xFF0000)); // the element
        QCOMPARE(at(38, 38), QRgb(0x000000)); // a selection mark
        QCOMPARE(at(0, 100), QRgb(0x000000)); // dotted outline: on 0, 1, 2
        d.panel->SetGridSize(gs8x8);
        const QImage coarse = d.panel->grab().toImage();
        // With the 8-by-8 grid the dots sit at 8k + 2, so none at 6 but one at 10.
        QCOMPARE(coarse.pixel(6, 6) & 0xFFFFFF, QRgb(0xFFFFFF));
        QCOMPARE(coarse.pixel(10, 10) & 0xFFFFFF, QRgb(0x008000));
    }
};

QTEST_MAIN(PanelTest)
#include "PanelTest.moc"
