#include "CommonDialogs.h"

#include <QApplication>
#include <QColorDialog>

namespace pennaro {

namespace {
ColorDialogHandler& Handler()
{
    static ColorDialogHandler handler;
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

} // namespace pennaro
