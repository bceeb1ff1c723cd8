// Text output and measuring of the canvas.

#include "Canvas.h"

#include "Color.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <limits>

namespace pennaro {

namespace {

// Text longer than this is measured by adding up its characters' advances
// and drawn only as far as it can reach the clip rectangle, so that a huge
// caption costs what shows of it, not what is stored. Advances are whole
// pixels without pair kerning, so the sum is the width of the whole text.
constexpr qsizetype kLongText = 1024;

// Length of the character starting at i: surrogate pairs stay together.
qsizetype CharLength(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

int Advance(const QFontMetrics& m, const QString& text, qsizetype i, qsizetype length)
{
    return length == 1 ? m.horizontalAdvance(text[i]) : m.horizontalAdvance(text.mid(i, length));
}

int TextAdvance(const QFontMetrics& m, const QString& text)
{
    if (text.size() <= kLongText)
        return m.horizontalAdvance(text);
    qint64 sum = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = CharLength(text, i);
        sum += Advance(m, text, i, n);
        i += n;
    }
    return static_cast<int>(std::clamp<qint64>(sum, 0, std::numeric_limits<int>::max()));
}

} // namespace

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
    return QSize(TextAdvance(m, TextForFace(r.face, text)), m.ascent() + m.descent());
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
    QString drawn = TextForFace(r.face, text);
    if (drawn.isEmpty())
        return;
    const QFontMetrics& m = *r.metrics;
    QPoint start = textAlign_ == TTextAlign::TopLeft ? QPoint(0, m.ascent())
                                                     : QPoint(-(TextAdvance(m, drawn) / 2), -m.descent());
    QTransform place;
    place.translate(x, y);
    if (escapement_ % 3600 != 0)
        place.rotate(-escapement_ / 10.0);

    // Clipping costs every vector page a saved state and a clip path, so it
    // is only set up when the text's ink and cell could reach outside the
    // clip rectangle; the output is the same either way.
    bool clipped = false;
    if (clip != nullptr && drawn.size() > kLongText) {
        if (!CutToClip(*clip, place, m, drawn, start))
            return;
        clipped = true;
    } else if (clip != nullptr) {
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

bool TCanvas::CutToClip(const QRect& clip, const QTransform& place, const QFontMetrics& m, QString& drawn,
                        QPoint& start)
{
    // Where the clip rectangle lies along the baseline, measured from the
    // text's start; glyphs may reach a cell's height beyond their advance.
    const QPointF o = place.map(QPointF(start));
    const QPointF d = place.map(QPointF(start) + QPointF(1, 0)) - o;
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (const QPointF corner : {QPointF(clip.topLeft()), QPointF(clip.topRight()) + QPointF(1, 0),
                                 QPointF(clip.bottomLeft()) + QPointF(0, 1),
                                 QPointF(clip.bottomRight()) + QPointF(1, 1)}) {
        const double t = QPointF::dotProduct(corner - o, d);
        low = std::min(low, t);
        high = std::max(high, t);
    }
    const double slack = m.height() + m.maxWidth();
    low -= slack;
    high += slack;
    qint64 pos = 0, firstPos = 0;
    qsizetype first = -1, end = drawn.size();
    for (qsizetype i = 0; i < drawn.size();) {
        if (pos > high) {
            end = i;
            break;
        }
        const qsizetype n = CharLength(drawn, i);
        const int advance = Advance(m, drawn, i, n);
        if (first < 0 && pos + advance >= low) {
            first = i;
            firstPos = pos;
        }
        pos += advance;
        i += n;
    }
    if (first < 0 || first >= end)
        return false;
    drawn = drawn.mid(first, end - first);
    start.rx() += static_cast<int>(firstPos);
    return true;
}

} // namespace pennaro
