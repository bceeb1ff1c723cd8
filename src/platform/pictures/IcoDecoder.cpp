// Icon files: a directory of pictures of several sizes, each a bitmap
// without file header or a PNG file. The largest is the picture; among
// pictures of one size, the one with the most colours.

#include "DecodeSupport.h"

namespace pennaro {

using namespace picture_decoding;

namespace {

constexpr qint64 kDirectory = 6, kEntry = 16;

} // namespace

DecodedPicture DecodeIco(QByteArrayView file)
{
    const Bytes b(file);
    if (b.Size() < kDirectory)
        return Failure(CutShort());
    const int type = b.U16(2), count = b.U16(4);
    if (b.U16(0) != 0 || (type != 1 && type != 2))
        return Failure(QStringLiteral("the file is no icon"));
    if (count == 0)
        return Failure(QStringLiteral("the icon holds no picture"));
    if (!b.Has(kDirectory, count * kEntry))
        return Failure(CutShort());

    int best = -1;
    qint64 bestArea = -1;
    int bestBits = -1;
    for (int i = 0; i < count; ++i) {
        const qint64 e = kDirectory + i * kEntry;
        const qint64 w = b.U8(e) == 0 ? 256 : b.U8(e), h = b.U8(e + 1) == 0 ? 256 : b.U8(e + 1);
        const int bits = b.U16(e + 6);
        if (w * h > bestArea || (w * h == bestArea && bits > bestBits)) {
            best = i;
            bestArea = w * h;
            bestBits = bits;
        }
    }
    const qint64 e = kDirectory + best * kEntry;
    const qint64 size = b.U32(e + 8), at = b.U32(e + 12);
    if (!b.Has(at, size) || size < 4)
        return Failure(CutShort());
    const QByteArrayView entry = file.sliced(at, size);
    if (entry.startsWith("\x89PNG"))
        return DecodeWithReader(entry, "png");
    return DecodeIconBitmap(entry);
}

} // namespace pennaro
