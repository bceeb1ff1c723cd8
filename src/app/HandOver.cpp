#include "HandOver.h"

#include "Main.h"

namespace pennaro {

void OpenHandedFile(TMainScreen& window, const QString& file)
{
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
    if (!file.isEmpty() && window.CheckSaveNeeded())
        window.OpenBCFile(file);
}

} // namespace pennaro
