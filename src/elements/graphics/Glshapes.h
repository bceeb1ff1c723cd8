/*
 * Declares the shape element and the TShapeType enumeration that selects its outline. The pen and
 * brush are owned objects; their change callbacks repaint, and SetPen and SetBrush copy values
 * into them. The menu entry pointers are filled in by Loaded and are read back when the menu pops
 * up.
 */
#pragma once
// Rectangles, rounded rectangles and ellipses: an outline drawn with a pen
// and filled with a brush.

#include "elements/GGraphc.h"

#include <array>

namespace pennaro {

// Paint and PrintTo draw stSquare as a rectangle, stRoundSquare as a rounded rectangle and
// stCircle as an ellipse.
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

NameList ShapeTypeNames();

class TGLabelShapes : public TGGraphicControl {
public:
    explicit TGLabelShapes(TComponent* owner);

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType v);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(const TPen& pen) { pen_->Assign(pen); }
    TBrush* Brush() const { return brush_.get(); }
    void SetBrush(const TBrush& brush) { brush_->Assign(brush); }
    int RoundPerc() const { return roundPerc_; }
    void SetRoundPerc(int v);

    void Loaded() override;
    void ContextMenuOpening() override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    TMenuItem* TransparentMenuItem() const { return transparentMenuItem_; }
    const std::array<TMenuItem*, 10>& ThicknessMenuItems() const { return thicknessMenuItems_; }

protected:
    void Paint() override;

private:
    TMenuItem* transparentMenuItem_ = nullptr;
    std::array<TMenuItem*, 10> thicknessMenuItems_{};
    // SetTransparent mirrors this flag into the brush style, bsClear or bsSolid.
    bool transparent_ = false;
    TShapeType shape_ = stRectangle;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    // A percentage of the box's longer side, used only by the rounded shape types.
    int roundPerc_ = 25;
};

} // namespace pennaro
