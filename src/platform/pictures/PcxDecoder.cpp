// PC Paintbrush files: 1 bit in one to four planes, 2 or 4 bits packed in one
// plane (colours from the header's 16-entry table), 8 bits with the
// 256-colour table at the end, 8 bits in three planes (red, green, blue).
// Lines may hold an odd number of bytes, as many writers make them, and runs
// may cross from one line into the next.

#include "DecodeSupport.h"

#include <QList>

namespace pennaro {

using namespace picture_decoding;

namespace {

constexpr qint64 kHeader = 128;
constexpr qint64 kEndPalette = 769; // a 0x0C marker and 256 colours
constexpr int kMaxRun = 63;

// The colours of a 16-colour display, for files whose header has no table.
constexpr QRgb kEgaColours[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                  0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                  0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

} // namespace

DecodedPicture DecodePcx(QByteArrayView file)
{
    const Bytes b(file);
    if (b.Size() < kHeader)
        return Failure(b.Size() > 0 && b.U8(0) != 0x0A ? QStringLiteral("the file is no PCX picture") : CutShort());
    const int version = b.U8(1), encoding = b.U8(2), bits = b.U8(3), planes = b.U8(65);
    if (b.U8(0) != 0x0A || encoding > 1)
        return Failure(QStringLiteral("the file is no PCX picture"));
    const qint64 xmin = b.U16(4), ymin = b.U16(6), xmax = b.U16(8), ymax = b.U16(10);
    const qint64 bytesPerLine = b.U16(66);
    const bool indexed = (bits == 1 && planes >= 1 && planes <= 4) || ((bits == 2 || bits == 4) && planes == 1);
    const bool eight = bits == 8 && planes == 1, rgb = bits == 8 && planes == 3;
    if (!indexed && !eight && !rgb)
        return Failure(QStringLiteral("PCX pictures of %1 bits in %2 planes are not read").arg(bits).arg(planes));
    const qint64 width = xmax - xmin + 1, height = ymax - ymin + 1;
    const qint64 dataBytes = b.Size() - kHeader;
    // A run of two bytes makes at most 63.
    const qint64 lineBytes = bytesPerLine * planes;
    QString why = CheckClaimedSize(width, height, dataBytes, kMaxRun * 8);
    if (why.isEmpty() && bytesPerLine * 8 < width * bits)
        why = QStringLiteral("the PCX lines of %1 bytes are too short for %2 pixels").arg(bytesPerLine).arg(width);
    if (why.isEmpty() && lineBytes * height > dataBytes * (encoding ? kMaxRun : 1))
        why = QStringLiteral("the file claims %1 x %2 pixels, more than its %3 bytes can hold")
                  .arg(width)
                  .arg(height)
                  .arg(b.Size());
    if (!why.isEmpty())
        return Failure(why);

    QList<QRgb> palette(256, qRgb(0, 0, 0));
    if (indexed) {
        for (int i = 0; i < 16; ++i)
            palette[i] = qRgb(b.U8(16 + 3 * i), b.U8(17 + 3 * i), b.U8(18 + 3 * i));
        if (version == 3) {
            // "No palette information": the display's own colours.
            for (int i = 0; i < 16; ++i)
                palette[i] = kEgaColours[i];
        }
        // Two-colour files often leave the table empty: black and white.
        if (bits == 1 && planes == 1 && (version == 3 || palette[0] == palette[1])) {
            palette[0] = qRgb(0, 0, 0);
            palette[1] = qRgb(255, 255, 255);
        }
    } else if (eight) {
        const qint64 at = b.Size() - kEndPalette;
        if (at >= kHeader && b.U8(at) == 0x0C) {
            for (int i = 0; i < 256; ++i)
                palette[i] = qRgb(b.U8(at + 1 + 3 * i), b.U8(at + 2 + 3 * i), b.U8(at + 3 + 3 * i));
        } else {
            for (int i = 0; i < 256; ++i)
                palette[i] = qRgb(i, i, i);
        }
    }

    QImage image = NewPicture(static_cast<int>(width), static_cast<int>(height), false);
    if (image.isNull())
        return Failure(OutOfMemory());
    QByteArray line(lineBytes, '\0');
    auto* l = reinterpret_cast<std::uint8_t*>(line.data());
    qint64 pos = kHeader;
    int run = 0;
    std::uint8_t value = 0;
    for (qint64 y = 0; y < height; ++y) {
        for (qint64 i = 0; i < lineBytes; ++i) {
            if (run == 0) {
                if (pos >= b.Size())
                    return Failure(CutShort());
                const std::uint8_t c = b.U8(pos++);
                if (encoding && (c & 0xC0) == 0xC0) {
                    if (pos >= b.Size())
                        return Failure(CutShort());
                    run = c & 0x3F;
                    value = b.U8(pos++);
                    if (run == 0) {
                        --i;
                        continue;
                    }
                } else {
                    run = 1;
                    value = c;
                }
            }
            l[i] = value;
            --run;
        }
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (qint64 x = 0; x < width; ++x) {
            if (rgb) {
                out[x] = qRgb(l[x], l[bytesPerLine + x], l[2 * bytesPerLine + x]);
            } else if (eight) {
                out[x] = palette[l[x]];
            } else if (bits == 1) {
                int index = 0;
                for (int p = 0; p < planes; ++p)
                    index |= (l[p * bytesPerLine + x / 8] >> (7 - x % 8) & 1) << p;
                out[x] = palette[index];
            } else {
                const qint64 bit = x * bits;
                out[x] = palette[(l[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1)];
            }
        }
    }
    return DecodedPicture{image, QString()};
}

} // namespace pennaro
