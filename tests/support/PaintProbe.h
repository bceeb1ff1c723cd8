#pragma once
// Paints one element onto a white image at (0, 0) and reads pixels back.

#include "elements/GGraphc.h"

#include <QImage>
#include <QPainter>

namespace pennaro::test {

inline QImage PaintElement(TGGraphicControl& e, QSize size = QSize(120, 60))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TCanvas canvas;
    canvas.Begin(&p);
    e.PaintTo(canvas, 0, 0);
    return image;
}

inline bool Ink(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// The inked columns of a row, as a range "first..last" or "" when none.
inline QString InkSpan(const QImage& image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (Ink(image, x, y)) {
            if (first < 0)
                first = x;
            last = x;
        }
    return first < 0 ? QString() : QStringLiteral("%1..%2").arg(first).arg(last);
}

inline int InkRowsAt(const QImage& image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += Ink(image, x, y) ? 1 : 0;
    return n;
}

} // namespace pennaro::test
