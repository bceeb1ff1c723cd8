/*
 * Keeps a settings file as a list of text lines and answers every read and write by scanning that
 * list. FindSection finds a section's header and end, FindKey finds a key line within that span,
 * and the value helpers strip or add quotes. The constructor decodes the file once and records its
 * line ending, byte order mark and code page, so that Serialize can write it back in the same
 * form. Writes only edit lines_ and set modified_. Flush alone touches the disk, and it refuses
 * when the file existed but could not be read.
 */
#include "ProfileFile.h"

#include "FileAccess.h"

#include "Windows1252.h"

#include <QStringDecoder>
#include <limits>
#include <optional>

namespace pennaro {

namespace {

// Stripped on reading and remembered in bom_ so that Serialize puts it back.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsComment(QStringView line)
{
    return line.trimmed().startsWith(u';');
}

// The name of a "[Name]" line; nothing for every other line. A header
// without its closing bracket names the rest of the line.
std::optional<QStringView> HeaderName(QStringView line)
{
    QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    t = t.mid(1);
    // A header line such as "[ Colors ] ; x" gives Colors: the text up to the first "]" is
    // trimmed, and whatever follows it is ignored.
    const qsizetype close = t.indexOf(u']');
    if (close >= 0)
        t = t.left(close);
    return t.trimmed();
}

// Splits a key line at its first "="; false for comments and lines without one.
bool SplitKeyLine(QStringView line, QStringView& key, QStringView& rawValue)
{
    if (IsComment(line))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    // The raw value keeps its surrounding blanks here; DecodeValue trims them later.
    rawValue = line.mid(eq + 1);
    return true;
}

QString DecodeValue(QStringView raw)
{
    QStringView t = raw.trimmed();
    // Only a matching pair is stripped. Abc inside double quotes gives abc; a lone quote, or a
    // single quote closed by a double one, stays as written.
    if (t.size() >= 2 && (t.front() == u'"' || t.front() == u'\'') && t.back() == t.front())
        t = t.mid(1, t.size() - 2);
    return t.toString();
}

// The text that DecodeValue turns back into value.
QString EncodeValue(const QString& value)
{
    // For example, " x" decodes to "x", which differs, so it is written quoted and reads back as "
    // x". A value that itself has enclosing quotes gets a second pair and reads back with its own.
    if (DecodeValue(value) == value)
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool HasLineBreak(QStringView s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

bool ValidSectionName(QStringView s)
{
    // A "]" would end the header early when the line is read back.
    return !s.isEmpty() && !HasLineBreak(s) && !s.contains(u']');
}

bool ValidKeyName(QStringView k)
{
    // An "=" would split the key wrongly, a leading "[" would read as a header and a leading ";"
    // as a comment.
    return !k.isEmpty() && !HasLineBreak(k) && !k.contains(u'=') && !k.startsWith(u'[') && !k.startsWith(u';');
}

// An optional sign and decimal digits, nothing else, within 32 bits.
std::optional<int> ParseInteger(QStringView s)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
        // The bound is one past int's maximum, so "-2147483648" survives until the sign is
        // applied. It also stops long digit runs from overflowing long long. "+2147483648" passes
        // here and is refused below.
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

} // namespace

ProfileFile::ProfileFile(const QString& path) : path_(path)
{
    ReadResult read = ReadRegularFile(path, kMaxBytes);
    // A missing file is not unreadable: it reads as empty, and Flush may create it.
    if (read.missing)
        return;
    if (!read.ok) {
        // Set only here; it stops Flush from replacing a file whose settings were never loaded.
        unreadable_ = true;
        error_ = read.reason;
        return;
    }
    QByteArray bytes = std::move(read.bytes);
    if (bytes.startsWith(kUtf8Bom)) {
        bom_ = true;
        bytes.remove(0, kUtf8Bom.size());
    }
    // Files of the earlier program are in its single-byte code page; they
    // are read as such and written back in it as long as the text allows.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // Bytes that are not valid UTF-8 are taken as the single-byte code page, and Serialize later
    // tries that code page again.
    if (utf8.hasError()) {
        text = DecodeWindows1252(bytes);
        windows1252_ = true;
    }
    if (text.isEmpty())
        return;
    lines_ = text.split(QLatin1Char('\n'));
    // The final newline would leave an empty last element. For example, "a\r\nb\r\n" splits into
    // "a\r", "b\r" and ""; the empty one is dropped, crlf_ becomes true, and the carriage returns
    // are chopped.
    if (text.endsWith(QLatin1Char('\n')))
        lines_.removeLast();
    // Only the first line decides the line ending used for the whole file when writing.
    crlf_ = !lines_.isEmpty() && lines_.first().endsWith(QLatin1Char('\r'));
    for (QString& line : lines_)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
}

ProfileFile::SectionSpan ProfileFile::FindSection(QStringView section, qsizetype from) const
{
    SectionSpan span;
    const QStringView name = section.trimmed();
    for (qsizetype i = from; i < lines_.size(); ++i) {
        const auto header = HeaderName(lines_[i]);
        if (!header)
            continue;
        // The first matching header opens the span, and the next header of any name closes it.
        // With the lines "[A]", "x=1", "[B]", section "a" gives header 0 and end 2.
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (SameName(*header, name))
            span.header = i;
    }
    // Reached when no header matched, so header stays -1, or when the matching section runs to the
    // last line.
    span.end = lines_.size();
    return span;
}

qsizetype ProfileFile::FindKey(const SectionSpan& span, QStringView key) const
{
    if (span.header < 0)
        return -1;
    const QStringView name = key.trimmed();
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        QStringView k, raw;
        // With duplicate keys, the first one in the span wins.
        if (SplitKeyLine(lines_[i], k, raw) && SameName(k, name))
            return i;
    }
    return -1;
}

QString ProfileFile::ReadString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const qsizetype i = FindKey(FindSection(section), key);
    if (i < 0)
        return defaultValue;
    QStringView k, raw;
    // This cannot fail, because FindKey already split this line.
    SplitKeyLine(lines_[i], k, raw);
    return DecodeValue(raw);
}

int ProfileFile::ReadInteger(QStringView section, QStringView key, int defaultValue) const
{
    const qsizetype i = FindKey(FindSection(section), key);
    if (i < 0)
        return defaultValue;
    QStringView k, raw;
    SplitKeyLine(lines_[i], k, raw);
    // Quotes are removed before parsing, so a quoted 5 reads as 5; an empty value gives the
    // default.
    return ParseInteger(DecodeValue(raw)).value_or(defaultValue);
}

bool ProfileFile::ReadBool(QStringView section, QStringView key, bool defaultValue) const
{
    // The default becomes 1 or 0, so a value that is not an integer falls back to it. "2" reads as
    // true, and "yes" gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<ProfileEntry> ProfileFile::ReadSection(QStringView section) const
{
    std::vector<ProfileEntry> entries;
    const SectionSpan span = FindSection(section);
    if (span.header < 0)
        return entries;
    for (qsizetype i = span.header + 1; i < span.end; ++i) {
        QStringView k, raw;
        // Duplicate keys all appear, in file order.
        if (SplitKeyLine(lines_[i], k, raw))
            entries.push_back({k.toString(), DecodeValue(raw)});
    }
    return entries;
}

bool ProfileFile::SectionExists(QStringView section) const
{
    return FindSection(section).header >= 0;
}

bool ProfileFile::WriteString(QStringView section, QStringView key, const QString& value)
{
    const QString s = section.trimmed().toString();
    const QString k = key.trimmed().toString();
    // Every check runs before any change, so a refused write leaves lines_ untouched.
    if (!ValidSectionName(s) || !ValidKeyName(k) || HasLineBreak(value))
        return false;
    const QString encoded = EncodeValue(value);

    const SectionSpan span = FindSection(s);
    if (span.header < 0) {
        // A blank line is added between the new section and any non-blank text before it.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_.append(QString());
        lines_.append(QLatin1Char('[') + s + QLatin1Char(']'));
        lines_.append(k + QLatin1Char('=') + encoded);
        modified_ = true;
        return true;
    }

    const qsizetype i = FindKey(span, k);
    if (i >= 0) {
        QStringView oldKey, raw;
        SplitKeyLine(lines_[i], oldKey, raw);
        // Values are compared after decoding, so writing the same setting again sets no modified
        // flag and keeps the line's quoting and spacing.
        if (DecodeValue(raw) == value)
            return true; // unchanged: the line keeps its exact form
        // The key keeps its spelling from the file: writing "width" over "Width=3" keeps Width and
        // puts in the new value.
        lines_[i] = oldKey.toString() + QLatin1Char('=') + encoded;
        modified_ = true;
        return true;
    }

    // After the section's last non-blank line, so that the blank lines that
    // set it apart from the next section stay where they are.
    qsizetype at = span.end;
    // With the lines "[A]", "x=1", "", "[B]", end is 3; the blank line moves at back to 2, so
    // "y=2" lands after "x=1". The loop stops at header + 1, so an empty section gets the key
    // right after its header.
    while (at > span.header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, k + QLatin1Char('=') + encoded);
    modified_ = true;
    return true;
}

bool ProfileFile::WriteInteger(QStringView section, QStringView key, int value)
{
    // Number text has no blanks or quotes, so EncodeValue leaves it bare.
    return WriteString(section, key, QString::number(value));
}

bool ProfileFile::WriteBool(QStringView section, QStringView key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void ProfileFile::EraseSection(QStringView section)
{
    // Removing a span shifts the following lines up to span.header, so the search resumes there to
    // catch later sections of the same name.
    for (SectionSpan span = FindSection(section); span.header >= 0; span = FindSection(section, span.header)) {
        lines_.remove(span.header, span.end - span.header);
        modified_ = true;
    }
}

QByteArray ProfileFile::Serialize() const
{
    const QLatin1String eol = crlf_ ? QLatin1String("\r\n") : QLatin1String("\n");
    QString text;
    for (const QString& line : lines_) {
        text += line;
        // The last line also gets an end of line, so a file that had no final newline gains one.
        text += eol;
    }
    QByteArray bytes = bom_ ? kUtf8Bom : QByteArray();
    if (windows1252_) {
        // Text the single-byte code page cannot hold is written as UTF-8 instead.
        if (const auto single = EncodeWindows1252(text))
            return bytes + *single;
    }
    return bytes + text.toUtf8();
}

bool ProfileFile::Flush()
{
    // With nothing changed, nothing is written and the call succeeds.
    if (!modified_)
        return true;
    if (unreadable_)
        return false;
    const WriteResult written = WriteFileAtomically(path_, Serialize());
    if (!written.ok) {
        // modified_ stays set, so a later Flush tries again with the same changes.
        error_ = written.reason;
        return false;
    }
    modified_ = false;
    return true;
}

} // namespace pennaro
