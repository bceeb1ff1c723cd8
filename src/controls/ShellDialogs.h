#pragma once
// The shell's shared dialogs: information and yes/no message boxes, centring
// a dialog over the main window, the busy cursor. Tests answer the message
// boxes through a handler instead of a modal loop.

#include <QString>
#include <functional>

class QWidget;

namespace pennaro {

// Message box "Information" with an information icon and OK.
void ShowInformation(const QString& text);
// Yes/No message box with a question icon; true for Yes.
bool AskYesNo(const QString& text, const QString& caption);

// What a test sees instead of a message box: the kind ("information" or
// "yesno"), the text and caption; the return value answers a yes/no question.
using MessageHandler = std::function<bool(const QString& kind, const QString& text, const QString& caption)>;
void SetMessageHandler(MessageHandler handler);

// The main window that dialogs are centred over.
void SetMainWindow(QWidget* window);
QWidget* MainWindow();
// Centres a dialog over the main window's rectangle (not clamped to the
// screen); the main window itself, or any dialog while the main window is
// maximized, is centred on the screen.
void CenterForm(QWidget* dialog);

// Hourglass while an operation runs; the default cursor afterwards.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace pennaro
