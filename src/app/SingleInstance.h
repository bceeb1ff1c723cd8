#pragma once
// One running copy per user and program: the first start listens on a local
// socket named after both; a later start hands its file argument to it and
// ends.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace pennaro {

class SingleInstance : public QObject {
public:
    // key: what makes copies the same program (user and program name).
    explicit SingleInstance(QString key, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The default key: the user's name and the program file's name.
    static QString DefaultKey();

    // True when another copy runs and took the file (possibly empty): this
    // copy should end. False when this is the first copy, which now listens.
    bool HandOverOrListen(const QString& file);

    // Runs in the first copy for every later start, with its file argument.
    std::function<void(const QString& file)> OnHandOver;

    // Whether the process at the other end of a connected local socket runs
    // as this user (tests stand in for another user here).
    std::function<bool(qintptr socketDescriptor)> PeerIsSameUser;

private:
    void Receive();

    QString key_;
    QLocalServer* server_ = nullptr;
};

} // namespace pennaro
