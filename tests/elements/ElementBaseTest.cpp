// The element base: zoom, bounds bookkeeping, selection marks, centring,
// cloning, the flags and the context menu.

#include "elements/graphics/Glines.h"
#include "design/OffscreenPanel.h"
#include "support/DesignFixture.h"
#include "support/TestElements.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// Collects the caption of every direct item of a menu in order, separators ("-") included, so a
// test can compare a whole menu layout in one QCOMPARE.
QStringList Captions(const TMenuItem& menu)
{
    QStringList out;
    for (const auto& item : menu.Items())
        out << item->Caption;
    return out;
}

} // namespace

class ElementBaseTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;

    // Adds a line element with the given bounds through the fixture, which places it on the panel.
    TGLineShape* AddLine(QRect bounds) { return f.Add<TGLineShape>(bounds); }

private slots:
    void initTestCase() { RegisterTestClasses(); }
    // Each test gets a fresh 336 x 191 panel, and the expected numbers in centring come from
    // exactly these sizes.
    void init() { f.Start(336, 191); }
    void cleanup() { f.Finish(); }

    void firstBoundsChangeOnlyRecords()
    {
        // The bare base has no default size: its bounds start all zero.
        auto* line = new TGGraphicControl(&owner);
        line->SetParent(panel.get());
        line->Loaded();
        QVERIFY(line->LastBounds().IsZero());
        // The first change after Loaded only records the new rectangle, with right and bottom
        // exclusive (10 + 30 = 40, 20 + 5 = 25), and tells the panel nothing, so neither counter
        // moves.
        line->SetBounds(10, 20, 30, 5);
        QCOMPARE(line->LastBounds(), (TRect{10, 20, 40, 25}));
        QCOMPARE(panel->ChangeCount(), 0);
        QCOMPARE(panel->RefitRequests(), 0);
        // While loading or reading, bounds changes are not looked at.
        line->SetState(csReading);
        line->SetTop(21);
        QCOMPARE(line->LastBounds(), (TRect{10, 20, 40, 25}));
        line->ClearState(csReading);
        // Moving back to top 20 matches the recorded rectangle and reports nothing; only
        // SetLeft(11) makes the one counted change and the one refit.
        line->SetTop(20);
        line->SetLeft(11);
        QCOMPARE(line->LastBounds(), (TRect{11, 20, 41, 25}));
        QCOMPARE(panel->ChangeCount(), 1);
        QCOMPARE(panel->RefitRequests(), 1);
        // Silent while the panel prints.
        panel->SetPrinting(true);
        line->SetLeft(12);
        QCOMPARE(panel->ChangeCount(), 1);
        QCOMPARE(panel->RefitRequests(), 2);
    }

    void mouseLeaveRestoresThePanelsCursor()
    {
        auto* line = AddLine(QRect(1, 1, 10, 10));
        panel->SetScreenCursor(crCross);
        // With the panel in its default pointing mode, leaving the element resets the cursor to
        // crDefault; once pointing is off, crDrag comes back instead.
        line->MouseLeave();
        QCOMPARE(panel->ScreenCursor(), crDefault);
        panel->SetPointing(false);
        line->MouseLeave();
        QCOMPARE(panel->ScreenCursor(), crDrag);
    }

    void setScaleRoundsTiesToEven()
    {
        auto* line = AddLine(QRect(3, 5, 5, 7));
        const int changes = panel->ChangeCount();
        // Setting the zoom already in force is a no-op: no change is counted and no refit is asked
        // for.
        line->SetScale(1.0f);
        QCOMPARE(panel->ChangeCount(), changes);
        QCOMPARE(panel->RefitRequests(), 0);

        line->SetScale(1.5f); // 4.5 -> 4, 7.5 -> 8, 7.5 -> 8, 10.5 -> 10
        QCOMPARE(line->BoundsRect(), QRect(4, 8, 8, 10));
        QCOMPARE(line->Scale(), 1.5f);
        line->SetScale(0.5f); // from the zoom-1 geometry: 1.5 -> 2, 2.5 -> 2, 2.5 -> 2, 3.5 -> 4
        QCOMPARE(line->BoundsRect(), QRect(2, 2, 2, 4));
    }

    // Every zoom starts from the geometry at zoom 1: zooming there and back,
    // in any steps, gives the element its place and size again.
    void zoomingThereAndBackKeepsTheGeometry()
    {
        auto* line = AddLine(QRect(3, 5, 20, 10));
        line->SetScale(0.5f); // 1.5 -> 2, 2.5 -> 2
        QCOMPARE(line->BoundsRect(), QRect(2, 2, 10, 5));
        line->SetScale(1.0f);
        QCOMPARE(line->BoundsRect(), QRect(3, 5, 20, 10));
        // 5 * 0.9 = 4.5 rounds to 4, and scaling 4 back by 1 / 0.9 gives about 4.44, which would
        // stay 4; getting 5 back shows the stored zoom-1 left is used and not the rounded one.
        auto* other = AddLine(QRect(5, 0, 10, 10));
        other->SetScale(0.9f);
        other->SetScale(1.0f);
        QCOMPARE(other->Left(), 5);
        auto* odd = AddLine(QRect(7, 13, 21, 17));
        // Ten roundings at different zooms would drift if each step scaled the previous result;
        // ending exactly at the start shows that no step builds on an earlier one.
        for (float z : {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.4f, 1.3f, 1.2f, 1.1f, 1.0f})
            odd->SetScale(z);
        QCOMPARE(odd->BoundsRect(), QRect(7, 13, 21, 17));
    }

    // A change made while zoomed is converted to zoom 1 once, field by
    // field; a geometry of unknown zoom (assigned, not rescaled) as a whole.
    void changesWhileZoomedAreConvertedOnce()
    {
        auto* line = AddLine(QRect(30, 40, 20, 10));
        line->SetScale(1.5f);
        QCOMPARE(line->BoundsRect(), QRect(45, 60, 30, 15));
        // Left 60 at zoom 1.5 is stored as 60 / 1.5 = 40 at zoom 1, while top, width and height
        // keep their zoom-1 values of 40, 20 and 10.
        line->SetLeft(60);
        line->SetScale(1.0f);
        QCOMPARE(line->BoundsRect(), QRect(40, 40, 20, 10));
        line->SetScale(1.5f);
        // Re-zooming after the edit must not convert the stored 40 a second time, so any sequence
        // of zooms ends back at (40, 40, 20, 10).
        line->SetScale(1.2f);
        line->SetScale(1.0f);
        QCOMPARE(line->BoundsRect(), QRect(40, 40, 20, 10));

        auto* assigned = AddLine(QRect(33, 45, 21, 15));
        // AssignScale marks the current geometry as taken at zoom 1.5 without rescaling it, so the
        // later SetScale(1.0f) divides every field: 33 / 1.5 = 22, 45 / 1.5 = 30, 21 / 1.5 = 14,
        // 15 / 1.5 = 10.
        assigned->AssignScale(1.5f);
        assigned->SetScale(1.0f);
        QCOMPARE(assigned->BoundsRect(), QRect(22, 30, 14, 10));
    }

    // With one element selected, the corner and mid-edge squares are black; with two selected, the
    // corners turn grey and the mid-edge pixels read white, like the background.
    void selectionMarks_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QRgb>("corner");
        QTest::addColumn<QRgb>("midTop");
        QTest::newRow("one") << 1 << QRgb(0x000000) << QRgb(0x000000);
        QTest::newRow("two") << 2 << QRgb(0x808080) << QRgb(0xFFFFFF);
    }
    void selectionMarks()
    {
        QFETCH(int, selected);
        QFETCH(QRgb, corner);
        QFETCH(QRgb, midTop);
        auto* a = AddLine(QRect(20, 20, 40, 30));
        auto* b = AddLine(QRect(100, 100, 10, 10));
        panel->AddToSelection(a);
        if (selected == 2)
            panel->AddToSelection(b);
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            TCanvas surface;
            surface.Begin(&p);
            // The marks go to the panel's surface canvas, so it is set only around the draw and
            // cleared before the painter goes out of scope.
            panel->SetSurfaceCanvas(&surface);
            a->DrawSelectionMarks();
            panel->SetSurfaceCanvas(nullptr);
        }
        // RGB32 pixels carry 0xFF in the alpha byte, so the mask keeps only the colour for
        // comparison.
        auto at = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        // Frame (18, 18, 62, 52): corner squares of 5 x 5.
        QCOMPARE(at(18, 18), corner);
        QCOMPARE(at(22, 22), corner);
        QCOMPARE(at(23, 23), QRgb(0xFFFFFF));
        // The frame is the bounds (20, 20)-(60, 50) grown by 2 on each side, with right and bottom
        // exclusive, so (61, 51) is the last corner pixel and x = 62 is blank.
        QCOMPARE(at(61, 51), corner);
        QCOMPARE(at(62, 51), QRgb(0xFFFFFF));
        QCOMPARE(at(57, 18), corner);
        QCOMPARE(at(18, 47), corner);
        // Mid-edge squares around cx = 40, cy = 35.
        QCOMPARE(at(38, 18), midTop);
        QCOMPARE(at(42, 22), midTop);
        // The mid-top square runs from cx - 2 to cx + 2, that is 38..42, so x = 43 already lies
        // outside it.
        QCOMPARE(at(43, 20), QRgb(0xFFFFFF));
        QCOMPARE(at(18, 33), midTop);
        QCOMPARE(at(61, 37), midTop);
        QCOMPARE(at(40, 51), midTop);
    }

    void unselectedElementsHaveNoMarksAndPaintToHasNone()
    {
        auto* a = AddLine(QRect(20, 20, 40, 30));
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        TCanvas surface;
        surface.Begin(&p);
        panel->SetSurfaceCanvas(&surface);
        // The element is not yet selected here, so this draws nothing, as the white pixel at (18,
        // 18) checked below confirms.
        a->DrawSelectionMarks();
        panel->AddToSelection(a);
        // PaintTo draws on another canvas: the marks stay off it.
        TCanvas other;
        QImage card(100, 100, QImage::Format_RGB32);
        card.fill(Qt::white);
        QPainter cp(&card);
        other.Begin(&cp);
        // PaintTo draws the element with its top-left at (0, 0) of the given canvas, so the line's
        // ink shows at (0, 0) and the corner (18, 18) stays white even though the element is now
        // selected.
        a->PaintTo(other, 0, 0);
        cp.end();
        p.end();
        panel->SetSurfaceCanvas(nullptr);
        QCOMPARE(image.pixel(18, 18) & 0xFFFFFF, QRgb(0xFFFFFF));
        QCOMPARE(card.pixel(18, 18) & 0xFFFFFF, QRgb(0xFFFFFF));
        QCOMPARE(card.pixel(0, 0) & 0xFFFFFF, QRgb(0)); // the line itself
        // After PaintTo the other canvas's origin is back at (0, 0), and the element again reports
        // drawing on its own canvas.
        QCOMPARE(other.Origin(), QPoint(0, 0));
        QVERIFY(a->DrawingOnOwnCanvas());
    }

    void centring()
    {
        auto* line = AddLine(QRect(3, 4, 30, 20));
        line->CenterVertically();
        QCOMPARE(line->Top(), 85); // 191 div 2 - 20 div 2
        line->CenterHorizontally();
        // Horizontally the same rule applies: 336 div 2 - 30 div 2 = 168 - 15 = 153.
        QCOMPARE(line->Left(), 153);
        line->SetHeight(400);
        line->CenterVertically();
        // An element taller than the panel gets a negative top, 95 - 400 div 2 = -105; nothing
        // clamps it.
        QCOMPARE(line->Top(), -105);
        QVERIFY(panel->ChangeCount() >= 3);
    }

    void cloneOfAnUnselectedElement()
    {
        auto* a = AddLine(QRect(10, 20, 30, 5));
        auto* b = AddLine(QRect(50, 60, 30, 5));
        a->Pen()->SetWidth(6);
        panel->AddToSelection(b);
        panel->SetScale(1.0f);
        TGGraphicControl* clone = a->Clone();
        QVERIFY(clone != nullptr && clone != a);
        // The clone keeps the original's left and size and lands 25 pixels lower (20 -> 45); in
        // the zoom-2 test the same 25-pixel step takes the scaled top 40 to 65.
        QCOMPARE(clone->BoundsRect(), QRect(10, 45, 30, 5));
        QCOMPARE(static_cast<TGLineShape*>(clone)->Pen()->Width(), 6);
        // The clone is appended last among the panel's controls and gets a fresh name; the
        // selection stays as it was because the original was not selected.
        QCOMPARE(panel->Controls().back(), static_cast<TControl*>(clone));
        QCOMPARE(clone->Name(), QStringLiteral("Component0"));
        QCOMPARE(panel->Selection(), (std::vector<TGGraphicControl*>{b}));
    }

    void cloneOfTheSelectedElementTakesTheSelection()
    {
        auto* a = AddLine(QRect(10, 20, 30, 5));
        panel->AddToSelection(a);
        panel->SetScale(2.0f);
        TGGraphicControl* clone = a->Clone();
        // Cloning a selected element moves the selection to the clone alone.
        QCOMPARE(panel->Selection(), (std::vector<TGGraphicControl*>{clone}));
        // Same on-screen geometry, the panel's zoom.
        QCOMPARE(clone->BoundsRect(), QRect(20, 65, 60, 10));
        QCOMPARE(clone->Scale(), 2.0f);
    }

    void lockedAndUnselectable()
    {
        auto* line = AddLine(QRect(1, 1, 10, 10));
        panel->AddToSelection(line);
        int changes = panel->ChangeCount();
        line->SetLocked(true);
        QVERIFY(line->LockedMenuItem()->Checked);
        // Each real change of the flag counts one change and updates the menu check; setting the
        // same value again counts nothing.
        QCOMPARE(panel->ChangeCount(), ++changes);
        line->SetLocked(true);
        QCOMPARE(panel->ChangeCount(), changes);
        line->ContextMenu()->Find(QStringLiteral("Locked"))->Click();
        QVERIFY(!line->Locked());
        QVERIFY(!line->LockedMenuItem()->Checked);
        QCOMPARE(panel->ChangeCount(), ++changes);

        line->ContextMenu()->Find(QStringLiteral("Unselectable"))->Click();
        QVERIFY(line->Unselectable());
        // Making an element unselectable also drops it from the selection.
        QCOMPARE(panel->SelectionCount(), 0);

        // While reading, the setters only store.
        auto* reading = AddLine(QRect(1, 1, 10, 10));
        panel->AddToSelection(reading);
        reading->SetState(csReading);
        changes = panel->ChangeCount();
        reading->SetLocked(true);
        reading->SetUnselectable(true);
        QCOMPARE(panel->ChangeCount(), changes);
        QVERIFY(!reading->LockedMenuItem()->Checked);
        QCOMPARE(panel->SelectionCount(), 1);
    }

    void contextMenuCommands()
    {
        auto* a = AddLine(QRect(1, 1, 10, 10));
        auto* b = AddLine(QRect(1, 1, 10, 10));
        // The first twelve entries are the base part of the menu; LineShapeTest and ShapesTest
        // read their own entries from index 12 on.
        QCOMPARE(Captions(*a->ContextMenu()).mid(0, 12),
                 (QStringList{"Bring To Front", "Send To Back", "Cut", "Copy", "Delete", "Clone", "-", "Locked",
                              "Unselectable", "-", "Center Vertically", "Center Horizontally"}));
        a->ContextMenu()->Find(QStringLiteral("Bring To Front"))->Click();
        QCOMPARE(panel->Controls(), (std::vector<TControl*>{b, a}));
        panel->AddToSelection(b);
        // Sending to back also clears the selection, here b's.
        a->ContextMenu()->Find(QStringLiteral("Send To Back"))->Click();
        QCOMPARE(panel->Controls(), (std::vector<TControl*>{a, b}));
        QCOMPARE(panel->SelectionCount(), 0);
        b->ContextMenu()->Find(QStringLiteral("Delete"))->Click();
        QCOMPARE(panel->Controls(), (std::vector<TControl*>{a}));
        a->ContextMenu()->Find(QStringLiteral("Clone"))->Click();
        QCOMPARE(panel->Controls().size(), std::size_t(2));
    }

    void trimmingSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("both");
        // Only the space character is trimmed: tabs stay even at the ends, and a string of only
        // spaces comes back empty, just as an empty one does.
        QTest::newRow("spaces") << "  ab c  " << "ab c  " << "  ab c" << "ab c";
        QTest::newRow("tabs stay") << "\t a \t" << "\t a \t" << "\t a \t" << "\t a \t";
        QTest::newRow("only spaces") << "   " << "" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }
    void trimmingSpaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, both);
        QCOMPARE(TGGraphicControl::TrimLeftSpaces(text), left);
        QCOMPARE(TGGraphicControl::TrimRightSpaces(text), right);
        QCOMPARE(TGGraphicControl::TrimSpaces(text), both);
    }
};

QTEST_MAIN(ElementBaseTest)
#include "ElementBaseTest.moc"
