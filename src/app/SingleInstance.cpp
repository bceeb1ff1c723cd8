#include "SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace pennaro {

namespace {
constexpr int kTimeoutMs = 2000;
}

SingleInstance::SingleInstance(QString key, QObject* parent) : QObject(parent), key_(std::move(key)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultKey()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QStringLiteral("%1-%2").arg(program, user);
}

bool SingleInstance::HandOverOrListen(const QString& file)
{
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (socket.waitForConnected(kTimeoutMs)) {
        const QByteArray message = file.toUtf8() + '\n';
        socket.write(message);
        if (socket.waitForBytesWritten(kTimeoutMs)) {
            socket.waitForReadyRead(kTimeoutMs); // the first copy's acknowledgement
            return true;
        }
    }
    // Nobody answers: a socket left by a copy that crashed is taken over.
    QLocalServer::removeServer(key_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Receive);
    server_->listen(key_);
    return false;
}

void SingleInstance::Receive()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine())
                return;
            const QString file = QString::fromUtf8(client->readLine()).trimmed();
            client->write("ok\n");
            client->flush();
            if (OnHandOver)
                OnHandOver(file);
        });
    }
}

} // namespace pennaro
