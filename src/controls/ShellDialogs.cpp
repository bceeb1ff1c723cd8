/*
 * Keeps two process-wide settings, a message handler and a main window, in function-local statics,
 * and sends the shared dialogs through them. ShowInformation and AskYesNo give their text to the
 * handler when one is set, and otherwise open a modal QMessageBox over MainWindow(). CenterForm
 * places a dialog by its frame size, over the main window or the primary screen. BusyCursor sets
 * the hourglass for as long as it lives.
 */
#include "ShellDialogs.h"

#include "platform/Cursors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace pennaro {

namespace {
MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}
QPointer<QWidget>& Main()
{
    // QPointer turns null when the window is destroyed, so MainWindow() then returns nullptr
    // rather than a dangling pointer.
    static QPointer<QWidget> main;
    return main;
}
} // namespace

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}

void ShowInformation(const QString& text)
{
    if (Handler()) {
        // An information box has no answer, so the handler's return value is ignored here.
        Handler()(QStringLiteral("information"), text, QStringLiteral("Information"));
        return;
    }
    QMessageBox::information(MainWindow(), QStringLiteral("Information"), text);
}

bool AskYesNo(const QString& text, const QString& caption)
{
    if (Handler())
        return Handler()(QStringLiteral("yesno"), text, caption);
    return QMessageBox::question(MainWindow(), caption, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void SetMainWindow(QWidget* window)
{
    Main() = window;
}

QWidget* MainWindow()
{
    return Main();
}

void CenterForm(QWidget* dialog)
{
    QWidget* main = MainWindow();
    // A dialog not shown yet has no size of its own: lay it out first.
    if (!dialog->isVisible() && !dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    const QSize size = dialog->frameGeometry().size();
    if (main == nullptr || dialog == main || main->isMaximized()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen the dialog is centred in a 1024 by 768 rectangle at the origin;
        // a 400 by 300 dialog then lands at (312, 234).
        const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
        dialog->move((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
        return;
    }
    const QRect r = main->frameGeometry();
    // Example: a main window at (100, 50) sized 800 by 600 and a 400 by 300 dialog give (300,
    // 200); a dialog larger than the main window gets offsets left of or above it.
    dialog->move(r.left() + (r.width() - size.width()) / 2, r.top() + (r.height() - size.height()) / 2);
}

BusyCursor::BusyCursor()
{
    SetScreenCursor(crHourGlass);
}

BusyCursor::~BusyCursor()
{
    // Sets the default cursor, not the cursor in force before construction, so when BusyCursor
    // objects nest, the inner one's end already shows the default cursor.
    SetScreenCursor(crDefault);
}

} // namespace pennaro
