#include "InstanceKey.h"

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pennaro {

namespace {

// A folder is private when it is a real directory (not a link to one), the
// user owns it and nobody else may enter it: nobody else can then place a
// socket of the same name there first, or remove ours.
bool IsPrivateFolder(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return false;
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Our own folder in the temporary folder: created 0700 when missing; one
// that is there already is used only when it passes the same checks.
QString OwnPrivateFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/pennaro-%1").arg(geteuid());
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return IsPrivateFolder(folder) ? folder : QString();
}

QString SocketName()
{
    // Each field ends with a zero byte, so no two field lists hash alike.
    QByteArray fields = QByteArray::number(geteuid()) + '\0';
    fields += qgetenv("DISPLAY") + '\0';
    fields += qgetenv("WAYLAND_DISPLAY") + '\0';
    fields += QFile::encodeName(ProgramFolder()) + '\0';
    fields += QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) + '\0';
    const QByteArray hash = QCryptographicHash::hash(fields, QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("pennaro-") + QString::fromLatin1(hash);
}

bool FitsSocketAddress(const QString& path)
{
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

} // namespace

QString InstanceSocketPath()
{
    const QString name = SocketName();
    const QString runtime = QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && IsPrivateFolder(runtime) && FitsSocketAddress(runtime + QLatin1Char('/') + name))
        return runtime + QLatin1Char('/') + name;
    const QString own = OwnPrivateFolder();
    if (!own.isEmpty() && FitsSocketAddress(own + QLatin1Char('/') + name))
        return own + QLatin1Char('/') + name;
    return QString();
}

bool SocketPeerIsSameUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return false;
    return credentials.uid == geteuid();
}

} // namespace pennaro
