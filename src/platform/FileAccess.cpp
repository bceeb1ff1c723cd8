/*
 * Reads and writes files through POSIX calls, with names turned into bytes by a UTF-8 coding that
 * keeps stray bytes as lone surrogates. Reading opens without blocking, uses fstat to check that
 * the file is regular and within the limit, then reads into a buffer that can grow only to one
 * byte past the limit. Writing goes to a hidden temporary file in the target's folder; it copies
 * the old mode and owner, then writes, syncs and closes the file, renames it over the target and
 * syncs the folder. A test hook can fail any of these write steps with an errno value before the
 * step runs.
 */
#include "FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennaro {

namespace {

// A function-local static, so the hook exists on first use from any caller.
std::function<int(WriteStep)>& FaultHook()
{
    static std::function<int(WriteStep)> hook;
    return hook;
}

// The injected failure of a step, if any, as an errno value.
int InjectedFault(WriteStep step)
{
    const auto& hook = FaultHook();
    return hook ? hook(step) : 0;
}

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A valid UTF-8 sequence at bytes[i..]: its length and code point, or 0.
int Utf8Sequence(const QByteArray& bytes, qsizetype i, char32_t& cp)
{
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    // Example: bytes C3 A9 give len 2 and cp 0x03, then (0x03 << 6) | 0x29 = 0xE9, and 2 is
    // returned. The caller must pass an i below the size.
    const unsigned char c = b(i);
    int len;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > bytes.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms (C0 80 gives 0, below the minimum 0x80), values past U+10FFFF and encoded
    // surrogates (ED A0 80 gives U+D800) are refused, so every byte string has exactly one
    // decoding.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// The current file-creation mask, without changing it.
mode_t CurrentUmask()
{
    // Reading the mask from /proc leaves it untouched, whereas umask() can only read it by setting
    // it; "e" opens the file with close-on-exec. Without the file or its Umask line, the usual 022
    // is assumed.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        std::fclose(f);
        if (found)
            return static_cast<mode_t>(mask);
    }
    return 022;
}

// Writes all bytes, going on after short writes and interruptions.
int WriteAll(int fd, const char* data, qsizetype size)
{
    // The injected fault is checked once, before any byte is written.
    if (const int fault = InjectedFault(WriteStep::Write))
        return fault;
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that takes no bytes is treated as an I/O error rather than retried for ever.
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
    }
    return 0;
}

} // namespace

QByteArray EncodeFileName(const QString& name)
{
    QByteArray out;
    out.reserve(name.size());
    const char16_t* s = reinterpret_cast<const char16_t*>(name.utf16());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t cp = s[i];
        // U+DC80 to U+DCFF stand for the raw bytes 0x80 to 0xFF that DecodeFileName could not
        // read; U+DCFF goes back to the byte 0xFF.
        if (cp >= 0xDC80 && cp <= 0xDCFF) {
            out.append(static_cast<char>(cp - 0xDC00));
            continue;
        }
        // A high surrogate followed by any low surrogate, this range included, is joined as a
        // pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Any other lone surrogate
        // becomes U+FFFD and so does not survive a round trip.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.append(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.append(static_cast<char>(0xC0 | (cp >> 6)));
            out.append(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(static_cast<char>(0xE0 | (cp >> 12)));
            out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.append(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.append(static_cast<char>(0xF0 | (cp >> 18)));
            out.append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.append(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

QString DecodeFileName(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int len = Utf8Sequence(bytes, i, cp);
        // ASCII bytes always decode, so only bytes 0x80 to 0xFF land here, as U+DC80 to U+DCFF,
        // which is the range EncodeFileName turns back into bytes.
        if (len == 0) {
            out.append(QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(bytes[i]))));
            ++i;
            continue;
        }
        // Code points above U+FFFF are split into a pair: U+1F600 gives D800 + 0x3D = D83D and
        // DC00 + 0x200 = DE00.
        if (cp >= 0x10000) {
            out.append(QChar(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10))));
            out.append(QChar(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
        i += len;
    }
    return out;
}

FileStatus StatFile(const QString& name)
{
    FileStatus status;
    struct stat st {};
    // An empty name is reported as not existing without asking the system.
    if (name.isEmpty() || ::stat(EncodeFileName(name).constData(), &st) != 0)
        return status;
    status.exists = true;
    status.regular = S_ISREG(st.st_mode);
    status.size = st.st_size;
    status.device = st.st_dev;
    status.inode = st.st_ino;
    return status;
}

bool SameFile(const QString& a, const QString& b)
{
    const FileStatus sa = StatFile(a), sb = StatFile(b);
    // Device and inode numbers name the file itself, so two paths that reach it through links or
    // different spellings compare equal; a missing file never matches.
    return sa.exists && sb.exists && sa.device == sb.device && sa.inode == sb.inode;
}

ReadResult ReadRegularFile(const QString& name, qint64 maxBytes)
{
    ReadResult result;
    if (name.isEmpty()) {
        result.missing = true;
        result.reason = Reason(ENOENT);
        return result;
    }
    // Non-blocking, so that opening a FIFO without a writer returns at once.
    const int fd = ::open(EncodeFileName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only these two errors count as missing; a refused permission is a failure with a reason,
        // but not a missing file.
        result.missing = errno == ENOENT || errno == ENOTDIR;
        result.reason = Reason(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.reason = Reason(errno);
    } else if (!S_ISREG(st.st_mode)) {
        result.reason = QStringLiteral("Not a regular file");
    } else if (st.st_size > maxBytes) {
        result.reason = QStringLiteral("File too large");
    } else {
        // The file may change while it is read: never take more than the limit.
        QByteArray bytes;
        bytes.resize(static_cast<qsizetype>(st.st_size));
        qsizetype have = 0;
        int error = 0;
        // The buffer starts at the size fstat gave and grows by at most 64 KiB at a time, up to
        // maxBytes + 1; a read that fills that extra byte proves the file is over the limit.
        // Example: with maxBytes 100, a 100-byte file grows the buffer to 101, the next read
        // returns 0, and the 100 bytes are kept. A file that reports size 0 is read the same way.
        for (;;) {
            if (have == bytes.size()) {
                if (bytes.size() > maxBytes) {
                    error = EFBIG;
                    break;
                }
                bytes.resize(std::min<qint64>(maxBytes + 1, bytes.size() + 65536));
                // Stops when the resize added no room.
                if (have == bytes.size()) {
                    error = EFBIG;
                    break;
                }
            }
            const ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            if (n == 0)
                break;
            have += n;
        }
        if (error == EFBIG || have > maxBytes) {
            result.reason = QStringLiteral("File too large");
        } else if (error != 0) {
            result.reason = Reason(error);
        } else {
            bytes.truncate(have);
            result.bytes = std::move(bytes);
            result.ok = true;
        }
    }
    ::close(fd);
    return result;
}

WriteResult WriteFileAtomically(const QString& name, const QByteArray& bytes)
{
    WriteResult result;
    if (name.isEmpty()) {
        result.reason = Reason(ENOENT);
        return result;
    }
    QByteArray target = EncodeFileName(name);
    // A symbolic link stays a link: the file it leads to gets the bytes.
    struct stat lst {};
    // Only a link at the name itself is checked; realpath resolves it through every level, and if
    // realpath fails the name is used as given.
    if (::lstat(target.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved) != nullptr)
            target = QByteArray(resolved);
    }
    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // Renaming over a device, a FIFO or a folder would replace it.
        result.reason = QStringLiteral("Not a regular file");
        return result;
    }
    const qsizetype slash = target.lastIndexOf('/');
    // A name without a slash is written in the current folder, and "/x" in the root. The temporary
    // file stays in the same folder, so rename replaces the target in one step within one file
    // system.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray base = target.mid(slash + 1);
    // A leading dot hides the temporary file, and taking at most 200 bytes of the base keeps its
    // name under the usual 255-byte limit; mkostemp replaces the six X characters.
    QByteArray temp = folder + "/." + base.left(200) + ".XXXXXX";

    int error = InjectedFault(WriteStep::Create);
    int fd = -1;
    if (error == 0) {
        fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            error = errno;
    }
    if (error != 0) {
        result.reason = Reason(error);
        return result;
    }
    // mkostemp creates the file with mode 0600, so the mode is set afterwards: an existing file
    // keeps its permission bits, and a new one gets 0666 less the umask, as open would give it.
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    // The result is ignored, because a user who is not the owner often may not change it, and the
    // write goes on either way.
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        (void)!::fchown(fd, old.st_uid, old.st_gid); // keeps the owner where we may
    ::fchmod(fd, mode);

    error = WriteAll(fd, bytes.constData(), bytes.size());
    if (error == 0) {
        error = InjectedFault(WriteStep::Sync);
        if (error == 0 && ::fsync(fd) != 0)
            error = errno;
    }
    // close runs whatever the write and sync did, so the descriptor is never kept; its error is
    // reported only when the steps before it succeeded.
    int closeError = InjectedFault(WriteStep::Close);
    if (::close(fd) != 0 && closeError == 0)
        closeError = errno;
    if (error == 0)
        error = closeError;
    if (error == 0) {
        error = InjectedFault(WriteStep::Rename);
        if (error == 0 && ::rename(temp.constData(), target.constData()) != 0)
            error = errno;
    }
    // On any failure up to and including the rename, the temporary file is deleted and the target
    // has not been touched.
    if (error != 0) {
        ::unlink(temp.constData());
        result.reason = Reason(error);
        return result;
    }
    // The new name is only durable once the folder is on disk too.
    error = InjectedFault(WriteStep::SyncFolder);
    if (error == 0) {
        const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            // EINVAL is ignored, since file systems that cannot sync a folder return it, and a
            // folder that will not open is skipped. A failure here is reported even though the
            // rename has already replaced the target.
            if (::fsync(dir) != 0 && errno != EINVAL)
                error = errno;
            ::close(dir);
        }
    }
    if (error != 0) {
        result.reason = Reason(error);
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult RemoveFile(const QString& name)
{
    WriteResult result;
    // ENOENT counts as success; an empty name encodes to an empty path, which unlink refuses with
    // ENOENT, so that succeeds too.
    if (::unlink(EncodeFileName(name).constData()) != 0 && errno != ENOENT) {
        result.reason = Reason(errno);
        return result;
    }
    result.ok = true;
    return result;
}

void SetWriteFaultForTesting(std::function<int(WriteStep)> hook)
{
    // Replaces any earlier hook; InjectedFault reads it at each step of later writes.
    FaultHook() = std::move(hook);
}

} // namespace pennaro
