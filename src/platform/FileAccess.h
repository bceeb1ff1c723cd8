#pragma once
// Every file the program reads from outside and every file it writes goes
// through here. Reading opens regular files only, never blocks (a FIFO or a
// device is refused before anything is read) and refuses files above a size
// limit, so a hostile path cannot hang or exhaust the program. Writing is
// atomic: the bytes go to a new file in the target's folder, every write,
// flush and sync is checked, and only a complete file is renamed over the
// target; on any failure the old file stays exactly as it was.
//
// File names are passed to the system as the bytes they were given as: a
// name that is not valid UTF-8 keeps each stray byte as a lone surrogate
// (U+DC80 + byte) in the QString, and goes back to the same byte here.

#include <QByteArray>
#include <QString>
#include <functional>

namespace pennaro {

// The largest design file and picture the program reads.
inline constexpr qint64 kMaxDesignFileBytes = qint64(256) << 20;
inline constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;
// Companion files and other one-line text files.
inline constexpr qint64 kMaxSmallTextFileBytes = qint64(64) << 10;

// File names to and from the bytes the system uses (see above).
QByteArray EncodeFileName(const QString& name);
QString DecodeFileName(const QByteArray& bytes);

struct FileStatus {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    quint64 device = 0, inode = 0;
};
// Follows symbolic links, as opening does.
FileStatus StatFile(const QString& name);
inline bool IsRegularFile(const QString& name) { return StatFile(name).regular; }
// Both names lead to the same existing file.
bool SameFile(const QString& a, const QString& b);

struct ReadResult {
    bool ok = false;
    bool missing = false; // the file does not exist
    QByteArray bytes;
    QString reason; // the system's words, or ours for refused files
};
ReadResult ReadRegularFile(const QString& name, qint64 maxBytes);

struct WriteResult {
    bool ok = false;
    QString reason;
};
WriteResult WriteFileAtomically(const QString& name, const QByteArray& bytes);
// Removes a file; a missing file is no failure.
WriteResult RemoveFile(const QString& name);

// The steps of an atomic write, for tests that make one of them fail.
enum class WriteStep { Create, Write, Sync, Close, Rename, SyncFolder };
// The hook returns an errno value to fail the step with, or 0 to run it.
// Pass an empty function to remove it.
void SetWriteFaultForTesting(std::function<int(WriteStep)> hook);

} // namespace pennaro
