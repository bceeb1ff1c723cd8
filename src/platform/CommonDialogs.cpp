/*
 * Opens the colour, font and file dialogs and sounds the beep. Each first goes through a handler
 * held in a function-local static, then through Qt widgets when a QApplication exists, and
 * otherwise gives the cancel result. ExecuteFontDialog sets g_fontChoice for as long as its dialog
 * or handler runs, so a handler can ask FontDialogChoice which faces were requested.
 */
#include "CommonDialogs.h"

#include "FontDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>

namespace pennaro {

namespace {
ColorDialogHandler& Handler()
{
    static ColorDialogHandler handler;
    return handler;
}
FontDialogHandler& FontHandler()
{
    static FontDialogHandler handler;
    return handler;
}
} // namespace

void SetColorDialogHandler(ColorDialogHandler handler)
{
    Handler() = std::move(handler);
}

bool ExecuteColorDialog(TColor& color)
{
    if (Handler())
        return Handler()(color);
    // A QGuiApplication or QCoreApplication cannot show widgets, so color is left unchanged and
    // false is returned.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QColor chosen = QColorDialog::getColor(ToQColor(color), QApplication::activeWindow());
    // QColorDialog::getColor returns an invalid colour on Cancel.
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

void SetFontDialogHandler(FontDialogHandler handler)
{
    FontHandler() = std::move(handler);
}

namespace {
TFontChoice g_fontChoice = TFontChoice::AnyFace;
}

TFontChoice FontDialogChoice()
{
    return g_fontChoice;
}

bool ExecuteFontDialog(TFont& font, TFontChoice choice)
{
    // The destructor puts AnyFace back on every exit, including a return on Cancel and an
    // exception thrown by the handler.
    struct Showing {
        explicit Showing(TFontChoice c) { g_fontChoice = c; }
        ~Showing() { g_fontChoice = TFontChoice::AnyFace; }
    } showing(choice);
    TFont chosen;
    // The handler or the dialog works on a copy, so Cancel leaves font as it was.
    chosen.Assign(font);
    if (FontHandler()) {
        if (!FontHandler()(chosen))
            return false;
    } else {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            return false;
        TFontDialog dialog(font, QApplication::activeWindow(), choice == TFontChoice::OutlineFaces);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        chosen = dialog.ChosenFont();
    }
    // OK without a change is no change: the caller leaves the design alone.
    if (chosen == font)
        return false;
    font.Assign(chosen);
    return true;
}

namespace {
FileDialogHandler& FileHandler()
{
    static FileDialogHandler handler;
    return handler;
}
std::function<void()>& BeepHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void SetFileDialogHandler(FileDialogHandler handler)
{
    FileHandler() = std::move(handler);
}

QString ExecuteFileDialog(const FileDialogRequest& request)
{
    if (FileHandler())
        return FileHandler()(request);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return QString();
    // "Description|*.ext" becomes Qt's "Description (*.ext)".
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    // For example, "Images|*.png" becomes "Images (*.png)"; a filter with no '|', or with more
    // than one, is passed on unchanged.
    const QString filter = parts.size() == 2 ? QStringLiteral("%1 (%2)").arg(parts[0], parts[1]) : request.filter;
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save accepts a new name; open accepts only an existing file.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.save) {
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.proposedName.isEmpty())
            dialog.selectFile(QDir(request.folder).filePath(request.proposedName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void SetBeepHandler(std::function<void()> handler)
{
    BeepHandler() = std::move(handler);
}

void Beep()
{
    // Without a handler or a QApplication, the beep is silently skipped.
    if (BeepHandler())
        BeepHandler()();
    else if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::beep();
}

} // namespace pennaro
