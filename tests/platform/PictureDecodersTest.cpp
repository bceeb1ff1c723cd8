// The picture decoders against pictures other programs wrote: every pixel
// as a reference decoder reads it (JPEG within a small tolerance), and
// hostile or damaged files refused with their reason before anything large
// is allocated.

#include "platform/PictureFiles.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

using namespace pennaro;

namespace {

// Test pictures live in the pictures folder under the directory named by the PENNARO_TEST_DATA
// environment variable.
QString PictureFolder() { return qEnvironmentVariable("PENNARO_TEST_DATA") + QStringLiteral("/pictures"); }

// Reads a whole test picture; a missing or unreadable file stops the run with qFatal rather than
// letting a test go on with empty bytes.
QByteArray Bytes(const QString& name)
{
    QFile f(PictureFolder() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test picture %s", qPrintable(name));
    return f.readAll();
}

// The largest difference of any channel of any pixel; fully transparent
// pixels are equal whatever colour they carry.
int LargestDifference(const QImage& a, const QImage& b)
{
    // Both images go to ARGB32 so pixel() values compare whatever format each decoder chose; the
    // loop walks the first image's bounds, so callers compare sizes first.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // The colour is ignored only when both pixels are fully transparent; a transparent
            // pixel against an opaque one still counts through the alpha difference.
            if (qAlpha(p) == 0 && qAlpha(q) == 0)
                continue;
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

// Writes little-endian fields into the buffer at a byte offset, as BMP, PCX and Targa headers
// store them; the buffer must already be large enough to hold the field.
void Put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// A 40-byte-header bitmap of the given size and depth, with `dataBytes`
// bytes of pixel data (or run-length codes) after a full colour table.
QByteArray Bitmap(qint32 width, qint32 height, int bits, int compression, int dataBytes)
{
    // A palette of 2^bits entries of 4 bytes each is reserved for depths up to 8: 4 << 8 is 1024
    // bytes for 8-bit, 4 << 1 is 8 bytes for 1-bit; deeper pictures get none.
    const int table = bits <= 8 ? 4 << bits : 0;
    // A 14-byte file header, a 40-byte info header, the palette, then the data, all starting as
    // zeros, so fields not set below stay 0.
    QByteArray b(14 + 40 + table + dataBytes, '\0');
    b[0] = 'B', b[1] = 'M';
    // Offset 2 holds the file size, 10 the start of the pixel data right after the palette, 14 the
    // info header size, 18 and 22 width and height (a negative height stores rows top-down), 26
    // planes, 28 depth and 30 compression.
    Put32(b, 2, static_cast<quint32>(b.size()));
    Put32(b, 10, static_cast<quint32>(14 + 40 + table));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<quint32>(width));
    Put32(b, 22, static_cast<quint32>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<quint16>(bits));
    Put32(b, 30, static_cast<quint32>(compression));
    return b;
}

// A 128-byte PCX header: maker byte 0x0A, version 5, run-length coding 1, 8 bits per pixel and one
// plane at 65. Since xmin and ymin stay 0, the width is xmax+1, so Pcx(99, 0, 50, 100) is 100
// pixels wide with 50 bytes per line.
QByteArray Pcx(int xmax, int ymax, int bytesPerLine, int dataBytes)
{
    QByteArray b(128 + dataBytes, '\0');
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8, b[65] = 1;
    Put16(b, 8, static_cast<quint16>(xmax));
    Put16(b, 10, static_cast<quint16>(ymax));
    Put16(b, 66, static_cast<quint16>(bytesPerLine));
    return b;
}

// An 18-byte Targa header with the image type at 2, width at 12, height at 14 and depth at 16, and
// no image ID or colour map unless the caller adds them.
QByteArray Tga(int type, int width, int height, int bits, int dataBytes)
{
    QByteArray b(18 + dataBytes, '\0');
    b[2] = static_cast<char>(type);
    Put16(b, 12, static_cast<quint16>(width));
    Put16(b, 14, static_cast<quint16>(height));
    b[16] = static_cast<char>(bits);
    return b;
}

// A JPEG whose frame header claims another size.
QByteArray JpegClaiming(int width, int height)
{
    // Patches a real JPEG's baseline frame header (FF C0): after the marker, length and precision,
    // the height sits big-endian at +5 and the width at +7, which is why the loop stops while i+9
    // is still inside the data.
    QByteArray b = Bytes(QStringLiteral("jpeg-orientation-3.jpg"));
    for (qsizetype i = 2; i + 9 < b.size(); ++i)
        if (uchar(b[i]) == 0xFF && uchar(b[i + 1]) == 0xC0) {
            qToBigEndian(quint16(height), b.data() + i + 5);
            qToBigEndian(quint16(width), b.data() + i + 7);
            return b;
        }
    // If no FF C0 marker is found, the run stops here rather than testing an unchanged file.
    qFatal("no frame header");
}

} // namespace

class PictureDecodersTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsReference_data()
    {
        QTest::addColumn<QString>("name");
        // Each reference is named after its source file plus .ref.png, and chopped(8) drops that
        // suffix, so card.bmp.ref.png gives the row card.bmp. Requiring at least 40 makes an empty
        // or missing folder fail instead of passing with no rows.
        const QStringList refs = QDir(PictureFolder()).entryList({QStringLiteral("*.ref.png")}, QDir::Files);
        QVERIFY(refs.size() >= 40);
        for (const QString& ref : refs) {
            const QString name = ref.chopped(8);
            QTest::newRow(qPrintable(name)) << name;
        }
    }
    void sameAsReference()
    {
        QFETCH(QString, name);
        const DecodedPicture got = DecodePictureFile(name, Bytes(name));
        QVERIFY2(got.ok(), qPrintable(got.error));
        const QImage ref(PictureFolder() + QLatin1Char('/') + name + QStringLiteral(".ref.png"));
        QCOMPARE(got.image.size(), ref.size());
        // JPEG decoders may round colour conversion differently, so .jpg and .jif allow each
        // channel to differ by up to 4; every other kind must match exactly.
        const bool jpeg = name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jif"));
        QVERIFY2(LargestDifference(got.image, ref) <= (jpeg ? 4 : 0),
                 qPrintable(QStringLiteral("differs by %1").arg(LargestDifference(got.image, ref))));
    }

    void typeFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        // Types are the enum's integer values. Only the last dot of the file name counts, not a
        // dot in a folder, and a name without a dot is matched whole, so /x/RLE is type 6.
        QTest::newRow("upper") << "/x/CARD.JPG" << 1;
        QTest::newRow("lower") << "a.gif" << 2;
        QTest::newRow("last dot") << "a.tga.pcx" << 8;
        QTest::newRow("dot in folder only") << "/pics.bmp/readme" << 0;
        QTest::newRow("no dot, the name is the type") << "/x/RLE" << 6;
        QTest::newRow("jif dib") << "x.Jif" << 3;
        QTest::newRow("other") << "x.png" << 0;
    }
    void typeFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QCOMPARE(static_cast<int>(PictureTypeOf(name)), type);
    }

    // A bitmap under any of its names, and a bitmap named as something the
    // toolkit reads by content, decode alike.
    void bitmapUnderOtherNames()
    {
        const QByteArray bmp = Bytes(QStringLiteral("bmp-rle8.bmp"));
        const QImage want = DecodePictureFile(QStringLiteral("a.bmp"), bmp).image;
        QVERIFY(!want.isNull());
        // The same RLE8 bytes decode identically under .DIB, .rle, an unknown extension and even
        // .jpg.
        for (const char* name : {"a.DIB", "a.rle", "a.xyz", "a.jpg"})
            QCOMPARE(DecodePictureFile(QLatin1String(name), bmp).image, want);

        // A PNG named as a JPEG or a GIF is read for what it is.
        const QByteArray png = Bytes(QStringLiteral("tga-32-raw-top.tga.ref.png"));
        const QImage ref = DecodePictureFile(QStringLiteral("a.png"), png).image;
        QVERIFY(ref.hasAlphaChannel());
        for (const char* name : {"a.jpg", "a.GIF", "a.jif"})
            QCOMPARE(DecodePictureFile(QLatin1String(name), png).image, ref);
    }

    // Masks of any width, a full 32 bits included, and with holes.
    void bitFieldMasks()
    {
        // Two 32-bit pixels with compression 3 (bit fields): 12 bytes of masks follow the header,
        // then 8 bytes of pixels, so the data offset moves past the masks.
        QByteArray b = Bitmap(2, 1, 32, 3, 12 + 8);
        Put32(b, 10, 14 + 40 + 12);
        // Red takes all 32 bits, green four adjacent bits, and blue four bits with gaps (0x0505).
        Put32(b, 54, 0xFFFFFFFF);
        Put32(b, 58, 0x0000F000);
        Put32(b, 62, 0x00000505);
        Put32(b, 66, 0x80000000);
        Put32(b, 70, 0x0000F505);
        const DecodedPicture got = DecodePictureFile(QStringLiteral("a.bmp"), b);
        QVERIFY2(got.ok(), qPrintable(got.error));
        // Pixel 0 is 0x80000000, the top bit of the full red mask, so red is half scale, 0x80, and
        // green and blue are 0. Pixel 1 is 0x0000F505: red is tiny against 2^32-1, so 0, while the
        // green nibble and every bit of the gapped blue mask are set, so both scale to 255.
        QCOMPARE(got.image.pixel(0, 0), qRgb(0x80, 0, 0));
        QCOMPARE(got.image.pixel(1, 0), qRgb(0, 255, 255));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Each row is matched by a fragment of its error text, not the whole message.
        const QString tooLarge = QStringLiteral("pictures up to 20000 x 20000");
        const QString cannotHold = QStringLiteral("more than its");
        const QString cut = QStringLiteral("cut short");

        // 20001 pixels at 3 bytes make 60003 bytes, padded to 60004, so the row is complete and
        // only the size limit can refuse it.
        QTest::newRow("bmp too wide") << "a.bmp" << Bitmap(20001, 1, 24, 0, 60004) << tooLarge;
        // A negative height is top-down; 20001 rows of one pixel, 4 bytes each after padding, are
        // all present.
        QTest::newRow("bmp too high, top-down") << "a.bmp" << Bitmap(1, -20001, 24, 0, 80004) << tooLarge;
        // 10000 x 10000 at 24 bits would need 300 MB of rows, but only 64 bytes follow.
        QTest::newRow("bmp claims more than it holds") << "a.bmp" << Bitmap(10000, 10000, 24, 0, 64) << cannotHold;
        // 100 pixels of 3 bytes make 300-byte rows, so 100 rows need 30000 bytes; 29000 leaves the
        // last rows missing.
        QTest::newRow("bmp rows missing") << "a.bmp" << Bitmap(100, 100, 24, 0, 29000) << cut;
        // Compression 1 is RLE8; 64 bytes of run codes cannot cover 4000 x 4000 pixels even with
        // the longest runs.
        QTest::newRow("rle claims more than runs can hold") << "a.rle" << Bitmap(4000, 4000, 8, 1, 64) << cannotHold;
        QTest::newRow("rle from the top") << "a.rle" << Bitmap(4, -4, 8, 1, 64) << QStringLiteral("from the top");
        QTest::newRow("rle runs end early") << "a.bmp" << Bytes(QStringLiteral("bmp-rle8.bmp")).chopped(40) << cut;
        QTest::newRow("bmp unknown header") << "a.bmp" << [] {
            QByteArray b = Bitmap(4, 4, 24, 0, 64);
            Put32(b, 14, 200);
            return b;
        }() << QStringLiteral("header of 200 bytes");
        // Compression 1 applies to 8-bit pixels, so a 24-bit header that names it is refused.
        QTest::newRow("bmp 24 bits run-length coded") << "a.bmp" << Bitmap(4, 4, 24, 1, 64) << QStringLiteral("not read");
        QTest::newRow("not a bitmap") << "a.bmp" << QByteArray("GIF89a and more bytes") << QStringLiteral("no bitmap");

        // xmax 20000 makes the picture 20001 pixels wide, over the limit; 20002 bytes per line
        // cover that width, so only the size is wrong.
        QTest::newRow("pcx too wide") << "a.pcx" << Pcx(20000, 0, 20002, 4000) << tooLarge;
        // 10000 x 10000 pixels from 500 bytes: even runs of the greatest length PCX allows cannot
        // fill that.
        QTest::newRow("pcx claims more than runs can hold") << "a.pcx" << Pcx(9999, 9999, 10000, 500) << cannotHold;
        // The picture is 100 pixels wide (xmax 99), but one 8-bit plane gets only 50 bytes per
        // line.
        QTest::newRow("pcx line too short") << "a.pcx" << Pcx(99, 0, 50, 100) << QStringLiteral("too short");
        QTest::newRow("pcx cut short") << "a.pcx" << Bytes(QStringLiteral("pcx-24bit.pcx")).chopped(100) << cut;
        QTest::newRow("pcx 16 bits") << "a.pcx" << [] {
            QByteArray b = Pcx(3, 3, 8, 64);
            // Byte 3 is the bits per pixel; 16 is not a depth this decoder reads.
            b[3] = 16;
            return b;
        }() << QStringLiteral("not read");

        QTest::newRow("tga claims more than it holds") << "a.tga" << Tga(2, 5000, 5000, 24, 300) << cannotHold;
        QTest::newRow("tga raw rows missing") << "a.tga" << Tga(2, 100, 100, 24, 29999) << cut;
        QTest::newRow("tga run-length cut short") << "a.tga"
                                                  << Bytes(QStringLiteral("tga-24-rle-top.tga")).left(200) << cut;
        QTest::newRow("tga colour map past the end") << "a.tga" << [] {
            QByteArray b = Tga(1, 4, 4, 8, 16);
            // Colour-mapped type 1 with the map flag at byte 1: 256 entries (length at 5) of 24
            // bits (size at 7) need 768 bytes, but only 16 follow the header.
            b[1] = 1, b[7] = 24;
            Put16(b, 5, 256);
            return b;
        }() << cut;
        QTest::newRow("tga unknown type") << "a.tga" << Tga(32, 4, 4, 8, 16) << QStringLiteral("no Targa picture");

        QTest::newRow("ico entry past the end") << "a.ico" << [] {
            QByteArray b = Bytes(QStringLiteral("ico-three-sizes.ico"));
            // Offset 6 + 16 + 12 is the data offset of the second directory entry (a 6-byte
            // header, 16-byte entries, the offset field at 12); pointing it at the file's end puts
            // that image past the data.
            Put32(b, 6 + 16 + 12, static_cast<quint32>(b.size()));
            return b;
        }() << cut;
        QTest::newRow("ico bitmap entry too large") << "a.ico" << [] {
            // An icon directory with one entry (type 1 at byte 2, count 1 at byte 4). Its image is
            // a DIB without the 14-byte file header, with the size at entry offset 8 and data
            // offset 22 at 12, right after the directory.
            QByteArray b(6 + 16, '\0');
            b[2] = 1, b[4] = 1;
            // The width of 30000 alone is past the 20000 limit.
            const QByteArray dib = Bitmap(30000, 60000, 32, 0, 16).mid(14);
            Put32(b, 6 + 8, static_cast<quint32>(dib.size()));
            Put32(b, 6 + 12, 22);
            return b + dib;
        }() << tooLarge;

        QTest::newRow("jpeg too large") << "a.jpg" << JpegClaiming(30000, 100) << tooLarge;
        // 19000 x 19000 is inside the limit, but the entropy data of the real JPEG is far too
        // small for that many pixels.
        QTest::newRow("jpeg claims more than it holds") << "a.jpg" << JpegClaiming(19000, 19000) << cannotHold;
        QTest::newRow("jpeg that is not one") << "a.jpg" << QByteArray(100, 'x') << QStringLiteral("no picture");
        // Zero bytes under a Targa name are reported as cut short, not as an unknown type.
        QTest::newRow("empty") << "a.tga" << QByteArray() << cut;
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const DecodedPicture got = DecodePictureFile(name, bytes);
        // A refusal must come with a null image; a partial picture counts as a failure.
        QVERIFY(got.image.isNull());
        QVERIFY2(got.error.contains(reason), qPrintable(got.error));
    }

    // Every prefix of a real file of each kind is refused or decoded, never
    // a crash (the sanitizers watch the reads).
    void everyPrefix()
    {
        for (const char* name : {"bmp-rle4.rle", "pcx-1bit-4planes.pcx", "tga-16-rle-top.tga", "ico-bmp-entries.ico",
                                 "bmp-v5-32bit-alpha.bmp", "tga-8-cmap-rle.tga"}) {
            const QByteArray whole = Bytes(QLatin1String(name));
            // Tries every length from 0 up to one byte short of the whole. The only check is that
            // ok() and an empty error agree, so a prefix may still decode.
            for (qsizetype n = 0; n < whole.size(); ++n) {
                const DecodedPicture got = DecodePictureFile(QLatin1String(name), whole.left(n));
                QVERIFY2(got.ok() == got.error.isEmpty(), qPrintable(QStringLiteral("%1 of %2 bytes: %3").arg(QLatin1String(name)).arg(n).arg(got.error)));
            }
        }
    }

    // The fuzz targets' corpora, each file through its kind's decoder: inputs
    // that once found a fault are kept there.
    void fuzzCorpora()
    {
        // The corpora sit in corpus-pictures beside the folder named by PENNARO_FUZZ_CORPUS; each
        // subfolder name becomes the extension, so it picks the decoder.
        const QDir root(qEnvironmentVariable("PENNARO_FUZZ_CORPUS") + QStringLiteral("/../corpus-pictures"));
        const QStringList kinds = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(kinds.size() >= 5);
        for (const QString& kind : kinds) {
            const QDir dir(root.filePath(kind));
            for (const QString& file : dir.entryList(QDir::Files)) {
                QFile f(dir.filePath(file));
                QVERIFY(f.open(QIODevice::ReadOnly));
                const DecodedPicture got = DecodePictureFile(QStringLiteral("fuzz.") + kind, f.readAll());
                QVERIFY2(got.ok() == got.error.isEmpty(), qPrintable(file));
                // Whatever a fuzz input decodes to must stay within kMaxPictureSide on each side.
                QVERIFY2(got.image.width() <= kMaxPictureSide && got.image.height() <= kMaxPictureSide, qPrintable(file));
            }
        }
    }

    void jpegWrittenAtQualityAtomically()
    {
        // The source picture is a decoded Targa file, so the round trip starts from known pixels.
        const QImage picture = DecodePictureFile(QStringLiteral("a.tga"), Bytes(QStringLiteral("tga-24-rle-top.tga"))).image;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.jpg"));
        QVERIFY(SaveJpegFile(picture, path, 80).ok);
        const DecodedPicture back = LoadPictureFile(path);
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.image.size(), picture.size());
        // The saved file must have exactly the size EncodeJpeg gives at the same quality, and
        // quality 80 must come out smaller than 100.
        QCOMPARE(QFileInfo(path).size(), EncodeJpeg(picture, 80).size());
        QVERIFY(EncodeJpeg(picture, 80).size() < EncodeJpeg(picture, 100).size());
        // Only card.jpg is left, hidden files included, so no temporary file from the save
        // remains.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("card.jpg")});
        // Saving a null image fails, and the earlier card.jpg must still load afterwards.
        QVERIFY(!SaveJpegFile(QImage(), path, 80).ok);
        QVERIFY(LoadPictureFile(path).ok()); // the old file stays
    }
};

QTEST_MAIN(PictureDecodersTest)
#include "PictureDecodersTest.moc"
