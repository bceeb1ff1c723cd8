#include "Canvas.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace pennaro {

namespace {

bool SupportsRasterOps(QPainter* p)
{
    return p->paintEngine() != nullptr && p->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
}

// Dash patterns of one-pixel pens: lengths of alternating on and off runs.
std::span<const int> DashPattern(TPenStyle s)
{
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    default: return {};
    }
}

int LeftReach(int w) { return w / 2; }
int RightReach(int w) { return w - 1 - w / 2; }

} // namespace

TCanvas::TCanvas() = default;

void TCanvas::Begin(QPainter* painter)
{
    painter_ = painter;
}

void TCanvas::End()
{
    // A clip left open by a failed drawing is closed with the canvas.
    while (!clipSaved_.empty())
        EndClip();
    painter_ = nullptr;
}

// Sets the painter's composition for the mode; false when nothing is to be drawn.
bool TCanvas::PreparePainter(TPenMode mode)
{
    if (painter_ == nullptr || mode == pmNop)
        return false;
    // State changes are only made when needed: a vector page writes out a
    // fresh graphics state for every one of them.
    if (painter_->testRenderHint(QPainter::Antialiasing))
        painter_->setRenderHint(QPainter::Antialiasing, false);
    QPainter::CompositionMode cm = QPainter::CompositionMode_SourceOver;
    switch (mode) {
    case pmBlack:
    case pmWhite:
    case pmCopy:
    case pmNop: break;
    case pmNot: cm = QPainter::RasterOp_NotDestination; break;
    case pmNotCopy: cm = QPainter::RasterOp_NotSource; break;
    case pmMergePenNot: cm = QPainter::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: cm = QPainter::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: cm = QPainter::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: cm = QPainter::RasterOp_NotSourceAndDestination; break;
    case pmMerge: cm = QPainter::RasterOp_SourceOrDestination; break;
    case pmNotMerge: cm = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case pmMask: cm = QPainter::RasterOp_SourceAndDestination; break;
    case pmNotMask: cm = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case pmXor: cm = QPainter::RasterOp_SourceXorDestination; break;
    case pmNotXor: cm = QPainter::RasterOp_NotSourceXorDestination; break;
    }
    if (cm != QPainter::CompositionMode_SourceOver && !SupportsRasterOps(painter_))
        cm = QPainter::CompositionMode_SourceOver; // vector devices: plain copy
    if (painter_->compositionMode() != cm)
        painter_->setCompositionMode(cm);
    return true;
}

static TColor ModeColor(TColor color, TPenMode mode)
{
    if (mode == pmBlack)
        return clBlack;
    if (mode == pmWhite)
        return clWhite;
    return color;
}

void TCanvas::FillSpan(const QRect& deviceRect, TColor color)
{
    if (deviceRect.isEmpty())
        return;
    painter_->fillRect(deviceRect, ToQColor(color));
}

void TCanvas::PlotCosmeticLine(QPoint from, QPoint to)
{
    // Lines far longer than any surface (only damaged designs have them)
    // go to the painter, which clips them, instead of being walked pixel by
    // pixel.
    constexpr qint64 kLongest = 1 << 15;
    if (std::abs(qint64(to.x()) - from.x()) > kLongest || std::abs(qint64(to.y()) - from.y()) > kLongest) {
        painter_->setPen(QPen(ToQColor(ModeColor(pen_.Color(), pen_.Mode())), 0));
        painter_->drawLine(QLineF(QPointF(from + origin_), QPointF(to + origin_)));
        return;
    }
    // Bresenham from the start point up to, not including, the end point.
    int x = from.x(), y = from.y();
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    const std::span<const int> pattern = DashPattern(pen_.Style());
    std::size_t run = 0;
    int inRun = 0;
    const QColor c = ToQColor(ModeColor(pen_.Color(), pen_.Mode()));
    while (x != to.x() || y != to.y()) {
        bool on = pattern.empty() || run % 2 == 0;
        if (on)
            painter_->fillRect(QRect(x + origin_.x(), y + origin_.y(), 1, 1), c);
        if (!pattern.empty() && ++inRun == pattern[run]) {
            inRun = 0;
            run = (run + 1) % pattern.size();
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = penPos_, to(x, y);
    penPos_ = to;
    if (pen_.Style() == psClear || !PreparePainter(pen_.Mode())) {
        if (painter_ != nullptr)
            painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    const int w = std::max(1, pen_.Width());
    const TColor color = ModeColor(pen_.Color(), pen_.Mode());
    if (w == 1) {
        PlotCosmeticLine(from, to);
    } else if (from.y() == to.y() || from.x() == to.x()) {
        // Wide straight lines cover the pixels of the thin line, widened by
        // the pen's reach on both sides.
        const int a = LeftReach(w), b = RightReach(w);
        int x0, x1, y0, y1; // inclusive pixel range of the thin line
        if (from.y() == to.y()) {
            if (from.x() == to.x())
                return;
            x0 = from.x() < to.x() ? from.x() : to.x() + 1;
            x1 = from.x() < to.x() ? to.x() - 1 : from.x();
            y0 = y1 = from.y();
        } else {
            y0 = from.y() < to.y() ? from.y() : to.y() + 1;
            y1 = from.y() < to.y() ? to.y() - 1 : from.y();
            x0 = x1 = from.x();
        }
        FillSpan(QRect(QPoint(x0 - a, y0 - a), QPoint(x1 + b, y1 + b)).translated(origin_), color);
    } else {
        QPen qp(ToQColor(color), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter_->setPen(qp);
        painter_->drawLine(QPointF(from + origin_) + QPointF(0.5, 0.5), QPointF(to + origin_) + QPointF(0.5, 0.5));
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (!PreparePainter(pen_.Mode()))
        return;
    const bool hasPen = pen_.Style() != psClear;
    const int w = hasPen ? std::max(1, pen_.Width()) : 0;
    if (hasPen && pen_.Style() == psInsideFrame && w > 1) {
        left += LeftReach(w);
        top += LeftReach(w);
        right -= RightReach(w);
        bottom -= RightReach(w);
    }
    const int a = hasPen ? LeftReach(w) : 0, b = hasPen ? RightReach(w) : 0;
    // Inside of the outline (exclusive right and bottom).
    const QRect inner = hasPen ? QRect(QPoint(left + b + 1, top + b + 1), QPoint(right - 2 - a, bottom - 2 - a))
                               : QRect(QPoint(left, top), QPoint(right - 2, bottom - 2));
    if (brush_.Style() != bsClear && inner.isValid()) {
        const QBrush qb(ToQColor(ModeColor(brush_.Color(), pen_.Mode())), ToQtBrushStyle(brush_.Style()));
        painter_->fillRect(inner.translated(origin_), qb);
    }
    if (hasPen && w == 1 && !DashPattern(pen_.Style()).empty()) {
        // A dashed one-pixel outline: four lines, each without its end point.
        const QPoint corners[4] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        for (int i = 0; i < 4; ++i)
            PlotCosmeticLine(corners[i], corners[(i + 1) % 4]);
    } else if (hasPen && right - left >= 1 && bottom - top >= 1) {
        const QRect outer(QPoint(left - a, top - a), QPoint(right - 1 + b, bottom - 1 + b));
        const QColor c = ToQColor(ModeColor(pen_.Color(), pen_.Mode()));
        if (!inner.isValid()) {
            painter_->fillRect(outer.translated(origin_), c);
        } else {
            // The ring around the inside as four rectangles that do not
            // overlap, so that raster modes touch each pixel once.
            const QRect bands[4] = {
                QRect(QPoint(outer.left(), outer.top()), QPoint(outer.right(), inner.top() - 1)),
                QRect(QPoint(outer.left(), inner.bottom() + 1), QPoint(outer.right(), outer.bottom())),
                QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())),
                QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom())),
            };
            for (const QRect& r : bands)
                if (r.isValid())
                    painter_->fillRect(r.translated(origin_), c);
        }
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::DrawPath(int left, int top, int right, int bottom, bool ellipse, int cw, int ch)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (!PreparePainter(pen_.Mode()))
        return;
    const bool hasPen = pen_.Style() != psClear;
    const int w = hasPen ? std::max(1, pen_.Width()) : 0;
    if (hasPen && pen_.Style() == psInsideFrame && w > 1) {
        left += LeftReach(w);
        top += LeftReach(w);
        right -= RightReach(w);
        bottom -= RightReach(w);
    }
    // The outline covers what a rectangle's does: the pen reaches w div 2
    // pixels left and up of the line through left..right-1 and the rest right
    // and down. Its middle is the centre of that line's pixels for an odd
    // width, and their left and top edges for an even one.
    const double mid = hasPen && w % 2 == 0 ? 0.0 : 0.5;
    const QRectF box(left + origin_.x() + mid, top + origin_.y() + mid, right - left - 1, bottom - top - 1);
    if (brush_.Style() != bsClear)
        painter_->setBrush(QBrush(ToQColor(ModeColor(brush_.Color(), pen_.Mode())), ToQtBrushStyle(brush_.Style())));
    else
        painter_->setBrush(Qt::NoBrush);
    if (hasPen) {
        QPen qp(ToQColor(ModeColor(pen_.Color(), pen_.Mode())), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        const std::span<const int> dashes = DashPattern(pen_.Style());
        if (w == 1) {
            // One-pixel outlines are cosmetic: the raster engine draws them
            // (and ellipses in particular) without flattening curves.
            qp.setCosmetic(true);
            if (!dashes.empty())
                qp.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
        }
        painter_->setPen(qp);
    } else {
        painter_->setPen(Qt::NoPen);
    }
    if (ellipse)
        painter_->drawEllipse(box);
    else
        painter_->drawRoundedRect(box, cw / 2.0, ch / 2.0);
    painter_->setBrush(Qt::NoBrush);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    DrawPath(left, top, right, bottom, false, cornerWidth, cornerHeight);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    DrawPath(left, top, right, bottom, true, 0, 0);
}

void TCanvas::FillRect(const QRect& r)
{
    if (painter_ == nullptr || brush_.Style() == bsClear || r.isEmpty())
        return;
    if (painter_->compositionMode() != QPainter::CompositionMode_SourceOver)
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(r.translated(origin_), QBrush(ToQColor(brush_.Color()), ToQtBrushStyle(brush_.Style())));
}

void TCanvas::Polygon(const QPolygon& points)
{
    if (points.size() < 2 || !PreparePainter(pen_.Mode()))
        return;
    const bool hasPen = pen_.Style() != psClear;
    const int w = hasPen ? std::max(1, pen_.Width()) : 0;
    // The outline runs through the centres of the vertex pixels for an odd
    // width and along their top-left edges for an even one, as for ellipses.
    const double mid = hasPen && w % 2 == 0 ? 0.0 : 0.5;
    QPolygonF shape;
    shape.reserve(points.size());
    for (const QPoint& p : points)
        shape.append(QPointF(p + origin_) + QPointF(mid, mid));
    if (brush_.Style() != bsClear) {
        // The inside: the pixels whose centres the polygon holds.
        QPolygonF inside;
        inside.reserve(points.size());
        for (const QPoint& p : points)
            inside.append(QPointF(p + origin_));
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(inside);
        path.closeSubpath();
        painter_->fillPath(path, QBrush(ToQColor(ModeColor(brush_.Color(), pen_.Mode())),
                                        ToQtBrushStyle(brush_.Style())));
    }
    if (hasPen) {
        QPen qp(ToQColor(ModeColor(pen_.Color(), pen_.Mode())), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (w == 1) {
            qp.setCosmetic(true);
            const std::span<const int> dashes = DashPattern(pen_.Style());
            if (!dashes.empty())
                qp.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
        }
        painter_->setPen(qp);
        painter_->setBrush(Qt::NoBrush);
        painter_->drawPolygon(shape);
    }
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TCanvas::StretchDraw(const QRect& r, const QImage& bitmap)
{
    if (painter_ == nullptr || bitmap.isNull() || r.isEmpty())
        return;
    if (painter_->compositionMode() != QPainter::CompositionMode_SourceOver)
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect target = r.translated(origin_);
    if (target.size() == bitmap.size())
        painter_->drawImage(target.topLeft(), bitmap);
    else
        painter_->drawImage(target, bitmap);
}

void TCanvas::BeginClipRect(const QRect& r)
{
    const bool save = painter_ != nullptr;
    clipSaved_.push_back(save);
    if (!save)
        return;
    painter_->save();
    painter_->setClipRect(r.translated(origin_), Qt::IntersectClip);
}

void TCanvas::BeginClipPath(const QPainterPath& path)
{
    const bool save = painter_ != nullptr;
    clipSaved_.push_back(save);
    if (!save)
        return;
    painter_->save();
    painter_->setClipPath(path.translated(origin_), Qt::IntersectClip);
}

void TCanvas::EndClip()
{
    if (clipSaved_.empty())
        return;
    const bool saved = clipSaved_.back();
    clipSaved_.pop_back();
    if (saved && painter_ != nullptr)
        painter_->restore();
}

} // namespace pennaro
