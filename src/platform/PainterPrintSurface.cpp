/*
 * Draws shapes given in inches onto a QPainter device. DevicePoint takes off the unprintable
 * margins, scales by the device resolution and rounds halves to even. SetPen and SetBrush only
 * store the tool, and each drawing call hands it to the painter through Apply before it draws.
 */
#include "PainterPrintSurface.h"

#include "Numeric.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace pennaro {

TPainterPrintSurface::TPainterPrintSurface(QPainter* painter, double dpiX, double dpiY, QPointF marginsInches)
    : painter_(painter), dpiX_(dpiX), dpiY_(dpiY), margins_(marginsInches)
{
    pen_ = QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    brush_ = QBrush(Qt::white);
}

QPoint TPainterPrintSurface::DevicePoint(double x, double y) const
{
    // Example: 1.5 in with a 0.25 in margin at 300 dpi gives Round(1.25 * 300) = 375.
    return QPoint(Round((x - margins_.x()) * dpiX_), Round((y - margins_.y()) * dpiY_));
}

void TPainterPrintSurface::SetPen(TColor color, TPenStyle style, int width, TPenMode mode)
{
    int px = width;
    // A negative width is in hundredths of an inch: -50 at 300 dpi gives 150 pixels, and any
    // result below 1 becomes 1.
    if (width < 0)
        px = Round(-width / 100.0 * dpiX_);
    penWidth_ = std::max(1, px);
    penClear_ = style == psClear || mode == pmNop;
    // psInsideFrame and any unlisted style draw as a solid line. pmBlack and pmWhite replace the
    // colour, and every other mode keeps the given colour.
    Qt::PenStyle qs = Qt::SolidLine;
    switch (style) {
    case psDash: qs = Qt::DashLine; break;
    case psDot: qs = Qt::DotLine; break;
    case psDashDot: qs = Qt::DashDotLine; break;
    case psDashDotDot: qs = Qt::DashDotDotLine; break;
    case psClear: qs = Qt::NoPen; break;
    default: break;
    }
    QColor c = ToQColor(mode == pmBlack ? clBlack : mode == pmWhite ? clWhite : color);
    pen_ = QPen(c, penWidth_, qs, Qt::SquareCap, Qt::MiterJoin);
}

void TPainterPrintSurface::SetBrush(TColor color, TBrushStyle style, const QImage* bitmap)
{
    // A non-empty bitmap replaces both colour and style as a pattern brush.
    if (bitmap != nullptr && !bitmap->isNull()) {
        brush_ = QBrush(*bitmap);
        return;
    }
    brush_ = QBrush(ToQColor(color), ToQtBrushStyle(style));
}

void TPainterPrintSurface::Apply()
{
    painter_->setPen(penClear_ ? QPen(Qt::NoPen) : pen_);
    painter_->setBrush(brush_);
}

void TPainterPrintSurface::MoveTo(double x, double y)
{
    pos_ = DevicePoint(x, y);
}

void TPainterPrintSurface::LineTo(double x, double y)
{
    QPoint to = DevicePoint(x, y);
    if (!penClear_) {
        Apply();
        QPen flat = pen_;
        // Flat caps end the line at its end points instead of half a pen width beyond them.
        flat.setCapStyle(Qt::FlatCap);
        painter_->setPen(flat);
        painter_->drawLine(pos_, to);
    }
    pos_ = to;
}

void TPainterPrintSurface::Rectangle(double x1, double y1, double x2, double y2)
{
    Apply();
    // QRect built from two corners includes the bottom-right pixel, so one pixel is taken off to
    // leave the far edge out: 0 to 1 in at 300 dpi covers pixels 0 to 299.
    painter_->drawRect(QRect(DevicePoint(x1, y1), DevicePoint(x2, y2) - QPoint(1, 1)));
}

void TPainterPrintSurface::RoundRect(double x1, double y1, double x2, double y2, double cornerWidth,
                                     double cornerHeight)
{
    Apply();
    // The corner sizes are full widths and heights in inches, while the painter takes radii, hence
    // the halving.
    painter_->drawRoundedRect(QRect(DevicePoint(x1, y1), DevicePoint(x2, y2) - QPoint(1, 1)),
                              cornerWidth * dpiX_ / 2.0, cornerHeight * dpiY_ / 2.0);
}

void TPainterPrintSurface::Ellipse(double x1, double y1, double x2, double y2)
{
    Apply();
    painter_->drawEllipse(QRect(DevicePoint(x1, y1), DevicePoint(x2, y2) - QPoint(1, 1)));
}

} // namespace pennaro
