/*
 * Encodes design-stream values into the writer's buffer, each as a tag byte and then its payload,
 * with multi-byte numbers written least significant byte first. Integers and strings take the
 * smallest tag that holds them.
 */
#include "ValueWriter.h"

#include "Extended80.h"
#include "platform/Windows1252.h"

namespace pennaro {

void ValueWriter::WriteInt32Raw(qint32 v)
{
    // Least significant byte first: -2 (0xFFFFFFFE) writes FE FF FF FF.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        WriteByte(static_cast<std::uint8_t>(u >> (8 * i)));
}

void ValueWriter::WriteShortString(QStringView s)
{
    // Text the code page cannot hold falls back to Latin-1. Cutting at 255 keeps the size within
    // the one length byte.
    QByteArray bytes = EncodeWindows1252(s).value_or(s.toLatin1()).left(255);
    WriteByte(static_cast<std::uint8_t>(bytes.size()));
    data_.append(bytes);
}

void ValueWriter::WriteInteger(qint64 v)
{
    // For example, 200 is above 127 but within 16 bits, so it writes tag 0x03 and then C8 00.
    if (v >= -128 && v <= 127) {
        WriteTag(ValueTag::Int8);
        WriteByte(static_cast<std::uint8_t>(v));
    } else if (v >= -32768 && v <= 32767) {
        WriteTag(ValueTag::Int16);
        auto u = static_cast<std::uint16_t>(v);
        WriteByte(static_cast<std::uint8_t>(u));
        WriteByte(static_cast<std::uint8_t>(u >> 8));
    } else {
        WriteTag(ValueTag::Int32);
        WriteInt32Raw(static_cast<qint32>(v));
    }
}

void ValueWriter::WriteString(QStringView s)
{
    std::optional<QByteArray> bytes = EncodeWindows1252(s);
    // Text outside the code page is written as UTF-8 with a four-byte length in bytes.
    if (!bytes) {
        QByteArray utf8 = s.toUtf8();
        WriteTag(ValueTag::Utf8String);
        WriteInt32Raw(static_cast<qint32>(utf8.size()));
        data_.append(utf8);
        return;
    }
    // Below 256 the size fits one length byte; longer text needs tag 0x0C's four-byte length.
    if (bytes->size() < 256) {
        WriteTag(ValueTag::String);
        WriteByte(static_cast<std::uint8_t>(bytes->size()));
    } else {
        WriteTag(ValueTag::LString);
        WriteInt32Raw(static_cast<qint32>(bytes->size()));
    }
    data_.append(*bytes);
}

void ValueWriter::WriteIdent(QStringView s)
{
    WriteTag(ValueTag::Ident);
    WriteShortString(s);
}

void ValueWriter::WriteFloat(long double v)
{
    WriteTag(ValueTag::Extended);
    auto bytes = EncodeExtended(v);
    // The payload is the first 10 bytes of EncodeExtended's result.
    data_.append(reinterpret_cast<const char*>(bytes.data()), 10);
}

void ValueWriter::WriteBinary(const QByteArray& bytes)
{
    WriteTag(ValueTag::Binary);
    WriteInt32Raw(static_cast<qint32>(bytes.size()));
    data_.append(bytes);
}

void ValueWriter::WriteStrings(const QStringList& list)
{
    WriteTag(ValueTag::List);
    for (const QString& s : list)
        WriteString(s);
    // The Null tag ends the list, so a reader knows where the strings stop.
    WriteTag(ValueTag::Null);
}

} // namespace pennaro
