/*
 * Draws with TCanvas onto a white QImage through a QPainter, then reads pixels back to fix exactly
 * which pixels each call inks. It covers rectangles and ellipses staying inside their box and
 * leaving out its right and bottom edge, lines leaving out their end point, wide pens straddling
 * the outline, the dot pattern's steps, XOR undoing itself, and the origin shifting drawing.
 * Surface holds the image, painter and canvas in that order, so the canvas is built after the
 * painter it draws through and destroyed before it.
 */
#include "platform/Canvas.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace pennaro;

namespace {

// A white image with a canvas drawing on it.
struct Surface {
    QImage image;
    QPainter painter;
    TCanvas canvas;
    // Format_RGB32 keeps alpha out of the comparisons, and the painter is begun only after the
    // fill, so every drawing starts on a white page.
    explicit Surface(int w = 40, int h = 30) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        canvas.Begin(&painter);
    }
    QRgb At(int x, int y)
    {
        // Ending the painter makes its pending drawing land in the image before the read; it is
        // then begun again. Tests keep drawing after a read, so the canvas has to go on working on
        // the reopened painter.
        painter.end();
        // Masking drops the alpha byte, which RGB32 sets to 0xFF, so results compare equal to the
        // plain constants below.
        QRgb c = image.pixel(x, y) & 0xFFFFFF;
        painter.begin(&image);
        return c;
    }
    // Columns of row y that are not white.
    QList<int> InkInRow(int y)
    {
        QList<int> xs;
        for (int x = 0; x < image.width(); ++x)
            if (At(x, y) != 0xFFFFFF)
                xs << x;
        return xs;
    }
};

// These are in QRgb order, with red in the high byte, unlike the TColor values such as clRed that
// are handed to the canvas.
constexpr QRgb kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000;

} // namespace

class CanvasTest : public QObject {
    Q_OBJECT
private slots:
    void rectangleLeavesOutRightAndBottom()
    {
        Surface s;
        s.canvas.Brush().SetColor(clRed); // 0x0000FF is red
        s.canvas.Rectangle(2, 3, 12, 8);
        // The outline covers columns 2..11 and rows 3..7 in the pen's black, with red inside it;
        // column 12 and row 8 stay white.
        QCOMPARE(s.At(2, 3), kBlack);
        QCOMPARE(s.At(11, 7), kBlack);
        QCOMPARE(s.At(12, 5), kWhite);
        QCOMPARE(s.At(5, 8), kWhite);
        QCOMPARE(s.At(3, 4), kRed);
        QCOMPARE(s.At(10, 6), kRed);
        QCOMPARE(s.InkInRow(5), (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }

    void widePenIsCentredOnTheOutline()
    {
        // A pen of width 3 on (1, 1, 19, 9) covers the box 0..19 x 0..9.
        Surface s;
        s.canvas.Pen().SetWidth(3);
        s.canvas.Brush().SetColor(clRed);
        s.canvas.Rectangle(1, 1, 19, 9);
        QCOMPARE(s.At(0, 0), kBlack);
        QCOMPARE(s.At(19, 9), kBlack);
        QCOMPARE(s.At(2, 5), kBlack);
        // The 3-pixel pen covers 0..2 on the left and top, so the red starts at 3. Mirrored on the
        // right, the edge at 18 covers 17..19, so the red ends at 16.
        QCOMPARE(s.At(3, 3), kRed);
        QCOMPARE(s.At(16, 6), kRed);
        QCOMPARE(s.At(17, 6), kBlack);
        QCOMPARE(s.At(20, 5), kWhite);
        QCOMPARE(s.At(5, 10), kWhite);
    }

    void clearBrushAndClearPen()
    {
        Surface s;
        s.canvas.Brush().SetStyle(bsClear);
        s.canvas.Rectangle(0, 0, 10, 10);
        // With bsClear only the outline is drawn, and the white page shows through it.
        QCOMPARE(s.At(5, 5), kWhite);
        QCOMPARE(s.At(0, 5), kBlack);

        Surface t;
        t.canvas.Pen().SetStyle(psClear);
        t.canvas.Brush().SetColor(clRed);
        t.canvas.Rectangle(0, 0, 10, 10);
        // Without a pen the fill stops one pixel short on the right and bottom.
        QCOMPARE(t.At(0, 0), kRed);
        // For a box of (0, 0, 10, 10) the fill covers 0..8 both ways.
        QCOMPARE(t.At(8, 8), kRed);
        QCOMPARE(t.At(9, 5), kWhite);
    }

    void linesLeaveOutTheirEndPoint()
    {
        Surface s;
        s.canvas.MoveTo(3, 2);
        s.canvas.LineTo(8, 2);
        // From x = 3 to x = 8 only 3..7 are inked. Drawn right to left, the start 8 is inked and
        // the end 3 is not.
        QCOMPARE(s.InkInRow(2), (QList<int>{3, 4, 5, 6, 7}));
        s.canvas.MoveTo(8, 5);
        s.canvas.LineTo(3, 5);
        QCOMPARE(s.InkInRow(5), (QList<int>{4, 5, 6, 7, 8}));
        // Diagonal: (0,10) to (4,14) lights 0..3.
        s.canvas.MoveTo(0, 10);
        s.canvas.LineTo(4, 14);
        QCOMPARE(s.At(3, 13), kBlack);
        QCOMPARE(s.At(4, 14), kWhite);
        // The pen position moves onto the end point even though that pixel stays blank.
        QCOMPARE(s.canvas.PenPos(), QPoint(4, 14));
    }

    void wideStraightLineCoversItsReach()
    {
        // Width 3 from (1, 1) to (39, 1): columns 0..39, rows 0..2.
        Surface s;
        s.canvas.Pen().SetWidth(3);
        s.canvas.MoveTo(1, 1);
        s.canvas.LineTo(39, 1);
        // All 40 columns are inked: the wide line reaches one pixel before its start and onto its
        // end point, unlike the one-pixel lines above.
        QCOMPARE(s.InkInRow(0).size(), 40);
        QCOMPARE(s.InkInRow(2).size(), 40);
        QVERIFY(s.InkInRow(3).isEmpty());
    }

    void dashedOnePixelLine()
    {
        Surface s(60, 5);
        s.canvas.Pen().SetStyle(psDot);
        s.canvas.MoveTo(0, 1);
        s.canvas.LineTo(12, 1);
        // The dot pattern inks 3 pixels, then skips 3, so 0..2 and 6..8 are inked and 9..11 fall
        // in a gap before the left-out end point 12.
        QCOMPARE(s.InkInRow(1), (QList<int>{0, 1, 2, 6, 7, 8}));
    }

    void dottedRectangleOutline()
    {
        Surface s(60, 20);
        s.canvas.Pen().SetStyle(psDot);
        s.canvas.Brush().SetStyle(bsClear);
        s.canvas.Rectangle(0, 0, 13, 10);
        // The top edge 0..11, then the right edge's first dot at 12.
        QCOMPARE(s.InkInRow(0), (QList<int>{0, 1, 2, 6, 7, 8, 12}));
        QCOMPARE(s.At(12, 3), kWhite);
    }

    void xorModeDrawnTwiceRestores()
    {
        Surface s;
        s.canvas.Brush().SetColor(clRed);
        s.canvas.Rectangle(0, 0, 20, 20);
        s.canvas.Pen().SetMode(pmXor);
        s.canvas.Pen().SetColor(clWhite);
        s.canvas.Brush().SetStyle(bsClear);
        s.canvas.Rectangle(2, 2, 15, 15);
        // XOR with white flips every colour bit, so 0xFF0000 becomes 0x00FFFF. With bsClear the
        // interior keeps its red.
        QCOMPARE(s.At(2, 2), 0x00FFFFu); // red XOR white
        QCOMPARE(s.At(5, 5), kRed);
        s.canvas.Rectangle(2, 2, 15, 15);
        // A second identical XOR outline flips the same pixels back.
        QCOMPARE(s.At(2, 2), kRed);
        // A line in XOR mode too.
        s.canvas.MoveTo(0, 17);
        s.canvas.LineTo(10, 17);
        s.canvas.MoveTo(0, 17);
        s.canvas.LineTo(10, 17);
        // The pen's XOR mode applies to lines too: the same span drawn twice leaves the red fill
        // as it was.
        QCOMPARE(s.At(4, 17), kRed);
    }

    void ellipseAndRoundRectStayInTheirBox()
    {
        Surface s;
        s.canvas.Brush().SetColor(clRed);
        // The ellipse stays within 0..20 by 0..10. It touches all four sides of that box, but not
        // column 21, row 11 or the corners.
        s.canvas.Ellipse(0, 0, 21, 11);
        QCOMPARE(s.At(0, 5), kBlack);
        QCOMPARE(s.At(20, 5), kBlack);
        QCOMPARE(s.At(10, 0), kBlack);
        QCOMPARE(s.At(10, 10), kBlack);
        QCOMPARE(s.At(21, 5), kWhite);
        QCOMPARE(s.At(10, 11), kWhite);
        QCOMPARE(s.At(10, 5), kRed);
        QCOMPARE(s.At(0, 0), kWhite);

        Surface t;
        // The 6 by 6 corners are rounded off, so (0, 0) stays white while the middles of the edges
        // are inked.
        t.canvas.RoundRect(0, 0, 21, 11, 6, 6);
        QCOMPARE(t.At(10, 0), kBlack);
        QCOMPARE(t.At(20, 5), kBlack);
        QCOMPARE(t.At(0, 0), kWhite);
        QCOMPARE(t.At(21, 5), kWhite);
    }

    void originShiftsEverything()
    {
        Surface s;
        s.canvas.SetOrigin(QPoint(10, 5));
        s.canvas.Rectangle(0, 0, 3, 3);
        // Origin (10, 5) moves the logical outline (0, 0)..(2, 2) to device pixels (10, 5)..(12,
        // 7).
        QCOMPARE(s.At(10, 5), kBlack);
        QCOMPARE(s.At(12, 7), kBlack);
        QCOMPARE(s.At(0, 0), kWhite);
        s.canvas.Brush().SetColor(clRed);
        s.canvas.Pen().SetMode(pmXor);
        s.canvas.FillRect(QRect(0, 10, 2, 2)); // FillRect ignores the pen's mode
        // Logical (0, 10)..(1, 11) lands at (10, 15)..(11, 16) in plain red. XOR of red onto white
        // would have given 0x00FFFF instead.
        QCOMPARE(s.At(10, 15), kRed);
        QCOMPARE(s.At(11, 16), kRed);
        QCOMPARE(s.At(12, 16), kWhite);
    }
};

QTEST_MAIN(CanvasTest)
#include "CanvasTest.moc"
