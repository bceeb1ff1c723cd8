#pragma once
// The straight-line element: horizontal, vertical or diagonal inside its box.

#include "elements/GGraphc.h"

#include <array>

namespace pennaro {

enum TLineStyle { stHorizontal, stVertical, stAngleSlopingUp, stAngleSlopingDown };

NameList LineStyleNames();

class TGLineShape : public TGGraphicControl {
public:
    explicit TGLineShape(TComponent* owner);

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    TLineStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(TLineStyle v);
    TPen* Pen() const { return pen_.get(); }
    void SetPen(const TPen& pen) { pen_->Assign(pen); }

    // Across the whole card: horizontal lines in width, vertical in height.
    void StretchToEdges();

    void Loaded() override;
    void ContextMenuOpening() override;
    void PrintTo(TPrintSurface& report, double x, double y) override;

    // Entries kept for their check marks.
    const std::array<TMenuItem*, 10>& ThicknessMenuItems() const { return thicknessMenuItems_; }

protected:
    void Paint() override;

private:
    std::array<TMenuItem*, 10> thicknessMenuItems_{};
    TMenuItem* horizontalMenuItem_ = nullptr;
    TMenuItem* verticalMenuItem_ = nullptr;
    TMenuItem* slopingUpMenuItem_ = nullptr;
    TMenuItem* slopingDownMenuItem_ = nullptr;
    TLineStyle lineStyle_ = stHorizontal;
    std::unique_ptr<TPen> pen_;
};

} // namespace pennaro
