/*
 * Walks a design stream with ValueReader without creating elements. Each record becomes a line of
 * class and name, and each property an indented path = value line. It follows the same layout as
 * the reader: list tag, signature, optional flag byte, two short strings, properties up to a zero
 * byte, then a zero byte for the empty child list. ValueText renders values and recurses into
 * lists up to a depth of 32.
 */
#include "StreamDump.h"

#include "FilerError.h"
#include "ValueReader.h"

namespace pennaro {

namespace {

constexpr int kMaxDepth = 32;

QString Quote(const QString& s)
{
    // Backslashes are doubled before quotes are escaped, so the added backslashes are not doubled
    // again: it's becomes 'it\'s'.
    QString out = s;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString ValueText(ValueReader& in, ValueTag tag, int depth = 0)
{
    if (depth > kMaxDepth)
        throw filer_errors::InvalidValue();
    switch (tag) {
    case ValueTag::Null: return QStringLiteral("null");
    case ValueTag::Nil: return QStringLiteral("nil");
    case ValueTag::False: return QStringLiteral("False");
    case ValueTag::True: return QStringLiteral("True");
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32: return QString::number(in.ReadIntegerAfter(tag));
    // Extended values are narrowed to double and printed with 17 significant digits.
    case ValueTag::Extended: return QString::number(static_cast<double>(in.ReadFloatAfter(tag)), 'g', 17);
    case ValueTag::String:
    case ValueTag::LString:
    case ValueTag::WString:
    case ValueTag::Utf8String: return Quote(in.ReadStringAfter(tag));
    case ValueTag::Ident: return in.ReadShortString();
    // Binary data is shown only by its length, though its bytes are still consumed.
    case ValueTag::Binary: return QStringLiteral("<%1 bytes>").arg(in.ReadBytes(in.ReadInt32()).size());
    case ValueTag::Set: {
        QStringList members;
        for (QString m = in.ReadShortString(); !m.isEmpty(); m = in.ReadShortString())
            members << m;
        return QLatin1Char('[') + members.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    case ValueTag::List: {
        QStringList items;
        while (in.PeekTag() != ValueTag::Null)
            items << ValueText(in, in.ReadTag(), depth + 1);
        in.ReadByte();
        return QLatin1Char('(') + items.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    // A collection is skipped rather than listed, so its contents never appear in the dump.
    case ValueTag::Collection: in.SkipValueAfter(tag); return QStringLiteral("<collection>");
    }
    throw filer_errors::InvalidValue();
}

} // namespace

QString DumpDesignStream(const QByteArray& data)
{
    ValueReader in(data);
    QString out;
    if (in.ReadTag() != ValueTag::List)
        throw filer_errors::InvalidFormat();
    while (in.PeekByte() != 0) {
        if (in.ReadBytes(4) != QByteArray(kSignature, 4))
            throw filer_errors::InvalidFormat();
        // Same flag-byte handling as RecordReader's prefix: the position integer is read and
        // discarded.
        if (std::uint8_t b = in.PeekByte(); (b & 0xF0) == 0xF0) {
            in.ReadByte();
            if (b & 0x02)
                in.ReadIntegerAfter(in.ReadTag());
        }
        const QString className = in.ReadShortString();
        const QString name = in.ReadShortString();
        out += className + QLatin1Char(' ') + name + QLatin1Char('\n');
        while (in.PeekByte() != 0) {
            const QString path = in.ReadShortString();
            out += QLatin1String("  ") + path + QLatin1String(" = ") + ValueText(in, in.ReadTag()) + QLatin1Char('\n');
        }
        in.ReadByte();
        if (in.ReadByte() != 0)
            throw filer_errors::InvalidFormat();
    }
    return out;
}

} // namespace pennaro
