// Text output and measuring of the canvas.

#include "Canvas.h"

#include "Color.h"

#include <QPainter>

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
    painter_->save();
    PreparePainter(pmCopy);
    if (clip != nullptr)
        painter_->setClipRect(clip->translated(origin_), Qt::IntersectClip);
    painter_->setFont(r.font);
    painter_->setPen(ToQColor(font_.Color()));
    painter_->setBrush(Qt::NoBrush);
    painter_->translate(origin_.x() + x, origin_.y() + y);
    if (escapement_ % 3600 != 0)
        painter_->rotate(-escapement_ / 10.0);
    if (textAlign_ == TTextAlign::TopLeft)
        painter_->drawText(0, m.ascent(), drawn);
    else
        painter_->drawText(-(m.horizontalAdvance(drawn) / 2), -m.descent(), drawn);
    painter_->restore();
}

} // namespace pennaro
