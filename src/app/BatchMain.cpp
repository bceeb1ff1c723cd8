// pennaro-batch: designs from the command line, without a window.

#include "BatchCommands.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return pennaro::RunBatchCommand(args, out, err);
}
