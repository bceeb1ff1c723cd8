// Targa files: colour-mapped (1, 9), true-colour (2, 10) and grey (3, 11),
// raw or run-length coded, with the rows from the bottom or the top and
// either direction along them. The file has no mark of its own (the footer
// of the later version is optional), so the header is checked field by field.

#include "DecodeSupport.h"

#include <QList>

namespace pennaro {

using namespace picture_decoding;

namespace {

constexpr qint64 kHeader = 18;

// A pixel of `bytes` bytes (little-endian BGR(A), or 5-5-5 in 16 bits).
QRgb Colour(const std::uint8_t* p, int bits, bool alpha)
{
    switch (bits) {
    case 15:
    case 16: {
        // The top bit is an attribute that writers fill at random: opaque.
        const std::uint32_t v = p[0] | p[1] << 8;
        return qRgb(Scale(v >> 10 & 31, 31), Scale(v >> 5 & 31, 31), Scale(v & 31, 31));
    }
    case 24:
        return qRgb(p[2], p[1], p[0]);
    default:
        return qRgba(p[2], p[1], p[0], alpha ? p[3] : 255);
    }
}

} // namespace

DecodedPicture DecodeTga(QByteArrayView file)
{
    const Bytes b(file);
    if (b.Size() < kHeader)
        return Failure(CutShort());
    const int idLength = b.U8(0), mapType = b.U8(1), type = b.U8(2);
    const qint64 mapFirst = b.U16(3), mapLength = b.U16(5);
    const int mapBits = b.U8(7);
    const qint64 width = b.U16(12), height = b.U16(14);
    const int bits = b.U8(16), descriptor = b.U8(17);
    const bool rle = type >= 9;
    const int kind = rle ? type - 8 : type; // 1 mapped, 2 true colour, 3 grey
    const bool alpha = bits == 32 && (descriptor & 15) != 0;

    const bool mapBitsOk = mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32;
    bool ok = mapType <= 1 && (kind == 1 || kind == 2 || kind == 3) && (type <= 3 || (type >= 9 && type <= 11));
    if (ok && kind == 1)
        ok = mapType == 1 && (bits == 8 || bits == 16) && mapBitsOk && mapLength > 0;
    else if (ok && kind == 2)
        ok = bits == 15 || bits == 16 || bits == 24 || bits == 32;
    else if (ok)
        ok = bits == 8;
    if (ok && mapType == 1)
        ok = mapBitsOk;
    if (!ok)
        return Failure(QStringLiteral("the file is no Targa picture that is read (type %1, %2 bits a pixel)")
                           .arg(type)
                           .arg(bits));

    const int mapBytes = (mapBits + 7) / 8;
    const int pixelBytes = (bits + 7) / 8;
    const qint64 mapAt = kHeader + idLength;
    const qint64 dataAt = mapAt + (mapType == 1 ? mapLength * mapBytes : 0);
    if (!b.Has(dataAt, 0))
        return Failure(CutShort());
    // A run packet of 1 + pixelBytes bytes makes up to 128 pixels.
    const qint64 perByte = rle ? 128 / (1 + pixelBytes) : 1;
    const QString why = CheckClaimedSize(width, height, b.Size() - dataAt, std::max<qint64>(1, perByte));
    if (!why.isEmpty())
        return Failure(why);
    if (!rle && width * height * pixelBytes > b.Size() - dataAt)
        return Failure(CutShort());

    QList<QRgb> map;
    if (kind == 1) {
        map.reserve(mapFirst + mapLength);
        map.fill(qRgb(0, 0, 0), mapFirst + mapLength);
        for (qint64 i = 0; i < mapLength; ++i)
            map[mapFirst + i] = Colour(b.At(mapAt + i * mapBytes), mapBits, mapBits == 32);
    }
    auto colour = [&](const std::uint8_t* p) -> QRgb {
        if (kind == 2)
            return Colour(p, bits, alpha);
        if (kind == 3)
            return qRgb(p[0], p[0], p[0]);
        const qint64 index = bits == 8 ? p[0] : p[0] | p[1] << 8;
        return index < map.size() ? map[index] : qRgb(0, 0, 0);
    };

    QImage image = NewPicture(static_cast<int>(width), static_cast<int>(height), alpha || (kind == 1 && mapBits == 32));
    if (image.isNull())
        return Failure(OutOfMemory());
    const bool fromTop = descriptor & 0x20, fromRight = descriptor & 0x10;
    // Pixels come in file order: along each row, row after row.
    qint64 x = 0, r = 0;
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(fromTop ? 0 : height - 1)));
    auto put = [&](QRgb c) {
        line[fromRight ? width - 1 - x : x] = c;
        if (++x == width && ++r < height) {
            x = 0;
            line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(fromTop ? r : height - 1 - r)));
        }
    };
    const qint64 total = width * height;
    qint64 pos = dataAt;
    if (!rle) {
        for (qint64 n = 0; n < total; ++n, pos += pixelBytes)
            put(colour(b.At(pos)));
    } else {
        // Packets may run on from one row into the next.
        for (qint64 n = 0; n < total;) {
            if (!b.Has(pos, 1 + pixelBytes))
                return Failure(CutShort());
            const int head = b.U8(pos++);
            const qint64 count = std::min<qint64>((head & 0x7F) + 1, total - n);
            if (head & 0x80) {
                const QRgb c = colour(b.At(pos));
                pos += pixelBytes;
                for (qint64 i = 0; i < count; ++i)
                    put(c);
            } else {
                if (!b.Has(pos, count * pixelBytes))
                    return Failure(CutShort());
                for (qint64 i = 0; i < count; ++i, pos += pixelBytes)
                    put(colour(b.At(pos)));
            }
            n += count;
        }
    }
    return DecodedPicture{image, QString()};
}

} // namespace pennaro
