#pragma once
// Popup menus as a model: captions, check marks, visibility and actions. The
// model is built without a window system; Popup shows it as a real menu.

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace pennaro {

class TMenuItem {
public:
    explicit TMenuItem(QString caption = {}, std::function<void()> onClick = {});
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    QString Caption;
    bool Checked = false;
    bool Visible = true;
    bool Enabled = true;
    int Tag = 0;
    std::function<void()> OnClick;

    bool IsSeparator() const { return Caption == QLatin1String("-"); }

    TMenuItem* Add(QString caption, std::function<void()> onClick = {});
    TMenuItem* AddSeparator() { return Add(QStringLiteral("-")); }
    // A new entry at position index (0 = first).
    TMenuItem* Insert(int index, QString caption, std::function<void()> onClick = {});
    // Removes and destroys the entry at position index.
    void Delete(int index);
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Item(int i) const { return items_.at(static_cast<std::size_t>(i)).get(); }
    // The first direct entry with this caption, or null.
    TMenuItem* Find(const QString& caption) const;
    void Clear() { items_.clear(); }

    void Click();

private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TPopupMenu : public TMenuItem {
public:
    // Runs just before the menu opens (updates check marks).
    std::function<void()> OnPopup;

    // Shows the menu at a screen position and runs the chosen entry's action.
    void Popup(QPoint screenPos);
};

// Replaces the real menu display (tests record what opened, and where).
using PopupHandler = std::function<void(TPopupMenu&, QPoint)>;
void SetPopupHandler(PopupHandler handler);

} // namespace pennaro
