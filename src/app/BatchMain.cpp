// pennaro-batch: designs from the command line, without a window.

#include "BatchCommands.h"
#include "platform/FileAccess.h"

#include <QGuiApplication>
#include <cstdio>

namespace {

// Standard error carries the tool's own messages; the toolkit's start-up
// chatter about a missing session would only get in the way of scripts.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv)
{
    // Never needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    // File names go through as the bytes they are, valid UTF-8 or not.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(pennaro::DecodeFileName(QByteArray(argv[i])));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return pennaro::RunBatchCommand(args, out, err);
}
