#pragma once
// A print surface over a QPainter the caller already holds (an image, a PDF
// writer): the print engine's page in inches, drawn straight onto that
// painter. Inches become device pixels after the unprintable margins are
// taken off.

#include "printengine/BaseReport.h"

namespace pennaro {

class TPainterPrintSurface : public TBaseReport {
public:
    // dpiX, dpiY: device pixels per inch; margins: unprintable left and top
    // margins in inches (the device's origin lies there).
    TPainterPrintSurface(QPainter* painter, double dpiX, double dpiY, QPointF marginsInches = {})
    {
        SetDeviceMetrics(dpiX, dpiY, QMarginsF(marginsInches.x(), marginsInches.y(), 0, 0));
        SetPainter(painter);
    }
};

} // namespace pennaro
