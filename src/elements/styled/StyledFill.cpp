/*
 * Builds the fill bitmaps that the styled elements paint with, and tiles a bitmap over an area on
 * a screen canvas or a print surface. GradientBandColors gives 256 evenly stepped colours and
 * GradientBandStart splits a length into 256 bands. BuildGradientBitmap combines the two into an
 * opaque image whose last row or column is forced to the end colour. TileFill and PrintTiles step
 * a bitmap across an area and leave it to the caller's clip to cut the tiles to the shape.
 */
#include "StyledFill.h"

#include "platform/Numeric.h"

#include <QPainter>
#include <algorithm>

namespace pennaro {

namespace {
constexpr const char* kFillDirections[] = {"gdUp", "gdDown", "gdLeft", "gdRight"};

// More tiles than this in one print call are not drawn: a tile of a few
// dots over a whole page means a damaged size, not a texture.
constexpr qint64 kMostPrintedTiles = 1 << 20;
} // namespace

NameList FillDirectionNames()
{
    return kFillDirections;
}

std::array<QRgb, kGradientBands> GradientBandColors(TColor from, TColor to, TFillDirection direction)
{
    // Band 0 is drawn at the top or left, so for gdUp and gdLeft, which run towards the top or
    // left, the two ends swap.
    const bool reversed = direction == gdUp || direction == gdLeft;
    const QColor start = ToQColor(ColorToRGB(reversed ? to : from));
    const QColor end = ToQColor(ColorToRGB(reversed ? from : to));
    const int dr = end.red() - start.red(), dg = end.green() - start.green(), db = end.blue() - start.blue();
    std::array<QRgb, kGradientBands> bands{};
    // Band i adds i/255 of each channel's difference to the start, so band 0 is the start and band
    // 255 the end; red running from 0 to 255 gives band 51 a red of 51. The mask keeps each
    // channel within one byte.
    for (int i = 0; i < kGradientBands; ++i)
        bands[static_cast<std::size_t>(i)] =
            qRgb((start.red() + MulDiv(i, dr, 255)) & 0xFF, (start.green() + MulDiv(i, dg, 255)) & 0xFF,
                 (start.blue() + MulDiv(i, db, 255)) & 0xFF);
    return bands;
}

int GradientBandStart(int i, int length)
{
    // A length of 512 gives band 3 the pixels 6 and 7, and band 256 starts at the length itself,
    // so the last band always ends flush with the edge.
    return MulDiv(i, length, kGradientBands);
}

QImage BuildGradientBitmap(int width, int height, TColor from, TColor to, TFillDirection direction)
{
    // Empty sizes and failed allocations both give a null image, which TileFill and PrintTiles
    // skip.
    if (width < 1 || height < 1)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto bands = GradientBandColors(from, to, direction);
    const bool horizontal = direction == gdLeft || direction == gdRight;
    if (horizontal) {
        // One row holds the bands; the other rows copy it.
        auto* first = reinterpret_cast<QRgb*>(image.scanLine(0));
        for (int i = 0; i < kGradientBands; ++i)
            std::fill(first + GradientBandStart(i, width), first + GradientBandStart(i + 1, width),
                      bands[static_cast<std::size_t>(i)]);
        for (int y = 1; y < height; ++y)
            std::copy(first, first + width, reinterpret_cast<QRgb*>(image.scanLine(y)));
    } else {
        for (int i = 0; i < kGradientBands; ++i)
            for (int y = GradientBandStart(i, height); y < GradientBandStart(i + 1, height); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(row, row + width, bands[static_cast<std::size_t>(i)]);
            }
    }
    // In areas up to 128 pixels long the last band rounds away to nothing,
    // and the gradient would never reach its end colour; the last pixel row
    // (or column) shows it.
    const QRgb last = bands[kGradientBands - 1];
    // Band 255 beginning at or past the edge means it covers no pixel, so the end colour is
    // written over the last column or row instead.
    if (horizontal && GradientBandStart(kGradientBands - 1, width) >= width)
        for (int y = 0; y < height; ++y)
            reinterpret_cast<QRgb*>(image.scanLine(y))[width - 1] = last;
    if (!horizontal && GradientBandStart(kGradientBands - 1, height) >= height) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(height - 1));
        std::fill(row, row + width, last);
    }
    return image;
}

QImage BuildSolidBitmap(int width, int height, TColor color)
{
    if (width < 1 || height < 1)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(ToQColor(ColorToRGB(color)));
    return image;
}

void TileFill(TCanvas& canvas, const QImage& bitmap, int width, int height, QSize tileSize)
{
    if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1 || tileSize.width() < 1 ||
        tileSize.height() < 1)
        return;
    // Tiles start at the origin and step by the tile size, so the last row and column may run past
    // width and height; the canvas clip cuts them off.
    for (int y = 0; y < height; y += tileSize.height())
        for (int x = 0; x < width; x += tileSize.width())
            canvas.StretchDraw(QRect(x, y, tileSize.width(), tileSize.height()), bitmap);
}

void PrintTiles(TPrintSurface& surface, const QImage& bitmap, const QRect& paperDots, QSize tileSize, bool assembled)
{
    if (bitmap.isNull() || bitmap.width() < 1 || bitmap.height() < 1)
        return;
    const int tw = tileSize.width(), th = tileSize.height();
    if (tw < 1 || th < 1)
        return;
    const qint64 spanX = qint64(paperDots.right()) - paperDots.left();
    const qint64 spanY = qint64(paperDots.bottom()) - paperDots.top();
    // Each loop runs at most span/tile + 2 times: a span of 1000 dots with 300-dot tiles gives x =
    // 0, 300, 600, 900 and 1200, five steps. The 64-bit product bounds the draw calls before any
    // is made.
    if (spanX < 0 || spanY < 0 || (spanX / tw + 2) * (spanY / th + 2) > kMostPrintedTiles)
        return;
    const double hdpi = surface.XDPI(), vdpi = surface.YDPI();
    const int L = paperDots.left(), T = paperDots.top();
    // The rectangle is inclusive of its right and bottom dots. It is painted white, tiled in dot
    // units, and sent in one call scaled to its size in inches.
    if (assembled) {
        QImage whole(static_cast<int>(spanX) + 1, static_cast<int>(spanY) + 1, QImage::Format_RGB32);
        if (whole.isNull())
            return;
        whole.fill(Qt::white);
        {
            QPainter p(&whole);
            for (qint64 y = 0; y < spanY + th; y += th)
                for (qint64 x = 0; x < spanX + tw; x += tw)
                    p.drawImage(QRect(int(x), int(y), tw, th), bitmap);
        }
        surface.StretchDraw(L / hdpi, T / vdpi, paperDots.right() / hdpi, paperDots.bottom() / vdpi, whole);
        return;
    }
    for (qint64 y = 0; y < spanY + th; y += th)
        for (qint64 x = 0; x < spanX + tw; x += tw) {
            const double left = (L + x) / hdpi, top = (T + y) / vdpi;
            surface.StretchDraw(left, top, left + tw / hdpi + 0.01, top + th / vdpi + 0.01, bitmap);
        }
}

} // namespace pennaro
