/*
 * Keeps popup menus as a tree of TMenuItem entries, each owning its children, and turns the tree
 * into a QMenu only while it is shown. Popup runs OnPopup, then either the handler set by
 * SetPopupHandler or a real menu. Fill flattens the leaf entries into one list that each action's
 * data indexes, and the chosen entry runs through Click once the menu has closed.
 */
#include "Menu.h"

#include "CommandBoundary.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace pennaro {

TMenuItem::TMenuItem(QString caption, std::function<void()> onClick)
    : Caption(std::move(caption)), OnClick(std::move(onClick))
{
}

TMenuItem* TMenuItem::Add(QString caption, std::function<void()> onClick)
{
    items_.push_back(std::make_unique<TMenuItem>(std::move(caption), std::move(onClick)));
    return items_.back().get();
}

TMenuItem* TMenuItem::Insert(int index, QString caption, std::function<void()> onClick)
{
    // Out-of-range positions clamp instead of failing: with 3 entries, -5 inserts first and 99
    // inserts last.
    index = std::clamp(index, 0, Count());
    auto it = items_.insert(items_.begin() + index, std::make_unique<TMenuItem>(std::move(caption), std::move(onClick)));
    return it->get();
}

void TMenuItem::Delete(int index)
{
    // An index outside the entries is ignored.
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

TMenuItem* TMenuItem::Find(const QString& caption) const
{
    for (const auto& item : items_)
        if (item->Caption == caption)
            return item.get();
    return nullptr;
}

void TMenuItem::Click()
{
    if (!Enabled || !OnClick)
        return;
    // The action may destroy the menu (Delete destroys the element that owns
    // it), so it runs from a copy.
    std::function<void()> action = OnClick;
    // The command is named by the caption without its accelerator marks, so "&Delete" runs as
    // "Delete".
    RunUserCommand(QString(Caption).remove(QLatin1Char('&')), action);
}

namespace {

// The chosen list is shared across the recursion, so each leaf's index is unique in the whole
// tree. An entry with children becomes a submenu, and its own OnClick is not offered.
void Fill(QMenu* menu, const TMenuItem& model, std::vector<TMenuItem*>& chosen)
{
    for (const auto& item : model.Items()) {
        if (!item->Visible)
            continue;
        if (item->IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (item->Count() > 0) {
            QMenu* sub = menu->addMenu(item->Caption);
            sub->setEnabled(item->Enabled);
            Fill(sub, *item, chosen);
            continue;
        }
        QAction* a = menu->addAction(item->Caption);
        a->setEnabled(item->Enabled);
        // Only an entry that is checked gets a check box.
        a->setCheckable(item->Checked);
        a->setChecked(item->Checked);
        a->setData(static_cast<qulonglong>(chosen.size()));
        chosen.push_back(item.get());
    }
}

} // namespace

namespace {
PopupHandler& Handler()
{
    static PopupHandler handler;
    return handler;
}
} // namespace

void SetPopupHandler(PopupHandler handler)
{
    Handler() = std::move(handler);
}

void TPopupMenu::Popup(QPoint screenPos)
{
    if (OnPopup)
        OnPopup();
    // With a handler installed no menu opens, but OnPopup has already run.
    if (Handler()) {
        Handler()(*this, screenPos);
        return;
    }
    // A real menu needs a widget application; under a core application nothing is shown or run.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    QMenu menu;
    std::vector<TMenuItem*> entries;
    Fill(&menu, *this, entries);
    QAction* a = menu.exec(screenPos);
    if (a == nullptr)
        return;
    std::size_t index = a->data().toULongLong();
    // The menu closed before the action runs, so the action may rebuild or
    // destroy the menu model.
    if (index < entries.size())
        entries[index]->Click();
}

} // namespace pennaro
