#pragma once
// The texture of the benchmarks' styled elements: a 16 x 16 blue tile with a
// light diagonal, so that tiling shows.

#include <QImage>

inline QImage StripedTile()
{
    QImage tile(16, 16, QImage::Format_RGB32);
    tile.fill(QColor(40, 120, 200));
    for (int i = 0; i < 16; ++i)
        tile.setPixel(i, 15 - i, qRgb(240, 240, 255));
    return tile;
}
