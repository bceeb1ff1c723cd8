#include "SingleInstance.h"

#include "InstanceKey.h"
#include "platform/FileAccess.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <memory>

namespace pennaro {

namespace {

constexpr int kConnectMs = 2000;
constexpr int kAnswerMs = 3000;
// A sender that has not finished its message by then is cut off.
constexpr int kReceiveMs = 5000;
// Connections read at the same time, and files waiting to be opened.
constexpr int kMaxConnections = 8;
constexpr qsizetype kMaxQueued = 64;
// Retry while a prompt is open.
constexpr int kRetryMs = 100;

// The length of a complete message in buffer (through its empty line), or
// -1 while it is incomplete.
qsizetype MessageLength(const QByteArray& buffer)
{
    if (buffer.startsWith('\n'))
        return 1;
    const qsizetype end = buffer.indexOf("\n\n");
    return end < 0 ? -1 : end + 2;
}

// Paths that could not name a design are dropped: empty, relative (the
// running copy's folder is not the sender's), overlong or holding a zero.
bool IsSensiblePath(const QByteArray& line)
{
    return !line.isEmpty() && line.size() <= SingleInstance::kMaxPathBytes && line.startsWith('/') &&
           !line.contains('\0');
}

// One path per line, ended by an empty line.
QByteArray EncodeMessage(const QString& file)
{
    QByteArray message;
    if (!file.isEmpty())
        message += EncodeFileName(file) + '\n';
    return message + '\n';
}

} // namespace

SingleInstance::SingleInstance(QString key, QObject* parent) : QObject(parent), key_(std::move(key))
{
    PeerIsSameUser = SocketPeerIsSameUser;
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &SingleInstance::RunNext);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultKey()
{
    return InstanceSocketPath();
}

bool SingleInstance::HandOverOrListen(const QString& file)
{
    if (key_.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(kConnectMs)) {
        // Nobody listens: a socket left by a copy that crashed is taken over.
        // Any other failure (a listener too busy to accept) leaves it alone.
        const auto error = socket.error();
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            Listen();
        return false;
    }
    // Never tell a listener of another user which file is being opened.
    if (!PeerIsSameUser || !PeerIsSameUser(socket.socketDescriptor()))
        return false;
    // A name the running copy would read differently (or drop) is opened by
    // this copy itself.
    const QByteArray name = EncodeFileName(file);
    if (!file.isEmpty() && (!IsSensiblePath(name) || name.contains('\n')))
        return false;
    const QDeadlineTimer deadline(kAnswerMs);
    socket.write(EncodeMessage(file));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())) && socket.bytesToWrite() > 0)
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 16) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime())))
            break;
        answer += socket.read(16 - answer.size());
    }
    return answer == "ok\n";
}

void SingleInstance::Listen()
{
    QLocalServer::removeServer(key_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    server_->listen(key_);
}

void SingleInstance::Accept()
{
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        if (connections_ >= kMaxConnections || !PeerIsSameUser || !PeerIsSameUser(client->socketDescriptor())) {
            client->abort();
            client->deleteLater();
            continue;
        }
        ++connections_;
        connect(client, &QObject::destroyed, this, [this] { --connections_; });
        Receive(client);
    }
}

void SingleInstance::Receive(QLocalSocket* client)
{
    // Never more than one message's worth is held for a client.
    client->setReadBufferSize(kMaxMessageBytes + 1);
    struct Reading {
        QByteArray buffer;
        bool done = false;
    };
    auto state = std::make_shared<Reading>();
    auto* deadline = new QTimer(client);
    deadline->setSingleShot(true);
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    connect(deadline, &QTimer::timeout, client, [client, state] {
        state->done = true;
        client->abort();
        client->deleteLater();
    });
    // The answer goes out as soon as the message is whole; the connection
    // closes at once, whatever the files will do later.
    auto finish = [client, deadline, state](const QByteArray& answer) {
        state->done = true;
        deadline->stop();
        client->write(answer);
        client->disconnectFromServer();
    };
    auto read = [this, client, state, finish] {
        if (state->done)
            return;
        state->buffer += client->read(kMaxMessageBytes + 1 - state->buffer.size());
        const qsizetype length = MessageLength(state->buffer);
        if (length < 0) {
            if (state->buffer.size() > kMaxMessageBytes)
                finish("refused\n");
            return;
        }
        finish(length <= kMaxMessageBytes && Enqueue(state->buffer.left(length)) ? "ok\n" : "refused\n");
    };
    connect(client, &QLocalSocket::readyRead, this, read);
    deadline->start(kReceiveMs);
    if (client->bytesAvailable() > 0)
        read();
}

bool SingleInstance::Enqueue(const QByteArray& message)
{
    QList<QByteArray> lines = message.split('\n');
    lines.removeLast(); // after the ending empty line
    lines.removeLast(); // the ending empty line
    if (lines.size() > kMaxPaths)
        return false;
    QStringList files;
    for (const QByteArray& line : lines)
        if (IsSensiblePath(line))
            files << DecodeFileName(line);
    if (files.isEmpty())
        files << QString(); // only show the window
    if (queue_.size() + files.size() > kMaxQueued)
        return false;
    queue_ << files;
    // Opened later from the main loop, never inside this socket's slot.
    QTimer::singleShot(0, this, &SingleInstance::RunNext);
    return true;
}

bool SingleInstance::ReadyToOpen() const
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
        (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr))
        return false;
    return !MayOpen || MayOpen();
}

void SingleInstance::RunNext()
{
    // A prompt of the file being opened runs an event loop: what comes in
    // meanwhile waits for it instead of opening inside it.
    if (opening_ || queue_.isEmpty())
        return;
    if (!ReadyToOpen()) {
        retry_.start(kRetryMs);
        return;
    }
    const QString file = queue_.takeFirst();
    opening_ = true;
    QPointer<SingleInstance> self(this);
    if (OnHandOver)
        OnHandOver(file);
    if (self.isNull())
        return;
    opening_ = false;
    if (!queue_.isEmpty())
        QTimer::singleShot(0, this, &SingleInstance::RunNext);
}

} // namespace pennaro
