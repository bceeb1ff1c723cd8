/*
 * Places controls in containers whose controls_ vector is the stacking order, with the last entry
 * in front. SetParent keeps a control's parent_ and the container's list in step and notifies the
 * container through ControlInserted and ControlRemoved. Changes of bounds, visibility, parent or
 * order invalidate the affected area through the parent. The multi-control BringToFront and
 * SendToBack rebuild the whole order in one pass.
 */
#include "Control.h"

#include "Published.h"

#include <algorithm>
#include <unordered_map>

namespace pennaro {

const TClassInfo& TControl::StaticClass()
{
    using P = Published<TControl>;
    static const TClassInfo info(
        "TControl", &TComponent::StaticClass(), nullptr,
        {
            P::Integer("Tag", &TControl::Tag, &TControl::SetTag, 0),
            P::Integer("Left", &TControl::Left, &TControl::SetLeft),
            P::Integer("Top", &TControl::Top, &TControl::SetTop),
            P::Integer("Width", &TControl::Width, &TControl::SetWidth),
            P::Integer("Height", &TControl::Height, &TControl::SetHeight),
            P::Integer("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault, &CursorIdents()),
            P::String("Hint", &TControl::Hint, &TControl::SetHint),
        },
        {P::CustomBoolean("IsControl", &TControl::IsControl, &TControl::SetIsControl)});
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl()
{
    SetParent(nullptr);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Invalidating both before and after the change repaints the old area as well as the new one.
    Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Invalidate();
    BoundsNotice();
}

void TControl::SetVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    // This does not go through Invalidate: when hiding, visible_ is already false, so Invalidate
    // would do nothing and the old picture would stay.
    if (parent_ != nullptr)
        parent_->InvalidateRect(BoundsRect());
}

void TControl::SetParent(TControlContainer* parent)
{
    if (parent == parent_)
        return;
    if (parent_ != nullptr) {
        TControlContainer* old = parent_;
        auto& list = old->controls_;
        auto it = std::find(list.rbegin(), list.rend(), this);
        if (it != list.rend())
            list.erase(std::next(it).base());
        // parent_ is cleared before ControlRemoved runs, so the container sees the control already
        // detached. The old area is then invalidated on old directly, because Invalidate needs
        // parent_.
        parent_ = nullptr;
        old->ControlRemoved(this);
        old->InvalidateRect(BoundsRect());
    }
    if (parent != nullptr) {
        parent_ = parent;
        parent->controls_.push_back(this);
        parent->ControlInserted(this);
        Invalidate();
    }
}

void TControl::Invalidate()
{
    if (parent_ != nullptr && visible_)
        parent_->InvalidateRect(BoundsRect());
}

TControlContainer::~TControlContainer()
{
    // Children are detached, not deleted; when their own destructors run, SetParent(nullptr) finds
    // no parent and returns early.
    for (TControl* c : controls_)
        c->parent_ = nullptr;
}

int TControlContainer::IndexOf(const TControl* c) const
{
    auto it = std::find(controls_.begin(), controls_.end(), c);
    return it == controls_.end() ? -1 : static_cast<int>(it - controls_.begin());
}

void TControlContainer::BringToFront(TControl* c)
{
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end())
        return;
    // Rotating moves c to the end, which is the front, and keeps the order of the others.
    std::rotate(it, it + 1, controls_.end());
    c->Invalidate();
}

void TControlContainer::MoveTo(TControl* c, std::size_t index)
{
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end())
        return;
    controls_.erase(it);
    // The index is clamped after the removal: with three others left, index 10 puts c at the
    // front.
    controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(std::min(index, controls_.size())), c);
    c->Invalidate();
}

void TControlContainer::BringToFront(const std::vector<TControl*>& inOrder)
{
    // For inOrder {a, b, a}, last holds a at 2 and b at 1, so moved becomes {b, a} and a ends
    // frontmost. Listed controls that are not in this container are skipped.
    std::unordered_map<const TControl*, std::size_t> last; // the last time each is moved counts
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        last[inOrder[i]] = i;
    std::vector<TControl*> rest, moved;
    std::unordered_map<const TControl*, bool> present;
    for (TControl* c : controls_)
        if (last.count(c) == 0)
            rest.push_back(c);
        else
            present[c] = true;
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        if (last[inOrder[i]] == i && present.count(inOrder[i]) != 0)
            moved.push_back(inOrder[i]);
    rest.insert(rest.end(), moved.begin(), moved.end());
    // The list is replaced only when every control is accounted for; on any mismatch the order
    // stays as it was.
    if (rest.size() == controls_.size())
        controls_ = std::move(rest);
    for (TControl* c : moved)
        c->Invalidate();
}

void TControlContainer::SendToBack(const std::vector<TControl*>& inOrder)
{
    std::unordered_map<const TControl*, std::size_t> last;
    for (std::size_t i = 0; i < inOrder.size(); ++i)
        last[inOrder[i]] = i;
    std::vector<TControl*> moved;
    std::unordered_map<const TControl*, bool> present;
    for (TControl* c : controls_)
        if (last.count(c) != 0)
            present[c] = true;
    // The last one sent ends at the very back.
    for (std::size_t i = inOrder.size(); i-- > 0;)
        if (last[inOrder[i]] == i && present.count(inOrder[i]) != 0)
            moved.push_back(inOrder[i]);
    for (TControl* c : controls_)
        if (last.count(c) == 0)
            moved.push_back(c);
    if (moved.size() == controls_.size())
        controls_ = std::move(moved);
    // Every listed control that is in the container is invalidated, whether or not its place
    // changed.
    for (TControl* c : controls_)
        if (last.count(c) != 0)
            c->Invalidate();
}

void TControlContainer::SendToBack(TControl* c)
{
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end())
        return;
    // Rotating moves c to the start, which is the back, and keeps the order of the others.
    std::rotate(controls_.begin(), it, it + 1);
    c->Invalidate();
}

} // namespace pennaro
