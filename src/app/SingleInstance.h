#pragma once
// One running copy per user, display and program folder: the first start
// listens on a private local socket; a later start hands its file argument
// to it and ends. The running copy reads each message whole, answers and
// closes the connection at once, and opens the files later from the main
// loop, one after another, never while a prompt is open.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace pennaro {

class SingleInstance : public QObject {
public:
    // key: the socket's name or path; empty means no guard at all.
    explicit SingleInstance(QString key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path for this user, display and program folder (empty
    // when no private folder could be had).
    static QString DefaultKey();

    // True when a running copy of this user took the file (possibly empty):
    // this copy should end. False when this copy should start normally: it
    // is the first (and now listens), the listener belongs to someone else,
    // or it did not answer in time.
    bool HandOverOrListen(const QString& file);

    // Runs in the first copy for every handed file (empty: only show the
    // window), from the main loop and one at a time: a prompt it opens has
    // closed before the next file comes.
    std::function<void(const QString& file)> OnHandOver;

    // Besides "no modal prompt or menu is open": whether the window may open
    // a handed file now (it is not itself busy opening or printing).
    std::function<bool()> MayOpen;

    // Whether the process at the other end of a connected local socket runs
    // as this user (tests stand in for another user here).
    std::function<bool(qintptr socketDescriptor)> PeerIsSameUser;

    // Limits on what a message may carry.
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
    static constexpr int kMaxPaths = 16;
    static constexpr qsizetype kMaxPathBytes = 4096;

private:
    void Listen();
    void Accept();
    void Receive(QLocalSocket* client);
    bool Enqueue(const QByteArray& message);
    void RunNext();
    bool ReadyToOpen() const;

    QString key_;
    QLocalServer* server_ = nullptr;
    int connections_ = 0;
    QStringList queue_;
    bool opening_ = false;
    QTimer retry_;
};

} // namespace pennaro
