/*
 * Builds undo by comparing snapshots. Snapshot() writes each element's own stream bytes; Commit()
 * compares them with base_ through Differences() and pushes an ElementsStep that holds only the
 * differing records, plus the z-order and selection. Undo, redo and Revert all go through Apply(),
 * which removes the touched elements, reads back the chosen side's bytes, restores the z-order and
 * selection and then rebases, so base_ matches the surface after every step. Load, Restore and
 * Clear reset base_ and the stack together, and pending_ plus the stack's clean state make up
 * Changed().
 */
#include "CardDocument.h"

#include "elements/DesignSurface.h"
#include "elements/GGraphc.h"
#include "OffscreenPanel.h"
#include "files/CompanionFile.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "files/LabelObjectFiler.h"

#include <QSet>
#include <QUndoCommand>
#include <algorithm>
#include <unordered_set>

namespace pennaro {

namespace {

// One step of element changes: the touched elements' bytes before and after,
// the z-order (only when it changed) and the selection on either side.
class ElementsStep : public QUndoCommand {
public:
    ElementsStep(TCardDocument& doc, const QString& what, int mergeKey, std::vector<TCardDocument::Change> changes,
                 QStringList orderBefore, QStringList orderAfter, QStringList selectedBefore,
                 QStringList selectedAfter)
        : QUndoCommand(what), doc_(doc), mergeKey_(mergeKey), changes_(std::move(changes)),
          orderBefore_(std::move(orderBefore)), orderAfter_(std::move(orderAfter)),
          selectedBefore_(std::move(selectedBefore)), selectedAfter_(std::move(selectedAfter))
    {
    }

    // The step is already done when it is pushed.
    void redo() override
    {
        // QUndoStack::push calls redo() at once; that first call is skipped because the surface
        // already holds the after state, and only later calls really redo.
        if (done_)
            doc_.Apply(changes_, false, orderAfter_, selectedAfter_);
        done_ = true;
    }
    void undo() override { doc_.Apply(changes_, true, orderBefore_, selectedBefore_); }

    // QUndoStack merges only commands whose id() is equal and not -1, so merge key 0 never merges.
    int id() const override { return mergeKey_ == 0 ? -1 : mergeKey_; }

    // What the step holds in memory, roughly.
    std::size_t Bytes() const
    {
        // QString payloads count two bytes per UTF-16 unit; container overhead is left out.
        std::size_t n = sizeof(*this);
        for (const auto& c : changes_)
            n += sizeof(c) + static_cast<std::size_t>(c.before.size() + c.after.size() + 2 * c.name.size());
        for (const QStringList* list : {&orderBefore_, &orderAfter_, &selectedBefore_, &selectedAfter_})
            for (const QString& name : *list)
                n += sizeof(QString) + 2 * static_cast<std::size_t>(name.size());
        return n;
    }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = dynamic_cast<const ElementsStep*>(other);
        // Merging needs the same key, no reordering in either step and the same elements in the
        // same order; a step in which any element was deleted (empty after bytes) never merges.
        if (next == nullptr || next->mergeKey_ != mergeKey_ || !next->orderAfter_.isEmpty() ||
            !orderAfter_.isEmpty() || next->changes_.size() != changes_.size())
            return false;
        for (std::size_t i = 0; i < changes_.size(); ++i)
            if (changes_[i].name != next->changes_[i].name || changes_[i].after.isEmpty() ||
                next->changes_[i].after.isEmpty())
                return false;
        // This step keeps its before bytes and selection, so one undo goes back past all the
        // merged nudges.
        for (std::size_t i = 0; i < changes_.size(); ++i)
            changes_[i].after = next->changes_[i].after;
        selectedAfter_ = next->selectedAfter_;
        return true;
    }

private:
    TCardDocument& doc_;
    int mergeKey_;
    std::vector<TCardDocument::Change> changes_;
    QStringList orderBefore_, orderAfter_;
    QStringList selectedBefore_, selectedAfter_;
    bool done_ = false;
};

// A change of the background art.
class BackgroundStep : public QUndoCommand {
public:
    BackgroundStep(std::function<void(const QString&)> set, QString before, QString after, const QString& what)
        : QUndoCommand(what), set_(std::move(set)), before_(std::move(before)), after_(std::move(after))
    {
    }
    // push calls redo at once, which is what first applies the new background and emits
    // StateChanged.
    void redo() override { set_(after_); }
    void undo() override { set_(before_); }

private:
    std::function<void(const QString&)> set_;
    QString before_, after_;
};

QStringList Names(const std::vector<TCardDocument::ElementState>& states)
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(states.size()));
    for (const auto& s : states)
        names << s.name;
    return names;
}

// What differs between two states of the elements, with each touched
// element's place in either z-order.
std::vector<TCardDocument::Change> Differences(const std::vector<TCardDocument::ElementState>& before,
                                               const std::vector<TCardDocument::ElementState>& after)
{
    // With duplicate names emplace keeps the first index, so a later element of the same name is
    // compared with the first one's bytes.
    std::unordered_map<QString, int> index;
    index.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        index.emplace(before[i].name, static_cast<int>(i));
    std::vector<TCardDocument::Change> changes;
    std::unordered_set<QString> seen;
    // Example: before [A, B] and after [B, C] with B's bytes equal give C added (empty before,
    // indices -1 and 1), then A removed (empty after, indices 0 and -1); B's move from 1 to 0 is
    // no change here and shows only as a z-order difference in Commit.
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto& s = after[i];
        seen.insert(s.name);
        const auto it = index.find(s.name);
        if (it == index.end())
            changes.push_back({s.name, QByteArray(), s.bytes, -1, static_cast<int>(i)});
        else if (before[static_cast<std::size_t>(it->second)].bytes != s.bytes)
            changes.push_back({s.name, before[static_cast<std::size_t>(it->second)].bytes, s.bytes, it->second,
                               static_cast<int>(i)});
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!seen.count(before[i].name))
            changes.push_back({before[i].name, before[i].bytes, QByteArray(), static_cast<int>(i), -1});
    return changes;
}

} // namespace

TCardDocument::TCardDocument(TComponent* owner, DesignSurface* surface) : owner_(owner), surface_(surface)
{
    undo_.setUndoLimit(kUndoLimit);
    // Undo or redo across the saved state changes Changed() without touching pending_, so the
    // stack's clean signal must raise StateChanged too.
    connect(&undo_, &QUndoStack::cleanChanged, this, [this] { emit StateChanged(); });
}

TCardDocument::~TCardDocument()
{
    // The steps refer to the document; they go before it does.
    undo_.clear();
}

std::size_t TCardDocument::UndoBytes() const
{
    std::size_t n = 0;
    // Only element steps are counted; background steps add nothing.
    for (int i = 0; i < undo_.count(); ++i)
        if (const auto* step = dynamic_cast<const ElementsStep*>(undo_.command(i)))
            n += step->Bytes();
    return n;
}

void TCardDocument::SetFileName(const QString& name)
{
    if (name == fileName_)
        return;
    fileName_ = name;
    emit StateChanged();
}

void TCardDocument::SetBackgroundFileName(const QString& name, const QString& what)
{
    if (name == background_)
        return;
    auto set = [this](const QString& value) {
        background_ = value;
        emit StateChanged();
    };
    // push calls redo at once, so the new name is set through the step itself.
    undo_.push(new BackgroundStep(set, background_, name, what));
}

void TCardDocument::NoteChange()
{
    // Changes that Apply makes while undoing, redoing or reverting are not user changes and must
    // not mark the design pending.
    if (!applying_)
        SetPending(true);
}

void TCardDocument::SetPending(bool pending)
{
    // Emits only when Changed() as a whole flips; setting pending_ while the stack is already
    // unclean emits nothing.
    const bool before = Changed();
    pending_ = pending;
    if (Changed() != before)
        emit StateChanged();
}

void TCardDocument::SetChanged(bool changed)
{
    if (changed) {
        SetPending(true);
        return;
    }
    // Saved means the current elements become the base, so the next Commit compares with the saved
    // state, and the stack's clean point moves here.
    Rebase();
    undo_.setClean();
    SetPending(false);
}

std::vector<TCardDocument::ElementState> TCardDocument::Snapshot() const
{
    std::vector<ElementState> states;
    states.reserve(surface_->Controls().size());
    for (TControl* c : surface_->Controls()) {
        ElementState s;
        s.name = c->Name();
        TControl* const one[] = {c};
        if (auto* e = dynamic_cast<TGGraphicControl*>(c))
            surface_->AtZoomOne(e, [&] { s.bytes = WriteDesignStream(one); });
        else
            s.bytes = WriteDesignStream(one);
        states.push_back(std::move(s));
    }
    return states;
}

QStringList TCardDocument::SelectedNames() const
{
    QStringList names;
    for (TControl* c : surface_->Controls())
        if (auto* e = dynamic_cast<TGGraphicControl*>(c); e != nullptr && surface_->IsSelected(e))
            names << c->Name();
    return names;
}

TControl* TCardDocument::FindElement(const QString& name) const
{
    for (TControl* c : surface_->Controls())
        if (c->Name() == name)
            return c;
    return nullptr;
}

void TCardDocument::Rebase()
{
    base_ = Snapshot();
    baseSelection_ = SelectedNames();
}

void TCardDocument::Commit(const QString& what, int mergeKey)
{
    std::vector<ElementState> now = Snapshot();
    std::vector<Change> changes = Differences(base_, now);
    QStringList orderBefore = Names(base_), orderAfter = Names(now);
    // A reorder alone, with every element's bytes equal, still makes a step.
    const bool reordered = orderBefore != orderAfter;
    const QStringList selected = SelectedNames();
    if (changes.empty() && !reordered) {
        // Nothing of the design changed: a selection is no step.
        baseSelection_ = selected;
        SetPending(false);
        return;
    }
    // Order lists are kept only for a reorder; an empty list also tells Apply to leave the order
    // to the indices, and lets mergeWith accept the step.
    if (!reordered) {
        orderBefore.clear();
        orderAfter.clear();
    }
    // A mouse action that only made elements is the creation of them.
    QString name = what;
    if (what == QLatin1String("Move or Resize") &&
        std::all_of(changes.begin(), changes.end(), [](const Change& c) { return c.before.isEmpty(); }))
        name = QStringLiteral("New Element");
    auto* step = new ElementsStep(*this, name, mergeKey, std::move(changes), std::move(orderBefore),
                                  std::move(orderAfter), baseSelection_, selected);
    // The base moves to the new state before push, whose first redo call does nothing.
    base_ = std::move(now);
    baseSelection_ = selected;
    // pending_ is cleared directly and StateChanged is emitted once below, after push has updated
    // the clean state.
    pending_ = false;
    undo_.push(step);
    emit StateChanged();
}

void TCardDocument::Revert()
{
    const std::vector<ElementState> now = Snapshot();
    // Acts like an undo of a step never pushed: the differences are applied backwards, restoring
    // base_'s order and selection.
    Apply(Differences(base_, now), true, Names(base_), baseSelection_);
    SetPending(false);
}

void TCardDocument::Apply(const std::vector<Change>& changes, bool toBefore, const QStringList& order,
                          const QStringList& selected)
{
    // The guard clears applying_ on every exit, also when reading throws, so NoteChange records
    // changes again afterwards.
    applying_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{applying_};

    // The selection is cleared first so that no removed element stays selected.
    surface_->ClearSelection();
    // Every touched element is removed, even one whose target side has bytes; it is read back
    // fresh below with its stored name, which keeps the names later steps match by.
    for (const Change& c : changes)
        if (TControl* old = FindElement(c.name)) {
            if (auto* e = dynamic_cast<TGGraphicControl*>(old))
                surface_->DestroyElement(e);
            else
                delete old;
        }
    // Newly read controls are appended after the existing ones; first marks where they start.
    const std::size_t first = surface_->Controls().size();
    std::vector<std::pair<int, TControl*>> placed;
    for (const Change& c : changes) {
        const QByteArray& bytes = toBefore ? c.before : c.after;
        if (bytes.isEmpty())
            continue;
        for (TControl* e : ReadDesignStream(bytes, owner_, surface_, DesignReadOptions{.keepStoredNames = true}))
            placed.emplace_back(toBefore ? c.beforeIndex : c.afterIndex, e);
    }
    surface_->ElementsRead(first);
    // Back to their places in the z-order, lowest first so that each index
    // counts the ones below it.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Example: with A and C left and B read back for index 0, D for 2, the list [A, C, B, D]
    // becomes [B, A, C, D] and then [B, A, D, C].
    for (const auto& [index, element] : placed)
        if (index >= 0)
            surface_->MoveTo(element, static_cast<std::size_t>(index));
    // A recorded order is rebuilt by bringing the elements to the front in that sequence; names no
    // longer on the surface are skipped.
    if (!order.isEmpty()) {
        std::vector<TControl*> inOrder;
        inOrder.reserve(static_cast<std::size_t>(order.size()));
        std::unordered_map<QString, TControl*> byName;
        for (TControl* c : surface_->Controls())
            byName.emplace(c->Name(), c);
        for (const QString& name : order)
            if (const auto it = byName.find(name); it != byName.end())
                inOrder.push_back(it->second);
        surface_->BringToFront(inOrder);
    }
    for (const QString& name : selected)
        if (auto* e = dynamic_cast<TGGraphicControl*>(FindElement(name)))
            surface_->AddToSelection(e);
    // Rebasing here keeps base_ equal to the surface, so the next Commit after an undo compares
    // with the undone state.
    base_ = Snapshot();
    baseSelection_ = SelectedNames();
    surface_->InvalidateRect(QRect(0, 0, surface_->ClientWidth(), surface_->ClientHeight()));
}

void TCardDocument::Load(const QString& path)
{
    // Everything that can fail runs first (reading the file, checking the stream, reading the
    // companion file), and only then is the open design cleared.
    const QByteArray data = ReadDesignFile(path);
    CheckDesignStream(data, owner_);
    const QString background = ReadCompanionFile(path);
    // Clear empties the stack and the names; the fields below then take the new file's values.
    Clear();
    LoadBytes(data);
    background_ = background;
    fileName_ = path;
    Rebase();
    undo_.clear();
    undo_.setClean();
    pending_ = false;
    emit StateChanged();
}

void TCardDocument::Restore(const QByteArray& data, const QString& fileName, const QString& background)
{
    CheckDesignStream(data);
    Clear();
    LoadBytes(data);
    background_ = background;
    fileName_ = fileName;
    Rebase();
    undo_.clear();
    // Away from any clean state until the next save: a command that changes
    // nothing, or undo and redo, must not make the design look saved.
    undo_.resetClean();
    pending_ = false;
    emit StateChanged();
}

void TCardDocument::LoadBytes(const QByteArray& data)
{
    const std::size_t first = surface_->Controls().size();
    // The controls read are found through their start index in the child list, so the returned
    // list is not needed.
    ReadDesignStream(data, owner_, surface_, DesignReadOptions{.keepStoredNames = keepStoredNames_});
    surface_->ElementsRead(first);
}

QByteArray TCardDocument::DesignBytes() const
{
    // Each graphic element is prepared before its bytes are taken below.
    for (TControl* c : surface_->Controls())
        if (auto* e = dynamic_cast<TGGraphicControl*>(c))
            e->PrepareForSave();
    // A design stream is a list of element records; each element's own
    // stream is the same list with one record, written at zoom 1.
    QByteArray bytes = WriteDesignStream({});
    // The code treats a list stream as one leading byte, the records and one trailing byte: it
    // keeps the empty list's leading part, adds each element's stream without its first and last
    // byte, then puts the end byte back.
    const QByteArray end = bytes.right(1);
    bytes.chop(1);
    for (const ElementState& s : Snapshot())
        bytes += s.bytes.mid(1, s.bytes.size() - 2);
    return bytes + end;
}

void TCardDocument::Save(const QString& path)
{
    // The design file is written before the companion file; if that write throws, the name and the
    // changed state stay as they were.
    WriteFileOrThrow(path, DesignBytes());
    WriteCompanionFile(path, background_);
    SetFileName(path);
    // Rebases and marks the stack clean, so any undo from here makes the design changed again.
    SetChanged(false);
}

void TCardDocument::Clear()
{
    surface_->ClearSelection();
    // The loop ends only because destroying or deleting a control takes it out of Controls(); it
    // works from the top of the z-order down.
    while (!surface_->Controls().empty()) {
        TControl* c = surface_->Controls().back();
        if (auto* e = dynamic_cast<TGGraphicControl*>(c))
            surface_->DestroyElement(e);
        else
            delete c;
    }
    background_.clear();
    fileName_.clear();
    base_.clear();
    baseSelection_.clear();
    undo_.clear();
    // An empty, clean stack with pending_ false makes Changed() false.
    undo_.setClean();
    pending_ = false;
    emit StateChanged();
}

} // namespace pennaro
