/*
 * Reads typed values from a byte array at a moving position. Every read goes through Need first,
 * so a short or damaged stream throws a read error instead of reading past the end. Multi-byte
 * integers are little-endian, and short strings are a length byte followed by Windows-1252 text.
 * The After methods decode the value following a tag already read. SkipValueAfter consumes a value
 * of any tag without building it, recursing into lists and collections.
 */
#include "ValueReader.h"

#include "Extended80.h"
#include "FilerError.h"
#include "platform/Windows1252.h"

#include <cstring>

namespace pennaro {

namespace {
constexpr int kMaxDepth = 32;
}

void ValueReader::Need(qsizetype n) const
{
    // A negative count fails too, which catches negative lengths read from the stream.
    if (n < 0 || n > Remaining())
        throw filer_errors::ReadError();
}

std::uint8_t ValueReader::ReadByte()
{
    Need(1);
    return static_cast<std::uint8_t>(data_[pos_++]);
}

std::uint8_t ValueReader::PeekByte() const
{
    Need(1);
    return static_cast<std::uint8_t>(data_[pos_]);
}

QByteArray ValueReader::ReadBytes(qsizetype n)
{
    Need(n);
    QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    return out;
}

qint32 ValueReader::ReadInt32()
{
    Need(4);
    std::uint32_t v = 0;
    // Bytes are assembled from the highest down: 01 02 00 00 gives 513, and FF FF FF FF gives -1.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(data_[pos_ + i]);
    pos_ += 4;
    return static_cast<qint32>(v);
}

QByteArray ValueReader::ReadShortStringBytes()
{
    // The single length byte limits a short string to 255 bytes.
    return ReadBytes(ReadByte());
}

QString ValueReader::ReadShortString()
{
    return DecodeWindows1252(ReadShortStringBytes());
}

qint64 ValueReader::ReadIntegerAfter(ValueTag tag)
{
    switch (tag) {
    case ValueTag::Int8: return static_cast<std::int8_t>(ReadByte());
    case ValueTag::Int16: {
        Need(2);
        auto lo = static_cast<std::uint8_t>(data_[pos_]);
        auto hi = static_cast<std::uint8_t>(data_[pos_ + 1]);
        pos_ += 2;
        // Two bytes, low first, sign-extended: FE FF gives -2.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    case ValueTag::Int32: return ReadInt32();
    default: throw filer_errors::InvalidValue();
    }
}

QString ValueReader::ReadStringAfter(ValueTag tag)
{
    switch (tag) {
    case ValueTag::String: return DecodeWindows1252(ReadShortStringBytes());
    case ValueTag::LString: {
        qint32 n = ReadInt32();
        return DecodeWindows1252(ReadBytes(n));
    }
    case ValueTag::Utf8String: {
        qint32 n = ReadInt32();
        return QString::fromUtf8(ReadBytes(n));
    }
    case ValueTag::WString: {
        qint32 n = ReadInt32();
        // The count is checked against half the remaining bytes before it is doubled, so a huge
        // count fails before any buffer is sized.
        if (n < 0 || n > Remaining() / 2)
            throw filer_errors::ReadError();
        QByteArray raw = ReadBytes(static_cast<qsizetype>(n) * 2);
        QString s(n, Qt::Uninitialized);
        // Each unit is a little-endian 16-bit code; surrogate pairs pass through as two units.
        for (qint32 i = 0; i < n; ++i)
            s[i] = QChar(static_cast<char16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                               (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8)));
        return s;
    }
    default: throw filer_errors::InvalidValue();
    }
}

long double ValueReader::ReadFloatAfter(ValueTag tag)
{
    if (tag == ValueTag::Extended) {
        Need(10);
        long double v = DecodeExtended(reinterpret_cast<const std::uint8_t*>(data_.constData() + pos_));
        pos_ += 10;
        return v;
    }
    // Other tags go through ReadIntegerAfter, so an integer reads as a float and any non-numeric
    // tag throws InvalidValue.
    return static_cast<long double>(ReadIntegerAfter(tag));
}

void ValueReader::SkipValueAfter(ValueTag tag, int depth)
{
    // The depth counter bounds recursion through nested lists and collections; past 32 levels it
    // throws rather than recursing further.
    if (depth > kMaxDepth)
        throw filer_errors::InvalidValue();
    switch (tag) {
    case ValueTag::Null:
    case ValueTag::False:
    case ValueTag::True:
    case ValueTag::Nil: return;
    case ValueTag::List:
        while (PeekTag() != ValueTag::Null)
            SkipValueAfter(ReadTag(), depth + 1);
        ReadByte();
        return;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32: ReadIntegerAfter(tag); return;
    case ValueTag::Extended: ReadFloatAfter(tag); return;
    case ValueTag::String:
    case ValueTag::Ident: ReadShortStringBytes(); return;
    case ValueTag::Binary:
    case ValueTag::LString:
    case ValueTag::Utf8String: ReadBytes(ReadInt32()); return;
    case ValueTag::WString: {
        qint32 n = ReadInt32();
        if (n < 0 || n > Remaining() / 2)
            throw filer_errors::ReadError();
        ReadBytes(static_cast<qsizetype>(n) * 2);
        return;
    }
    case ValueTag::Set:
        // Member names are skipped until the empty name that ends the set.
        while (!ReadShortStringBytes().isEmpty()) {
        }
        return;
    // A collection is a run of items ending at a null tag. Each item may start with an integer and
    // must then be a list of name and value pairs closed by a zero byte.
    case ValueTag::Collection:
        while (PeekTag() != ValueTag::Null) {
            ValueTag t = ReadTag();
            if (t == ValueTag::Int8 || t == ValueTag::Int16 || t == ValueTag::Int32) {
                ReadIntegerAfter(t);
                t = ReadTag();
            }
            if (t != ValueTag::List)
                throw filer_errors::InvalidValue();
            while (PeekByte() != 0) {
                ReadShortStringBytes();
                SkipValueAfter(ReadTag(), depth + 1);
            }
            ReadByte();
        }
        ReadByte();
        return;
    }
    throw filer_errors::InvalidValue();
}

} // namespace pennaro
