#pragma once
// The styled shape: one of ten outlines (rectangle, rounded rectangle,
// ellipse, diamond, star or regular polygon, four triangles), filled with a
// solid colour, a tiled texture or a 256-band gradient, with an optional hard
// drop shadow towards a corner and an outline pen.
//
// Its enumerations live inside the class: the styled text has a surface
// type of the same stored names but other values.

#include "StyledFill.h"
#include "TextureBitmap.h"
#include "elements/GGraphc.h"

#include <QImage>
#include <QPolygon>
#include <functional>
#include <memory>

namespace pennaro {

class TSuperShape : public TGGraphicControl {
public:
    enum TGPShapeType {
        gstRectangle, gstRoundRect, gstEllipse, gstDiamond, gstStar,
        gstTriangleLeft, gstTriangleRight, gstTriangleUp, gstTriangleDown, gstPolyGon,
    };
    enum TSurfaceType { stBrushTransparent, stBrushPattern, stBrushImage, stGradientFill };
    enum TShadowOrient { soNone, soLowerRight, soUpperRight, soUpperLeft, soLowerLeft };

    static NameList ShapeTypeNames();
    static NameList SurfaceTypeNames();
    static NameList ShadowOrientNames();

    explicit TSuperShape(TComponent* owner);
    ~TSuperShape() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    // --- Published properties, in their stored order -------------------------
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor v);
    TFillDirection FillDirection() const { return fillDirection_; }
    void SetFillDirection(TFillDirection v);
    // Stored and copied; changes nothing that is drawn.
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor v);
    TColor GradientToColor() const { return gradientToColor_; }
    void SetGradientToColor(TColor v);
    TTextureBitmap* Image() const { return image_.get(); }
    // A bitmap is copied into the texture; none empties it.
    void SetImage(const TTextureBitmap* v);
    int InVectorPercent() const { return inVectorPercent_; }
    void SetInVectorPercent(int v); // 0..100
    TColor OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(TColor v);
    TPenStyle OutlineStyle() const { return outlineStyle_; }
    void SetOutlineStyle(TPenStyle v);
    int OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(int v);
    // Stored and copied; changes nothing that is drawn.
    TBrushStyle Pattern() const { return pattern_; }
    void SetPattern(TBrushStyle v);
    int RoundPerc() const { return roundPerc_; }
    void SetRoundPerc(int v);
    TColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(TColor v);
    int ShadowDepth() const { return shadowDepth_; }
    // At most Width div 2 and Height div 2.
    void SetShadowDepth(int v);
    TShadowOrient ShadowOrient() const { return shadowOrient_; }
    void SetShadowOrient(TShadowOrient v);
    TGPShapeType Shape() const { return shape_; }
    // Becoming a star brings a star's look back: inner points pulled in,
    // at least ten vertices, the first one up.
    void SetShape(TGPShapeType v);
    int StartingAngle() const { return startingAngle_; }
    void SetStartingAngle(int v); // 0..359
    TSurfaceType SurfaceType() const { return surfaceType_; }
    // A texture does not survive a change to another surface type; a
    // transparent shape drops its shadow and keeps an outline.
    void SetSurfaceType(TSurfaceType v);
    int Vectors() const { return vectors_; }
    void SetVectors(int v); // 3..60
    QString LastBitmapFileNameandPath() const { return lastBitmapPath_; }
    void SetLastBitmapFileNameandPath(const QString& v) { lastBitmapPath_ = v; }

    // --- Geometry -----------------------------------------------------------------
    // The shape's rectangle P and its shadow's Q, element pixels at the
    // current zoom (right and bottom edges exclusive).
    struct ShapeRects {
        TRect shape, shadow;
    };
    ShapeRects CalcShapeRects() const;
    // The vertices of a polygon outline (diamond, triangles, star, polygon)
    // whose box starts at (left, top) and is w by h; empty for the others.
    QPolygon OutlinePoints(int left, int top, int w, int h) const;
    // The corner of the rounded rectangle, from the element's whole size.
    int RoundCorner() const;

    // --- Operations -----------------------------------------------------------------
    // Copies every look property of source, then its size.
    void AssignShape(const TSuperShape& source);
    // Opens the properties dialog on a preview copy; on OK the element takes
    // the preview's look back in one change.
    void ShowProperties();
    // The properties dialog: it edits the preview shape and the last texture
    // path, and says whether the user confirmed. Unset, the dialog does not
    // open.
    static std::function<bool(TSuperShape& preview, QString& lastTexturePath)> PropertiesDialog;

    void Loaded() override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    // The fill bitmaps as the next paint uses them (built when stale).
    const QImage& GradientBitmap();
    const QImage& SolidBitmap();
    // The printed gradient: a pixel per band, stretched over the band area.
    const QImage& PrintedBands();

protected:
    void Paint() override;

private:
    bool IsPolygon() const;
    QPainterPath Region(const TRect& r) const;
    void DrawOutline(TCanvas& c, const TRect& r, int w, int h);
    void TakeLook(const TSuperShape& source);

    TColor backColor_ = clRed;
    TFillDirection fillDirection_ = gdUp;
    TColor foreColor_ = clBlack;
    TColor gradientToColor_ = clBlue;
    std::unique_ptr<TTextureBitmap> image_;
    int inVectorPercent_ = 50;
    TColor outlineColor_ = clBlack;
    TPenStyle outlineStyle_ = psSolid;
    int outlineWidth_ = 1;
    TBrushStyle pattern_ = bsClear;
    int roundPerc_ = 25;
    TColor shadowColor_ = clBlack;
    int shadowDepth_ = 5;
    TShadowOrient shadowOrient_ = soNone;
    TGPShapeType shape_ = gstStar;
    int startingAngle_ = 90;
    TSurfaceType surfaceType_ = stGradientFill;
    int vectors_ = 10;
    QString lastBitmapPath_;

    // The gradient and solid bitmaps with what they were built from; a
    // paint rebuilds them only when an input changed.
    struct FillCache {
        QImage bitmap;
        int width = -1, height = -1;
        TColor a = 0, b = 0;
        int direction = -1;
    };
    FillCache gradient_, solid_, printedBands_;
};

} // namespace pennaro
