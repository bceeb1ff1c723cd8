#pragma once
// A sectioned key=value settings file ("[Section]" headers, "Key=Value" lines,
// ";" comments) read and updated the way the program has always expected:
//
// - section and key names compare without regard to letter case; the first
//   section and the first key of a name are the ones that count;
// - names and values are read with the blanks around them removed, and a
//   value enclosed in a pair of matching quotes (" or ') loses them;
// - an update changes one line and keeps every other line, comment, blank
//   line and their order; a new key goes after the last line of its section,
//   a new section at the end of the file;
// - a missing file, section or key gives the caller's default.
//
// The whole file is read once when the object is made; writes change the
// copy in memory, and Flush puts all of them on disk in one go through a
// temporary file that is renamed over the old one, so a crash or a full disk
// never leaves a half-written file. Open the file afresh for each
// read-modify-write, so that changes made elsewhere in between are kept.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace pennaro {

struct ProfileEntry {
    QString Key;
    QString Value;
};

class ProfileFile {
public:
    // Reads the whole file; a missing file reads as empty.
    explicit ProfileFile(const QString& path);

    const QString& Path() const { return path_; }

    QString ReadString(QStringView section, QStringView key, const QString& defaultValue) const;
    // The value must be a whole decimal integer (an optional sign and digits,
    // within 32 bits); anything else, "12abc" included, gives the default.
    // A value that is only partly a number is a damaged entry, and taking
    // its leading digits would adopt a setting nobody wrote.
    int ReadInteger(QStringView section, QStringView key, int defaultValue) const;
    // Any non-zero integer is true; text that is no integer gives the default.
    bool ReadBool(QStringView section, QStringView key, bool defaultValue) const;
    // Every key=value line of the section in file order; the value is the
    // part after the first "=", read as ReadString reads it. Lines without
    // "=" and comments are left out.
    std::vector<ProfileEntry> ReadSection(QStringView section) const;
    bool SectionExists(QStringView section) const;

    // Changes the copy in memory; false (and no change) when the names or
    // the value cannot be written as one line: an empty name, a line break
    // anywhere, "]" in a section name, "=" in a key, a key starting with
    // "[" or ";". A value that would not read back as written (blanks at
    // either end, or enclosing quotes) is written inside double quotes,
    // which the reader removes again.
    bool WriteString(QStringView section, QStringView key, const QString& value);
    bool WriteInteger(QStringView section, QStringView key, int value);
    // Written as "1" or "0".
    bool WriteBool(QStringView section, QStringView key, bool value);
    // Removes every section of this name with all its lines.
    void EraseSection(QStringView section);

    // True when the copy in memory differs from the file.
    bool IsModified() const { return modified_; }

    // Writes the changes, if any, atomically. False when the file could not
    // be written; the old file then stays as it was and the changes stay in
    // memory. A file that exists but could not be read is never replaced, so
    // that its settings are not lost.
    bool Flush();
    // Why the file could not be read or written, in the system's words.
    const QString& ErrorString() const { return error_; }

    // Settings files are small; anything larger is not one.
    static constexpr qint64 kMaxBytes = qint64(16) << 20;

private:
    struct SectionSpan {
        qsizetype header = -1; // index of the "[...]" line, -1 when missing
        qsizetype end = 0;     // one past the section's last line
    };
    SectionSpan FindSection(QStringView section, qsizetype from = 0) const;
    qsizetype FindKey(const SectionSpan& span, QStringView key) const;
    QByteArray Serialize() const;

    QString path_;
    QStringList lines_;
    QString error_;
    bool unreadable_ = false;
    bool modified_ = false;
    bool crlf_ = false;
    bool bom_ = false;
    bool windows1252_ = false;
};

} // namespace pennaro
