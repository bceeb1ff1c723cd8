#pragma once
// What an element draws on when it prints: a page measured in inches from the
// paper's top-left edge. The print engine and the PDF writer implement it.
//
// Some operations work in dots, the device's own pixels: a dot position is
// counted from the printable corner of the paper, so a paper position in
// inches p becomes Trunc(p x dpi) minus the unprintable margin in dots.

#include "Font.h"
#include "Pen.h"

#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QImage;
class QPainter;

namespace pennaro {

class TPrintSurface {
public:
    virtual ~TPrintSurface() = default;

    // --- The device -----------------------------------------------------------
    // Dots per inch across and down.
    virtual double XDPI() const = 0;
    virtual double YDPI() const = 0;
    // The margins of the paper the device cannot reach, in inches.
    virtual double UnprintableLeft() const = 0;
    virtual double UnprintableTop() const = 0;
    // The dot rectangle between two corners in inches, the right and bottom
    // edges excluded.
    virtual QRect DotRect(double x1, double y1, double x2, double y2) const = 0;

    // --- Pens and brushes -----------------------------------------------------
    // width > 0: device pixels; width < 0: that many hundredths of an inch;
    // never thinner than one device pixel.
    virtual void SetPen(TColor color, TPenStyle style, int width, TPenMode mode) = 0;
    virtual void SetBrush(TColor color, TBrushStyle style, const QImage* bitmap = nullptr) = 0;

    // --- Figures in inches ----------------------------------------------------
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
    virtual void RoundRect(double x1, double y1, double x2, double y2, double cornerWidth, double cornerHeight) = 0;
    virtual void Ellipse(double x1, double y1, double x2, double y2) = 0;
    // The bitmap stretched into the rectangle, its pixels copied unchanged.
    // Drawing the same QImage again reuses what the device already holds of
    // it (a PDF stores it once).
    virtual void StretchDraw(double x1, double y1, double x2, double y2, const QImage& bitmap) = 0;

    // --- Figures in dots ------------------------------------------------------
    // Outlined with the pen, filled with the brush by the winding rule.
    virtual void Polygon(const QPolygon& dots) = 0;
    // The brush over the rectangle (its right and bottom edges excluded); no
    // outline.
    virtual void FillRect(const QRect& dots) = 0;

    // --- Clip regions ---------------------------------------------------------
    // Drawing from a BeginClip... to its EndClip stays inside the region
    // (within any clip already in force). Pairs may nest.
    virtual void BeginClip(double x1, double y1, double x2, double y2) = 0;
    virtual void BeginClipEllipse(double x1, double y1, double x2, double y2) = 0;
    virtual void BeginClipRoundRect(double x1, double y1, double x2, double y2, double cornerWidth,
                                    double cornerHeight) = 0;
    // A polygon in dots, by the winding rule.
    virtual void BeginClipPolygon(const QPolygon& dots) = 0;
    // The path made between BeginPath and EndPath.
    virtual void BeginClipPath() = 0;
    virtual void EndClip() = 0;

    // --- Text -----------------------------------------------------------------
    // The text font: a face name as designs name it, the size in points, the
    // styles (bold, italic and underline are used) and the colour.
    virtual void SetFont(const QString& name, double points, TFontStyles styles, TColor color) = 0;
    // Transparent text draws the letters only; opaque text fills its cell
    // with the brush's colour first. Text starts transparent.
    virtual void SetTextTransparent(bool transparent) = 0;
    // The line height of the text font in inches.
    virtual double LineHeight() const = 0;
    // Text with its baseline at y, starting at x (inches). Between BeginPath
    // and EndPath the letters' outlines go into the path instead.
    virtual void PrintAt(double x, double baselineY, const QString& text) = 0;

    // --- Paths ----------------------------------------------------------------
    // A new, empty path; text printed until EndPath adds its outlines.
    virtual void BeginPath() = 0;
    virtual void EndPath() = 0;
    // The path's outline drawn with the pen.
    virtual void StrokePath() = 0;

    // --- Pictures -------------------------------------------------------------
    // A vector picture: what draw paints over (0, 0)-(size) in its own
    // pixels, stretched into the rectangle between the two corners. Text in
    // it stays text. Like a metafile, the frame scales the drawing but does
    // not clip it. (The drawing goes straight to the page under the
    // stretching transform: a recorded QPicture would resolve its fonts
    // again for the page's resolution and print them at the wrong size.)
    using PictureDrawing = std::function<void(QPainter& painter)>;
    virtual void StretchPicture(double x1, double y1, double x2, double y2, QSize size,
                                const PictureDrawing& draw) = 0;
};

} // namespace pennaro
