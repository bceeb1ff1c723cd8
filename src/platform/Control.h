#pragma once
// Window-less controls placed on a container, and the container that keeps
// them in z-order (back to front). The container does not own its controls:
// their owner does.

#include "Component.h"
#include "Cursors.h"

#include <QRect>
#include <QString>
#include <vector>

namespace pennaro {

class TControlContainer;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    // Every change of position or size goes through here.
    void SetBounds(int left, int top, int width, int height);
    QRect BoundsRect() const { return QRect(left_, top_, width_, height_); }

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor c) { cursor_ = c; }
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& h) { hint_ = h; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool IsControl() const { return isControl_; }
    void SetIsControl(bool v) { isControl_ = v; }

    TControlContainer* Parent() const { return parent_; }
    // Appends the control on top of the new parent's z-order.
    void SetParent(TControlContainer* parent);

    // Asks the parent to repaint the control's area.
    void Invalidate();

protected:
    // The position-changed notice, after the bounds were stored.
    virtual void BoundsNotice() {}

private:
    friend class TControlContainer;
    int tag_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TCursor cursor_ = crDefault;
    QString hint_;
    bool visible_ = true;
    bool isControl_ = false;
    TControlContainer* parent_ = nullptr;
};

class TControlContainer {
public:
    TControlContainer() = default;
    virtual ~TControlContainer();
    TControlContainer(const TControlContainer&) = delete;
    TControlContainer& operator=(const TControlContainer&) = delete;

    // Back to front: the z-order, the file order and the print order.
    const std::vector<TControl*>& Controls() const { return controls_; }
    int IndexOf(const TControl* c) const;
    void BringToFront(TControl* c);
    void SendToBack(TControl* c);
    // As if each were brought to the front (sent to the back) in turn, in
    // one pass over the controls.
    void BringToFront(const std::vector<TControl*>& inOrder);
    // Puts a control at an index of the z-order (clamped to the last one).
    void MoveTo(TControl* c, std::size_t index);
    void SendToBack(const std::vector<TControl*>& inOrder);

    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual void InvalidateRect(const QRect&) {}

protected:
    virtual void ControlInserted(TControl*) {}
    virtual void ControlRemoved(TControl*) {}

private:
    friend class TControl;
    std::vector<TControl*> controls_;
};

} // namespace pennaro
