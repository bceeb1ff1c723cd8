#pragma once
// Crash recovery. While the design has unsaved changes, the running copy
// keeps it in a recovery file of its own in the user's state folder
// ($XDG_STATE_HOME/pennaro/recovery), never beside the design: every minute
// when it changed, when the desktop session asks programs to save their
// state, and when the program is told to terminate. Saving the design, or
// giving its changes up, removes the file; so does a clean exit.
//
// Each running copy owns one recovery set, named by a random id: a lock
// file that it holds an flock on for its whole life, and the recovery file.
// A set whose lock can be taken belongs to a copy that is gone; the next
// start offers it. A set whose lock is held belongs to a running copy (of
// another desktop session, or another user sharing the home folder) and is
// left alone, so two running copies never share or claim one set.
//
// The recovery file is one atomic write: a short header with the design's
// file name and background art, then the design bytes as a design file
// holds them.

#include "platform/FileAccess.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace pennaro {

class TMainScreen;

// $XDG_STATE_HOME/pennaro/recovery, or ~/.local/state/pennaro/recovery when
// XDG_STATE_HOME is unset or not an absolute path.
QString RecoveryFolder();

// What a recovery file keeps.
struct RecoveredDesign {
    QString fileName;           // empty for a design never saved
    QString backgroundFileName; // empty for none
    QByteArray design;          // the design file's bytes
};

QByteArray EncodeRecoveryFile(const RecoveredDesign& design);
// Nothing, with the reason, for bytes that are no recovery file; the design
// bytes themselves are checked when they are opened.
std::optional<RecoveredDesign> DecodeRecoveryFile(const QByteArray& bytes, QString* reason);

// An open file descriptor that holds an flock; closing it releases the lock.
class HeldLock {
public:
    HeldLock() = default;
    explicit HeldLock(int fd) : fd_(fd) {}
    HeldLock(HeldLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    HeldLock& operator=(HeldLock&& other) noexcept;
    ~HeldLock() { Release(); }
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

// The recovery sets in one folder, without widgets.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder);
    // Releases this copy's lock. A written recovery file stays (the copy
    // ends without a clean exit: a session end, a terminate signal); a set
    // that never held a file goes.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // Makes the folder (0700) and this copy's set. False, with Problem(),
    // when the folder cannot be had or is not private to this user.
    bool Claim();
    bool Claimed() const { return lock_.Held(); }
    const QString& Problem() const { return problem_; }
    const QString& Folder() const { return folder_; }
    // This copy's recovery file (empty before Claim).
    QString OwnFile() const;

    WriteResult Write(const QByteArray& recoveryFile);
    // The changes are saved or given up: the recovery file goes, the lock
    // stays.
    void RemoveOwnFile();
    // A clean exit: the recovery file and the lock file go.
    void End();

    // A set left behind by a copy that is gone, locked by this copy until it
    // is discarded, adopted or released.
    struct Orphan {
        QString id;
        QDateTime written;
        HeldLock lock;
    };
    // The sets of copies that are gone, newest first, at most max of them.
    // Locks left without a recovery file are cleared on the way.
    std::vector<Orphan> TakeOrphans(int max = kMaxOrphans);
    ReadResult Read(const Orphan& orphan) const;
    // Removes the orphan's files.
    void Discard(Orphan& orphan);
    // The orphan's recovery file becomes this copy's own (after it was
    // restored into the window), so it stays guarded without a new write.
    bool Adopt(Orphan& orphan);

    static constexpr int kMaxOrphans = 16;
    // The folder is this copy's own: names beyond this many are not looked at.
    static constexpr int kMaxFolderEntries = 1024;
    static constexpr qint64 kMaxRecoveryFileBytes = kMaxDesignFileBytes + kMaxSmallTextFileBytes;

private:
    QString PathOf(const QString& id, const char* suffix) const;

    QString folder_;
    QString id_;
    HeldLock lock_;
    bool hasFile_ = false;
    QString problem_;
};

// Ties a store to the main window: the timer, the session's request, the
// offer at start, the removal on save, cancel and a clean exit.
class TCrashRecovery : public QObject {
    Q_OBJECT

public:
    explicit TCrashRecovery(TMainScreen& window, const QString& folder = RecoveryFolder());
    ~TCrashRecovery() override;

    // After the window opened: offers the designs of copies that did not
    // close properly, newest first, until one is restored. A No discards
    // that design; designs not asked about stay for a later start.
    void OfferRestore();
    // Writes the design when it has unsaved changes that the recovery file
    // does not hold yet. True when the file holds the design as it is.
    bool WriteNow();
    // On SIGTERM and SIGHUP the design is written before the program ends
    // as the signal would have ended it. One window per process.
    void WriteOnTermination();

    RecoveryStore& Store() { return store_; }
    // How often the design is written: one minute, or
    // PENNARO_RECOVERY_INTERVAL_MS (10 ms to one hour).
    static int IntervalMs();
    static constexpr int kDefaultIntervalMs = 60 * 1000;

    // A failed write is told here once per run of failures (not once a
    // minute); standard error when unset.
    std::function<void(const QString&)> ReportProblem;

signals:
    // The recovery file was written.
    void Written();

private:
    void Tick();
    void DocumentStateChanged();
    void WindowClosed();
    void Terminate(int sig);
    void Report(const QString& problem);

    TMainScreen& window_;
    RecoveryStore store_;
    QTimer timer_;
    QByteArray written_; // what the recovery file holds; empty when none
    bool failing_ = false;
    bool ended_ = false;
    QSocketNotifier* signals_ = nullptr;
};

} // namespace pennaro
