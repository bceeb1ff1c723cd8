#include "HandOver.h"

#include "Main.h"
#include "controls/ShellDialogs.h"

#include <QFileInfo>

namespace pennaro {

void OpenHandedFile(TMainScreen& window, const QString& file)
{
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
    if (file.isEmpty())
        return;
    // Checked before anything is asked: a name that names no design file
    // must not replace the open design, nor join the recent files.
    const QFileInfo info(file);
    if (!info.exists()) {
        ShowInformation(file + QStringLiteral(" does not exist"));
        return;
    }
    if (!info.isFile()) {
        ShowInformation(QStringLiteral("Unable to open ") + file +
                        QStringLiteral(". Possibly corrupted, possibly not a PNR file"));
        return;
    }
    if (window.CheckSaveNeeded())
        window.OpenBCFile(file);
}

} // namespace pennaro
