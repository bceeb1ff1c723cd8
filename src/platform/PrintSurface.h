#pragma once
// What an element draws on when it prints: a page measured in inches from the
// paper's top-left edge. The print engine and the PDF writer implement it.

#include "Pen.h"

class QImage;
class QPicture;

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
    // The picture's bounding rectangle stretched into the rectangle between
    // the two corners; text in it stays text.
    virtual void PlayPicture(double x1, double y1, double x2, double y2, const QPicture& picture) = 0;
};

} // namespace pennaro
