/*
 * Checks that TPainterPrintSurface turns inch positions and pen widths into device dots on a
 * QPainter, keeps fills inside polygon, ellipse and text-path clips, and prints graphic elements
 * into images and PDFs. Each test wraps a QPainter over a QImage or QPdfWriter in a surface built
 * with a resolution and, optionally, unprintable margins in inches. It draws, ends the painter,
 * and only then reads pixels or the written file. InkRows measures a horizontal band by counting
 * non-white pixels in one column. The PDF tests write into a temporary directory, and one of them
 * skips when the external pdfimages tool is absent.
 */
#include "elements/graphics/Glines.h"
#include "elements/graphics/Glshapes.h"
#include "printengine/PainterPrintSurface.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// Rows of column x that hold ink.
int InkRows(const QImage& image, int x)
{
    // The alpha byte is masked off, so an opaque white pixel of Format_RGB32 counts as blank and
    // any other colour counts as ink.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
            ++n;
    return n;
}

} // namespace

class PrintSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    // Negative widths are hundredths of an inch: -10 at 600 dpi is 0.10 × 600 = 60 pixels and -1
    // is 6. At 72 dpi, -1 gives 0.72 and is raised to 1. Zero also gives 1, and a positive width
    // is taken as device pixels unchanged.
    void penWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("10 hundredths at 600 dpi") << -10 << 600.0 << 60;
        QTest::newRow("1 hundredth at 600 dpi") << -1 << 600.0 << 6;
        QTest::newRow("never below one pixel") << -1 << 72.0 << 1;
        QTest::newRow("zero") << 0 << 600.0 << 1;
        QTest::newRow("device pixels") << 4 << 600.0 << 4;
    }
    void penWidths()
    {
        QFETCH(int, width);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        // The small image only gives the painter a device; the test reads the computed width, not
        // drawn pixels.
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter p(&image);
        TPainterPrintSurface surface(&p, dpi, dpi);
        surface.SetPen(clBlack, psSolid, width, pmCopy);
        QCOMPARE(surface.PenWidthPixels(), pixels);
    }

    void positionsAreInchesLessTheUnprintableMargins()
    {
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter p(&image);
        // 600 dpi across and 300 down, with unprintable margins of 0.25 inch left and 0.5 inch
        // top.
        TPainterPrintSurface surface(&p, 600, 300, QPointF(0.25, 0.5));
        // (1.0 − 0.25) × 600 = 450 and (1.0 − 0.5) × 300 = 150; a point lying on the margin itself
        // maps to dot 0.
        QCOMPARE(surface.DevicePoint(1.0, 1.0), QPoint(450, 150));
        QCOMPARE(surface.DevicePoint(0.25, 0.5), QPoint(0, 0));
    }

    void lineElementPrintsItsWidthInHundredths()
    {
        // A pen of width 10 prints 0.10 inch thick: 60 rows at 600 dpi.
        TGLineShape line(nullptr);
        line.SetBounds(0, 10, 96, 10);
        line.Pen()->SetWidth(10);
        QImage image(700, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The enclosing braces destroy the painter before InkRows reads the image, so all
            // drawing has reached it.
            QPainter p(&image);
            TPainterPrintSurface surface(&p, 600, 600);
            line.PrintTo(surface, 0.1, 0.1);
        }
        // Column 300 is mid-line. Column 62 lies just inside the start at 0.1 × 600 = dot 60, and
        // column 665 lies past the end at dot 660.
        QCOMPARE(InkRows(image, 300), 60);
        // From x = 0.1 in to 1.1 in.
        QCOMPARE(InkRows(image, 62), 60);
        QCOMPARE(InkRows(image, 665), 0);
    }

    void clipRegionsKeepFillsInsideTheirShape()
    {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        // 100 dpi with 0.1 inch margins, so inch position p lands on dot (p − 0.1) × 100.
        TPainterPrintSurface surface(&p, 100, 100, QPointF(0.1, 0.1));
        surface.SetBrush(clRed, bsSolid);
        // A triangle in dots: its inside gets the fill, the rest of the
        // rectangle does not.
        surface.BeginClipPolygon(QPolygon({QPoint(0, 0), QPoint(60, 0), QPoint(0, 60)}));
        // The rectangle covers dots 0..59, but only its part inside the triangle turns red: (5,5)
        // is inside, while (50,50) is outside because 50 + 50 > 60.
        surface.FillRect(QRect(QPoint(0, 0), QPoint(59, 59)));
        surface.EndClip();
        // An ellipse in inches, at the paper position 0.1 inch from the edge
        // less the unprintable margin of 0.1 inch: dots 60..100.
        surface.BeginClipEllipse(0.7, 0.7, 1.1, 1.1);
        surface.SetBrush(clBlue, bsSolid);
        // The clip circle has centre (80,80) and radius 20. (80,80) turns blue, while (61,61) lies
        // in the filled square but about 27 dots from the centre, so it stays white.
        surface.FillRect(QRect(0, 0, 100, 100));
        surface.EndClip();
        // After the clips, drawing reaches everywhere again.
        surface.SetBrush(clLime, bsSolid);
        // This single pixel lies outside both earlier clips, so lime there shows that EndClip
        // lifted the clip.
        surface.FillRect(QRect(99, 0, 1, 1));
        p.end();
        QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(50, 50), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(80, 80), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(61, 61), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(99, 0), qRgb(0, 255, 0));
    }

    void textIntoAPathClipsAndStrokes()
    {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        TPainterPrintSurface surface(&p, 100, 100);
        // 72 points is one inch, so the line height in inches is expected near 1. Styles are
        // passed as a bit mask with the fsBold bit set.
        surface.SetFont(QStringLiteral("Arial"), 72, 1u << fsBold, clBlack);
        QVERIFY(surface.LineHeight() > 0.9 && surface.LineHeight() < 1.3);
        // Between BeginPath and EndPath, PrintAt collects the glyph outlines; the check on column
        // 20 shows it paints nothing.
        surface.BeginPath();
        surface.PrintAt(0.1, 1.0, QStringLiteral("II"));
        surface.EndPath();
        // Nothing drawn by the text inside a path.
        QCOMPARE(InkRows(image, 20), 0);
        // BeginClipPath clips to the collected letters, so the full-image red fill lands only
        // inside them.
        surface.BeginClipPath();
        surface.SetBrush(clRed, bsSolid);
        surface.FillRect(QRect(0, 0, 400, 200));
        surface.EndClip();
        p.end();
        int red = 0, white = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x) {
                red += image.pixel(x, y) == qRgb(255, 0, 0);
                white += image.pixel(x, y) == qRgb(255, 255, 255);
            }
        QVERIFY(red > 500);     // the letters
        QVERIFY(white > 50000); // and the page around them
        // The letters stand on the baseline at dot 100, well below the top.
        for (int x = 0; x < 400; ++x) {
            // At 100 dpi the baseline at 1.0 inch is dot 100. Row 5 lies above the glyph tops, and
            // row 110 lies below the baseline of letters without descenders.
            QCOMPARE(image.pixel(x, 5), qRgb(255, 255, 255));
            QCOMPARE(image.pixel(x, 110), qRgb(255, 255, 255));
        }
    }

    void aPdfStoresEachBitmapOnceAndLossless()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
            QSKIP("pdfimages (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tiles.pdf"));
        // The tile's colour varies with each pixel. The same QImage is drawn 20 times, which the
        // listing below must show as one stored object.
        QImage tile(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tile.setPixel(x, y, qRgb(x * 16, y * 16, (x ^ y) * 16));
        {
            QPdfWriter writer(file);
            writer.setResolution(600);
            QPainter p(&writer);
            // This Qt render hint asks the PDF engine to store images losslessly; the listing
            // checks that no image is encoded as JPEG.
            p.setRenderHint(QPainter::LosslessImageRendering);
            TPainterPrintSurface surface(&p, 600, 600);
            for (int i = 0; i < 20; ++i)
                surface.StretchDraw(0.5 + i * 0.1, 0.5, 0.61 + i * 0.1, 0.61, tile);
            surface.SetBrush(clRed, bsSolid);
            // The polygon is in dots and is drawn after the images; it must not add a line to the
            // image listing.
            surface.Polygon(QPolygon({QPoint(600, 600), QPoint(900, 600), QPoint(750, 900)}));
        }
        // The scope above destroyed the painter and writer, which finishes the PDF before
        // pdfimages reads it.
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
        QVERIFY(list.waitForFinished(30000));
        const QStringList lines = QString::fromLatin1(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two lines of heading, then one line per image drawn; every one
        // refers to the same stored object and none is a JPEG.
        QCOMPARE(lines.size(), 2 + 20);
        QSet<QString> objects;
        for (qsizetype i = 2; i < lines.size(); ++i) {
            // In pdfimages -list output, field 8 is the encoding and fields 10 and 11 are the
            // object number and generation.
            const QStringList f = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(f.size() > 11, qPrintable(lines[i]));
            QVERIFY2(f[8] != QLatin1String("jpeg"), qPrintable(lines[i]));
            objects.insert(f[10] + QLatin1Char(' ') + f[11]);
        }
        // All 20 placements must name the same object number and generation.
        QCOMPARE(objects.size(), 1);
    }

    void cardPrintsIntoAPdf()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("card.pdf"));
        TGLineShape line(nullptr);
        line.SetBounds(10, 10, 200, 10);
        TGLabelShapes box(nullptr);
        box.SetBounds(20, 30, 100, 50);
        box.SetShape(stEllipse);
        {
            QPdfWriter writer(file);
            writer.setResolution(600);
            QPainter p(&writer);
            TPainterPrintSurface surface(&p, 600, 600);
            line.PrintTo(surface, 0.5, 0.5);
            box.PrintTo(surface, 0.5, 0.5);
        }
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        // Only the PDF header and a non-trivial size are checked, not the drawn content.
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.size() > 500);
    }
};

QTEST_MAIN(PrintSurfaceTest)
#include "PrintSurfaceTest.moc"
