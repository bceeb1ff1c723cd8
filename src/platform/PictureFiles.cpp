#include "PictureFiles.h"

#include "FileAccess.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>

namespace pennaro {

namespace {

constexpr qint64 kFileHeader = 14;
constexpr quint32 kCoreHeader = 12; // the old header with 16-bit sizes

// Whether a bitmap file holds all the pixel data its headers promise. A file
// that is no bitmap, or whose headers do not say how much data follows,
// passes: the reader judges those.
bool BitmapComplete(const QByteArray& file)
{
    const qint64 size = file.size();
    const QByteArray head = file.left(kFileHeader + 40);
    if (head.size() < kFileHeader + 16 || head[0] != 'B' || head[1] != 'M')
        return true;
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const qint64 offBits = qFromLittleEndian<quint32>(b + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(b + 14);
    qint64 width = 0, height = 0;
    quint32 bitCount = 0, compression = 0, sizeImage = 0;
    if (infoSize == kCoreHeader) {
        width = qFromLittleEndian<quint16>(b + 18);
        height = qFromLittleEndian<quint16>(b + 20);
        bitCount = qFromLittleEndian<quint16>(b + 24);
    } else if (infoSize >= 40 && head.size() >= kFileHeader + 40) {
        width = qFromLittleEndian<qint32>(b + 18);
        height = std::llabs(qFromLittleEndian<qint32>(b + 22));
        bitCount = qFromLittleEndian<quint16>(b + 28);
        compression = qFromLittleEndian<quint32>(b + 30);
        sizeImage = qFromLittleEndian<quint32>(b + 34);
    } else {
        return true;
    }
    constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
    // The bytes after the pixel data's offset; hostile headers can promise
    // more than any product fits, so the rows are counted against it.
    const qint64 room = size - offBits;
    if (compression == kRgb || compression == kBitFields) {
        if (width <= 0 || bitCount == 0 || bitCount > 32)
            return true;
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        return room >= 0 && (height == 0 || stride <= room / height);
    }
    if (compression == kRle8 || compression == kRle4)
        return room >= 0 && sizeImage <= room;
    return true;
}

} // namespace

QStringList BackgroundArtPatterns()
{
    // Metafiles join the list when there is a reader for them.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    patterns << QStringLiteral("*.dib");
    patterns.removeDuplicates();
    patterns.sort();
    return patterns;
}

QImage LoadBackgroundPicture(const QString& path)
{
    // Read whole through the file guard (regular files within the size
    // limit only, never blocking), then decoded from memory.
    ReadResult read = ReadRegularFile(path, kMaxPictureFileBytes);
    if (!read.ok || !BitmapComplete(read.bytes))
        return QImage();
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A device-independent bitmap is a bitmap file under another name, but
    // the readers only know it by content when told.
    if (QFileInfo(path).suffix().compare(QLatin1String("dib"), Qt::CaseInsensitive) == 0)
        reader.setFormat("bmp");
    reader.setAutoTransform(true);
    // A header may claim any size: absurd pictures are refused before any
    // pixel is allocated, and Qt refuses allocations above the limit.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide))
        return QImage();
    reader.setAllocationLimit(static_cast<int>(qint64(kMaxPictureSide) * kMaxPictureSide * 4 >> 20));
    return reader.read();
}

} // namespace pennaro
