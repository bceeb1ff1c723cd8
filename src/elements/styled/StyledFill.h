#pragma once
// The fills both styled elements share: the 256-band colour gradient, the
// tiling of a bitmap through a clip region on screen, and the same two on
// the print surface.

#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Persistent.h"
#include "platform/PrintSurface.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>

namespace pennaro {

enum TFillDirection { gdUp, gdDown, gdLeft, gdRight };

NameList FillDirectionNames();

inline constexpr int kGradientBands = 256;

// The gradient from `from` in the direction named towards `to`: band 0 lies
// at the top (vertical) or the left (horizontal), so it holds `to` for gdUp
// and gdLeft and `from` for gdDown and gdRight. Band 255 is exactly the other
// end. Colours are resolved to RGB first.
std::array<QRgb, kGradientBands> GradientBandColors(TColor from, TColor to, TFillDirection direction);

// Band i of an area `length` long: from MulDiv(i, length, 256) up to
// MulDiv(i + 1, length, 256); areas shorter than 256 have empty bands.
int GradientBandStart(int i, int length);

// The gradient as an opaque width by height bitmap (null for an empty size).
// Its last pixel row (or column) always has the end colour.
QImage BuildGradientBitmap(int width, int height, TColor from, TColor to, TFillDirection direction);

// An opaque width by height bitmap of one colour (null for an empty size).
QImage BuildSolidBitmap(int width, int height, TColor color);

// Tiles the bitmap over (0, 0)-(width, height) of the canvas, row by row,
// each tile stretched to tileSize; the canvas's clip cuts the tiles to the
// shape. An empty bitmap or tile fills nothing.
void TileFill(TCanvas& canvas, const QImage& bitmap, int width, int height, QSize tileSize);

// Tiles the bitmap over the dot rectangle (left, top, right, bottom counted
// from the paper's corner), each tile tileSize dots. assembled: one bitmap
// of the whole rectangle is built and drawn once (for previews on screens
// of few colours); otherwise each tile is drawn by itself, 0.01 inch larger
// to the right and below so that neighbouring tiles overlap and no hairline
// gaps show.
void PrintTiles(TPrintSurface& surface, const QImage& bitmap, const QRect& paperDots, QSize tileSize, bool assembled);

} // namespace pennaro
