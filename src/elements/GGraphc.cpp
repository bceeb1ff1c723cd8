/*
 * Implements the behaviour shared by card elements, working against the DesignSurface that is
 * their parent. Panel() is the parent cast to that surface, and most actions report through it:
 * changes go to LabelChanged, bounds moves to PostRefitRequest, and selection marks are drawn on
 * SurfaceCanvas. Under zoom an element keeps its zoom-1 box together with the zoomed box last
 * derived from it. This lets SetScale recover the zoom-1 value of each field the user did not
 * change. Painting uses a current draw canvas, which is the element's own canvas except during
 * PaintTo. Loaded builds the context menu, whose items call back into these methods.
 */
#include "GGraphc.h"

#include "files/LabelObjectFiler.h"
#include "platform/Numeric.h"
#include "platform/Published.h"
#include "platform/Screen.h"

#include <QCoreApplication>
#include <QPainter>

namespace pennaro {

namespace {
void ProcessPendingMessages()
{
    // Events are processed only when an application object exists; otherwise the call does
    // nothing.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}
} // namespace

const TClassInfo& TGGraphicControl::StaticClass()
{
    using P = Published<TGGraphicControl>;
    // Publishes Locked and Unselectable by name with their getters and setters. The static info is
    // built once, on the first call.
    static const TClassInfo info("TGGraphicControl", &TControl::StaticClass(), nullptr,
                                 {
                                     P::Boolean("Locked", &TGGraphicControl::Locked, &TGGraphicControl::SetLocked),
                                     P::Boolean("Unselectable", &TGGraphicControl::Unselectable,
                                                &TGGraphicControl::SetUnselectable),
                                 });
    return info;
}

TGGraphicControl::TGGraphicControl(TComponent* owner) : TControl(owner) {}

TGGraphicControl::~TGGraphicControl()
{
    // Leaving the selection on destruction keeps the panel from holding a pointer to the deleted
    // element.
    if (DesignSurface* panel = Panel())
        panel->RemoveFromSelection(this);
}

DesignSurface* TGGraphicControl::Panel() const
{
    return dynamic_cast<DesignSurface*>(Parent());
}

void TGGraphicControl::SetLocked(bool v)
{
    if (v == locked_)
        return;
    locked_ = v;
    // While loading or reading, only the value is stored. Neither the menu check nor a change
    // notification follows.
    if (LoadingOrReading())
        return;
    try {
        if (lockedMenuItem_ != nullptr)
            lockedMenuItem_->Checked = v;
        NotifyChanged();
    } catch (const std::exception&) {
        // The stored value stands even when the menu or panel cannot follow.
    }
}

void TGGraphicControl::SetUnselectable(bool v)
{
    if (v == unselectable_)
        return;
    unselectable_ = v;
    if (LoadingOrReading())
        return;
    try {
        NotifyChanged();
        // Becoming unselectable removes the element from the selection. Becoming selectable again
        // does not add it back.
        if (v)
            if (DesignSurface* panel = Panel())
                panel->RemoveFromSelection(this);
    } catch (const std::exception&) {
        // As for Locked: the stored value stands.
    }
}

void TGGraphicControl::ToggleLocked()
{
    // This writes the field directly, so unlike SetLocked it updates the menu and notifies even
    // while loading.
    locked_ = !locked_;
    if (lockedMenuItem_ != nullptr)
        lockedMenuItem_->Checked = locked_;
    NotifyChanged();
}

void TGGraphicControl::MakeUnselectable()
{
    // SetUnselectable notifies and deselects only on a real change. The repeat here also covers an
    // element whose flag was already set.
    SetUnselectable(true);
    NotifyChanged();
    if (DesignSurface* panel = Panel())
        panel->RemoveFromSelection(this);
}

TGGraphicControl::Geometry TGGraphicControl::Current() const
{
    return Geometry{{Left(), Top(), Width(), Height()}};
}

void TGGraphicControl::SetScale(float newScale)
{
    if (newScale == scale_)
        return;
    // Rescaling the rounded zoomed integers again and again would move the
    // element a pixel here and there; each zoom starts from zoom 1 instead.
    const Geometry now = Current();
    Geometry base = now;
    // Recovers the zoom-1 box field by field. A field still equal to the one the last zoom derived
    // takes the kept zoom-1 value; any other field is divided back by the old scale. For example,
    // at scale 1.5 a left of 15 derived from 10 returns 10, but a left the user moved to 30
    // becomes 20.
    if (scale_ != 1.0f) {
        const float back = 1.0f / scale_;
        for (int i = 0; i < 4; ++i)
            base.v[i] = haveUnzoomed_ && now.v[i] == derived_.v[i] ? unzoomed_.v[i]
                                                                   : Round(static_cast<long double>(now.v[i]) * back);
    }
    Geometry next = base;
    // Multiplies up to the new zoom, and at zoom 1 uses the base as it is. For example, a base
    // width of 101 at 1.5 gives 151.5, which is then rounded by Round.
    if (newScale != 1.0f)
        for (int i = 0; i < 4; ++i)
            next.v[i] = Round(static_cast<long double>(base.v[i]) * newScale);
    unzoomed_ = base;
    // At zoom 1 nothing needs keeping, and the next zoom simply starts from the current box.
    haveUnzoomed_ = newScale != 1.0f;
    SetBounds(next.v[0], next.v[1], next.v[2], next.v[3]);
    scale_ = newScale;
    BoundsChanged();
    // What the element made of its new box by itself belongs to the zoom.
    derived_ = Current();
}

void TGGraphicControl::AssignScale(float scale)
{
    if (scale == scale_)
        return;
    // Geometry of unknown zoom: converted as a whole at the next zoom.
    scale_ = scale;
    // Forgets the kept zoom-1 box, so the next SetScale divides every field back by this scale.
    haveUnzoomed_ = false;
}

void TGGraphicControl::FitBounds(int left, int top, int width, int height)
{
    const Geometry before = Current();
    SetBounds(left, top, width, height);
    // When the element is not zoomed, nothing needs tracking.
    if (!haveUnzoomed_)
        return;
    const Geometry after = Current();
    // A field the user changed while zoomed stays changed; the others
    // follow the fit.
    for (int i = 0; i < 4; ++i)
        if (derived_.v[i] == before.v[i])
            derived_.v[i] = after.v[i];
}

void TGGraphicControl::BoundsNotice()
{
    // Bounds moves made while loading or reading are not reported.
    if (!LoadingOrReading())
        BoundsChanged();
}

void TGGraphicControl::BoundsChanged()
{
    // This guard stops re-entry if NotifyChanged or the refit request moves the bounds again. The
    // Guard resets the flag even when an exception is thrown.
    if (inBoundsCheck_)
        return;
    inBoundsCheck_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{inBoundsCheck_};
    const TRect current{Left(), Top(), Left() + Width(), Top() + Height()};
    // The first check, with lastBounds_ still zero, only records the box, so that check reports
    // nothing.
    if (lastBounds_.IsZero())
        lastBounds_ = current;
    if (current != lastBounds_) {
        NotifyChanged();
        lastBounds_ = current;
        // A real move notifies the change and asks the panel to refit the selection frame later.
        if (DesignSurface* panel = Panel())
            panel->PostRefitRequest();
    }
}

void TGGraphicControl::NotifyChanged()
{
    DesignSurface* panel = Panel();
    // No change is reported while the panel prints.
    if (panel != nullptr && !panel->Printing())
        panel->LabelChanged();
}

void TGGraphicControl::DrawSelectionMarks()
{
    DesignSurface* panel = Panel();
    if (panel == nullptr || !panel->IsSelected(this))
        return;
    TCanvas* canvas = panel->SurfaceCanvas();
    if (canvas == nullptr)
        return;
    // The marks reach beyond the element's box: draw them without its clip.
    QPainter* painter = canvas->Painter();
    if (painter != nullptr) {
        painter->save();
        painter->setClipping(false);
    }
    // A single selected element gets eight squares in the main colour. When several are selected,
    // each gets only its four corner squares in the secondary colour.
    const bool single = panel->SelectionCount() == 1;
    canvas->Brush().SetStyle(bsSolid);
    canvas->Brush().SetColor(single ? panel->SelectionColor() : panel->SelectionSecondaryColor());
    // The frame lies 2 pixels outside the box, and the squares are 5 pixels with their corners
    // inside the frame. For example, an element at (10, 10) sized 20×10 gives the frame (8,
    // 8)-(32, 22), and its top-left square covers 8 to 12 both ways.
    const TRect f{Left() - 2, Top() - 2, Left() + Width() + 2, Top() + Height() + 2};
    // Right and bottom are exclusive here. A QRect built from two points includes both of them,
    // hence the minus one.
    auto square = [canvas](int l, int t, int r, int b) { canvas->FillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1))); };
    square(f.Left, f.Top, f.Left + 5, f.Top + 5);
    square(f.Right - 5, f.Top, f.Right, f.Top + 5);
    square(f.Right - 5, f.Bottom - 5, f.Right, f.Bottom);
    square(f.Left, f.Bottom - 5, f.Left + 5, f.Bottom);
    if (single) {
        // The middle squares are centred from cx-2 to cx+2. With the frame above, cx = 8 + 12 =
        // 20, so the top middle square spans 18 to 22.
        const int cx = f.Left + Trunc((f.Right - f.Left) * 0.5);
        const int cy = f.Top + Trunc((f.Bottom - f.Top) * 0.5);
        square(cx - 2, f.Top, cx + 3, f.Top + 5);
        square(cx - 2, f.Bottom - 5, cx + 3, f.Bottom);
        square(f.Left, cy - 2, f.Left + 5, cy + 3);
        square(f.Right - 5, cy - 2, f.Right, cy + 3);
    }
    if (painter != nullptr)
        painter->restore();
}

void TGGraphicControl::Paint()
{
    DrawSelectionMarks();
}

void TGGraphicControl::PaintTo(TCanvas& canvas, int x, int y)
{
    // Paint draws through drawCanvas_ for this call. The own canvas and the zero origin are
    // restored on both the normal path and the exception path.
    drawCanvas_ = &canvas;
    canvas.SetOrigin(QPoint(x, y));
    try {
        Paint();
    } catch (...) {
        canvas.SetOrigin(QPoint(0, 0));
        drawCanvas_ = &ownCanvas_;
        throw;
    }
    canvas.SetOrigin(QPoint(0, 0));
    drawCanvas_ = &ownCanvas_;
}

void TGGraphicControl::PaintOnPanel(QPainter* painter, const QRect& area)
{
    // The element draws inside its own box (within the area being painted);
    // its selection marks go on the panel's surface and may lie outside.
    painter->setClipRect(BoundsRect() & area);
    ownCanvas_.Begin(painter);
    ownCanvas_.SetOrigin(QPoint(Left(), Top()));
    try {
        Paint();
    } catch (...) {
        ownCanvas_.End();
        painter->setClipRect(area);
        throw;
    }
    ownCanvas_.End();
    painter->setClipRect(area);
}

void TGGraphicControl::PrintTo(TPrintSurface&, double, double) {}

void TGGraphicControl::PrintThroughPicture(TPrintSurface& report, double x, double y)
{
    // Pixels become inches through PixelsPerInch. For example, at 96 a Left of 48 puts the
    // element's left edge half an inch to the right of x.
    const double ppi = PixelsPerInch();
    report.StretchPicture(x + Left() / ppi, y + Top() / ppi, x + (Left() + Width()) / ppi,
                          y + (Top() + Height()) / ppi, QSize(Width(), Height()), [this](QPainter& painter) {
                              painter.setRenderHint(QPainter::LosslessImageRendering);
                              TCanvas canvas;
                              canvas.Begin(&painter);
                              PaintTo(canvas, 0, 0);
                              canvas.End();
                          });
}

void TGGraphicControl::MouseLeave()
{
    if (DesignSurface* panel = Panel())
        panel->SetScreenCursor(panel->Pointing() ? crDefault : crDrag);
}

void TGGraphicControl::CenterVertically()
{
    DesignSurface* panel = Panel();
    if (panel == nullptr)
        return;
    // The element is placed at half the panel height minus half its own height. For example, a
    // panel of 192 and an element of 40 give a top of 96 - 20 = 76.
    SetTop(Div(panel->ClientHeight(), 2) - Div(Height(), 2));
    NotifyChanged();
    ProcessPendingMessages();
    panel->InvalidateRect(QRect(0, 0, panel->ClientWidth(), panel->ClientHeight()));
}

void TGGraphicControl::CenterHorizontally()
{
    DesignSurface* panel = Panel();
    if (panel == nullptr)
        return;
    SetLeft(Div(panel->ClientWidth(), 2) - Div(Width(), 2));
    NotifyChanged();
    ProcessPendingMessages();
    panel->InvalidateRect(QRect(0, 0, panel->ClientWidth(), panel->ClientHeight()));
}

TGGraphicControl* TGGraphicControl::Clone()
{
    TControlContainer* parent = Parent();
    TGLabelObjectFiler filer;
    // The filer adds the copy under parent. The copy is then taken as the last child, searching
    // from the end, whose class inherits from this element's class.
    filer.CloneElement(this, Owner(), parent);
    ProcessPendingMessages();
    if (parent == nullptr)
        return nullptr;
    TGGraphicControl* clone = nullptr;
    const auto& controls = parent->Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->InheritsFrom(ClassType())) {
            clone = static_cast<TGGraphicControl*>(*it);
            break;
        }
    // If the search finds only this element or nothing at all, no copy was made and null is
    // returned.
    if (clone == nullptr || clone == this)
        return nullptr;
    clone->SetTop(Top() + 25);
    parent->BringToFront(clone);
    if (DesignSurface* panel = Panel()) {
        panel->AfterFileHook();
        // A selected original hands its place in the selection over to the clone.
        if (panel->IsSelected(this)) {
            panel->RemoveFromSelection(this);
            panel->AddToSelection(clone);
        }
        // ReattachAll gives the new copy the panel's mouse handlers and zoom.
        panel->ReattachAll();
    }
    NotifyChanged();
    return clone;
}

QString TGGraphicControl::TrimLeftSpaces(const QString& s)
{
    qsizetype i = 0;
    // Only the ASCII space is trimmed; tabs and other whitespace are kept.
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString TGGraphicControl::TrimRightSpaces(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString TGGraphicControl::TrimSpaces(const QString& s)
{
    return TrimLeftSpaces(TrimRightSpaces(s));
}

void TGGraphicControl::Loaded()
{
    TControl::Loaded();
    // Elements in the designing state get no context menu.
    if (HasState(csDesigning))
        return;
    contextMenu_ = std::make_unique<TPopupMenu>();
    TPopupMenu& m = *contextMenu_;
    m.Add(QStringLiteral("Bring To Front"), [this] {
        NotifyChanged();
        if (Parent() != nullptr)
            Parent()->BringToFront(this);
    });
    m.Add(QStringLiteral("Send To Back"), [this] {
        NotifyChanged();
        if (Parent() != nullptr)
            Parent()->SendToBack(this);
        if (DesignSurface* panel = Panel())
            panel->ClearSelection();
    });
    m.Add(QStringLiteral("Cut"), [this] {
        NotifyChanged();
        if (DesignSurface* panel = Panel())
            panel->EditElement(this, ElementEditCommand::Cut);
    });
    // Copy does not mark the design as changed, while every other edit item does.
    m.Add(QStringLiteral("Copy"), [this] {
        if (DesignSurface* panel = Panel())
            panel->EditElement(this, ElementEditCommand::Copy);
    });
    m.Add(QStringLiteral("Delete"), [this] {
        NotifyChanged();
        if (DesignSurface* panel = Panel())
            panel->EditElement(this, ElementEditCommand::Delete);
    });
    m.Add(QStringLiteral("Clone"), [this] { Clone(); });
    m.AddSeparator();
    // SetLocked and ToggleLocked keep this item's check mark in step through the stored pointer.
    lockedMenuItem_ = m.Add(QStringLiteral("Locked"), [this] { ToggleLocked(); });
    lockedMenuItem_->Checked = locked_;
    m.Add(QStringLiteral("Unselectable"), [this] { MakeUnselectable(); });
    m.AddSeparator();
    m.Add(QStringLiteral("Center Vertically"), [this] { CenterVertically(); });
    m.Add(QStringLiteral("Center Horizontally"), [this] { CenterHorizontally(); });
}

void DesignSurface::DestroyElement(TGGraphicControl* element)
{
    // Deselecting before deleting means the surface never keeps the pointer, and the destructor
    // deselects as well.
    RemoveFromSelection(element);
    delete element;
}

} // namespace pennaro
