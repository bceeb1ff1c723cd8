/*
 * Records each TPrintSurface drawing call as a PrintCall in call order, so a test can check what
 * an element prints. Each call becomes an op name, its arguments as numbers and any text. Bitmaps
 * and played pictures also go into their own lists, beside their "stretch" or "picture" entry. The
 * device dpi and margins are public fields the test sets, and DotRect converts with them. Of then
 * filters the log by op name.
 */
#include "RecordingPrintSurface.h"

#include "platform/Numeric.h"

#include <QPainter>

namespace pennaro::test {

namespace {
// Flattens the polygon into x, y pairs: (3, 4), (5, 6) becomes 3, 4, 5, 6.
std::vector<double> Points(const QPolygon& dots)
{
    std::vector<double> v;
    for (const QPoint& p : dots) {
        v.push_back(p.x());
        v.push_back(p.y());
    }
    return v;
}
} // namespace

// Subtracts the unprintable margin in inches, scales by dpi and rounds each corner; the far corner
// is then pulled in by one dot so the QRect ends inclusively. At 600 dpi with no margin, (0,
// 0)-(1, 0.5) gives b = (600, 300) and a rect from (0, 0) to (599, 299), 600 by 300 dots.
QRect RecordingPrintSurface::DotRect(double x1, double y1, double x2, double y2) const
{
    const QPoint a(Round((x1 - marginLeft) * dpiX), Round((y1 - marginTop) * dpiY));
    const QPoint b(Round((x2 - marginLeft) * dpiX), Round((y2 - marginTop) * dpiY));
    return QRect(a, b - QPoint(1, 1));
}

void RecordingPrintSurface::StretchDraw(double x1, double y1, double x2, double y2, const QImage& bitmap)
{
    calls.push_back({QStringLiteral("stretch"), {x1, y1, x2, y2}, {}});
    images.push_back(bitmap);
}

void RecordingPrintSurface::Polygon(const QPolygon& dots)
{
    calls.push_back({QStringLiteral("polygon"), Points(dots), {}});
}

// QRect's right and bottom are inclusive, so one is added back: a 600-dot-wide rect at 0 has
// right() 599 and is recorded as 0..600, the same edges DotRect started from.
void RecordingPrintSurface::FillRect(const QRect& dots)
{
    calls.push_back({QStringLiteral("fillrect"),
                     {double(dots.left()), double(dots.top()), double(dots.right() + 1), double(dots.bottom() + 1)},
                     {}});
}

void RecordingPrintSurface::BeginClip(double x1, double y1, double x2, double y2)
{
    calls.push_back({QStringLiteral("clip"), {x1, y1, x2, y2}, {}});
}

void RecordingPrintSurface::BeginClipEllipse(double x1, double y1, double x2, double y2)
{
    calls.push_back({QStringLiteral("clipellipse"), {x1, y1, x2, y2}, {}});
}

void RecordingPrintSurface::BeginClipRoundRect(double x1, double y1, double x2, double y2, double cw, double ch)
{
    calls.push_back({QStringLiteral("cliproundrect"), {x1, y1, x2, y2, cw, ch}, {}});
}

void RecordingPrintSurface::BeginClipPolygon(const QPolygon& dots)
{
    calls.push_back({QStringLiteral("clippolygon"), Points(dots), {}});
}

void RecordingPrintSurface::BeginClipPath()
{
    calls.push_back({QStringLiteral("clippath"), {}, {}});
}

void RecordingPrintSurface::EndClip()
{
    calls.push_back({QStringLiteral("endclip"), {}, {}});
}

// The colour and the style set are stored as numbers; the face name goes into text.
void RecordingPrintSurface::SetFont(const QString& name, double points, TFontStyles styles, TColor color)
{
    calls.push_back({QStringLiteral("font"), {points, double(styles), double(color)}, name});
}

void RecordingPrintSurface::SetTextTransparent(bool transparent)
{
    // Stored as 1.0 for transparent and 0.0 for opaque.
    calls.push_back({QStringLiteral("transparent"), {transparent ? 1.0 : 0.0}, {}});
}

void RecordingPrintSurface::PrintAt(double x, double baselineY, const QString& text)
{
    calls.push_back({QStringLiteral("text"), {x, baselineY}, text});
}

void RecordingPrintSurface::BeginPath()
{
    calls.push_back({QStringLiteral("beginpath"), {}, {}});
}

void RecordingPrintSurface::EndPath()
{
    calls.push_back({QStringLiteral("endpath"), {}, {}});
}

void RecordingPrintSurface::StrokePath()
{
    calls.push_back({QStringLiteral("strokepath"), {}, {}});
}

void RecordingPrintSurface::SetPen(TColor color, TPenStyle style, int width, TPenMode mode)
{
    calls.push_back({QStringLiteral("pen"), {double(color), double(style), double(width), double(mode)}, {}});
}

// Only colour and style are recorded; the bitmap pointer is ignored.
void RecordingPrintSurface::SetBrush(TColor color, TBrushStyle style, const QImage*)
{
    calls.push_back({QStringLiteral("brush"), {double(color), double(style)}, {}});
}

void RecordingPrintSurface::MoveTo(double x, double y)
{
    calls.push_back({QStringLiteral("moveto"), {x, y}, {}});
}

void RecordingPrintSurface::LineTo(double x, double y)
{
    calls.push_back({QStringLiteral("lineto"), {x, y}, {}});
}

void RecordingPrintSurface::Rectangle(double x1, double y1, double x2, double y2)
{
    calls.push_back({QStringLiteral("rect"), {x1, y1, x2, y2}, {}});
}

void RecordingPrintSurface::RoundRect(double x1, double y1, double x2, double y2, double cw, double ch)
{
    calls.push_back({QStringLiteral("roundrect"), {x1, y1, x2, y2, cw, ch}, {}});
}

void RecordingPrintSurface::Ellipse(double x1, double y1, double x2, double y2)
{
    calls.push_back({QStringLiteral("ellipse"), {x1, y1, x2, y2}, {}});
}

void RecordingPrintSurface::StretchPicture(double x1, double y1, double x2, double y2, QSize size,
                                           const PictureDrawing& draw)
{
    // The call is logged first, then the drawing is replayed into a QPicture.
    calls.push_back({QStringLiteral("picture"), {x1, y1, x2, y2}, {}});
    QPicture picture;
    {
        // The inner scope destroys the painter, which ends painting, before the bounding rect is
        // set and the picture stored.
        QPainter painter(&picture);
        draw(painter);
    }
    // The frame is always (0, 0) to size, whatever the drawing covered.
    picture.setBoundingRect(QRect(QPoint(0, 0), size));
    pictures.push_back(picture);
}

// Returns copies of the matching calls, in the order they were made.
std::vector<PrintCall> RecordingPrintSurface::Of(const QString& op) const
{
    std::vector<PrintCall> out;
    for (const PrintCall& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

} // namespace pennaro::test
