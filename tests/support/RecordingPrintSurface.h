#pragma once
// A print surface that writes down every call, for checking what an element
// prints.

#include "platform/PrintSurface.h"

#include <QImage>
#include <QPicture>
#include <QString>
#include <QStringList>
#include <vector>

namespace pennaro::test {

struct PrintCall {
    // "pen", "brush", "moveto", "lineto", "rect", "roundrect", "ellipse",
    // "stretch", "polygon", "fillrect", "clip", "clipellipse", "cliproundrect",
    // "clippolygon", "clippath", "endclip", "font", "transparent", "text",
    // "beginpath", "endpath", "strokepath", "picture"
    QString op;
    std::vector<double> values; // the arguments in order (colours and enums as numbers; points as x, y pairs)
    QString text;               // the text of "text" and the face of "font"
};

class RecordingPrintSurface : public TPrintSurface {
public:
    std::vector<PrintCall> calls;
    std::vector<QPicture> pictures; // the pictures played, in order
    std::vector<QImage> images;     // the bitmaps stretched, in order

    // The device the calls are recorded for.
    double dpiX = 600, dpiY = 600;
    double marginLeft = 0, marginTop = 0; // inches
    double lineHeight = 0.2;              // inches, whatever the font

    double XDPI() const override { return dpiX; }
    double YDPI() const override { return dpiY; }
    double UnprintableLeft() const override { return marginLeft; }
    double UnprintableTop() const override { return marginTop; }
    QRect DotRect(double x1, double y1, double x2, double y2) const override;

    void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) override;
    void SetBrush(TColor color, TBrushStyle style, const QImage* bitmap = nullptr) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void RoundRect(double x1, double y1, double x2, double y2, double cw, double ch) override;
    void Ellipse(double x1, double y1, double x2, double y2) override;
    void StretchDraw(double x1, double y1, double x2, double y2, const QImage& bitmap) override;
    void Polygon(const QPolygon& dots) override;
    void FillRect(const QRect& dots) override;
    void BeginClip(double x1, double y1, double x2, double y2) override;
    void BeginClipEllipse(double x1, double y1, double x2, double y2) override;
    void BeginClipRoundRect(double x1, double y1, double x2, double y2, double cw, double ch) override;
    void BeginClipPolygon(const QPolygon& dots) override;
    void BeginClipPath() override;
    void EndClip() override;
    void SetFont(const QString& name, double points, TFontStyles styles, TColor color) override;
    void SetTextTransparent(bool transparent) override;
    double LineHeight() const override { return lineHeight; }
    void PrintAt(double x, double baselineY, const QString& text) override;
    void BeginPath() override;
    void EndPath() override;
    void StrokePath() override;
    // Records the drawing into a QPicture framed by (0, 0)-(size).
    void StretchPicture(double x1, double y1, double x2, double y2, QSize size, const PictureDrawing& draw) override;

    // The calls of one kind.
    std::vector<PrintCall> Of(const QString& op) const;
};

} // namespace pennaro::test
