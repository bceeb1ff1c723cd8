// The design panel's edit commands: the element clipboard, z-order,
// alignment, centring, locking, selectability, select-all and font, and the
// panel's context menu that offers them.

#include "Gbasepnl.h"

#include "OffscreenPanel.h"
#include "files/DesignStreamReader.h"
#include "files/FilerError.h"
#include "files/LabelObjectFiler.h"
#include "platform/FileAccess.h"
#include "platform/CommonDialogs.h"
#include "platform/TickCount.h"

#include <QCoreApplication>
#include <algorithm>
#include <unordered_map>

namespace pennaro {

namespace {
// Edit commands on the selection held by frame_, reached through the context menu that
// BuildPanelMenu builds once and UpdatePanelMenu enables on each opening. Copy and cut write the
// selected elements to the clipboard file with the label object filer; paste reads that file back
// into this panel in paste mode and reattaches every element. EditElement lets an element route
// its own cut, copy or delete here, widened to the whole selection when that element is selected.
// Changes to the design are reported through LabelChanged. kPasteGuard is the least gap, in
// milliseconds, that EditSelection allows between two pastes.
constexpr std::uint32_t kPasteGuard = 1000; // ms between two pastes
}

void TGBasePanel::BuildPanelMenu()
{
    panelMenu_ = std::make_unique<TPopupMenu>();
    TPopupMenu& m = *panelMenu_;
    // LabelChanged runs even with an empty selection, but UpdatePanelMenu disables this entry
    // then.
    m.Add(QStringLiteral("Bring To Front"), [this] {
        if (frame_.SelectedCount() > 0)
            frame_.BringSelectionToFront();
        LabelChanged();
    });
    // Unlike Bring To Front, this entry also clears the selection afterwards.
    m.Add(QStringLiteral("Send To Back"), [this] {
        if (frame_.SelectedCount() > 0)
            frame_.SendSelectionToBack();
        frame_.ClearSelection();
        LabelChanged();
    });
    m.AddSeparator();
    m.Add(QStringLiteral("Cut"), [this] { EditSelection(EditKind::Cut); });
    m.Add(QStringLiteral("Copy"), [this] { EditSelection(EditKind::Copy); });
    m.Add(QStringLiteral("Paste"), [this] { EditSelection(EditKind::Paste); });
    m.AddSeparator();
    m.Add(QStringLiteral("Delete"), [this] { EditSelection(EditKind::Delete); });
    m.AddSeparator();
    m.Add(QStringLiteral("Align Left"), [this] { AlignSelection(0); });
    m.Add(QStringLiteral("Align Right"), [this] { AlignSelection(1); });
    m.Add(QStringLiteral("Align Tops"), [this] { AlignSelection(2); });
    m.Add(QStringLiteral("Align Bottoms"), [this] { AlignSelection(3); });
    m.AddSeparator();
    m.Add(QStringLiteral("Center Vertically"), [this] {
        // The loop walks a copy of the selection, so changes to frame_'s own list meanwhile do not
        // disturb it.
        for (TGGraphicControl* e : std::vector<TGGraphicControl*>(frame_.Selection()))
            e->CenterVertically();
        update();
    });
    m.Add(QStringLiteral("Center Horizontally"), [this] {
        for (TGGraphicControl* e : std::vector<TGGraphicControl*>(frame_.Selection()))
            e->CenterHorizontally();
        update();
    });
    m.AddSeparator();
    // Only elements whose lock state differs are touched; the two Mark entries below set every
    // element unconditionally.
    m.Add(QStringLiteral("Lock All"), [this] {
        for (TGGraphicControl* e : Elements())
            if (!e->Locked())
                e->SetLocked(true);
    });
    m.Add(QStringLiteral("Unlock All"), [this] {
        for (TGGraphicControl* e : Elements())
            if (e->Locked())
                e->SetLocked(false);
    });
    m.AddSeparator();
    m.Add(QStringLiteral("Mark All Selectable"), [this] {
        for (TGGraphicControl* e : Elements())
            e->SetUnselectable(false);
    });
    m.Add(QStringLiteral("Mark All Unselectable"), [this] {
        for (TGGraphicControl* e : Elements())
            e->SetUnselectable(true);
    });
    m.Add(QStringLiteral("Select All"), [this] {
        // With no controls the current selection is left as it is; otherwise it is replaced by all
        // elements.
        if (Controls().empty())
            return;
        frame_.ClearSelection();
        for (TGGraphicControl* e : Elements())
            frame_.AddToSelection(e);
    });
    m.AddSeparator();
    m.Add(QStringLiteral("Font"), [this] {
        if (frame_.SelectedCount() == 0)
            return;
        // The dialog opens on a copy of the panel's font_, which itself never changes here;
        // cancelling changes nothing.
        TFont chosen;
        chosen.Assign(font_);
        if (!ExecuteFontDialog(chosen))
            return;
        for (TGGraphicControl* e : std::vector<TGGraphicControl*>(frame_.Selection()))
            e->ApplyFont(chosen);
        // A new font is a change of the design, whichever elements took it:
        // closing without saving must ask.
        LabelChanged();
        update();
    });
    m.OnPopup = [this] { UpdatePanelMenu(); };
}

// Which entries can be used is worked out afresh on every opening.
void TGBasePanel::UpdatePanelMenu()
{
    const bool selection = frame_.SelectedCount() > 0;
    const bool elements = !Elements().empty();
    const bool clipboard = StatFile(clipboardFile_).exists;
    // Entries are matched by caption, so a caption renamed in BuildPanelMenu must be renamed here
    // too, or that entry falls to the last branch and follows the selection.
    for (const auto& item : panelMenu_->Items()) {
        const QString& c = item->Caption;
        if (item->IsSeparator() || c == QLatin1String("Mark All Selectable") ||
            c == QLatin1String("Mark All Unselectable") || c == QLatin1String("Select All"))
            item->Enabled = true;
        else if (c == QLatin1String("Paste"))
            item->Enabled = clipboard;
        else if (c == QLatin1String("Lock All") || c == QLatin1String("Unlock All"))
            item->Enabled = elements;
        else
            item->Enabled = selection;
    }
}

// which is 0 for left, 1 right, 2 tops, anything else bottoms. For right, elements at Left 10
// Width 30 and Left 50 Width 20 give m = 70, so they move to Left 40 and 50.
void TGBasePanel::AlignSelection(int which)
{
    if (frame_.SelectedCount() == 0)
        return;
    LabelChanged();
    const std::vector<TGGraphicControl*> selected = frame_.Selection();
    switch (which) {
    case 0: { // left
        // Starting at the panel width means any element inside the panel lowers m; for lefts 10
        // and 40 both end at 10.
        int m = width();
        for (TGGraphicControl* e : selected)
            m = std::min(m, e->Left());
        for (TGGraphicControl* e : selected)
            e->SetLeft(m);
        break;
    }
    case 1: { // right
        int m = 0;
        for (TGGraphicControl* e : selected)
            m = std::max(m, e->Left() + e->Width());
        for (TGGraphicControl* e : selected)
            e->SetLeft(m - e->Width());
        break;
    }
    case 2: { // tops
        int m = height();
        for (TGGraphicControl* e : selected)
            m = std::min(m, e->Top());
        for (TGGraphicControl* e : selected)
            e->SetTop(m);
        break;
    }
    default: { // bottoms
        int m = 0;
        for (TGGraphicControl* e : selected)
            m = std::max(m, e->Top() + e->Height());
        for (TGGraphicControl* e : selected)
            e->SetTop(m - e->Height());
        break;
    }
    }
    update();
}

void TGBasePanel::DeleteSelected()
{
    // Every selected element goes, with a change notice for each. They are
    // destroyed topmost first, so that each leaves the end of the panel's and
    // the owner's lists and the whole deletion stays linear.
    std::vector<TGGraphicControl*> doomed = frame_.Selection();
    frame_.ClearSelection();
    // z gives each control its index in Controls(); sorting by descending index deletes, say,
    // indices 5, 3, 2 in that order.
    std::unordered_map<const TControl*, std::size_t> z;
    for (std::size_t i = 0; i < Controls().size(); ++i)
        z[Controls()[i]] = i;
    std::sort(doomed.begin(), doomed.end(), [&](const TGGraphicControl* a, const TGGraphicControl* b) {
        return z[a] > z[b];
    });
    for (TGGraphicControl* e : doomed) {
        delete e; // already out of the selection
        LabelChanged();
    }
}

void TGBasePanel::PasteClipboard()
{
    // A missing file pastes nothing silently; any other read failure, including exceeding
    // kMaxDesignFileBytes, throws with the reader's reason.
    const ReadResult read = ReadRegularFile(clipboardFile_, kMaxDesignFileBytes);
    if (read.missing)
        return;
    if (!read.ok)
        throw filer_errors::OpenError(clipboardFile_, read.reason);
    // A damaged clipboard file adds nothing: the whole of it is read on a
    // scratch panel first.
    CheckDesignStream(read.bytes, owner_);
    ReadDesignStream(read.bytes, owner_, this, DesignReadOptions{.pasteMode = true});
    // Pasted elements are reattached only after the whole stream has been read.
    ReattachAll();
}

void TGBasePanel::EditSelection(EditKind kind)
{
    switch (kind) {
    case EditKind::Paste: {
        // The first paste stamps the tick and goes ahead; later ones are dropped while under
        // kPasteGuard since the last stamp. Unsigned subtraction keeps the gap right across a tick
        // wraparound.
        if (lastPasteTick_ == 0)
            lastPasteTick_ = GetTickCount();
        else if (GetTickCount() - lastPasteTick_ < kPasteGuard)
            return;
        PasteClipboard();
        LabelChanged();
        // Pending events are handled before the tick is restamped, so the 1000 ms gap counts from
        // the end of this paste: one ending at 5000 drops a request at 5600 and accepts one at
        // 6100.
        QCoreApplication::processEvents();
        lastPasteTick_ = GetTickCount();
        update();
        return;
    }
    case EditKind::Copy: {
        // SaveSelection takes plain TControl pointers, so the selection is converted first.
        const std::vector<TControl*> selected(frame_.Selection().begin(), frame_.Selection().end());
        TGLabelObjectFiler().SaveSelection(selected, clipboardFile_);
        return;
    }
    case EditKind::Cut:
        // Copying comes first so the clipboard file holds the elements before DeleteSelected
        // destroys them.
        EditSelection(EditKind::Copy);
        DeleteSelected();
        return;
    case EditKind::Delete: DeleteSelected(); return;
    }
}

void TGBasePanel::EditElement(TGGraphicControl* element, ElementEditCommand command)
{
    if (IsSelected(element)) {
        // A selected element widens its command to the whole selection; any command other than Cut
        // or Copy becomes Delete.
        EditSelection(command == ElementEditCommand::Cut    ? EditKind::Cut
                      : command == ElementEditCommand::Copy ? EditKind::Copy
                                                            : EditKind::Delete);
        return;
    }
    // An unselected element acts alone: Cut and Copy save just it to the clipboard, Copy stops
    // there, and Cut or Delete reports the change and removes it from the selection before
    // deleting it.
    if (command != ElementEditCommand::Delete)
        TGLabelObjectFiler().SaveElement(element, clipboardFile_);
    if (command == ElementEditCommand::Copy)
        return;
    LabelChanged();
    frame_.RemoveFromSelection(element);
    delete element;
}

} // namespace pennaro
