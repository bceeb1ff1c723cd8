#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pennaro {

namespace {

bool IsWritableFolder(const QString& path)
{
    QFileInfo info(path);
    return info.isDir() && info.isWritable();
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
        if (IsWritableFolder(programDir))
            folder = programDir;
    }
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/pennaro");
    QDir().mkpath(folder);
    return WithSeparator(QDir::cleanPath(folder));
}

} // namespace pennaro
