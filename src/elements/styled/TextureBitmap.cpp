/*
 * Keeps a texture's stored bytes and its decoded picture together and in step. Stored bytes come
 * in through SetData, which decodes them with DecodeTextureData only after SoundBitmapFile has
 * checked each header size against the bytes present. A new picture comes in through SetImage,
 * which encodes it as a bitmap file behind a 4-byte length. Each of SetData, SetImage, Clear and
 * Assign ends in Changed, which runs OnChange, unless the call leaves the texture as it was.
 */
#include "TextureBitmap.h"

#include "files/FilerError.h"
#include "platform/PictureFiles.h"
#include "platform/Published.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstdint>

namespace pennaro {

namespace {

// Little-endian 16-bit read; the caller keeps at and at + 1 inside b.
std::uint32_t U16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 1])) << 8;
}

std::uint32_t U32(const QByteArray& b, qsizetype at)
{
    // Little-endian 32-bit read made of two 16-bit halves, the low half first.
    return U16(b, at) | U16(b, at + 2) << 16;
}

void PutU32(QByteArray& b, std::uint32_t v)
{
    // Writes v as four little-endian bytes, the form U32 reads back.
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// How far a run-length code can stretch its bytes: a two-byte code paints at
// most 255 pixels, so more pixels than this per byte are never really there.
constexpr std::int64_t kRunLengthPixelsPerByte = 128;

// Whether the bitmap file's headers describe pixels that its bytes hold.
bool SoundBitmapFile(const QByteArray& file)
{
    const qsizetype n = file.size();
    // A file shorter than the 14-byte file header plus the smallest (12-byte) info header is
    // rejected before any field is read.
    if (n < 14 + 12 || file[0] != 'B' || file[1] != 'M')
        return false;
    const std::int64_t offBits = U32(file, 10);
    const std::uint32_t infoSize = U32(file, 14);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 64 && infoSize != 108 &&
        infoSize != 124)
        return false;
    // With the info header inside the file and at least 26 bytes present, every field read below
    // lies within the file: up to byte 25 for a 12-byte core header, up to byte 49 for the longer
    // ones.
    if (14 + static_cast<qsizetype>(infoSize) > n)
        return false;
    const bool core = infoSize == 12;
    std::int64_t width, height;
    std::uint32_t planes, bpp, compression = 0, colorsUsed = 0;
    if (core) {
        width = U16(file, 18);
        height = U16(file, 20);
        planes = U16(file, 22);
        bpp = U16(file, 24);
    } else {
        // The longer headers hold signed 32-bit sizes; a negative height marks rows stored top to
        // bottom.
        width = static_cast<std::int32_t>(U32(file, 18));
        height = static_cast<std::int32_t>(U32(file, 22));
        planes = U16(file, 26);
        bpp = U16(file, 28);
        compression = U32(file, 30);
        colorsUsed = U32(file, 46);
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide || planes != 1)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (core && (bpp == 16 || bpp == 32))
        return false;
    const bool rle = compression == 1 || compression == 2;
    // Run-length code 1 needs 8 bits per pixel and code 2 needs 4, code 3 needs 16 or 32, and
    // run-length data may not be top-down.
    if (compression > 3 || (compression == 1 && bpp != 8) || (compression == 2 && bpp != 4) ||
        (compression == 3 && bpp != 16 && bpp != 32) || (rle && topDown))
        return false;
    std::int64_t table = 0;
    if (bpp <= 8) {
        const std::int64_t most = std::int64_t(1) << bpp;
        // A colour count of zero means a full table: at 4 bits per pixel, 16 entries of 4 bytes
        // make 64 bytes, or 3 bytes each after a core header.
        const std::int64_t colors = colorsUsed != 0 ? colorsUsed : most;
        if (colors > most)
            return false;
        table = colors * (core ? 3 : 4);
    }
    // With code 3 and a 40-byte header, 12 bytes of masks lie between the header and the colour
    // table.
    const std::int64_t masks = compression == 3 && infoSize == 40 ? 12 : 0;
    // The pixel offset must leave room for header, masks and table, and must not pass the end of
    // the file.
    if (14 + infoSize + masks + table > offBits || offBits > n)
        return false;
    const std::int64_t bits = n - offBits;
    // Compressed pixels can only be bounded: at least 2 bytes, and at most 128 pixels for each
    // byte present.
    if (rle)
        return bits >= 2 && width * height <= bits * kRunLengthPixelsPerByte;
    // Rows are padded to 4 bytes: 10 pixels at 24 bits take (240 + 31) / 32 * 4 = 32 bytes.
    const std::int64_t rowBytes = (width * bpp + 31) / 32 * 4;
    return rowBytes * height <= bits;
}

} // namespace

QImage DecodeTextureData(const QByteArray& data)
{
    // The first 4 bytes must give the exact length of the bitmap file after them: a 70-byte file
    // is stored as 74 bytes beginning with 70.
    if (data.size() < 4 || static_cast<std::int64_t>(U32(data, 0)) != data.size() - 4)
        return {};
    const QByteArray file = data.mid(4);
    if (!SoundBitmapFile(file))
        return {};
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // RGB32 is also the form SetImage keeps, so a texture is opaque whichever way it came in.
    return image.convertToFormat(QImage::Format_RGB32);
}

const TClassInfo& TTextureBitmap::StaticClass()
{
    using P = Published<TTextureBitmap>;
    static const TClassInfo info("TBitmap", nullptr, nullptr, {},
                                 {P::CustomBinary("Data", &TTextureBitmap::Data, &TTextureBitmap::SetData)});
    return info;
}

void TTextureBitmap::SetData(const QByteArray& data)
{
    // An empty value is the stored form of an empty texture.
    if (data.isEmpty()) {
        Clear();
        return;
    }
    QImage image = DecodeTextureData(data);
    // The throw comes before any member changes, so the previous texture stays in place.
    if (image.isNull())
        throw filer_errors::InvalidValue();
    // The bytes are kept as given, so a later save writes them back unchanged.
    data_ = data;
    image_ = std::move(image);
    Changed();
}

void TTextureBitmap::SetImage(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        Clear();
        return;
    }
    QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    QByteArray file;
    {
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "bmp");
        // If encoding fails, the texture stays as it was and no change is announced.
        if (!writer.write(opaque))
            return;
    }
    QByteArray data;
    data.reserve(file.size() + 4);
    PutU32(data, static_cast<std::uint32_t>(file.size()));
    data.append(file);
    data_ = std::move(data);
    image_ = std::move(opaque);
    Changed();
}

void TTextureBitmap::Clear()
{
    // Clearing a texture that is already empty announces no change.
    if (data_.isEmpty() && image_.isNull())
        return;
    data_.clear();
    image_ = QImage();
    Changed();
}

void TTextureBitmap::Assign(const TTextureBitmap& other)
{
    // The same bytes and an image sharing the same cache key leave nothing to copy, so no change
    // is announced.
    if (this == &other || (data_ == other.data_ && image_.cacheKey() == other.image_.cacheKey()))
        return;
    data_ = other.data_;
    image_ = other.image_;
    Changed();
}

} // namespace pennaro
