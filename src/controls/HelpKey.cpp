/*
 * Installs an application-wide event filter that turns a plain F1 press into a click on the Help
 * button of the window that received the key. The filter is a child of owner, so it is deleted
 * together with owner.
 */
#include "HelpKey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace pennaro {

namespace {

// Every window names its Help button "HelpButton" or "Helpbutton".
QAbstractButton* HelpButtonOf(QWidget* window)
{
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisible() && b->isEnabled() &&
            b->objectName().compare(QLatin1String("HelpButton"), Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift+F1 stays the platform's "What's this?".
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        QAbstractButton* help = HelpButtonOf(widget->window());
        if (help == nullptr)
            return false;
        // Auto-repeats are consumed but do not click, so holding F1 opens help once.
        if (!key->isAutoRepeat())
            help->click();
        return true;
    }
};

} // namespace

void InstallHelpKey(QObject* owner)
{
    new HelpKeyFilter(owner);
}

} // namespace pennaro
