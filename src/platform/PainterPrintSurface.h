#pragma once
// A print surface over a QPainter on a printer or PDF device: inches become
// device pixels after the unprintable margins are taken off.

#include "PrintSurface.h"

#include <QPointF>
#include <QPen>
#include <QBrush>

class QPainter;

namespace pennaro {

class TPainterPrintSurface : public TPrintSurface {
public:
    // dpiX, dpiY: device pixels per inch; margins: unprintable left and top
    // margins in inches (the device's origin lies there).
    TPainterPrintSurface(QPainter* painter, double dpiX, double dpiY, QPointF marginsInches = {});

    void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) override;
    void SetBrush(TColor color, TBrushStyle style, const QImage* bitmap = nullptr) override;
    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) override;
    void Ellipse(double x1, double y1, double x2, double y2) override;

    // Device position of a point in inches (nearest pixel).
    QPoint DevicePoint(double x, double y) const;
    // Pen width in device pixels as the last SetPen gave it.
    int PenWidthPixels() const { return penWidth_; }

private:
    void Apply();

    QPainter* painter_;
    double dpiX_, dpiY_;
    QPointF margins_;
    QPen pen_;
    QBrush brush_;
    int penWidth_ = 1;
    bool penClear_ = false;
    QPoint pos_;
};

} // namespace pennaro
