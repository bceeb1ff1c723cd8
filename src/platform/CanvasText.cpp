// Text output and measuring of the canvas.

#include "Canvas.h"

#include "Color.h"

#include <QPainter>
#include <QTransform>

namespace pennaro {

const TCanvas::ResolvedFont& TCanvas::Resolved() const
{
    // The drawing font is resolved once for each font the canvas is given,
    // not on every measurement or output.
    ResolvedFont& r = resolved_;
    if (r.metrics && r.height == font_.Height() && r.style == font_.Style() && r.pitch == font_.Pitch() &&
        r.name == font_.Name())
        return r;
    r.name = font_.Name();
    r.height = font_.Height();
    r.style = font_.Style();
    r.pitch = font_.Pitch();
    r.face = ResolveFace(r.name);
    r.font = DrawingFont(font_, r.height);
    r.metrics.emplace(r.font);
    return r;
}

TTextMetric TCanvas::TextMetrics() const
{
    const ResolvedFont& r = Resolved();
    const QFontMetrics& m = *r.metrics;
    TTextMetric t;
    t.Ascent = m.ascent();
    t.Descent = m.descent();
    t.Height = t.Ascent + t.Descent;
    t.InternalLeading = std::max(0, t.Height - r.font.pixelSize());
    t.ExternalLeading = std::max(0, m.leading());
    t.AveCharWidth = m.averageCharWidth();
    return t;
}

QSize TCanvas::TextExtent(const QString& text) const
{
    const ResolvedFont& r = Resolved();
    const QFontMetrics& m = *r.metrics;
    return QSize(m.horizontalAdvance(TextForFace(r.face, text)), m.ascent() + m.descent());
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    DrawText(nullptr, x, y, text);
}

void TCanvas::TextRect(const QRect& clip, int x, int y, const QString& text)
{
    DrawText(&clip, x, y, text);
}

void TCanvas::DrawText(const QRect* clip, int x, int y, const QString& text)
{
    if (painter_ == nullptr || text.isEmpty())
        return;
    if (clip != nullptr && clip->isEmpty())
        return;
    const ResolvedFont& r = Resolved();
    const QString drawn = TextForFace(r.face, text);
    if (drawn.isEmpty())
        return;
    const QFontMetrics& m = *r.metrics;
    const QPoint start = textAlign_ == TTextAlign::TopLeft
                             ? QPoint(0, m.ascent())
                             : QPoint(-(m.horizontalAdvance(drawn) / 2), -m.descent());
    QTransform place;
    place.translate(x, y);
    if (escapement_ % 3600 != 0)
        place.rotate(-escapement_ / 10.0);

    // Clipping costs every vector page a saved state and a clip path, so it
    // is only set up when the text's ink and cell could reach outside the
    // clip rectangle; the output is the same either way.
    bool clipped = false;
    if (clip != nullptr) {
        const QRect cell(start.x(), start.y() - m.ascent(), m.horizontalAdvance(drawn), m.ascent() + m.descent());
        const QRect ink = m.boundingRect(drawn).translated(start) | cell;
        clipped = !clip->contains(place.mapRect(ink));
    }
    if (clipped) {
        painter_->save();
        painter_->setClipRect(clip->translated(origin_), Qt::IntersectClip);
    }
    PreparePainter(pmCopy);
    if (painter_->font() != r.font)
        painter_->setFont(r.font);
    painter_->setPen(ToQColor(font_.Color()));
    painter_->setBrush(Qt::NoBrush);
    if (escapement_ % 3600 == 0) {
        // Upright text needs no change of the painter's transform.
        painter_->drawText(start + origin_ + QPoint(x, y), drawn);
    } else {
        const QTransform before = painter_->worldTransform();
        painter_->translate(origin_.x(), origin_.y());
        painter_->setWorldTransform(place, true);
        painter_->drawText(start, drawn);
        painter_->setWorldTransform(before);
    }
    if (clipped)
        painter_->restore();
}

} // namespace pennaro
