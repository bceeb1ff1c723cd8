#pragma once
// Writes the values of a design stream.

#include "ValueTags.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pennaro {

class ValueWriter {
public:
    const QByteArray& Data() const { return data_; }

    void WriteByte(std::uint8_t b) { data_.append(static_cast<char>(b)); }
    void WriteTag(ValueTag t) { WriteByte(static_cast<std::uint8_t>(t)); }
    void WriteInt32Raw(qint32 v);
    // Length byte and up to 255 single-byte characters (longer text is cut).
    void WriteShortString(QStringView s);

    // The smallest of the three integer tags that holds v.
    void WriteInteger(qint64 v);
    // Tag 0x06 below 256 characters, else 0x0C; text that the single-byte
    // code page cannot hold goes as UTF-8 (tag 0x14).
    void WriteString(QStringView s);
    void WriteIdent(QStringView s);
    void WriteBoolean(bool v) { WriteTag(v ? ValueTag::True : ValueTag::False); }
    void WriteFloat(long double v);
    void WriteBinary(const QByteArray& bytes);
    void WriteStrings(const QStringList& list);

private:
    QByteArray data_;
};

} // namespace pennaro
