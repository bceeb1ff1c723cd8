// Bitmap files as writers produce them: the old 12-byte header and its
// 16- to 64-byte successor, the 40-byte header and the later ones with
// colour masks, top-down rows, colour tables shorter than the bit depth,
// 8- and 4-bit run-length coding with absolute runs and skips, 16- and 32-bit
// pixels with any masks (alpha included). Icons keep their bitmaps in the
// same coding without the file header.

#include "DecodeSupport.h"

#include <QList>

#include <algorithm>
#include <bit>

namespace pennaro {

using namespace picture_decoding;

namespace {

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr qint64 kFileHeader = 14;
constexpr std::uint32_t kCoreHeader = 12, kOs2Header = 64, kLargestHeader = 124;

struct Mask {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    explicit Mask(std::uint32_t m = 0) : mask(m)
    {
        if (m != 0) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    // Narrow channels widen by repeating their bits (5 bits abcde become
    // abcdeabc), so that both ends of the range stay where they were.
    std::uint32_t Of(std::uint32_t pixel) const
    {
        const std::uint32_t v = (pixel & mask) >> shift;
        const int width = std::popcount(max);
        if (max != (std::uint64_t(1) << width) - 1 || width == 0)
            return Scale(v, max); // holes in the mask
        if (width >= 8)
            return v >> (width - 8);
        std::uint32_t out = v << (8 - width);
        for (int filled = width; filled < 8; filled += width)
            out |= out >> width;
        return out & 0xFF;
    }
};

struct Dib {
    qint64 width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kRgb;
    Mask red, green, blue, alpha;
    QList<QRgb> palette;
    qint64 pixels = 0; // offset of the pixel data
};

// Reads the headers and colour table of the bitmap at `start`; pixelOffset
// is where the file header says the pixels are (0: right after the table).
QString ReadDib(const Bytes& b, qint64 start, qint64 pixelOffset, bool icon, Dib& d)
{
    if (!b.Has(start, 4))
        return CutShort();
    const std::uint32_t headerSize = b.U32(start);
    if (headerSize != kCoreHeader && (headerSize < 16 || headerSize > kLargestHeader))
        return QStringLiteral("the bitmap has a header of %1 bytes, which no bitmap has").arg(headerSize);
    if (!b.Has(start, headerSize))
        return CutShort();
    int entrySize = 4;
    std::uint32_t colorsUsed = 0;
    if (headerSize == kCoreHeader) {
        d.width = b.U16(start + 4);
        d.height = b.U16(start + 6);
        d.bits = b.U16(start + 10);
        entrySize = 3;
    } else {
        d.width = b.I32(start + 4);
        d.height = b.I32(start + 8);
        d.bits = b.U16(start + 14);
        d.compression = headerSize >= 20 ? b.U32(start + 16) : kRgb;
        colorsUsed = headerSize >= 36 ? b.U32(start + 32) : 0;
        // The 64-byte header numbers Huffman and 24-bit run-length coding
        // 3 and 4; neither is read.
        if (headerSize == kOs2Header && d.compression >= kBitFields)
            return QStringLiteral("the bitmap uses a compression of its own (%1) that is not read").arg(d.compression);
    }
    if (d.height < 0) {
        d.topDown = true;
        d.height = -d.height;
    }
    if (icon)
        d.height /= 2;
    qint64 tableAt = start + headerSize;

    const bool rle = d.compression == kRle8 || d.compression == kRle4;
    const bool fields = d.compression == kBitFields || d.compression == kAlphaBitFields;
    const bool bitsOk = (d.compression == kRgb && (d.bits == 1 || d.bits == 4 || d.bits == 8 || d.bits == 16 ||
                                                   d.bits == 24 || d.bits == 32)) ||
                        (d.compression == kRle8 && d.bits == 8) || (d.compression == kRle4 && d.bits == 4) ||
                        (fields && (d.bits == 16 || d.bits == 32));
    if (!bitsOk)
        return QStringLiteral("bitmaps of %1 bits a pixel with compression %2 are not read")
            .arg(d.bits)
            .arg(d.compression);
    if (rle && d.topDown)
        return QStringLiteral("the bitmap claims run-length coded rows from the top, which no bitmap has");

    if (fields) {
        // Later headers hold the masks; after the 40-byte one they follow it.
        const bool inHeader = headerSize >= 52 && headerSize != kOs2Header;
        const qint64 at = inHeader ? start + 40 : tableAt;
        const int count = d.compression == kAlphaBitFields || (inHeader && headerSize >= 56) ? 4 : 3;
        if (!b.Has(at, 4 * count))
            return CutShort();
        d.red = Mask(b.U32(at));
        d.green = Mask(b.U32(at + 4));
        d.blue = Mask(b.U32(at + 8));
        d.alpha = Mask(count == 4 ? b.U32(at + 12) : 0);
        if (!inHeader)
            tableAt += 4 * count;
    } else if (d.bits == 16) {
        d.red = Mask(0x7C00), d.green = Mask(0x03E0), d.blue = Mask(0x001F);
    } else if (d.bits == 32 || d.bits == 24) {
        d.red = Mask(0xFF0000), d.green = Mask(0xFF00), d.blue = Mask(0xFF);
    }

    if (d.bits <= 8) {
        // A table may hold fewer colours than the bits can name; indices past
        // its end are black.
        const qint64 full = qint64(1) << d.bits;
        const qint64 count = colorsUsed == 0 || colorsUsed > full ? full : colorsUsed;
        if (!b.Has(tableAt, count * entrySize))
            return CutShort();
        d.palette.fill(qRgb(0, 0, 0), full);
        for (qint64 i = 0; i < count; ++i) {
            const qint64 e = tableAt + i * entrySize;
            d.palette[i] = qRgb(b.U8(e + 2), b.U8(e + 1), b.U8(e));
        }
        tableAt += count * entrySize;
    }
    // Some writers leave the offset 0 or point it into the headers.
    d.pixels = pixelOffset >= start + headerSize && pixelOffset != 0 ? pixelOffset : tableAt;
    if (d.pixels > b.Size())
        return CutShort();
    return QString();
}

QString DecodeRaw(const Bytes& b, const Dib& d, QImage& image)
{
    const qint64 stride = (d.width * d.bits + 31) / 32 * 4;
    const qint64 room = b.Size() - d.pixels;
    // The last row's padding is often left out.
    if ((d.height - 1) * stride + (d.width * d.bits + 7) / 8 > room)
        return CutShort();
    for (qint64 r = 0; r < d.height; ++r) {
        const std::uint8_t* row = b.At(d.pixels + r * stride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(d.topDown ? r : d.height - 1 - r)));
        for (qint64 x = 0; x < d.width; ++x) {
            switch (d.bits) {
            case 1:
            case 4:
            case 8: {
                const qint64 bit = x * d.bits;
                const int shift = static_cast<int>(8 - d.bits - bit % 8);
                out[x] = d.palette[(row[bit / 8] >> shift) & ((1 << d.bits) - 1)];
                break;
            }
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                const std::uint32_t p = d.bits == 16 ? std::uint32_t(row[2 * x] | row[2 * x + 1] << 8)
                                                     : std::uint32_t(row[4 * x] | row[4 * x + 1] << 8 |
                                                                     row[4 * x + 2] << 16 | std::uint32_t(row[4 * x + 3]) << 24);
                out[x] = qRgba(d.red.Of(p), d.green.Of(p), d.blue.Of(p), d.alpha.mask ? d.alpha.Of(p) : 255);
            }
            }
        }
    }
    return QString();
}

// Run-length coded rows, bottom row first. Pixels the coding skips keep the
// table's first colour, as in a freshly made bitmap.
QString DecodeRle(const Bytes& b, const Dib& d, QImage& image)
{
    image.fill(d.palette[0]);
    const bool four = d.compression == kRle4;
    qint64 pos = d.pixels;
    const qint64 end = b.Size();
    qint64 x = 0, y = 0;
    auto put = [&](qint64 at, int index) {
        if (at < d.width && y < d.height)
            reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(d.height - 1 - y)))[at] = d.palette[index];
    };
    while (y < d.height) {
        if (pos + 2 > end)
            return CutShort();
        const int n = b.U8(pos), c = b.U8(pos + 1);
        pos += 2;
        if (n > 0) {
            for (int i = 0; i < n && x + i < d.width; ++i)
                put(x + i, four ? (i % 2 == 0 ? c >> 4 : c & 15) : c);
            x += n;
        } else if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            return QString();
        } else if (c == 2) {
            if (pos + 2 > end)
                return CutShort();
            x += b.U8(pos);
            y += b.U8(pos + 1);
            pos += 2;
        } else {
            const qint64 bytes = four ? (c + 1) / 2 : c;
            if (pos + bytes > end)
                return CutShort();
            for (int i = 0; i < c && x + i < d.width; ++i) {
                const int v = b.U8(pos + (four ? i / 2 : i));
                put(x + i, four ? (i % 2 == 0 ? v >> 4 : v & 15) : v);
            }
            x += c;
            pos += bytes + (bytes & 1);
        }
    }
    return QString();
}

DecodedPicture DecodeBitmap(const Bytes& b, qint64 start, qint64 pixelOffset, bool icon)
{
    Dib d;
    QString why = ReadDib(b, start, pixelOffset, icon, d);
    if (!why.isEmpty())
        return Failure(why);
    const bool rle = d.compression == kRle8 || d.compression == kRle4;
    // Two bytes of runs make at most 255 pixels.
    why = CheckClaimedSize(d.width, d.height, b.Size() - d.pixels, rle ? 128 : std::max(1, 8 / d.bits));
    if (!why.isEmpty())
        return Failure(why);
    QImage image = NewPicture(static_cast<int>(d.width), static_cast<int>(d.height), d.alpha.mask != 0);
    if (image.isNull())
        return Failure(OutOfMemory());
    why = rle ? DecodeRle(b, d, image) : DecodeRaw(b, d, image);
    if (!why.isEmpty())
        return Failure(why);

    if (icon) {
        // 32-bit icons carry their alpha in the fourth byte; the others (and
        // 32-bit ones whose fourth bytes are all 0) a mask after the
        // colours, a set bit for a transparent pixel.
        const qint64 stride = (d.width * d.bits + 31) / 32 * 4;
        const qint64 maskAt = d.pixels + d.height * stride;
        const qint64 maskStride = (d.width + 31) / 32 * 4;
        bool alpha = false;
        if (d.bits == 32 && d.compression == kRgb) {
            for (qint64 r = 0; r < d.height && !alpha; ++r)
                for (qint64 x = 0; x < d.width && !alpha; ++x)
                    alpha = b.U8(d.pixels + r * stride + 4 * x + 3) != 0;
        }
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (qint64 r = 0; r < d.height; ++r) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(d.height - 1 - r)));
            for (qint64 x = 0; x < d.width; ++x) {
                if (alpha) {
                    out[x] = (out[x] & 0xFFFFFF) | QRgb(b.U8(d.pixels + r * stride + 4 * x + 3)) << 24;
                } else if (b.Has(maskAt + r * maskStride, maskStride) &&
                           (b.U8(maskAt + r * maskStride + x / 8) >> (7 - x % 8) & 1)) {
                    out[x] = 0;
                }
            }
        }
    }
    return DecodedPicture{image, QString()};
}

} // namespace

DecodedPicture DecodeBmp(QByteArrayView file)
{
    const Bytes b(file);
    if (!b.Has(0, kFileHeader) || b.U8(0) != 'B' || b.U8(1) != 'M')
        return Failure(b.Size() < 2 || (b.U8(0) == 'B' && b.U8(1) == 'M') ? CutShort()
                                                                         : QStringLiteral("the file is no bitmap"));
    return DecodeBitmap(b, kFileHeader, b.U32(10), false);
}

namespace picture_decoding {

DecodedPicture DecodeIconBitmap(QByteArrayView dib) { return DecodeBitmap(Bytes(dib), 0, 0, true); }

} // namespace picture_decoding

} // namespace pennaro
