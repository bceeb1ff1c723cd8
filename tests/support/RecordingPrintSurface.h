#pragma once
// A print surface that writes down every call, for checking what an element
// prints.

#include "platform/PrintSurface.h"

#include <QPicture>
#include <QString>
#include <QStringList>
#include <vector>

namespace pennaro::test {

struct PrintCall {
    QString op;                 // "pen", "brush", "moveto", "lineto", "rect", "roundrect", "ellipse", "picture"
    std::vector<double> values; // the arguments in order (colours and enums as numbers)
};

class RecordingPrintSurface : public TPrintSurface {
public:
    std::vector<PrintCall> calls;
    std::vector<QPicture> pictures; // the pictures played, in order

    void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) override;
    void SetBrush(TColor color, TBrushStyle style, const QImage* bitmap = nullptr) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void RoundRect(double x1, double y1, double x2, double y2, double cw, double ch) override;
    void Ellipse(double x1, double y1, double x2, double y2) override;
    // Records the drawing into a QPicture framed by (0, 0)-(size).
    void StretchPicture(double x1, double y1, double x2, double y2, QSize size, const PictureDrawing& draw) override;

    // The calls of one kind.
    std::vector<PrintCall> Of(const QString& op) const;
};

} // namespace pennaro::test
