// The texture bitmap as designs store it: bytes kept as they came, pictures
// decoded the right way up, and damaged or hostile bitmaps refused before
// anything is allocated for them.

#include "elements/styled/TextureBitmap.h"
#include "files/FilerError.h"

#include <QtTest>
#include <cstdint>

using namespace pennaro;

namespace {

// Writes the low 16 bits of v in little-endian order at at and at + 1. The array must already hold
// both bytes.
void Put16(QByteArray& b, qsizetype at, std::uint32_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// Writes the low half first, which gives the 32-bit little-endian layout that bitmap headers use.
void Put32(QByteArray& b, qsizetype at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A 24-bit bitmap file, rows stored bottom-up; pixels[y][x] as 0xRRGGBB.
QByteArray BitmapFile(int w, int h, const std::vector<std::vector<std::uint32_t>>& pixels)
{
    // Each stored row is padded to a multiple of four bytes. Width 2 gives (6 + 3) / 4 * 4 = 8
    // bytes, and width 3 gives (9 + 3) / 4 * 4 = 12.
    const int row = (w * 3 + 3) / 4 * 4;
    // The 54 bytes before the pixels are the file header and a 40-byte info header. They start
    // zero-filled, so compression, palette count and the other unset fields stay zero.
    QByteArray f(54 + row * h, '\0');
    f[0] = 'B';
    f[1] = 'M';
    // Standard bitmap header fields: file size at 2, pixel offset at 10, info header size at 14,
    // width at 18, height at 22, planes at 26 and bits per pixel at 28.
    Put32(f, 2, std::uint32_t(f.size()));
    Put32(f, 10, 54);
    Put32(f, 14, 40);
    Put32(f, 18, std::uint32_t(w));
    Put32(f, 22, std::uint32_t(h));
    Put16(f, 26, 1);
    Put16(f, 28, 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // File row y holds picture row h - 1 - y, so pixels[0], the top of the picture, is
            // written last in the file.
            const std::uint32_t c = pixels[std::size_t(h - 1 - y)][std::size_t(x)];
            const qsizetype at = 54 + qsizetype(y) * row + x * 3;
            // Each pixel is stored in blue, green, red byte order.
            f[at] = char(c & 0xFF);
            f[at + 1] = char((c >> 8) & 0xFF);
            f[at + 2] = char((c >> 16) & 0xFF);
        }
    return f;
}

// The stored form: the file's length, then the file.
QByteArray Payload(const QByteArray& file)
{
    QByteArray p(4, '\0');
    // The length prefix counts only the file that follows, not its own four bytes.
    Put32(p, 0, std::uint32_t(file.size()));
    return p + file;
}

QByteArray TwoByTwo()
{
    // Each row takes 8 bytes, so the file is 54 + 16 = 70 bytes and the payload is 74. The picture
    // has red at the top left and white at the bottom right.
    return Payload(BitmapFile(2, 2, {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}}));
}

} // namespace

class TextureBitmapTest : public QObject {
    Q_OBJECT
private slots:
    void KeepsTheBytesAndDecodesTheRightWayUp()
    {
        TTextureBitmap t;
        int changes = 0;
        t.OnChange = [&] { ++changes; };
        const QByteArray data = TwoByTwo();
        t.SetData(data);
        QCOMPARE(t.Data(), data);
        // OnChange fires once for one SetData.
        QCOMPARE(changes, 1);
        QCOMPARE(t.Width(), 2);
        QCOMPARE(t.Height(), 2);
        QCOMPARE(t.Image().pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(t.Image().pixel(1, 0), qRgb(0, 255, 0));
        QCOMPARE(t.Image().pixel(0, 1), qRgb(0, 0, 255));
        QCOMPARE(t.Image().pixel(1, 1), qRgb(255, 255, 255));

        TTextureBitmap copy;
        copy.Assign(t);
        QCOMPARE(copy.Data(), data);
        // Equal cache keys mean the copy shares the decoded QImage of the original and does not
        // hold a fresh decode.
        QCOMPARE(copy.Image().cacheKey(), t.Image().cacheKey());

        // Empty data clears the texture.
        t.SetData({});
        QVERIFY(t.Empty());
        QVERIFY(t.Data().isEmpty());
    }

    void ANewPictureIsStoredAsABitmapFileOfItsOwn()
    {
        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(qRgb(10, 20, 30));
        picture.setPixel(2, 1, qRgb(200, 100, 50));
        TTextureBitmap t;
        t.SetImage(picture);
        const QByteArray data = t.Data();
        QVERIFY(data.size() > 4 + 54);
        // The first four bytes give, little-endian, the length of the bytes after them.
        QCOMPARE(qFromLittleEndian<quint32>(data.constData()), quint32(data.size() - 4));
        QCOMPARE(data.mid(4, 2), QByteArray("BM"));
        const QImage back = DecodeTextureData(data);
        QCOMPARE(back.size(), QSize(3, 2));
        QCOMPARE(back.pixel(2, 1), qRgb(200, 100, 50));
        QCOMPARE(back.pixel(0, 0), qRgb(10, 20, 30));
    }

    void DamagedOrHostileBitmapsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray good = TwoByTwo();
        // Returns a copy of good with v written little-endian at at, as 32 bits when wide and as
        // 16 bits otherwise.
        auto patched = [&](qsizetype at, std::uint32_t v, bool wide = true) {
            QByteArray d = good;
            if (wide)
                Put32(d, at, v);
            else
                Put16(d, at, v);
            return d;
        };
        // Offsets below are into the stored form: 4 + the file's offset.
        QTest::newRow("length longer than the bytes") << patched(0, std::uint32_t(good.size()));
        // This prefix claims one byte fewer than follow it.
        QTest::newRow("length shorter than the bytes") << patched(0, std::uint32_t(good.size() - 5));
        // Keeps the prefix and only 26 file bytes, which is less than the 54-byte header.
        QTest::newRow("cut short") << good.left(30);
        QTest::newRow("no bitmap signature") << patched(4, 0x4D42 + 1, false);
        QTest::newRow("absurd width") << patched(4 + 18, 2000000000);
        QTest::newRow("absurd height") << patched(4 + 22, 0x7FFFFFFF);
        QTest::newRow("zero width") << patched(4 + 18, 0);
        // 3000 rows of 8 bytes need 24000 pixel bytes, but only 16 are present.
        QTest::newRow("more rows than bytes") << patched(4 + 22, 3000);
        // A negative height marks top-down rows in a bitmap file, and the same byte count must
        // still be refused.
        QTest::newRow("top-down, more rows than bytes") << patched(4 + 22, std::uint32_t(-3000));
        QTest::newRow("no such depth") << patched(4 + 28, 7, false);
        QTest::newRow("unknown header size") << patched(4 + 14, 41);
        QTest::newRow("pixels past the end") << patched(4 + 10, 1000);
        QTest::newRow("palette of four billion colours") << [&] {
            // Sets 8 bits per pixel, then puts 0xFFFFFFFF in the colours-used field at 46.
            QByteArray d = patched(4 + 28, 8, false);
            Put32(d, 4 + 46, 0xFFFFFFFF);
            return d;
        }();
        QTest::newRow("run-length header for a huge picture") << [&] {
            // Sets run-length compression with a one-colour palette and claims a 20000 by 20000
            // picture from a 74-byte payload.
            QByteArray d = patched(4 + 28, 8, false);
            Put32(d, 4 + 30, 1);
            Put32(d, 4 + 18, 20000);
            Put32(d, 4 + 22, 20000);
            Put32(d, 4 + 46, 1);
            return d;
        }();
    }

    void DamagedOrHostileBitmapsAreRefused()
    {
        QFETCH(QByteArray, data);
        QVERIFY(DecodeTextureData(data).isNull());
        TTextureBitmap t;
        // Loads a good texture first, so the final compare shows that a refused SetData leaves it
        // untouched.
        t.SetData(TwoByTwo());
        try {
            t.SetData(data);
            QFAIL("a damaged bitmap was taken");
        } catch (const EFilerError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Invalid property value"));
        }
        QCOMPARE(t.Data(), TwoByTwo()); // the texture before stays
    }
};

QTEST_GUILESS_MAIN(TextureBitmapTest)
#include "TextureBitmapTest.moc"
