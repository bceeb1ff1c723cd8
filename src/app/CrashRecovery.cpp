#include "CrashRecovery.h"

#include "Main.h"
#include "controls/ShellDialogs.h"
#include "design/OffscreenPanel.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSessionManager>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennaro {

namespace {

constexpr char kMagic[] = "PENNARO-RECOVERY 1\n";
constexpr char kLockSuffix[] = ".lock";
constexpr char kFileSuffix[] = ".recovery";
// A file name longer than the system's path limit is no file name.
constexpr qsizetype kMaxNameBytes = 4096;

const QString kOfferText = QStringLiteral("Pennaro did not close properly. Restore the design you were working on?");

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A set's id: 32 lower-case hex digits.
bool IsSetId(QStringView id)
{
    return id.size() == 32 && std::all_of(id.begin(), id.end(),
                                          [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

QString NewSetId()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// Makes one folder 0700 when missing; an existing one must be a real folder
// of this user, and is closed to others when it was not.
bool MakePrivateFolder(const QString& path, QString* problem)
{
    const QByteArray name = EncodeFileName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = path + QStringLiteral(": ") + Reason(errno);
        return false;
    }
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        *problem = path + QStringLiteral(": ") + Reason(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        *problem = path + QStringLiteral(": not a folder of this user");
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) {
        *problem = path + QStringLiteral(": ") + Reason(errno);
        return false;
    }
    return true;
}

// Opens (creating when missing) and locks a set's lock file without
// waiting. An invalid lock when another copy holds it, or when the name no
// longer leads to the file that was locked (a copy discarded the set
// meanwhile).
HeldLock TryLock(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0)
        return HeldLock();
    HeldLock lock(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return HeldLock();
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::lstat(path.constData(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid())
        return HeldLock();
    return lock;
}

QByteArray HeaderLine(const char* key, const QString& value)
{
    return QByteArray(key) + ' ' + EncodeFileName(value).toBase64() + '\n';
}

// Reads "key base64\n" at pos; nothing when the line is not that.
std::optional<QString> ReadHeaderLine(const QByteArray& bytes, qsizetype& pos, const char* key)
{
    const QByteArray prefix = QByteArray(key) + ' ';
    const qsizetype end = bytes.indexOf('\n', pos);
    if (end < 0 || !QByteArrayView(bytes).sliced(pos, end - pos).startsWith(prefix))
        return std::nullopt;
    const QByteArray coded = bytes.mid(pos + prefix.size(), end - pos - prefix.size());
    const auto decoded = QByteArray::fromBase64Encoding(coded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() > kMaxNameBytes || decoded.decoded.contains('\0'))
        return std::nullopt;
    pos = end + 1;
    return DecodeFileName(decoded.decoded);
}

// The end of the program that a terminate signal asked for: the handler
// only passes the signal number to the main loop.
int gSignalPipe[2] = {-1, -1};

void OnTerminateSignal(int sig)
{
    const int saved = errno;
    const char byte = static_cast<char>(sig);
    (void)!::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QString RecoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state) + QStringLiteral("/pennaro/recovery");
}

QByteArray EncodeRecoveryFile(const RecoveredDesign& design)
{
    return QByteArray(kMagic) + HeaderLine("file", design.fileName) +
           HeaderLine("background", design.backgroundFileName) + '\n' + design.design;
}

std::optional<RecoveredDesign> DecodeRecoveryFile(const QByteArray& bytes, QString* reason)
{
    auto fail = [reason](const char* why) {
        if (reason != nullptr)
            *reason = QString::fromLatin1(why);
        return std::nullopt;
    };
    if (!bytes.startsWith(kMagic))
        return fail("not a recovery file");
    qsizetype pos = qsizetype(std::strlen(kMagic));
    RecoveredDesign design;
    const std::optional<QString> file = ReadHeaderLine(bytes, pos, "file");
    const std::optional<QString> background = file ? ReadHeaderLine(bytes, pos, "background") : std::nullopt;
    if (!file || !background || pos >= bytes.size() || bytes[pos] != '\n')
        return fail("damaged header");
    design.fileName = *file;
    design.backgroundFileName = *background;
    design.design = bytes.mid(pos + 1);
    if (design.design.isEmpty())
        return fail("no design");
    return design;
}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void HeldLock::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

RecoveryStore::RecoveryStore(QString folder) : folder_(QDir::cleanPath(folder))
{
}

RecoveryStore::~RecoveryStore()
{
    // The lock file goes before the lock: a copy that takes the name
    // meanwhile finds it gone and passes.
    if (lock_.Held() && !hasFile_)
        (void)RemoveFile(PathOf(id_, kLockSuffix));
}

QString RecoveryStore::PathOf(const QString& id, const char* suffix) const
{
    return folder_ + QLatin1Char('/') + id + QLatin1String(suffix);
}

QString RecoveryStore::OwnFile() const
{
    return id_.isEmpty() ? QString() : PathOf(id_, kFileSuffix);
}

bool RecoveryStore::Claim()
{
    if (lock_.Held())
        return true;
    // The parents are the user's own folders; the last two are ours.
    const QString parent = QFileInfo(folder_).path();
    if (!QDir().mkpath(QFileInfo(parent).path()) || !MakePrivateFolder(parent, &problem_) ||
        !MakePrivateFolder(folder_, &problem_))
        return false;
    // The lock file is locked under a name no other copy looks at, then
    // renamed into place, so that no copy ever sees it unlocked.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QString id = NewSetId();
        const QByteArray fresh = EncodeFileName(folder_ + QStringLiteral("/.") + id + QStringLiteral(".new"));
        const int fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            problem_ = folder_ + QStringLiteral(": ") + Reason(errno);
            return false;
        }
        HeldLock lock(fd);
        const QByteArray target = EncodeFileName(PathOf(id, kLockSuffix));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::link(fresh.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(fresh.constData());
            if (error == EEXIST)
                continue;
            problem_ = folder_ + QStringLiteral(": ") + Reason(error);
            return false;
        }
        ::unlink(fresh.constData());
        id_ = id;
        lock_ = std::move(lock);
        problem_.clear();
        return true;
    }
    problem_ = folder_ + QStringLiteral(": no free name");
    return false;
}

WriteResult RecoveryStore::Write(const QByteArray& recoveryFile)
{
    if (!Claim())
        return WriteResult{false, problem_};
    WriteResult result = WriteFileAtomically(OwnFile(), recoveryFile);
    if (result.ok)
        hasFile_ = true;
    return result;
}

void RecoveryStore::RemoveOwnFile()
{
    if (!hasFile_)
        return;
    if (RemoveFile(OwnFile()).ok)
        hasFile_ = false;
}

void RecoveryStore::End()
{
    if (!lock_.Held())
        return;
    (void)RemoveFile(OwnFile());
    hasFile_ = false;
    (void)RemoveFile(PathOf(id_, kLockSuffix));
    lock_.Release();
}

std::vector<RecoveryStore::Orphan> RecoveryStore::TakeOrphans(int max)
{
    std::set<QString> ids;
    QDirIterator it(folder_, QDir::Files);
    for (int seen = 0; it.hasNext() && seen < kMaxFolderEntries; ++seen) {
        const QString name = it.nextFileInfo().fileName();
        for (const char* suffix : {kLockSuffix, kFileSuffix})
            if (name.endsWith(QLatin1String(suffix))) {
                const QString id = name.chopped(qsizetype(std::strlen(suffix)));
                if (IsSetId(id) && id != id_)
                    ids.insert(id);
            }
    }
    std::vector<Orphan> orphans;
    for (const QString& id : ids) {
        HeldLock lock = TryLock(EncodeFileName(PathOf(id, kLockSuffix)));
        if (!lock.Held())
            continue; // a running copy's, or one being discarded
        struct stat st {};
        const QByteArray file = EncodeFileName(PathOf(id, kFileSuffix));
        if (::lstat(file.constData(), &st) != 0) {
            // Nothing to recover: the copy ended before it wrote anything.
            if (errno == ENOENT)
                (void)RemoveFile(PathOf(id, kLockSuffix));
            continue;
        }
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        Orphan orphan;
        orphan.id = id;
        orphan.written = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
        orphan.lock = std::move(lock);
        orphans.push_back(std::move(orphan));
    }
    std::sort(orphans.begin(), orphans.end(), [](const Orphan& a, const Orphan& b) {
        return a.written != b.written ? a.written > b.written : a.id < b.id;
    });
    if (orphans.size() > std::size_t(std::max(0, max)))
        orphans.resize(std::size_t(std::max(0, max)));
    return orphans;
}

ReadResult RecoveryStore::Read(const Orphan& orphan) const
{
    return ReadRegularFile(PathOf(orphan.id, kFileSuffix), kMaxRecoveryFileBytes);
}

void RecoveryStore::Discard(Orphan& orphan)
{
    if (!orphan.lock.Held())
        return;
    (void)RemoveFile(PathOf(orphan.id, kFileSuffix));
    (void)RemoveFile(PathOf(orphan.id, kLockSuffix));
    orphan.lock.Release();
}

bool RecoveryStore::Adopt(Orphan& orphan)
{
    if (!orphan.lock.Held() || !Claim())
        return false;
    if (::rename(EncodeFileName(PathOf(orphan.id, kFileSuffix)).constData(), EncodeFileName(OwnFile()).constData()) !=
        0)
        return false;
    hasFile_ = true;
    Discard(orphan);
    return true;
}

TCrashRecovery::TCrashRecovery(TMainScreen& window, const QString& folder) : window_(window), store_(folder)
{
    if (!store_.Claim())
        Report(store_.Problem());
    timer_.setInterval(IntervalMs());
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start();
    connect(&window_.Document(), &TCardDocument::StateChanged, this, [this] { DocumentStateChanged(); });
    connect(&window_, &TMainScreen::Closed, this, [this] { WindowClosed(); });
    // The desktop session is ending: whatever follows, the changes are kept.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { WriteNow(); });
}

TCrashRecovery::~TCrashRecovery()
{
    if (signals_ != nullptr) {
        for (int sig : {SIGTERM, SIGHUP})
            std::signal(sig, SIG_DFL);
        delete signals_;
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    }
}

int TCrashRecovery::IntervalMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("PENNARO_RECOVERY_INTERVAL_MS", &ok);
    return ok && ms >= 10 && ms <= 3600 * 1000 ? ms : kDefaultIntervalMs;
}

void TCrashRecovery::Report(const QString& problem)
{
    if (ReportProblem)
        ReportProblem(problem);
    else
        qWarning("Pennaro cannot keep unsaved changes for recovery: %s", qUtf8Printable(problem));
}

void TCrashRecovery::Tick()
{
    // A design being opened or rescaled is between states.
    if (!window_.Busy)
        WriteNow();
}

bool TCrashRecovery::WriteNow()
{
    if (ended_ || !window_.ChangesMade())
        return false;
    TCardDocument& doc = window_.Document();
    QByteArray bytes;
    WriteResult result;
    try {
        // From a timer: nothing may escape into the event loop.
        bytes = EncodeRecoveryFile({doc.FileName(), doc.BackgroundFileName(), doc.DesignBytes()});
    } catch (const std::exception& e) {
        result.reason = QString::fromUtf8(e.what());
    }
    if (!bytes.isEmpty() && bytes == written_)
        return true;
    if (!bytes.isEmpty())
        result = store_.Write(bytes);
    if (!result.ok) {
        // Once per run of failures: a message every minute would help nobody.
        if (!std::exchange(failing_, true))
            Report(store_.OwnFile().isEmpty() ? result.reason
                                              : store_.OwnFile() + QStringLiteral(": ") + result.reason);
        return false;
    }
    failing_ = false;
    written_ = bytes;
    emit Written();
    return true;
}

void TCrashRecovery::DocumentStateChanged()
{
    // Saved, cancelled, or undone back to the file: nothing to recover.
    if (!ended_ && !window_.ChangesMade() && !written_.isEmpty()) {
        store_.RemoveOwnFile();
        written_.clear();
    }
}

void TCrashRecovery::WindowClosed()
{
    // A clean exit, also when the changes were given up at "Save changes?".
    ended_ = true;
    timer_.stop();
    store_.End();
    written_.clear();
}

void TCrashRecovery::OfferRestore()
{
    std::vector<RecoveryStore::Orphan> orphans = store_.TakeOrphans();
    for (RecoveryStore::Orphan& orphan : orphans) {
        const ReadResult read = store_.Read(orphan);
        QString reason = read.reason;
        std::optional<RecoveredDesign> design = read.ok ? DecodeRecoveryFile(read.bytes, &reason) : std::nullopt;
        if (design) {
            try {
                CheckDesignStream(design->design);
            } catch (const std::exception& e) {
                // Whatever the damage, it is reported, never a crash.
                reason = QString::fromUtf8(e.what());
                design.reset();
            }
        }
        if (!design) {
            ShowInformation(QStringLiteral("Pennaro did not close properly, and the design it kept cannot be read (") +
                            reason + QStringLiteral("). It was discarded."));
            store_.Discard(orphan);
            continue;
        }
        if (!AskYesNo(kOfferText, QStringLiteral("Pennaro"))) {
            store_.Discard(orphan);
            continue;
        }
        try {
            window_.OpenRecoveredDesign(design->design, design->fileName, design->backgroundFileName);
        } catch (const std::exception& e) {
            ShowInformation(QStringLiteral("Unable to restore the design: ") + QString::fromUtf8(e.what()));
            store_.Discard(orphan);
            continue;
        }
        // The restored design is this copy's to guard now; when the file
        // cannot be taken over, a fresh write keeps it.
        if (store_.Adopt(orphan))
            written_ = EncodeRecoveryFile(*design);
        if (WriteNow())
            store_.Discard(orphan);
        return; // the rest wait for a later start
    }
}

void TCrashRecovery::WriteOnTermination()
{
    if (signals_ != nullptr || gSignalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalPipe) != 0)
        return;
    signals_ = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(signals_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(gSignalPipe[0], &byte, 1) == 1)
            Terminate(byte);
    });
    struct sigaction action {};
    action.sa_handler = OnTerminateSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

void TCrashRecovery::Terminate(int sig)
{
    // With nothing unsaved nothing is kept, not even the lock file.
    if (!window_.ChangesMade())
        store_.End();
    WriteNow();
    // Ends here, as the signal would have: no prompt, no clean exit that
    // would remove what was just written.
    ::_exit(128 + sig);
}

} // namespace pennaro
