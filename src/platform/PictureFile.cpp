#include "PictureFile.h"

#include "FileAccess.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace pennaro {

QImage ReadPictureFile(const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QImage();
    };
    ReadResult read = ReadRegularFile(path, kMaxPictureFileBytes);
    if (!read.ok)
        return fail(read.reason);
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A device-independent bitmap is a bitmap file under another name, but
    // the readers only know it by content when told.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("dib"), Qt::CaseInsensitive) == 0 ||
        suffix.compare(QLatin1String("rle"), Qt::CaseInsensitive) == 0)
        reader.setFormat("bmp");
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide))
        return fail(QStringLiteral("Picture too large"));
    // The header may lie about the size: Qt refuses allocations above this.
    reader.setAllocationLimit(static_cast<int>(qint64(kMaxPictureSide) * kMaxPictureSide * 4 >> 20));
    QImage image = reader.read();
    if (image.isNull())
        return fail(reader.errorString());
    return image;
}

} // namespace pennaro
