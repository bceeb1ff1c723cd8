#include "elements/graphics/Glines.h"
#include "elements/graphics/Glshapes.h"
#include "printengine/PainterPrintSurface.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// Rows of column x that hold ink.
int InkRows(const QImage& image, int x)
{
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
        TPainterPrintSurface surface(&p, 600, 300, QPointF(0.25, 0.5));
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
            QPainter p(&image);
            TPainterPrintSurface surface(&p, 600, 600);
            line.PrintTo(surface, 0.1, 0.1);
        }
        QCOMPARE(InkRows(image, 300), 60);
        // From x = 0.1 in to 1.1 in.
        QCOMPARE(InkRows(image, 62), 60);
        QCOMPARE(InkRows(image, 665), 0);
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
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.size() > 500);
    }
};

QTEST_MAIN(PrintSurfaceTest)
#include "PrintSurfaceTest.moc"
