/*
 * Implements the selection frame a design panel owns. It keeps the selected elements in order in a
 * vector, with a set for fast membership tests, and keeps a box 2 px outside their union. It turns
 * mouse and arrow-key input over that box into moves and resizes. Removing an element only sets
 * fitPending_, and Bounds and the input handlers call FitIfPending first, so the box is recomputed
 * lazily. A drag records dragStart_, previews through dragRect_ built by NewFrameRect, and commits
 * on release through SetFrameBounds. Arrow keys build nudgeRect_ and commit in KeyUp. All drawing
 * is requested from the panel through InvalidateRect.
 */
#include "GHandle.h"

#include "Gbasepnl.h"
#include "platform/TickCount.h"

#include <QCursor>
#include <algorithm>
#include <cstdlib>

namespace pennaro {

namespace {
// Smallest width and height, in pixels, that NewFrameRect returns for the frame, whatever the drag
// does.
constexpr int kMinimumSize = 5;
constexpr std::uint32_t kDragDelay = 10;   // ms of held movement before a drag starts
constexpr std::uint32_t kQuickClick = 150; // ms: a shorter click moves nothing
} // namespace

TGHandle::TGHandle(TGBasePanel& panel) : panel_(panel) {}

// Repaints the old box before the fields change and the new box after, so pixels at both places
// are redrawn. An unchanged box returns early, with no repaint. Clearing fitPending_ stops a later
// FitIfPending from overriding this explicit placement.
void TGHandle::Place(int left, int top, int width, int height)
{
    fitPending_ = false;
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    Repaint();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Repaint();
}

// The one-pixel growth on every side also covers the outline pixels drawn on the box's edges.
void TGHandle::Repaint()
{
    // The stored box: a refit still pending repaints when it runs.
    panel_.InvalidateRect(QRect(left_, top_, width_, height_).adjusted(-1, -1, 1, 1));
}

// This is const so that Bounds can call it; it changes state through the mutable flag and a
// const_cast. The extra of 5 matches the box AddToSelection gives one element. For example, an
// element at 10,10 of size 20x30 gives a frame at 8,8 of size 25x35.
void TGHandle::FitIfPending() const
{
    if (!fitPending_)
        return;
    fitPending_ = false;
    if (!selection_.empty())
        const_cast<TGHandle*>(this)->FitToSelection(5);
}

// Precondition: the selection is not empty, because element 0 seeds the union. Example with extra
// 5: elements (10,10,20,20) and (40,5,10,10) give l=10, t=5, r=50, b=30, so the frame is placed at
// 8,3 with size 45x30.
void TGHandle::FitToSelection(int extra)
{
    fitPending_ = false;
    int l = selection_[0]->Left(), t = selection_[0]->Top();
    int r = l + selection_[0]->Width(), b = t + selection_[0]->Height();
    for (const TGGraphicControl* e : selection_) {
        l = std::min(l, e->Left());
        t = std::min(t, e->Top());
        r = std::max(r, e->Left() + e->Width());
        b = std::max(b, e->Top() + e->Height());
    }
    Place(l - 2, t - 2, r - l + extra, b - t + extra);
}

// The press time is refreshed even for an element that is already selected, so a held press on it
// can still become a drag after kDragDelay in MouseMove.
void TGHandle::AddToSelection(TGGraphicControl* element)
{
    if (element == nullptr || element->Unselectable())
        return;
    pressTick_ = GetTickCount();
    if (IsSelected(element))
        return;
    SetScreenCursor(crHandGrab);
    FitIfPending();
    // Grows the existing box: its inner right edge is left_+width_-3. Example: the frame
    // (8,8,25,35) has inner right 30 and bottom 40. Adding an element at 50,20 of size 10x10 gives
    // l=8, t=8, r=60, b=40, so the frame becomes (8,8,55,35).
    if (!selection_.empty()) {
        const int l = std::min(left_, element->Left() - 2);
        const int t = std::min(top_, element->Top() - 2);
        const int r = std::max(left_ + width_ - 3, element->Left() + element->Width());
        const int b = std::max(top_ + height_ - 3, element->Top() + element->Height());
        Place(l, t, r - l + 3, b - t + 3);
    } else {
        dragRect_ = QRect();
        enabled_ = true;
        visible_ = true;
        Place(element->Left() - 2, element->Top() - 2, element->Width() + 5, element->Height() + 5);
    }
    selection_.push_back(element);
    selected_.insert(element);
    // Zone 0 means that a drag moves the whole selection until a hover over a grab zone picks
    // another.
    zone_ = 0;
    // The frame takes the mouse, so that a press that is still held becomes
    // a drag, and the keyboard, for the arrow keys.
    captured_ = true;
    focused_ = true;
    panel_.setFocus();
    Repaint();
}

void TGHandle::RemoveFromSelection(TGGraphicControl* element)
{
    // Non-members return at once, so the reverse search below always finds the element and the
    // erase never gets an end iterator.
    if (!IsSelected(element))
        return;
    // Deleting the selection removes from the end: search from there.
    auto it = std::find(selection_.rbegin(), selection_.rend(), element);
    selection_.erase(std::next(it).base());
    selected_.erase(element);
    // The area is grown by 3 px so that the element's selection marks, drawn outside its bounds,
    // are erased too.
    panel_.InvalidateRect(element->BoundsRect().adjusted(-3, -3, 3, 3));
    if (!selection_.empty()) {
        fitPending_ = true;
        Repaint();
        return;
    }
    locked_ = false;
    enabled_ = false;
    visible_ = false;
    dragRect_ = QRect();
    Repaint();
}

// Each element is invalidated so that its marks vanish. The old box is repainted, then the frame
// shrinks to 24x24 at the same corner, which is also its size after construction.
void TGHandle::ClearSelection()
{
    for (TGGraphicControl* e : selection_)
        e->Invalidate();
    selection_.clear();
    selected_.clear();
    fitPending_ = false;
    locked_ = false;
    visible_ = false;
    Repaint();
    Place(left_, top_, 24, 24);
    enabled_ = false;
    dragRect_ = QRect();
}

// Runs from the panel's refit event; extra 6 makes the box one pixel wider and taller than
// AddToSelection's.
void TGHandle::RefitFrame()
{
    if (selection_.empty())
        return;
    FitToSelection(6);
    Repaint();
}

// An index out of range, including any index on an empty selection, gives nullptr.
TGGraphicControl* TGHandle::SelectedElement(int i) const
{
    return i >= 0 && i < SelectedCount() ? selection_[static_cast<std::size_t>(i)] : nullptr;
}

int TGHandle::IndexOfSelected(const TGGraphicControl* element) const
{
    if (!IsSelected(element))
        return -1;
    auto it = std::find(selection_.begin(), selection_.end(), element);
    return it == selection_.end() ? -1 : static_cast<int>(it - selection_.begin());
}

// A locked or empty selection keeps its stacking order. Focus returns to the frame only when it is
// shown and enabled.
void TGHandle::BringSelectionToFront()
{
    if (selection_.empty() || locked_)
        return;
    panel_.BringToFront(std::vector<TControl*>(selection_.begin(), selection_.end()));
    if (visible_ && enabled_)
        focused_ = true;
}

void TGHandle::SendSelectionToBack()
{
    if (selection_.empty() || locked_)
        return;
    panel_.SendToBack(std::vector<TControl*>(selection_.begin(), selection_.end()));
    if (visible_ && enabled_)
        focused_ = true;
}

// The frame's changes in left, top, width and height are added to every unlocked selected element.
// A resize therefore widens each element by the same amount and does not scale them: taking a
// 100-wide frame to 110 makes each element 10 px wider. Locked elements stay put, though the frame
// still moves.
void TGHandle::SetFrameBounds(int left, int top, int width, int height)
{
    FitIfPending();
    inSetBounds_ = true;
    const int dl = left - left_, dt = top - top_, dw = width - width_, dh = height - height_;
    for (TGGraphicControl* e : selection_)
        if (!e->Locked())
            e->SetBounds(e->Left() + dl, e->Top() + dt, e->Width() + dw, e->Height() + dh);
    Place(left, top, width, height);
    inSetBounds_ = false;
}

// Clamped to 1..32. Setting the step also makes it the active grid, so TGBasePanel::SetGridSize
// switches snapping back off right after when snapping is disabled.
void TGHandle::SetGridX(int v)
{
    v = std::clamp(v, 1, 32);
    if (v != gridStepX_) {
        gridStepX_ = v;
        gridX_ = v;
        Repaint();
    }
}

void TGHandle::SetGridY(int v)
{
    v = std::clamp(v, 1, 32);
    if (v != gridStepY_) {
        gridStepY_ = v;
        gridY_ = v;
        Repaint();
    }
}

// Off means a grid of 1, where SnapX and SnapY return their input. SnapX truncates toward zero:
// with grid 8, 13 gives 8 and -3 gives 0.
void TGHandle::SetSnapToGrid(bool v)
{
    gridX_ = v ? gridStepX_ : 1;
    gridY_ = v ? gridStepY_ : 1;
}

bool TGHandle::OnSelectedElement(QPoint p) const
{
    for (const TGGraphicControl* e : selection_)
        if (e->BoundsRect().adjusted(-2, -2, 2, 2).contains(p))
            return true;
    return false;
}

// x and y are in frame coordinates; the limits keep left_+x inside 0..ClientWidth. Example: left_
// 30 on a 200-wide panel allows x from -30 to 170.
void TGHandle::ClampToPanel(int& x, int& y) const
{
    x = std::clamp(x, -left_, panel_.ClientWidth() - left_);
    y = std::clamp(y, -top_, panel_.ClientHeight() - top_);
}

// The zones come from MouseMove: 0 moves, 1 to 4 are the top-left, top-right, bottom-left and
// bottom-right corners, and 5 to 8 are the top, left, bottom and right edges. Moving a left or top
// edge snaps the position and shrinks the size by the same shift. Moving a right or bottom edge
// snaps the new size and takes one off. Example for zone 8, with W 40, dx 13 and grid 8: SnapX(53)
// is 48, so nw is 47.
QRect TGHandle::NewFrameRect(int x, int y) const
{
    const int dx = x - dragStart_.x(), dy = y - dragStart_.y();
    const int L = left_, T = top_, W = width_, H = height_;
    int nl = L, nt = T, nw = W, nh = H;
    switch (zone_) {
    case 0:
        nl = SnapX(L + dx);
        nt = SnapY(T + dy);
        break;
    case 1:
        nl = SnapX(L + dx);
        nt = SnapY(T + dy);
        nw = W - (nl - L);
        nh = H - (nt - T);
        break;
    case 2:
        nt = SnapY(T + dy);
        nw = SnapX(W + dx) - 1;
        nh = H - (nt - T);
        break;
    case 3:
        nl = SnapX(L + dx);
        nw = W - (nl - L);
        nh = SnapY(H + dy) - 1;
        break;
    case 4:
        nw = SnapX(W + dx) - 1;
        nh = SnapY(H + dy) - 1;
        break;
    case 5:
        nt = SnapY(T + dy);
        nh = H - (nt - T);
        break;
    case 6:
        nl = SnapX(L + dx);
        nw = W - (nl - L);
        break;
    case 7: nh = SnapY(H + dy) - 1; break;
    case 8: nw = SnapX(W + dx) - 1; break;
    default: break;
    }
    return QRect(nl, nt, std::max(nw, kMinimumSize), std::max(nh, kMinimumSize));
}

QRect TGHandle::DragOutline() const
{
    // A null dragRect_ means no drag preview is showing. Example: dragRect_ (8,8,25,35) gives the
    // corners 10,10 and 29,39.
    if (dragRect_.isNull())
        return QRect();
    // The elements' box inside the new frame; its right and bottom edges are
    // exclusive, as the outline rectangle draws them.
    return QRect(QPoint(dragRect_.x() + 2, dragRect_.y() + 2),
                 QPoint(dragRect_.x() + dragRect_.width() - 4, dragRect_.y() + dragRect_.height() - 4));
}

QRect TGHandle::NudgeOutline() const
{
    if (!keyNudging_)
        return QRect();
    // nudgeRect_ is a TRect; its right and bottom become inclusive QRect corners by taking one off
    // each.
    return QRect(QPoint(nudgeRect_.Left, nudgeRect_.Top), QPoint(nudgeRect_.Right - 1, nudgeRect_.Bottom - 1));
}

void TGHandle::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    FitIfPending();
    pressTick_ = GetTickCount();
    const QPoint p = ToPanel(x, y);
    // In pointing mode, a left press with any selection starts a drag unless the frame is locked;
    // dragStart_ is in frame coordinates. The panel then handles shift-click deselection.
    if (panel_.Pointing() && button == mbLeft && (OnSelectedElement(p) || !selection_.empty())) {
        if (!locked_) {
            dragStart_ = QPoint(x, y);
            dragging_ = true;
        }
        panel_.FrameMouseDown(button, shift, x, y);
        return;
    }
    // A right press shows the menu of the one selected element when it is under the pointer, and
    // the panel's menu otherwise.
    if (button == mbRight) {
        TGGraphicControl* only = selection_.size() == 1 ? selection_[0] : nullptr;
        if (only != nullptr && OnSelectedElement(p) && only->ContextMenu() != nullptr)
            only->ContextMenu()->Popup(QCursor::pos());
        else if (PanelMenu != nullptr)
            PanelMenu->Popup(QCursor::pos());
        return;
    }
    SetScreenCursor(crDefault);
    panel_.PanelMouseDown(button, shift, p.x(), p.y());
}

void TGHandle::MouseMove(TShiftState shift, int x, int y)
{
    FitIfPending();
    // A double-click sets doubleClicked_, so the first move after it cancels the drag its first
    // press began.
    if (doubleClicked_)
        dragging_ = false;
    doubleClicked_ = false;
    // While placing a new element rather than pointing, the move goes to the panel's rubber band
    // with the drag cursor.
    if (!panel_.Pointing()) {
        panel_.PanelMouseMove(shift, left_ + x, top_ + y);
        SetScreenCursor(crDrag);
        return;
    }
    // With the button up, during a drag or when locked, hover tests the grab zones; a held button
    // with no drag yet goes to the delayed-drag branch below.
    if (!shift.left || dragging_ || locked_) {
        if (!shift.left)
            captured_ = false;
        if (!dragging_)
            SetScreenCursor(crHandGrab);
        int zone = 0;
        // The tests run in order and each match overwrites the last, so where areas overlap the
        // later test wins. On a frame 10 wide, the point 5,0 matches zones 1, 2 and 5, and ends as
        // zone 5, the top edge.
        if (selection_.size() == 1) {
            const double w = width_, h = height_;
            if (std::abs(x - 0) < 8 && std::abs(y - 0) < 8) {
                zone = 1;
                SetScreenCursor(crSizeNWSE);
            }
            if (std::abs(x - w) < 8 && std::abs(y - h) < 8) {
                zone = 4;
                SetScreenCursor(crSizeNWSE);
            }
            if (std::abs(x - w) < 8 && std::abs(y - 0) < 8) {
                zone = 2;
                SetScreenCursor(crSizeNESW);
            }
            if (std::abs(x - 0) < 8 && std::abs(y - h) < 8) {
                zone = 3;
                SetScreenCursor(crSizeNESW);
            }
            if (std::abs(x - w * 0.5) < 6 && std::abs(y - 0) < 8) {
                zone = 5;
                SetScreenCursor(crSizeNS);
            }
            if (std::abs(x - w * 0.5) < 6 && std::abs(y - h) < 8) {
                zone = 7;
                SetScreenCursor(crSizeNS);
            }
            if (std::abs(y - h * 0.5) < 6 && std::abs(x - 0) < 8) {
                zone = 6;
                SetScreenCursor(crSizeWE);
            }
            if (std::abs(y - h * 0.5) < 6 && std::abs(x - w) < 8) {
                zone = 8;
                SetScreenCursor(crSizeWE);
            }
        }
        if (locked_)
            SetScreenCursor(crNoDrop);
        // The old outline is invalidated before dragRect_ changes and the new one after it, so
        // both get repainted.
        if (dragging_) {
            ClampToPanel(x, y);
            panel_.InvalidateRect(DragOutline().adjusted(-1, -1, 1, 1));
            dragRect_ = NewFrameRect(x, y);
            panel_.InvalidateRect(DragOutline().adjusted(-1, -1, 1, 1));
        } else {
            // The zone is latched only while not dragging, so the zone hovered before the press
            // steers the whole drag.
            zone_ = zone;
        }
    } else if (pressTick_ > 0 && GetTickCount() - pressTick_ > kDragDelay) {
        // Held button with no drag yet: a drag starts at the current point once kDragDelay ms have
        // passed since the press.
        dragStart_ = QPoint(x, y);
        dragging_ = true;
    }
    panel_.PanelMouseMove(shift, left_ + x, top_ + y);
}

void TGHandle::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    FitIfPending();
    // A release within kQuickClick ms of the press moves dragStart_ to the release point, so a
    // quick click changes nothing. pressTick_ is read here before it is zeroed below; the zero
    // also stops MouseMove from starting a delayed drag until the next press.
    if (dragging_ && GetTickCount() - pressTick_ < kQuickClick)
        dragStart_ = QPoint(x, y);
    pressTick_ = 0;
    if (!dragging_ || button != mbLeft) {
        panel_.PanelMouseUp(button, shift, left_ + x, top_ + y);
    } else {
        ClampToPanel(x, y);
        if (QPoint(x, y) != dragStart_) {
            Repaint();
            const QRect r = NewFrameRect(x, y);
            // The committed box goes through SetFrameBounds, so every unlocked element takes the
            // same deltas the preview showed.
            SetFrameBounds(r.x(), r.y(), r.width(), r.height());
        }
        panel_.InvalidateRect(DragOutline().adjusted(-1, -1, 1, 1));
        dragRect_ = QRect();
        focused_ = true;
        dragging_ = false;
        SetScreenCursor(crDefault);
        captured_ = false;
    }
    Repaint();
}

void TGHandle::DoubleClick(int x, int y)
{
    FitIfPending();
    // The flag makes the next MouseMove end the drag that the double-click's first press began.
    doubleClicked_ = true;
    panel_.ElementDoubleClick(nullptr, ToPanel(x, y), true);
}

void TGHandle::MouseLeave()
{
    // During a drag, the cursor keeps the zone's shape even when the pointer leaves the box.
    if (!dragging_)
        SetScreenCursor(panel_.Pointing() ? crDefault : crDrag);
}

void TGHandle::KeyDown(int key, TShiftState shift)
{
    FitIfPending();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (arrow) {
        if (keyNudging_)
            panel_.InvalidateRect(NudgeOutline().adjusted(-1, -1, 1, 1));
        // The first arrow seeds nudgeRect_ from the frame's inner box: 2 px inside on the left and
        // top, 3 px inside on the right and bottom. Later arrows erase the previous outline first.
        if (!keyNudging_) {
            keyNudging_ = true;
            nudgeRect_ = TRect{left_ + 2, top_ + 2, left_ + width_ - 3, top_ + height_ - 3};
        }
        TRect& n = nudgeRect_;
        // w and h count both edge pixels. Shift with a single selected element resizes from the
        // right or bottom edge; Left and Up shrink only while the size is above 10.
        const int w = n.Right - n.Left + 1, h = n.Bottom - n.Top + 1;
        const bool resize = shift.shift && selection_.size() == 1;
        const int pw = panel_.ClientWidth(), ph = panel_.ClientHeight();
        switch (key) {
        case Qt::Key_Left:
            if (resize) {
                if (w > 10)
                    n.Right -= 1;
            } else if (n.Left > 0) {
                n.Left -= 1;
                n.Right -= 1;
            }
            break;
        case Qt::Key_Up:
            if (resize) {
                if (h > 10)
                    n.Bottom -= 1;
            } else if (n.Top > 0) {
                n.Top -= 1;
                n.Bottom -= 1;
            }
            break;
        case Qt::Key_Right:
            // A move or growth to the right stops once the right edge reaches the client width. A
            // 20-wide box in a 100-wide panel stops at Left 81, Right 100.
            if (pw >= w + n.Left) {
                if (resize) {
                    n.Right += 1;
                } else {
                    n.Left += 1;
                    n.Right += 1;
                }
            }
            break;
        case Qt::Key_Down:
            if (ph >= h + n.Top) {
                if (resize) {
                    n.Bottom += 1;
                } else {
                    n.Top += 1;
                    n.Bottom += 1;
                }
            }
            break;
        default: break;
        }
    }
    // Every key, arrow or not, also reaches the panel, which handles the copy, cut, paste and
    // delete shortcuts.
    panel_.PanelKeyDown(key, shift);
    if (keyNudging_)
        panel_.InvalidateRect(NudgeOutline().adjusted(-1, -1, 1, 1));
}

void TGHandle::KeyUp(int, TShiftState)
{
    // Any key release ends nudging, whichever key it was.
    if (!keyNudging_)
        return;
    FitIfPending();
    panel_.InvalidateRect(NudgeOutline().adjusted(-1, -1, 1, 1));
    keyNudging_ = false;
    const TRect n = nudgeRect_;
    // This inverts the seeding in KeyDown: Right-Left+5 gives back width_, so an unmoved nudge
    // leaves the frame and the elements where they were.
    SetFrameBounds(n.Left - 2, n.Top - 2, n.Right - n.Left + 5, n.Bottom - n.Top + 5);
    Repaint();
    panel_.update();
}

} // namespace pennaro
