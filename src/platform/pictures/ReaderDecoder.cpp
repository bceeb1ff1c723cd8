// The formats the toolkit's readers decode well (JPEG, GIF, PNG and the
// rest), with the same limits as the decoders of our own: the size is read
// from the header and checked before the reader allocates anything.

#include "DecodeSupport.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace pennaro {

using namespace picture_decoding;

namespace {

// The most pixels one byte of a real file can stand for. A JPEG needs a few
// bits for every 8 x 8 block even where the picture is one flat colour;
// other formats' coding can go further (a flat PNG of 1 bit a pixel holds
// some 8,000 pixels a byte).
qint64 PixelsPerByte(const QByteArray& format) { return format == "jpeg" ? 1024 : 16384; }

} // namespace

DecodedPicture DecodeWithReader(QByteArrayView file, const QByteArray& format)
{
    QByteArray bytes = QByteArray::fromRawData(file.data(), file.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A file named for one format that holds another (photographs saved from
    // the web often are) is read for what it holds.
    QByteArray use = format;
    const QByteArray held = QImageReader::imageFormat(&buffer);
    buffer.seek(0);
    if (held == "bmp")
        return DecodeBmp(file); // one bitmap decoder for every bitmap
    if (!held.isEmpty())
        use = held;
    QImageReader reader(&buffer, use);
    reader.setDecideFormatFromContent(use.isEmpty());
    // Photographs are shown the way up their camera recorded.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid())
        return Failure(reader.canRead() ? QStringLiteral("the picture's size cannot be read")
                                        : QStringLiteral("the file is no picture that can be read"));
    const QByteArray actual = reader.format();
    // A GIF's reader reports its first frame's size but allocates the
    // picture at the size of the screen the header claims.
    qint64 width = size.width(), height = size.height();
    if (actual == "gif" && file.size() >= 10) {
        const Bytes b(file);
        width = std::max<qint64>(width, b.U16(6));
        height = std::max<qint64>(height, b.U16(8));
    }
    QString why = CheckClaimedSize(width, height, file.size(), PixelsPerByte(actual));
    if (!why.isEmpty())
        return Failure(why);
    reader.setAllocationLimit(static_cast<int>(qint64(kMaxPictureSide) * kMaxPictureSide * 4 >> 20));
    QImage image = reader.read();
    if (image.isNull())
        return Failure(reader.errorString());
    // Whatever a reader made of the header, nothing larger leaves here.
    why = CheckClaimedSize(image.width(), image.height(), file.size(), PixelsPerByte(actual));
    if (!why.isEmpty())
        return Failure(why);
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return Failure(OutOfMemory());
    return DecodedPicture{image, QString()};
}

} // namespace pennaro
