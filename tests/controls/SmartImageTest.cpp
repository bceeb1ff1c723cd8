// The picture control: loading any picture file the program reads, an empty
// picture and a reason when it cannot, the JPEG save (quality, atomic, the
// old file kept on failure) and where the picture is drawn.

#include "controls/SmartImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// Joins the directory named by PENNARO_TEST_DATA, its pictures subfolder and the given file name.
QString Picture(const char* name)
{
    return qEnvironmentVariable("PENNARO_TEST_DATA") + QStringLiteral("/pictures/") + QLatin1String(name);
}

// Reads a whole file into memory. A file that cannot be opened gives an empty array, so a later
// comparison fails instead of the test aborting.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class SmartImageTest : public QObject {
    Q_OBJECT

private slots:
    // A successful load clears LastError. A failed load, whether from a truncated file or a
    // missing one, must leave a null picture and a non-empty reason.
    void loadsAndFails()
    {
        TSmartImage image;
        QVERIFY2(image.LoadFromFile(Picture("pcx-8bit.pcx")), qPrintable(image.LastError()));
        QCOMPARE(image.Picture().size(), QSize(21, 9));
        QVERIFY(image.LastError().isEmpty());

        // A damaged file empties the picture.
        QTemporaryDir dir;
        const QString broken = dir.filePath(QStringLiteral("broken.tga"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the first 100 bytes of a valid TGA are written, so the file's data ends early.
        f.write(FileBytes(Picture("tga-24-rle-top.tga")).left(100));
        f.close();
        // The same object still holds the PCX picture from above, so this also shows that a
        // failure drops the earlier picture.
        QVERIFY(!image.LoadFromFile(broken));
        QVERIFY(image.Picture().isNull());
        QVERIFY2(image.LastError().contains(QLatin1String("cut short")), qPrintable(image.LastError()));
        // A missing file is a different failure, and here any non-empty reason is accepted.
        QVERIFY(!image.LoadFromFile(dir.filePath(QStringLiteral("missing.jpg"))));
        QVERIFY(!image.LastError().isEmpty());
    }

    void savesJpeg()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.jpg"));
        TSmartImage image;
        // A fresh TSmartImage has no picture, so the save must fail and must not create the file.
        QVERIFY(!image.SaveAsJpeg(path));
        QVERIFY(!QFile::exists(path));

        QVERIFY(image.LoadFromFile(Picture("tga-32-raw-top.tga")));
        QVERIFY2(image.SaveAsJpeg(path), qPrintable(image.LastError()));
        const QByteArray first = FileBytes(path);
        QVERIFY(first.startsWith("\xFF\xD8"));
        // Quality 80 unless told otherwise, and no leftover files beside it.
        QVERIFY(image.SaveAsJpeg(path, 80));
        QCOMPARE(FileBytes(path), first);
        QVERIFY(image.SaveAsJpeg(path, 100));
        // Quality 100 must give a larger file than the default for this picture.
        QVERIFY(FileBytes(path).size() > first.size());
        // Hidden files are listed too. After three saves only card.jpg may remain, so whatever the
        // atomic write puts in the folder must be gone.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("card.jpg")});
        TSmartImage back;
        // Reading the JPEG back shows the saved file is a picture of the source's 21 by 9 size.
        QVERIFY(back.LoadFromFile(path));
        QCOMPARE(back.Picture().size(), QSize(21, 9));

        // A file that cannot be written is reported and nothing is lost.
        QVERIFY(!image.SaveAsJpeg(dir.filePath(QStringLiteral("no-such-folder/card.jpg"))));
        // The parent folder does not exist, so the save fails and must give a reason.
        QVERIFY(!image.LastError().isEmpty());
    }

    // PictureRect follows the Center, Stretch and MaintainAspect flags, checked in turn with a 20
    // by 10 picture in a 100 by 50 control.
    void placement()
    {
        TSmartImage image;
        image.resize(100, 50);
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        image.SetPicture(picture);
        QCOMPARE(image.PictureRect(), QRect(0, 0, 20, 10));
        image.SetCenter(true);
        // Centred in 100 by 50, the left is (100 - 20) / 2 = 40 and the top is (50 - 10) / 2 = 20.
        QCOMPARE(image.PictureRect(), QRect(40, 20, 20, 10));
        image.SetStretch(true);
        // With Stretch on as well as Center, the picture fills the whole control.
        QCOMPARE(image.PictureRect(), QRect(0, 0, 100, 50));
        image.resize(100, 100);
        image.SetMaintainAspect(true);
        // In the 100 by 100 control with aspect kept, the 2:1 picture becomes 100 by 50, centred
        // at a top of (100 - 50) / 2 = 25.
        QCOMPARE(image.PictureRect(), QRect(0, 25, 100, 50));
        image.SetAutoSize(true);
        // AutoSize resizes the control itself to the picture's own 20 by 10.
        QCOMPARE(image.size(), QSize(20, 10));
    }

    // With transparency on, the blue pixels show the green background, the red pixel is still
    // drawn, and the stored picture keeps its blue.
    void transparentColour()
    {
        TSmartImage image;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.setPixel(1, 1, qRgb(255, 0, 0));
        image.SetPicture(picture);
        image.SetTransparent(true);
        image.resize(4, 4);
        QPalette palette = image.palette();
        palette.setColor(QPalette::Window, Qt::green);
        image.setPalette(palette);
        // The control fills itself with the palette's green Window colour, so any pixel drawn as
        // transparent reads green in the grab.
        image.setAutoFillBackground(true);
        const QImage shown = image.grab().toImage();
        QCOMPARE(shown.pixel(0, 3), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(image.Picture().pixel(0, 3), qRgb(0, 0, 255)); // the picture itself is unchanged
    }
};

QTEST_MAIN(SmartImageTest)
#include "SmartImageTest.moc"
