#pragma once
// Reading the picture files a user points the program at (background art,
// pictures and textures chosen in the browsers) and writing JPEG files: one
// loader for the panel, the art dialog, the browsers, printing and export,
// so that a picture that shows on screen also prints.

#include "FileAccess.h"
#include "platform/pictures/PictureDecoders.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace pennaro {

// The kinds of picture file, told by the file name's extension (the part
// after its last ".", or the whole name when it has none, in any case).
enum class PictureType { Other = 0, Jpg = 1, Gif = 2, Jif = 3, Bmp = 4, Dib = 5, Rle = 6, Tga = 7, Pcx = 8 };
PictureType PictureTypeOf(const QString& fileName);

// Decodes the bytes of a picture file named `fileName` (only its name
// decides the decoder): bitmaps (.bmp, .dib, .rle, and any file whose
// content starts as one), PCX, TGA, icons (.ico, .cur), JPEG turned by its
// EXIF orientation, and whatever else the toolkit's readers know by content.
DecodedPicture DecodePictureFile(const QString& fileName, QByteArrayView bytes);

// Reads and decodes a picture file; the reason in plain words when the file
// is missing, is not a regular file or a picture, cannot be decoded, or is
// cut short.
DecodedPicture LoadPictureFile(const QString& path);

// Name patterns ("*.bmp", "*.png", ...) of the picture files the loader can
// read.
QStringList BackgroundArtPatterns();

// Loads a background picture; a null image when LoadPictureFile fails.
QImage LoadBackgroundPicture(const QString& path);

// The picture as a JPEG file's bytes at `quality` (0 to 100); empty when it
// cannot be encoded.
QByteArray EncodeJpeg(const QImage& picture, int quality);
// Writes the picture as a JPEG file, in one atomic write.
WriteResult SaveJpegFile(const QImage& picture, const QString& path, int quality);

} // namespace pennaro
