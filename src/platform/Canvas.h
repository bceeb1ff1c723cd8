#pragma once
// A drawing surface with the geometry of the original platform, over QPainter:
// rectangles, rounded rectangles and ellipses leave out their right and bottom
// edges, lines leave out their end point, wide pens are centred on the figure's
// outline, and the pen's mode (XOR and the other raster modes) applies to
// everything the pen and brush draw.

#include "FontFaces.h"
#include "Pen.h"
#include "Font.h"

#include <QFontMetrics>
#include <QPainterPath>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <optional>
#include <vector>

class QImage;
class QPainter;

namespace pennaro {

// The measures of the canvas font, in pixels: the cell height is the ascent
// plus the descent; the internal leading is what the cell holds above the
// character height.
struct TTextMetric {
    int Height = 0;
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int AveCharWidth = 0;
};

// Where text output puts its reference point: the top-left corner of the
// character cell, or the middle of its bottom edge.
enum class TTextAlign { TopLeft, BottomCenter };

class TCanvas {
public:
    TCanvas();

    // Draws through this painter until End (or the next Begin).
    void Begin(QPainter* painter);
    void End();
    QPainter* Painter() const { return painter_; }

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }

    // Logical (0, 0) falls on this point of the painter's surface.
    QPoint Origin() const { return origin_; }
    void SetOrigin(QPoint p) { origin_ = p; }

    QPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
    // A line from the pen position to (x, y), without (x, y) itself.
    void LineTo(int x, int y);

    // (left, top, right, bottom): the outline runs through left..right-1 and
    // top..bottom-1; a pen of width w reaches w div 2 beyond it to the left
    // and top and w-1-(w div 2) to the right and bottom.
    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    // The brush over the rectangle, whatever the pen's mode.
    void FillRect(const QRect& r);
    // A closed polygon through the points: filled with the brush (alternate
    // rule), outlined with the pen.
    void Polygon(const QPolygon& points);
    // The bitmap stretched into the rectangle (right and bottom excluded),
    // its pixels copied unchanged.
    void StretchDraw(const QRect& r, const QImage& bitmap);

    // --- Clip regions ---------------------------------------------------------
    // Drawing until the matching EndClip stays inside the region as well as
    // inside whatever clip was in force. A rectangle region covers
    // left..right-1 and top..bottom-1; a path region the pixels whose centres
    // it holds (by its fill rule). Pairs may nest.
    void BeginClipRect(const QRect& r);
    void BeginClipPath(const QPainterPath& path);
    void EndClip();

    // --- Text (in the font's colour, without background) ---------------------
    // Measuring needs no painter: the canvas measures with the font alone.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    // Rotation of text output, in tenths of a degree counter-clockwise.
    int Escapement() const { return escapement_; }
    void SetEscapement(int tenths) { escapement_ = tenths; }
    TTextAlign TextAlign() const { return textAlign_; }
    void SetTextAlign(TTextAlign a) { textAlign_ = a; }

    TTextMetric TextMetrics() const;
    // Width: the advances of the characters; height: the cell height.
    QSize TextExtent(const QString& text) const;
    int TextWidth(const QString& text) const { return TextExtent(text).width(); }
    int TextHeight(const QString& text) const { return TextExtent(text).height(); }
    void TextOut(int x, int y, const QString& text);
    // As TextOut, drawing nothing outside the clip rectangle.
    void TextRect(const QRect& clip, int x, int y, const QString& text);

    // --- Glyph paths (text art): logical coordinates, canvas origin applied
    // when drawing ---------------------------------------------------------
    // The outlines of text in the canvas font with the top-left corner of
    // the character cell at (x, y). A face without outlines gives an empty
    // path.
    QPainterPath TextPath(int x, int y, const QString& text) const;
    // The inside of path (winding rule) in the brush colour, whatever the
    // pen; a hollow brush fills nothing.
    void FillPath(const QPainterPath& path);
    // The inside of path covered with tile repeated from anchor on, rows
    // and columns of whole tiles as a tiling loop would draw them.
    void FillPathWithTiles(const QPainterPath& path, const QImage& tile, QPoint anchor);
    // The outline of path with the pen: its colour, width in pixels and
    // style (dashes for one-pixel pens only, as wide pens draw solid).
    void StrokePath(const QPainterPath& path);

private:
    struct ResolvedFont {
        QString name;
        int height = 0;
        TFontStyles style = 0;
        TFontPitch pitch = fpDefault;
        TFontFace face;
        QFont font;
        std::optional<QFontMetrics> metrics;
    };
    const ResolvedFont& Resolved() const;
    void DrawText(const QRect* clip, int x, int y, const QString& text);
    // Cuts long text to the characters that can reach the clip rectangle and
    // moves start past the ones cut off in front; false when none can.
    static bool CutToClip(const QRect& clip, const QTransform& place, const QFontMetrics& m, QString& drawn,
                          QPoint& start);

    bool PreparePainter(TPenMode mode);
    void FillSpan(const QRect& deviceRect, TColor color);
    void PlotCosmeticLine(QPoint from, QPoint to);
    void DrawPath(int left, int top, int right, int bottom, bool ellipse, int cw, int ch);

    QPainter* painter_ = nullptr;
    // One entry per clip not yet ended: whether it saved the painter.
    std::vector<bool> clipSaved_;
    TPen pen_;
    TBrush brush_;
    QPoint origin_;
    QPoint penPos_;
    TFont font_;
    int escapement_ = 0;
    TTextAlign textAlign_ = TTextAlign::TopLeft;
    mutable ResolvedFont resolved_;
};

} // namespace pennaro
