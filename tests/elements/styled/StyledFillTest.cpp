// The gradient and tiled fills the styled elements share, on screen and on
// the print surface.

#include "elements/styled/StyledFill.h"
#include "support/RecordingPrintSurface.h"

#include <QPainter>
#include <QtTest>

using namespace pennaro;
using pennaro::test::RecordingPrintSurface;

class StyledFillTest : public QObject {
    Q_OBJECT
private slots:
    void gradientRunsFromEndToEnd_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("direction");
        for (int length : {1, 2, 100, 128, 129, 255, 256, 600})
            for (int d : {gdUp, gdDown, gdLeft, gdRight})
                QTest::addRow("%d %s", length, FillDirectionNames()[std::size_t(d)]) << length << d;
    }
    void gradientRunsFromEndToEnd()
    {
        QFETCH(int, length);
        QFETCH(int, direction);
        const auto dir = static_cast<TFillDirection>(direction);
        const bool horizontal = dir == gdLeft || dir == gdRight;
        // From red towards blue: gdUp and gdLeft put blue first.
        const QImage g = horizontal ? BuildGradientBitmap(length, 3, clRed, clBlue, dir)
                                    : BuildGradientBitmap(3, length, clRed, clBlue, dir);
        const bool reversed = dir == gdUp || dir == gdLeft;
        const QRgb first = reversed ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
        const QRgb last = reversed ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        auto at = [&](int i) { return horizontal ? g.pixel(i, 1) : g.pixel(1, i); };
        QCOMPARE(at(length - 1), last);
        // Under 128 pixels the first bands are empty and the first row
        // already has a later band's colour.
        if (length >= 128)
            QCOMPARE(at(0), first);
        // The colour moves one way only, and every row (or column) is one
        // colour across.
        for (int i = 1; i < length; ++i) {
            QVERIFY(reversed ? qRed(at(i)) >= qRed(at(i - 1)) : qRed(at(i)) <= qRed(at(i - 1)));
            QCOMPARE(qRed(at(i)) + qBlue(at(i)), 255);
            QCOMPARE(horizontal ? g.pixel(i, 0) : g.pixel(0, i), at(i));
        }
        // Long enough, the rows take 256 distinct colours; shorter, each row
        // has its own.
        QSet<QRgb> colours;
        for (int i = 0; i < length; ++i)
            colours.insert(at(i));
        QCOMPARE(colours.size(), std::min(length, 256));
    }

    void printedTilesOverlapByAHundredthOfAnInch()
    {
        RecordingPrintSurface s;
        s.dpiX = s.dpiY = 100;
        QImage tile(10, 10, QImage::Format_RGB32);
        tile.fill(Qt::red);
        PrintTiles(s, tile, QRect(QPoint(100, 200), QPoint(130, 219)), QSize(20, 10), false);
        const auto tiles = s.Of(QStringLiteral("stretch"));
        // Columns at 0 and 20 (and 40, since the loop runs while x < width
        // + tile); rows at 0, 10, 20.
        QCOMPARE(tiles.size(), std::size_t(3 * 3));
        const double first[4] = {1.0, 2.0, 1.21, 2.11};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(tiles[0].values[std::size_t(i)], first[i]);
        QCOMPARE(tiles[1].values[0], 1.2);
        for (const QImage& i : s.images)
            QCOMPARE(i.cacheKey(), tile.cacheKey()); // the same bitmap every time

        RecordingPrintSurface one;
        one.dpiX = one.dpiY = 100;
        PrintTiles(one, tile, QRect(QPoint(100, 200), QPoint(130, 219)), QSize(20, 10), true);
        QCOMPARE(one.Of(QStringLiteral("stretch")).size(), std::size_t(1));
        QCOMPARE(one.images.front().size(), QSize(31, 20));
    }

    void tilesCoverTheAreaThroughTheClip()
    {
        QImage target(40, 30, QImage::Format_RGB32);
        target.fill(Qt::white);
        QImage tile(4, 4, QImage::Format_RGB32);
        tile.fill(Qt::blue);
        tile.setPixel(0, 0, qRgb(255, 0, 0));
        QPainter p(&target);
        TCanvas c;
        c.Begin(&p);
        c.BeginClipRect(QRect(QPoint(0, 0), QPoint(19, 29)));
        // Tiles twice their size, as at zoom 2.
        TileFill(c, tile, 40, 30, QSize(8, 8));
        c.EndClip();
        c.End();
        p.end();
        QCOMPARE(target.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(target.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(target.pixel(2, 2), qRgb(0, 0, 255));
        QCOMPARE(target.pixel(16, 24), qRgb(255, 0, 0));
        QCOMPARE(target.pixel(19, 29), qRgb(0, 0, 255));
        QCOMPARE(target.pixel(20, 0), qRgb(255, 255, 255)); // outside the clip
    }
};

QTEST_MAIN(StyledFillTest)
#include "StyledFillTest.moc"
