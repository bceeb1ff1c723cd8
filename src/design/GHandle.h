#pragma once
// The selection frame: the ordered selection of a design panel, the box
// around it, and the drags, grab zones and arrow keys that move and resize
// the selected elements. It lives on the panel and receives the mouse and
// keys over its box from it.

#include "elements/GGraphc.h"
#include "platform/Input.h"

#include <QPoint>
#include <QRect>
#include <functional>
#include <unordered_set>
#include <vector>

namespace pennaro {

class TGBasePanel;

class TGHandle {
public:
    explicit TGHandle(TGBasePanel& panel);

    // The ordered selection.
    void AddToSelection(TGGraphicControl* element);
    void RemoveFromSelection(TGGraphicControl* element);
    void ClearSelection();
    void RefitFrame();
    int SelectedCount() const { return static_cast<int>(selection_.size()); }
    TGGraphicControl* SelectedElement(int i) const;
    int IndexOfSelected(const TGGraphicControl* element) const;
    bool IsSelected(const TGGraphicControl* element) const { return selected_.count(element) != 0; }
    const std::vector<TGGraphicControl*>& Selection() const { return selection_; }
    void BringSelectionToFront();
    void SendSelectionToBack();

    // Moves and resizes the unlocked selected elements with the frame.
    void SetFrameBounds(int left, int top, int width, int height);
    QRect Bounds() const
    {
        FitIfPending();
        return QRect(left_, top_, width_, height_);
    }
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }

    bool Locked() const { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    TColor SecondaryColor() const { return secondaryColor_; }
    void SetSecondaryColor(TColor c) { secondaryColor_ = c; }

    int GridX() const { return gridX_; }
    int GridY() const { return gridY_; }
    void SetGridX(int v);
    void SetGridY(int v);
    bool SnapToGrid() const { return gridX_ > 1 || gridY_ > 1; }
    void SetSnapToGrid(bool v);
    int SnapX(int v) const { return gridX_ * (v / gridX_); }
    int SnapY(int v) const { return gridY_ * (v / gridY_); }

    // Input over the frame, in frame coordinates.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void MouseMove(TShiftState shift, int x, int y);
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void DoubleClick(int x, int y);
    // The next mouse move ends any drag.
    void MarkDoubleClicked() { doubleClicked_ = true; }
    void MouseLeave();
    void KeyDown(int key, TShiftState shift);
    void KeyUp(int key, TShiftState shift);

    bool HasMouseCapture() const { return captured_; }
    void ReleaseCapture() { captured_ = false; }
    bool Focused() const { return focused_; }
    void SetFocused(bool v) { focused_ = v; }

    int Zone() const { return zone_; }
    bool Dragging() const { return dragging_; }
    bool KeyNudging() const { return keyNudging_; }
    // Outlines drawn with the XOR pen while dragging or nudging, as the
    // pixels they cover (null when none).
    QRect DragOutline() const;
    QRect NudgeOutline() const;

    TPopupMenu* PanelMenu = nullptr;

    void Repaint();

private:
    void Place(int left, int top, int width, int height);
    void FitToSelection(int extra);
    // Removing elements one by one refits the frame once, when it is next used.
    void FitIfPending() const;
    QRect NewFrameRect(int x, int y) const;
    void ClampToPanel(int& x, int& y) const;
    QPoint ToPanel(int x, int y) const { return QPoint(left_ + x, top_ + y); }
    bool OnSelectedElement(QPoint panelPoint) const;

    TGBasePanel& panel_;
    std::vector<TGGraphicControl*> selection_;
    std::unordered_set<const TGGraphicControl*> selected_;
    mutable bool fitPending_ = false;
    int left_ = 0, top_ = 0, width_ = 24, height_ = 24;
    bool visible_ = false, enabled_ = false;
    std::uint32_t pressTick_ = 0;
    QPoint dragStart_;
    int zone_ = 0;
    bool dragging_ = false;
    bool keyNudging_ = false;
    TRect nudgeRect_;
    QRect dragRect_; // left, top, width, height of the last drag outline
    bool locked_ = false;
    TColor color_ = clBlack;
    TColor secondaryColor_ = clGray;
    int gridX_ = 1, gridY_ = 1, gridStepX_ = 8, gridStepY_ = 8;
    bool doubleClicked_ = false;
    bool inSetBounds_ = false;
    bool captured_ = false;
    bool focused_ = false;
};

} // namespace pennaro
