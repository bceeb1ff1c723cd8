#include "CommonDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>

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
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QColor chosen = QColorDialog::getColor(ToQColor(color), QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

void SetFontDialogHandler(FontDialogHandler handler)
{
    FontHandler() = std::move(handler);
}

bool ExecuteFontDialog(TFont& font)
{
    if (FontHandler())
        return FontHandler()(font);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, font.ToQFont(), QApplication::activeWindow());
    if (!ok)
        return false;
    font.AssignQFont(chosen);
    return true;
}

} // namespace pennaro
