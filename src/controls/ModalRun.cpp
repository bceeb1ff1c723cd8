#include "ModalRun.h"

#include <QDialog>

namespace pennaro {

namespace {
ModalHandler& Handler()
{
    static ModalHandler handler;
    return handler;
}
} // namespace

int ExecModal(QDialog& dialog)
{
    if (Handler()) {
        // The dialog is shown as the user would see it, for the handler to
        // work on; it never blocks.
        dialog.setAttribute(Qt::WA_DontShowOnScreen, true);
        dialog.show();
        const int result = Handler()(dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

void SetModalHandler(ModalHandler handler)
{
    Handler() = std::move(handler);
}

} // namespace pennaro
