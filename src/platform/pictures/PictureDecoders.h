#pragma once
// Decoders of the picture formats the toolkit's readers get wrong or do not
// read: bitmaps in every variant writers produce, PCX, TGA and icons. Each
// works on the file's bytes in memory and trusts nothing in them: a header
// that claims more pixels than the file can hold, or a side above
// kMaxPictureSide, is refused with a message before any pixel is allocated.
// A picture cut short is refused too rather than shown with missing rows.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace pennaro {

// Largest picture side the program decodes.
inline constexpr int kMaxPictureSide = 20000;

// A decoded picture (RGB32, or ARGB32 when the file has transparency), or
// a null image and the reason in plain words.
struct DecodedPicture {
    QImage image;
    QString error;
    bool ok() const { return !image.isNull(); }
};

// A bitmap file ("BM" and its file header), whatever its name: .bmp, .dib
// and .rle files are all bitmap files.
DecodedPicture DecodeBmp(QByteArrayView file);
// A PC Paintbrush file: 1, 2 or 4 bits in one plane, 1 bit in up to four
// planes, 8 bits with the palette at the end, 8 bits in three planes.
DecodedPicture DecodePcx(QByteArrayView file);
// A Targa file: colour-mapped, true-colour or grey, raw or run-length coded,
// 8, 15, 16, 24 or 32 bits, either origin, with or without the footer.
DecodedPicture DecodeTga(QByteArrayView file);
// An icon file: the largest of its pictures, bitmap or PNG.
DecodedPicture DecodeIco(QByteArrayView file);
// A format the toolkit's readers decode (JPEG turned by its EXIF
// orientation, GIF, PNG, ...): `format` names it, or empty to tell it from
// the content.
DecodedPicture DecodeWithReader(QByteArrayView file, const QByteArray& format);

} // namespace pennaro
