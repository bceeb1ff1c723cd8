// Pennaro: business card designer.

#include "CrashRecovery.h"
#include "HandOver.h"
#include "Main.h"
#include "SingleInstance.h"
#include "platform/FileAccess.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pennaro"));
    // QApplication has taken its own options out of argv. The name is read
    // byte for byte, so a design whose name is not UTF-8 still opens.
    const QString file = argc > 1 ? QFileInfo(pennaro::DecodeFileName(QByteArray(argv[1]))).absoluteFilePath() : QString();

    // A second start hands its design to the running copy of this user and
    // ends; when none answers it starts on its own.
    pennaro::SingleInstance instance(pennaro::SingleInstance::DefaultKey());
    if (instance.HandOverOrListen(file))
        return 0;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    pennaro::TMainScreen window;
    // Unsaved changes are kept for a start after a crash.
    pennaro::TCrashRecovery recovery(window);
    recovery.WriteOnTermination();
    // Handed designs wait while the window starts, opens or prints.
    instance.MayOpen = [&window] { return !window.Busy; };
    instance.OnHandOver = [&window](const QString& handed) { pennaro::OpenHandedFile(window, handed); };
    window.show();
    QApplication::restoreOverrideCursor();
    recovery.OfferRestore();
    // A design named on the command line (a file manager opening it) wins
    // over the most recent one; a restored design is not dropped unasked.
    if (!file.isEmpty() && window.CheckSaveNeeded())
        window.OpenBCFile(file);
    return app.exec();
}
