#pragma once
// The text-art element: one line of display lettering whose glyph outlines
// are filled with the font colour, a tiled texture or a colour gradient,
// stroked with an outline pen and given a hard shadow. Letters are never
// drawn as ordinary text: every pixel comes from filling or stroking the
// glyph paths, so a face without outlines shows no letters.

#include "StyledFill.h"
#include "TextureBitmap.h"
#include "elements/GGraphc.h"
#include "elements/text/TextTypes.h"
#include "platform/Font.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>

namespace pennaro {

// The shadow directions are those of the text labels.
using TShadowOrientation = TShadowDirection;

class TGSuperText : public TGGraphicControl {
public:
    // How the letters are filled. The styled shape has a type of the same
    // name with other values, so this one lives in the class.
    enum TSurfaceType { stNormal, stBrushTransparent, stBrushImage, stGradientFill };
    static NameList SurfaceTypeNames();

    explicit TGSuperText(TComponent* owner);
    ~TGSuperText() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    int ShadowDepth() const { return shadowDepth_; }
    void SetShadowDepth(int v);
    TShadowOrientation ShadowOrientation() const { return shadowOrientation_; }
    void SetShadowOrientation(TShadowOrientation v);
    TColor Shadowcolor() const { return shadowColor_; }
    void SetShadowcolor(TColor v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    bool ControlTransparent() const { return controlTransparent_; }
    void SetControlTransparent(bool v);
    TColor BGColor() const { return bgColor_; }
    void SetBGColor(TColor v);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v);
    TFont* Font() const { return font_.get(); }
    TFillDirection FillDirection() const { return fillDirection_; }
    void SetFillDirection(TFillDirection v);
    TColor GradientToColor() const { return gradientToColor_; }
    void SetGradientToColor(TColor v);
    TColor GradientFromColor() const { return gradientFromColor_; }
    void SetGradientFromColor(TColor v);
    // The texture tile, stored in designs as bitmap data. Setting copies
    // the bitmap; null empties the texture.
    TTextureBitmap* Image() const { return texture_.get(); }
    void SetImage(const TTextureBitmap* image);
    TColor OutlineColor() const { return outlineColor_; }
    void SetOutlineColor(TColor v);
    TPenStyle OutlineStyle() const { return outlineStyle_; }
    void SetOutlineStyle(TPenStyle v);
    int OutlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(int v);
    TSurfaceType SurfaceType() const { return surfaceType_; }
    void SetSurfaceType(TSurfaceType v);
    // The texture file last chosen in the properties dialog; stored as it is.
    QString LastBitmapFileNameandPath() const { return lastBitmapPath_; }
    void SetLastBitmapFileNameandPath(const QString& v) { lastBitmapPath_ = v; }

    // The results of the last layout, element pixels.
    QPoint ShadowOffset() const { return shadowOffset_; }
    QPoint TextOrigin() const { return textOrigin_; }
    // (left, top) to (right, bottom), right and bottom excluded.
    QRect TextRect() const { return textRect_; }
    QRect ShadowRect() const { return shadowRect_; }
    QPoint TextPosition() const { return textRect_.topLeft(); }
    QPoint ShadowPosition() const { return shadowRect_.topLeft(); }
    bool NeedsLayout() const { return needsLayout_; }
    // The gradient the letters are filled with: one band row (left-right
    // gradients) or column (up-down) of the element, repeated across it.
    const QImage& GradientStrip() const { return gradient_; }

    // The caption as far as it fits the element (cut from the end); measured
    // with the canvas font at the current zoom.
    QString VisibleCaption();

    void Loaded() override;
    void BoundsChanged() override;
    void ContextMenuOpening() override;
    void ApplyFont(const TFont& font) override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    // Runs the layout when it is flagged as out of date.
    void LayoutText();
    // Copies the look and size of another text-art element through the setters.
    void AssignText(const TGSuperText& source);
    // Sizes the element around its text; true when the text fits.
    bool FitToText();
    // The font dialog with outline faces only; true when the font changed.
    bool ChooseFont();
    // Opens the properties dialog on a copy and takes the look back on OK.
    void ShowProperties();

    // The properties dialog: edits preview (a copy of the element) and the
    // last texture path; true on OK. Without one, "Properties" does nothing.
    using PropertiesDialog = std::function<bool(TGSuperText& preview, QString& lastTexturePath)>;
    static void SetPropertiesDialog(PropertiesDialog dialog);

    TMenuItem* TransparentMenuItem() const { return transparentItem_; }
    TMenuItem* BorderMenuItem() const { return borderItem_; }

protected:
    void Paint() override;

private:
    void ShadowChanged();
    void RebuildGradient();
    void FontChanged();
    // The glyph path of the visible caption at (0, 0), made again only when
    // the caption, font, zoom or room changed.
    const QPainterPath& GlyphPath(TCanvas& canvas, const QString& visible);
    const QImage& ZoomedTexture();
    // The printed gradient: one pixel per band, kept while its colours and
    // direction stay.
    const QImage& PrintedBands();

    int shadowDepth_ = 0;
    TShadowOrientation shadowOrientation_ = sdDownRight;
    TColor shadowColor_ = 0x808080;
    TBorderStyle borderStyle_ = bsNone;
    bool controlTransparent_ = true;
    TColor bgColor_ = clWhite;
    QString caption_;
    std::unique_ptr<TFont> font_;
    TFillDirection fillDirection_ = gdRight;
    TColor gradientToColor_ = 0x00FFFF;
    TColor gradientFromColor_ = 0xFF0000;
    std::unique_ptr<TTextureBitmap> texture_;
    TColor outlineColor_ = clBlack;
    TPenStyle outlineStyle_ = psSolid;
    int outlineWidth_ = 1;
    TSurfaceType surfaceType_ = stGradientFill;
    QString lastBitmapPath_;

    QPoint shadowOffset_;
    QPoint textOrigin_;
    QRect textRect_, shadowRect_;
    bool needsLayout_ = true;
    bool inLayout_ = false;
    bool painting_ = false;
    QImage gradient_;

    // Paint caches: what the visible caption and its path were made from.
    struct PathKey {
        QString caption;
        TFont font;
        float zoom = 0;
        int room = -1;
        bool operator==(const PathKey& o) const
        {
            return caption == o.caption && font == o.font && zoom == o.zoom && room == o.room;
        }
    };
    PathKey visibleKey_, pathKey_;
    QString visible_;
    QPainterPath path_;
    struct PrintedBandsKey {
        TColor from = 0, to = 0;
        TFillDirection direction = gdUp;
        bool operator==(const PrintedBandsKey&) const = default;
    };
    PrintedBandsKey printedBandsKey_;
    QImage printedBands_;
    QImage zoomedTexture_;
    qint64 zoomedTextureKey_ = 0;
    float zoomedTextureScale_ = 0;

    TMenuItem* transparentItem_ = nullptr;
    TMenuItem* borderItem_ = nullptr;
};

} // namespace pennaro
