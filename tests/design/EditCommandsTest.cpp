// The edit commands: clipboard, paste timing, z-order, alignment, locking,
// selectability, select-all, font, and the panel menu's enabling.

#include "elements/graphics/Gbcshape.h"
#include "platform/CommonDialogs.h"
#include "support/PanelDriver.h"
#include "support/TestElements.h"

using namespace pennaro;
using namespace pennaro::test;

namespace {
// Exercises the design panel's edit commands through a PanelDriver. Each test adds boxes and
// selects them by direct calls, clicks or keys. It then fires panel-menu items or keyboard
// shortcuts and checks the panel's controls, the frame's selection and the elements' flags. Menu
// finds an item by its caption and clicks it, so the captions must match the strings listed in
// panelMenuCaptionsInOrder exactly. init starts a fresh driver before every test, and cleanup
// finishes it and clears the font dialog handler, so no elements, clipboard file or dialog handler
// carry into the next test.
bool Enabled(TPopupMenu& m, const char* caption)
{
    // OnPopup runs before every read so the flag matches the panel's state at that moment;
    // enablingFollowsTheState depends on flags changing between calls.
    m.OnPopup();
    return m.Find(QString::fromLatin1(caption))->Enabled;
}
} // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT

    PanelDriver d;

    TBCShapes* Box(QRect r) { return d.Add<TBCShapes>(r); }
    void Menu(const char* caption) { d.panel->PanelMenu().Find(QString::fromLatin1(caption))->Click(); }
    // The frame keeps the selection in the order elements were selected, and the tests compare
    // that order.
    std::vector<TGGraphicControl*> Selected() const { return d.panel->Frame().Selection(); }

private slots:
    void initTestCase() { RegisterTestClasses(); }
    void init() { d.Start(); }
    void cleanup()
    {
        d.Finish();
        // An empty handler keeps the font stub set in fontGoesToTheSelection from answering
        // dialogs in later tests.
        SetFontDialogHandler({});
    }

    void panelMenuCaptionsInOrder()
    {
        QStringList captions;
        for (const auto& item : d.panel->PanelMenu().Items())
            captions << item->Caption;
        // Each "-" is a separator and counts as an item, so the menu holds 25 entries in this
        // order.
        QCOMPARE(captions, (QStringList{"Bring To Front", "Send To Back", "-", "Cut", "Copy", "Paste", "-", "Delete",
                                        "-", "Align Left", "Align Right", "Align Tops", "Align Bottoms", "-",
                                        "Center Vertically", "Center Horizontally", "-", "Lock All", "Unlock All",
                                        "-", "Mark All Selectable", "Mark All Unselectable", "Select All", "-",
                                        "Font"}));
    }

    void enablingFollowsTheState()
    {
        TPopupMenu& m = d.panel->PanelMenu();
        // Nothing is selected or copied yet, so Cut and Paste are both off; Paste comes on only
        // after the Ctrl+C below.
        QVERIFY(!Enabled(m, "Cut"));
        QVERIFY(!Enabled(m, "Paste"));
        QVERIFY(!Enabled(m, "Lock All")); // an empty panel, though the frame is there
        // Select All is enabled on an empty panel, while Lock All waits for an element.
        QVERIFY(Enabled(m, "Select All"));
        auto* a = Box(QRect(10, 10, 20, 20));
        QVERIFY(Enabled(m, "Lock All"));
        // An element exists but none is selected, and alignment needs a selection.
        QVERIFY(!Enabled(m, "Align Left"));
        d.panel->AddToSelection(a);
        QVERIFY(Enabled(m, "Align Left"));
        QVERIFY(Enabled(m, "Font"));
        // Ctrl+C with an element selected writes the clipboard file, which is what turns Paste on.
        d.Key(Qt::Key_C, Qt::ControlModifier);
        QVERIFY(Enabled(m, "Paste"));
    }

    void pasteTiming()
    {
        auto* a = Box(QRect(10, 20, 30, 20));
        d.panel->AddToSelection(a);
        d.Key(Qt::Key_C, Qt::ControlModifier);
        d.panel->ClearSelection();
        // Setting the clock to a known value gives the one-second paste window a fixed start.
        d.now = 50000;
        d.Key(Qt::Key_V, Qt::ControlModifier); // the first paste is never suppressed
        QCOMPARE(d.panel->Controls().size(), std::size_t(2));
        d.now += 999;
        d.Key(Qt::Key_V, Qt::ControlModifier); // within a second: ignored
        QCOMPARE(d.panel->Controls().size(), std::size_t(2));
        // The clock is now 52000: 2000 ms past the accepted paste and 1001 past the ignored one,
        // so this paste goes through.
        d.now += 1001;
        d.Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.panel->Controls().size(), std::size_t(3));
        // Each paste lands at the copied rect shifted by 15 on both axes, (10, 20) to (25, 35).
        // The second paste of the same clipboard lands on the first rather than stepping further.
        QCOMPARE(d.panel->Controls()[1]->BoundsRect(), QRect(25, 35, 30, 20));
        QCOMPARE(d.panel->Controls()[2]->BoundsRect(), QRect(25, 35, 30, 20));
        QVERIFY(Selected().empty()); // pasted elements are not selected
    }

    void cutThenPasteRestoresLowerAndRight()
    {
        auto* a = Box(QRect(10, 20, 30, 20));
        auto* b = Box(QRect(60, 70, 40, 10));
        QCOMPARE(a->Name(), QStringLiteral("Special1"));
        // A click on a, then a Shift-click on b, selects both before the Ctrl+X.
        d.Click(QPoint(15, 25));
        d.Click(QPoint(65, 72), Qt::ShiftModifier);
        d.Key(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(d.panel->Controls().empty());
        d.Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(d.panel->Controls().size(), std::size_t(2));
        // The cut pair comes back in its original order, each shifted by 15: b's (60, 70) becomes
        // (75, 85).
        QCOMPARE(d.panel->Controls()[0]->BoundsRect(), QRect(25, 35, 30, 20));
        QCOMPARE(d.panel->Controls()[1]->BoundsRect(), QRect(75, 85, 40, 10));
        // The first box was Special1, but the pasted copy is named Component0.
        QCOMPARE(d.panel->Controls()[0]->Name(), QStringLiteral("Component0"));
        (void)b;
    }

    void deletingABandSelection()
    {
        // Six boxes 20 wide, one every 30 pixels (lefts 10 to 160), all inside the band from (5,
        // 5) to (300, 100).
        for (int i = 0; i < 6; ++i)
            Box(QRect(10 + 30 * i, 20, 20, 20));
        int changes = 0;
        // The counter lets the test count change notices, and the printing check below reuses it.
        d.panel->LabelChangedEvent = [&](TGBasePanel*) { ++changes; };
        d.Press(QPoint(5, 5));
        d.Move(QPoint(300, 100));
        d.Release(QPoint(300, 100));
        QCOMPARE(d.panel->SelectionCount(), 6);
        d.Key(Qt::Key_Delete);
        QVERIFY(d.panel->Controls().empty());
        QVERIFY(d.owner.Components().empty());
        QCOMPARE(changes, 6); // one notice per deleted element
        // Silent while printing.
        d.panel->SetPrinting(true);
        d.panel->LabelChanged();
        QCOMPARE(changes, 6);
        d.panel->SetPrinting(false);
    }

    void copyWithoutSelectionKeepsTheClipboard()
    {
        auto* a = Box(QRect(10, 20, 30, 20));
        d.panel->AddToSelection(a);
        Menu("Copy");
        d.panel->ClearSelection();
        // This second Copy runs with an empty selection; the file from the first Copy has to
        // survive it so that Paste still adds one control.
        Menu("Copy");
        QVERIFY(QFile::exists(d.panel->ClipboardFile()));
        Menu("Paste");
        QCOMPARE(d.panel->Controls().size(), std::size_t(2));
    }

    void deleteKeyAndElementMenus()
    {
        auto* a = Box(QRect(10, 20, 30, 20));
        auto* b = Box(QRect(60, 20, 30, 20));
        auto* c = Box(QRect(110, 20, 30, 20));
        d.panel->AddToSelection(a);
        d.panel->AddToSelection(b);
        // The element menu of a selected element acts on the whole selection.
        b->ContextMenu()->Find(QStringLiteral("Copy"))->Click();
        c->ContextMenu()->Find(QStringLiteral("Delete"))->Click(); // not selected: itself only
        QCOMPARE(d.panel->Controls().size(), std::size_t(2));
        // The Delete key removes the selected pair a and b; the Paste then brings back the two
        // that b's menu copied.
        d.Key(Qt::Key_Delete);
        QVERIFY(d.panel->Controls().empty());
        Menu("Paste");
        QCOMPARE(d.panel->Controls().size(), std::size_t(2));
    }

    void zOrderInSelectionOrder()
    {
        auto* a = Box(QRect(10, 10, 20, 20));
        auto* b = Box(QRect(20, 10, 20, 20));
        auto* c = Box(QRect(30, 10, 20, 20));
        d.panel->AddToSelection(b);
        d.panel->AddToSelection(a);
        Menu("Bring To Front");
        // b was selected before a, so Bring To Front moves them to the end of Controls in that
        // order, leaving a last.
        QCOMPARE(d.panel->Controls(), (std::vector<TControl*>{c, b, a}));
        Menu("Send To Back");
        // Send To Back moves the same selection to the start, again b then a, so a ends first; the
        // selection was still there after Bring To Front.
        QCOMPARE(d.panel->Controls(), (std::vector<TControl*>{a, b, c}));
        QVERIFY(Selected().empty());
    }

    void aligning()
    {
        auto* a = Box(QRect(40, 10, 10, 20));
        auto* b = Box(QRect(12, 50, 38, 20));
        auto* c = Box(QRect(75, 90, 45, 30));
        Menu("Select All");
        QCOMPARE(Selected().size(), std::size_t(3));
        Menu("Align Left");
        // Align Left uses the smallest left of the three, b's 12.
        QCOMPARE(std::vector<int>({a->Left(), b->Left(), c->Left()}), std::vector<int>({12, 12, 12}));
        Menu("Align Right");
        QCOMPARE(std::vector<int>({a->Left() + a->Width(), b->Left() + b->Width(), c->Left() + c->Width()}),
                 std::vector<int>({57, 57, 57}));
        Menu("Align Tops");
        QCOMPARE(std::vector<int>({a->Top(), b->Top(), c->Top()}), std::vector<int>({10, 10, 10}));
        Menu("Align Bottoms");
        // After Align Tops every top is 10, so the bottoms are 30, 30 and 40; Align Bottoms moves
        // all to the largest, 40.
        QCOMPARE(std::vector<int>({a->Top() + a->Height(), b->Top() + b->Height(), c->Top() + c->Height()}),
                 std::vector<int>({40, 40, 40}));
        // A single element stays where it is.
        d.panel->ClearSelection();
        d.panel->AddToSelection(a);
        const QRect before = a->BoundsRect();
        Menu("Align Left");
        Menu("Align Bottoms");
        QCOMPARE(a->BoundsRect(), before);
    }

    void alignRightUsesTheRightmostEdge()
    {
        auto* a = Box(QRect(10, 10, 40, 20));
        auto* b = Box(QRect(30, 50, 90, 20));
        a->SetLocked(true); // alignment moves locked elements too
        d.panel->AddToSelection(a);
        d.panel->AddToSelection(b);
        Menu("Align Right");
        // a's right edge is 50 and b's is 120; both go to the larger, 120, so a's left becomes 80.
        QCOMPARE(a->Left() + a->Width(), 120);
        QCOMPARE(b->Left() + b->Width(), 120);
    }

    void lockingAndSelectability()
    {
        auto* a = Box(QRect(10, 10, 20, 20));
        auto* b = Box(QRect(40, 10, 20, 20));
        // Lock All and Unlock All act on every element without a selection.
        Menu("Lock All");
        QVERIFY(a->Locked() && b->Locked());
        Menu("Unlock All");
        QVERIFY(!a->Locked() && !b->Locked());
        Menu("Select All");
        Menu("Mark All Unselectable");
        QVERIFY(a->Unselectable() && b->Unselectable());
        // Marking the selected elements unselectable also drops them from the selection.
        QVERIFY(Selected().empty());
        Menu("Select All");
        QVERIFY(Selected().empty()); // unselectable ones are skipped
        Menu("Mark All Selectable");
        Menu("Select All");
        // Select All returns the elements in the order they were added.
        QCOMPARE(Selected(), (std::vector<TGGraphicControl*>{a, b}));
    }

    void centring()
    {
        auto* a = Box(QRect(10, 10, 20, 20));
        d.panel->AddToSelection(a);
        Menu("Center Vertically");
        Menu("Center Horizontally");
        // 158 = (336 - 20) / 2 across, 336 being the panel width that dragStopsAtThePanelEdge also
        // relies on.
        QCOMPARE(a->BoundsRect(), QRect(158, 86, 20, 20));
    }

    void fontGoesToTheSelection()
    {
        // TTestAllKinds records the font it receives in appliedFont, which lets the test tell the
        // selected element from the other.
        auto* a = d.Add<TTestAllKinds>(QRect(10, 10, 20, 20));
        auto* b = d.Add<TTestAllKinds>(QRect(40, 10, 20, 20));
        d.panel->AddToSelection(a);
        // The handler renames the font it is given and returns true, so the command goes on and
        // applies it.
        SetFontDialogHandler([](TFont& f) {
            f.SetName(QStringLiteral("Courier New"));
            return true;
        });
        int changes = 0;
        d.panel->LabelChangedEvent = [&changes](TGBasePanel*) { ++changes; };
        Menu("Font");
        QVERIFY(changes > 0);
        QCOMPARE(a->appliedFont, QStringLiteral("Courier New"));
        // b was not selected, so it received no font.
        QVERIFY(b->appliedFont.isEmpty());
        QCOMPARE(d.panel->Font().Name(), QStringLiteral("Arial")); // the panel's own font stays
    }

    void clipboardGoesWithThePanel()
    {
        auto* a = Box(QRect(10, 10, 20, 20));
        d.panel->AddToSelection(a);
        d.Key(Qt::Key_C, Qt::ControlModifier);
        const QString clip = d.panel->ClipboardFile();
        // The clipboard file sits under the driver's home directory.
        QVERIFY(clip.startsWith(d.home.path()));
        QVERIFY(QFile::exists(clip));
        d.Finish();
        // Finish deletes the clipboard file along with the panel.
        QVERIFY(!QFile::exists(clip));
        // Starting again leaves a running driver for cleanup to finish.
        d.Start();
    }
};

QTEST_MAIN(EditCommandsTest)
#include "EditCommandsTest.moc"
