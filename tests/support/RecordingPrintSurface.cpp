#include "RecordingPrintSurface.h"

#include <QPainter>

namespace pennaro::test {

void RecordingPrintSurface::SetPen(TColor color, TPenStyle style, int width, TPenMode mode)
{
    calls.push_back({QStringLiteral("pen"), {double(color), double(style), double(width), double(mode)}});
}

void RecordingPrintSurface::SetBrush(TColor color, TBrushStyle style, const QImage*)
{
    calls.push_back({QStringLiteral("brush"), {double(color), double(style)}});
}

void RecordingPrintSurface::MoveTo(double x, double y)
{
    calls.push_back({QStringLiteral("moveto"), {x, y}});
}

void RecordingPrintSurface::LineTo(double x, double y)
{
    calls.push_back({QStringLiteral("lineto"), {x, y}});
}

void RecordingPrintSurface::Rectangle(double x1, double y1, double x2, double y2)
{
    calls.push_back({QStringLiteral("rect"), {x1, y1, x2, y2}});
}

void RecordingPrintSurface::RoundRect(double x1, double y1, double x2, double y2, double cw, double ch)
{
    calls.push_back({QStringLiteral("roundrect"), {x1, y1, x2, y2, cw, ch}});
}

void RecordingPrintSurface::Ellipse(double x1, double y1, double x2, double y2)
{
    calls.push_back({QStringLiteral("ellipse"), {x1, y1, x2, y2}});
}

void RecordingPrintSurface::StretchPicture(double x1, double y1, double x2, double y2, QSize size,
                                           const PictureDrawing& draw)
{
    calls.push_back({QStringLiteral("picture"), {x1, y1, x2, y2}});
    QPicture picture;
    {
        QPainter painter(&picture);
        draw(painter);
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    pictures.push_back(picture);
}

std::vector<PrintCall> RecordingPrintSurface::Of(const QString& op) const
{
    std::vector<PrintCall> out;
    for (const PrintCall& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

} // namespace pennaro::test
