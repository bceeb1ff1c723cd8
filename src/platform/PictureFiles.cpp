/*
 * Picks a decoder for a picture file by its name's extension. When the extension is not one of its
 * own, it falls back on an icon extension, then on bitmap content, then on the toolkit's own
 * content sniffing. LoadPictureFile reads the file whole into memory and passes the bytes to
 * DecodePictureFile, which asks PictureTypeOf for the type; LoadBackgroundPicture keeps only the
 * image. The pattern list joins the toolkit's formats with the extensions routed here. EncodeJpeg
 * builds JPEG bytes in memory, and SaveJpegFile hands them to the atomic writer.
 */
#include "PictureFiles.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace pennaro {

PictureType PictureTypeOf(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // With no dot, lastIndexOf gives -1 and mid(0) keeps the whole name. So "photo.Jpg" gives JPG,
    // while "README" gives README, which matches no entry and ends as Other.
    const QString ext = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
    static const struct {
        const char* ext;
        PictureType type;
    } kTypes[] = {{"JPG", PictureType::Jpg}, {"GIF", PictureType::Gif}, {"JIF", PictureType::Jif},
                  {"BMP", PictureType::Bmp}, {"DIB", PictureType::Dib}, {"RLE", PictureType::Rle},
                  {"TGA", PictureType::Tga}, {"PCX", PictureType::Pcx}};
    for (const auto& t : kTypes)
        if (ext == QLatin1String(t.ext))
            return t.type;
    return PictureType::Other;
}

DecodedPicture DecodePictureFile(const QString& fileName, QByteArrayView bytes)
{
    // A known type always goes to its fixed decoder, whatever the bytes hold; only Other reaches
    // the content checks below.
    switch (PictureTypeOf(fileName)) {
    case PictureType::Jpg:
    case PictureType::Jif:
        return DecodeWithReader(bytes, "jpeg");
    case PictureType::Gif:
        return DecodeWithReader(bytes, "gif");
    case PictureType::Bmp:
    case PictureType::Dib:
    case PictureType::Rle:
        return DecodeBmp(bytes);
    case PictureType::Tga:
        return DecodeTga(bytes);
    case PictureType::Pcx:
        return DecodePcx(bytes);
    case PictureType::Other:
        break;
    }
    const QString ext = QFileInfo(fileName).suffix().toLower();
    if (ext == QLatin1String("ico") || ext == QLatin1String("cur"))
        return DecodeIco(bytes);
    // A file with another extension whose bytes start with "BM" still goes to the bitmap decoder
    // rather than to the reader's sniffing.
    if (bytes.startsWith("BM"))
        return DecodeBmp(bytes);
    // An empty format lets the reader choose by content.
    return DecodeWithReader(bytes, QByteArray());
}

DecodedPicture LoadPictureFile(const QString& path)
{
    // Read whole through the file guard (regular files within the size
    // limit only, never blocking), then decoded from memory.
    const ReadResult read = ReadRegularFile(path, kMaxPictureFileBytes);
    // A missing file gets its own wording; every other read failure passes the guard's reason on.
    if (!read.ok)
        return DecodedPicture{QImage(), read.missing ? QStringLiteral("the file does not exist") : read.reason};
    // An allocation failure while decoding becomes an error result instead of an exception that
    // leaves the function.
    try {
        return DecodePictureFile(path, read.bytes);
    } catch (const std::bad_alloc&) {
        return DecodedPicture{QImage(), QStringLiteral("not enough memory for the picture")};
    }
}

QStringList BackgroundArtPatterns()
{
    // Metafiles join the list when there is a reader for them.
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    for (const char* own : {"bmp", "dib", "rle", "pcx", "tga", "ico", "jpg", "jif"})
        patterns << QStringLiteral("*.") + QLatin1String(own);
    // An extension named by both lists appears once. Every entry is lower case, so the sort orders
    // them alphabetically.
    patterns.removeDuplicates();
    patterns.sort();
    return patterns;
}

QImage LoadBackgroundPicture(const QString& path) { return LoadPictureFile(path).image; }

QByteArray EncodeJpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // A null picture counts as unencodable, so callers see the same empty result as for a failed
    // write.
    if (picture.isNull() || !writer.write(picture))
        return QByteArray();
    return bytes;
}

WriteResult SaveJpegFile(const QImage& picture, const QString& path, int quality)
{
    const QByteArray bytes = EncodeJpeg(picture, quality);
    // An empty encoding is taken as failure, so the file on disk is never touched; otherwise the
    // atomic writer's result is returned as is.
    if (bytes.isEmpty())
        return WriteResult{false, QStringLiteral("the picture cannot be written as JPEG")};
    return WriteFileAtomically(path, bytes);
}

} // namespace pennaro
