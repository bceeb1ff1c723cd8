// Glyph paths of the canvas: text turned into outlines, filled, tiled and
// stroked. Fills and strokes are aliased, as the rest of the canvas, so a
// letter covers the same pixels on every paint.

#include "Canvas.h"

#include <QPainter>

namespace pennaro {

namespace {

// The on and off runs of one-pixel dashed pens, as the canvas draws lines.
QList<qreal> DashRuns(TPenStyle s)
{
    switch (s) {
    case psDash: return {18, 6};
    case psDot: return {3, 3};
    case psDashDot: return {9, 6, 3, 6};
    case psDashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

} // namespace

QPainterPath TCanvas::TextPath(int x, int y, const QString& text) const
{
    QPainterPath path;
    if (text.isEmpty())
        return path;
    const ResolvedFont& r = Resolved();
    const QString drawn = TextForFace(r.face, text);
    if (drawn.isEmpty())
        return path;
    path.addText(QPointF(x, y + r.metrics->ascent()), r.font, drawn);
    path.setFillRule(Qt::WindingFill);
    return path;
}

void TCanvas::FillPath(const QPainterPath& path)
{
    if (path.isEmpty() || brush_.Style() == bsClear || !PreparePainter(pmCopy))
        return;
    painter_->fillPath(path.translated(origin_), QBrush(ToQColor(brush_.Color()), ToQtBrushStyle(brush_.Style())));
}

void TCanvas::FillPathWithTiles(const QPainterPath& path, const QImage& tile, QPoint anchor)
{
    if (path.isEmpty() || tile.isNull() || !PreparePainter(pmCopy))
        return;
    // A texture brush repeats the tile from the brush origin in whole tiles:
    // the same pixels as a loop drawing each tile, at the cost of one fill.
    QBrush brush(tile);
    brush.setTransform(QTransform::fromTranslate(anchor.x() + origin_.x(), anchor.y() + origin_.y()));
    painter_->fillPath(path.translated(origin_), brush);
}

void TCanvas::StrokePath(const QPainterPath& path)
{
    if (path.isEmpty() || pen_.Style() == psClear || !PreparePainter(pen_.Mode()))
        return;
    const int w = std::max(1, pen_.Width());
    QPen pen(ToQColor(pen_.Color()), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    if (w == 1) {
        const QList<qreal> runs = DashRuns(pen_.Style());
        if (!runs.isEmpty())
            pen.setDashPattern(runs);
    }
    painter_->strokePath(path.translated(origin_), pen);
}

} // namespace pennaro
