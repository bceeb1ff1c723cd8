#pragma once
// A drawing surface with the geometry of the original platform, over QPainter:
// rectangles, rounded rectangles and ellipses leave out their right and bottom
// edges, lines leave out their end point, wide pens are centred on the figure's
// outline, and the pen's mode (XOR and the other raster modes) applies to
// everything the pen and brush draw.

#include "Pen.h"

#include <QPoint>
#include <QRect>

class QPainter;

namespace pennaro {

class TCanvas {
public:
    TCanvas();

    // Draws through this painter until End (or the next Begin).
    void Begin(QPainter* painter);
    void End();
    QPainter* Painter() const { return painter_; }

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }

    // Logical (0, 0) falls on this point of the painter's surface.
    QPoint Origin() const { return origin_; }
    void SetOrigin(QPoint p) { origin_ = p; }

    QPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
    // A line from the pen position to (x, y), without (x, y) itself.
    void LineTo(int x, int y);

    // (left, top, right, bottom): the outline runs through left..right-1 and
    // top..bottom-1; a pen of width w reaches w div 2 beyond it to the left
    // and top and w-1-(w div 2) to the right and bottom.
    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    // The brush over the rectangle, whatever the pen's mode.
    void FillRect(const QRect& r);

private:
    bool PreparePainter(TPenMode mode);
    void FillSpan(const QRect& deviceRect, TColor color);
    void PlotCosmeticLine(QPoint from, QPoint to);
    void DrawPath(int left, int top, int right, int bottom, bool ellipse, int cw, int ch);

    QPainter* painter_ = nullptr;
    TPen pen_;
    TBrush brush_;
    QPoint origin_;
    QPoint penPos_;
};

} // namespace pennaro
