#pragma once
// The single-line text element: one line in one font, turned by a quarter
// turn if wanted, with an optional shadow copy and highlight copy (the 3D
// effects), an optional background and a thin border. TGPLabel adds the text
// and rotation commands, TGBusinessCardLabel the personal information.

#include "AlignmentMenu.h"
#include "TextTypes.h"
#include "elements/GGraphc.h"
#include "platform/Font.h"

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <iterator>
#include <memory>

namespace pennaro {

class TGBaseLabel : public TGGraphicControl {
public:
    explicit TGBaseLabel(TComponent* owner);
    ~TGBaseLabel() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    int DepthHighlight() const { return depthHighlight_; }
    void SetDepthHighlight(int v);
    int DepthShadow() const { return depthShadow_; }
    void SetDepthShadow(int v);
    THighlightDirection DirectionHighlight() const { return directionHighlight_; }
    void SetDirectionHighlight(THighlightDirection v);
    TShadowDirection DirectionShadow() const { return directionShadow_; }
    void SetDirectionShadow(TShadowDirection v);
    TColor colorHighlight() const { return colorHighlight_; }
    void SetcolorHighlight(TColor v);
    TColor colorShadow() const { return colorShadow_; }
    void SetcolorShadow(TColor v);
    int Angle() const { return angle_; }
    // 0, 90, 180 or 270; anything else is ignored.
    void SetAngle(int v);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v);
    TFont* Font() const { return font_.get(); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);

    // The layout of the last run (element pixels).
    QPoint ShadowOffset() const { return shadowOffset_; }
    QPoint HighlightOffset() const { return highlightOffset_; }
    QPoint TextMargin() const { return textMargin_; }
    // Rectangles as left, top, right, bottom (right and bottom excluded).
    QRect TextRect() const { return textRect_; }
    QRect ShadowRect() const { return shadowRect_; }
    QRect HighlightRect() const { return highlightRect_; }
    QPoint TextOrigin() const { return textOrigin_; }
    QPoint ShadowOrigin() const { return shadowOrigin_; }
    QPoint HighlightOrigin() const { return highlightOrigin_; }
    bool LayoutDirty() const { return layoutDirty_; }
    void SetLayoutDirty() { layoutDirty_ = true; }
    bool HasRotationMenu() const { return hasRotationMenu_; }
    // The text thickness and line height of the last layout.
    int LastThickness() const { return lastThickness_; }
    int LastLineHeight() const { return lastLineHeight_; }

    void Loaded() override;
    void BoundsChanged() override;
    void ContextMenuOpening() override;
    void ApplyFont(const TFont& font) override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    virtual void ChooseFont();
    // Runs the layout if it is out of date.
    void Layout();
    // Enlarges the element until its text fits; never shrinks it.
    void GrowToText();
    void ShowFont3DEffects();

    TMenuItem* BorderMenuItem() const { return borderItem_; }
    TMenuItem* TransparentMenuItem() const { return transparentItem_; }

    // Makes the rectangle of the original's (left, top, right, bottom).
    static QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

protected:
    void Paint() override;
    // Paints the background, the three copies of the text and the border.
    void DrawLabel(TCanvas& canvas);
    // The font dialog preset with the element's font; true on OK, when the
    // font has been replaced.
    bool RunFontDialog();
    // Forgets the kept menu entries that lie in this item or below it, before
    // a descendant deletes them from its menu.
    void ForgetMenuItems(const TMenuItem* root);
    // The "Rotation" submenu's entries for 0, 90, 180 and 270 degrees.
    void SetRotationItems(TMenuItem* const (&items)[4])
    {
        std::copy(std::begin(items), std::end(items), std::begin(rotationItems_));
        hasRotationMenu_ = true;
    }

private:
    void RunLayout();
    void UpdateOffsets();

    TAlignment alignment_ = taLeftJustify;
    int depthHighlight_ = 0;
    int depthShadow_ = 0;
    THighlightDirection directionHighlight_ = hdUpLeft;
    TShadowDirection directionShadow_ = sdDownRight;
    TColor colorHighlight_ = 16776960;
    TColor colorShadow_ = 8421504;
    int angle_ = 0;
    QString caption_;
    std::unique_ptr<TFont> font_;
    bool transparent_ = true;
    TColor backColor_ = clWhite;
    TBorderStyle borderStyle_ = bsNone;

    QPoint shadowOffset_, highlightOffset_, textMargin_;
    QRect textRect_, shadowRect_, highlightRect_;
    QPoint textOrigin_, shadowOrigin_, highlightOrigin_;
    int lastThickness_ = 0, lastLineHeight_ = 0;
    bool layoutDirty_ = true;
    bool inLayout_ = false;
    bool hasRotationMenu_ = false;

    TAlignmentItems alignItems_;
    TMenuItem* transparentItem_ = nullptr;
    TMenuItem* borderItem_ = nullptr;
    TMenuItem* rotationItems_[4] = {};
};

class TGPLabel : public TGBaseLabel {
public:
    explicit TGPLabel(TComponent* owner);

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    void Loaded() override;
    void ChooseFont() override;
    virtual void EditText();
    virtual void Edit() { EditText(); }

    static constexpr int kTextItemTag = 1000;
};

class TGBusinessCardLabel : public TGPLabel {
public:
    explicit TGBusinessCardLabel(TComponent* owner);

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    void Loaded() override;
    void ContextMenuOpening() override;
    // The text dialog with the personal information list.
    void EditText() override;

    TMenuItem* PersonalInfoMenuItem() const { return personalInfoItem_; }

private:
    void RebuildPersonalInfo();

    TMenuItem* personalInfoItem_ = nullptr;
};

} // namespace pennaro
