#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pennaro {

namespace {

// A portable copy is one whose folder already holds its settings file; an
// installed program's folder is never written to, even by a user (root) who
// could.
bool IsPortableCopy(const QString& programDir)
{
    const QFileInfo folder(programDir);
    return folder.isDir() && folder.isWritable() && QFileInfo(programDir + QStringLiteral("/PNR.INI")).isFile();
}

QString WithSeparator(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

QString ProgramFolder()
{
    QString folder = qEnvironmentVariable("PENNARO_HOME");
    if (folder.isEmpty() && QCoreApplication::instance() != nullptr) {
        const QString programDir = QCoreApplication::applicationDirPath();
        if (IsPortableCopy(programDir))
            folder = programDir;
    }
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/pennaro");
    QDir().mkpath(folder);
    return WithSeparator(QDir::cleanPath(folder));
}

} // namespace pennaro
