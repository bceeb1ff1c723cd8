#pragma once
// What the picture decoders share: bounded little-endian reads, the size
// checks every decoder makes before it allocates, and their messages.

#include "PictureDecoders.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <cstdint>

namespace pennaro::picture_decoding {

// Reads of a fixed-size field at an offset; out of range reads are caught
// by the caller's Has() check, and give 0 when a caller forgot it.
class Bytes {
public:
    explicit Bytes(QByteArrayView data) : data_(data) {}
    qint64 Size() const { return data_.size(); }
    bool Has(qint64 offset, qint64 count) const
    {
        return offset >= 0 && count >= 0 && offset <= data_.size() && count <= data_.size() - offset;
    }
    std::uint8_t U8(qint64 at) const { return Has(at, 1) ? static_cast<std::uint8_t>(data_[at]) : 0; }
    std::uint16_t U16(qint64 at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
    std::uint32_t U32(qint64 at) const { return std::uint32_t(U16(at)) | std::uint32_t(U16(at + 2)) << 16; }
    std::int32_t I32(qint64 at) const { return static_cast<std::int32_t>(U32(at)); }
    const std::uint8_t* At(qint64 at) const { return reinterpret_cast<const std::uint8_t*>(data_.data()) + at; }
    QByteArrayView View() const { return data_; }

private:
    QByteArrayView data_;
};

inline DecodedPicture Failure(const QString& why) { return DecodedPicture{QImage(), why}; }

inline QString CutShort() { return QStringLiteral("the file is cut short"); }

// The checks made before anything is allocated: sides within the limit,
// and no more pixels than the file's bytes can hold at `pixelsPerByte`
// (the best the format's coding can do). Returns the reason, or empty.
inline QString CheckClaimedSize(qint64 width, qint64 height, qint64 bytes, qint64 pixelsPerByte)
{
    if (width <= 0 || height <= 0)
        return QStringLiteral("the file claims a picture of %1 x %2 pixels").arg(width).arg(height);
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return QStringLiteral("the picture is %1 x %2 pixels; pictures up to %3 x %3 are read")
            .arg(width)
            .arg(height)
            .arg(kMaxPictureSide);
    if (bytes <= 0 || width * height / pixelsPerByte > bytes)
        return QStringLiteral("the file claims %1 x %2 pixels, more than its %3 bytes can hold")
            .arg(width)
            .arg(height)
            .arg(bytes);
    return QString();
}

// A picture of the size checked above; null when memory runs out.
inline QImage NewPicture(int width, int height, bool alpha)
{
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return image;
}

inline QString OutOfMemory() { return QStringLiteral("not enough memory for the picture"); }

// An n-bit channel value scaled to 8 bits, rounded.
inline std::uint32_t Scale(std::uint32_t value, std::uint32_t max)
{
    return max == 0 ? 0 : static_cast<std::uint32_t>((std::uint64_t(value) * 255 + max / 2) / max);
}

// The bitmap inside an icon entry: a device-independent bitmap without
// file header, twice as high as the picture (the colours, then the
// transparency mask).
DecodedPicture DecodeIconBitmap(QByteArrayView dib);

} // namespace pennaro::picture_decoding
