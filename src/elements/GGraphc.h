#pragma once
// The base of every card element: geometry at the display zoom, the Locked
// and Unselectable flags, the standard context menu, selection marks, change
// notification, painting onto another canvas, and the hooks each element
// fills in.

#include "DesignSurface.h"
#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/Input.h"
#include "platform/Menu.h"
#include "platform/PrintSurface.h"

#include <functional>
#include <memory>

class QPainter;

namespace pennaro {

class TFont;

// A rectangle by its edges, as the bounds bookkeeping keeps it.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TRect&) const = default;
    bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
};

class TGGraphicControl : public TControl {
public:
    explicit TGGraphicControl(TComponent* owner);
    ~TGGraphicControl() override;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    bool Locked() const { return locked_; }
    void SetLocked(bool v);
    bool Unselectable() const { return unselectable_; }
    void SetUnselectable(bool v);

    float Scale() const { return scale_; }
    // Rescales the geometry to a new display zoom. The zoomed geometry is
    // derived from the geometry at zoom 1, which the element keeps while it
    // is zoomed, so that zooming in and out never moves it; what changed
    // while zoomed is converted to zoom 1 once.
    void SetScale(float newScale);
    // Takes the panel's zoom as it is, without rescaling (re-attaching).
    void AssignScale(float scale);

    // Paints onto another canvas with the element's top-left at (x, y); no
    // selection marks go there.
    void PaintTo(TCanvas& canvas, int x, int y);
    // Paints on the panel (the panel's painter in panel coordinates); area is
    // the part of the panel being painted, and the painter's clip afterwards.
    void PaintOnPanel(QPainter* painter, const QRect& area);

    void NotifyChanged();
    // The mouse left the element: back to the panel's cursor (the default
    // one while selecting, the drag cursor of the creation tools otherwise).
    void MouseLeave();
    void DrawSelectionMarks();
    void CenterVertically();
    void CenterHorizontally();
    // Duplicates the element 25 pixels lower; returns the copy.
    TGGraphicControl* Clone();

    static QString TrimLeftSpaces(const QString& s);
    static QString TrimRightSpaces(const QString& s);
    static QString TrimSpaces(const QString& s);

    void Loaded() override;

    // The element's own virtual operations, in their slot order.
    virtual void BoundsChanged();
    virtual void ContextMenuOpening() {}
    virtual void ApplyFont(const TFont&) {}
    virtual void ReservedHook1() {}
    virtual void PrepareForSave() {}
    virtual void ReservedHook2() {}
    virtual void ReservedHook3() {}
    // Draws the element on the page; (x, y) is the card's top-left in inches.
    virtual void PrintTo(TPrintSurface& report, double x, double y);

    TPopupMenu* ContextMenu() const { return contextMenu_.get(); }
    TMenuItem* LockedMenuItem() const { return lockedMenuItem_; }
    const TRect& LastBounds() const { return lastBounds_; }
    bool InBoundsCheck() const { return inBoundsCheck_; }

    // Optional double-click action; empty unless an element class sets it.
    std::function<void(TGGraphicControl*)> EditHandler;

    // Mouse events, element coordinates; the design panel attaches its
    // handlers here (elements do not handle the mouse themselves).
    std::function<void(TGGraphicControl*, TMouseButton, TShiftState, int, int)> OnMouseDown;
    std::function<void(TGGraphicControl*, TShiftState, int, int)> OnMouseMove;
    std::function<void(TGGraphicControl*, TMouseButton, TShiftState, int, int)> OnMouseUp;
    std::function<void(TGGraphicControl*)> OnDblClick;

    DesignSurface* Panel() const;
    TCanvas& OwnCanvas() { return ownCanvas_; }
    bool DrawingOnOwnCanvas() const { return drawCanvas_ == &ownCanvas_; }

protected:
    virtual void Paint();
    // Prints the element as a vector picture of its box in element pixels,
    // stretched over the element's rectangle on the page; text stays text.
    void PrintThroughPicture(TPrintSurface& report, double x, double y);
    void BoundsNotice() override;
    TCanvas& DrawCanvas() { return *drawCanvas_; }
    // The element fits its box to its content at the current zoom. Not a
    // change of the design's geometry: the geometry at zoom 1 stays, and the
    // fit is made again at the next zoom.
    void FitBounds(int left, int top, int width, int height);
    bool LoadingOrReading() const { return HasState(csLoading | csReading); }

private:
    void ToggleLocked();
    void MakeUnselectable();

    TMenuItem* lockedMenuItem_ = nullptr;
    TCanvas ownCanvas_;
    TCanvas* drawCanvas_ = &ownCanvas_;
    bool inBoundsCheck_ = false;
    float scale_ = 1.0f;
    std::unique_ptr<TPopupMenu> contextMenu_;
    TRect lastBounds_;
    // While zoomed: the geometry at zoom 1, and the zoomed geometry last
    // derived from it (or fitted); a field that differs from the derived one
    // was changed while zoomed.
    struct Geometry {
        int v[4] = {0, 0, 0, 0}; // left, top, width, height
    };
    Geometry Current() const;
    Geometry unzoomed_, derived_;
    bool haveUnzoomed_ = false;
    bool locked_ = false;
    bool unselectable_ = false;
};

} // namespace pennaro
