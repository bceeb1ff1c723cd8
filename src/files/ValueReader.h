#pragma once
// Reads the values of a design stream from memory. Every read checks what is
// left first, so a damaged length field ends in "Stream read error" before
// anything is allocated.

#include "ValueTags.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pennaro {

class ValueReader {
public:
    explicit ValueReader(const QByteArray& data) : data_(data) {}

    qsizetype Position() const { return pos_; }
    qsizetype Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    std::uint8_t ReadByte();
    std::uint8_t PeekByte() const;
    QByteArray ReadBytes(qsizetype n);
    qint32 ReadInt32();

    // A length byte and that many characters (names and paths).
    QByteArray ReadShortStringBytes();
    QString ReadShortString();

    ValueTag ReadTag() { return static_cast<ValueTag>(ReadByte()); }
    ValueTag PeekTag() const { return static_cast<ValueTag>(PeekByte()); }

    // The payloads that follow a tag already read; "Invalid property value"
    // when the tag does not fit.
    qint64 ReadIntegerAfter(ValueTag tag);
    QString ReadStringAfter(ValueTag tag);
    long double ReadFloatAfter(ValueTag tag);

    // Skips one value whose tag was read (for values that are accepted but
    // not kept, such as collections and references).
    void SkipValueAfter(ValueTag tag, int depth = 0);

private:
    void Need(qsizetype n) const;

    const QByteArray& data_;
    qsizetype pos_ = 0;
};

} // namespace pennaro
