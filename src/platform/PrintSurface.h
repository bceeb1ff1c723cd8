#pragma once
// What an element draws on when it prints: a page measured in inches from the
// paper's top-left edge. The print engine and the PDF writer implement it.

#include "Pen.h"

#include <QSize>
#include <functional>

class QImage;
class QPainter;

namespace pennaro {

class TPrintSurface {
public:
    virtual ~TPrintSurface() = default;

    // width > 0: device pixels; width < 0: that many hundredths of an inch;
    // never thinner than one device pixel.
    virtual void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) = 0;
    virtual void SetBrush(TColor color, TBrushStyle style, const QImage* bitmap = nullptr) = 0;

    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) = 0;
    virtual void Ellipse(double x1, double y1, double x2, double y2) = 0;
    // A vector picture: what draw paints over (0, 0)-(size) in its own
    // pixels, stretched into the rectangle between the two corners. Text in
    // it stays text. Like a metafile, the frame scales the drawing but does
    // not clip it. (The drawing goes straight to the page under the
    // stretching transform: a recorded QPicture would resolve its fonts
    // again for the page's resolution and print them at the wrong size.)
    using PictureDrawing = std::function<void(QPainter& painter)>;
    virtual void StretchPicture(double x1, double y1, double x2, double y2, QSize size,
                                const PictureDrawing& draw) = 0;
};

} // namespace pennaro
