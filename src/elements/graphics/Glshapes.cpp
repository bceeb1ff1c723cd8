/*
 * Draws the rectangle, rounded rectangle and ellipse element on screen and in print, using one pen
 * for the outline and one brush for the fill. Square, round square and circle take the same
 * drawing paths as rectangle, rounded rectangle and ellipse, and nothing here keeps the box
 * square. Transparency is kept as a flag and copied into the brush style. Loaded builds the
 * context menu, and the popup hook re-checks its entries each time the menu opens.
 */
#include "Glshapes.h"

#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Published.h"
#include "platform/Screen.h"

#include <algorithm>

namespace pennaro {

namespace {
// Listed in the same order as the values of TShapeType.
constexpr const char* kShapeTypes[] = {"stRectangle", "stSquare", "stRoundRect",
                                       "stRoundSquare", "stEllipse", "stCircle"};

// Groups the shape types in pairs, so Paint and PrintTo each need only three branches.
bool IsRounded(TShapeType s) { return s == stRoundRect || s == stRoundSquare; }
bool IsEllipse(TShapeType s) { return s == stEllipse || s == stCircle; }
} // namespace

NameList ShapeTypeNames()
{
    return kShapeTypes;
}

const TClassInfo& TGLabelShapes::StaticClass()
{
    using P = Published<TGLabelShapes>;
    static const TClassInfo info(
        "TGLabelShapes", &TGGraphicControl::StaticClass(),
        [](TComponent* owner) -> TPersistent* { return new TGLabelShapes(owner); },
        {
            P::Boolean("Transparent", &TGLabelShapes::Transparent, &TGLabelShapes::SetTransparent),
            P::Object("Brush", &TGLabelShapes::Brush),
            P::Object("Pen", &TGLabelShapes::Pen),
            P::Integer("RoundPerc", &TGLabelShapes::RoundPerc, &TGLabelShapes::SetRoundPerc, 25),
            P::Enum("Shape", &TGLabelShapes::Shape, &TGLabelShapes::SetShape, kShapeTypes, stRectangle),
        });
    return info;
}

TGLabelShapes::TGLabelShapes(TComponent* owner)
    : TGGraphicControl(owner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    // Keeps the position and sets a default 25 by 25 box.
    SetBounds(Left(), Top(), 25, 25);
    pen_->OnChange = [this] { Invalidate(); };
    brush_->OnChange = [this] { Invalidate(); };
}

void TGLabelShapes::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    // Turning transparency off always gives a solid brush, whatever brush style was set before.
    brush_->SetStyle(v ? bsClear : bsSolid);
    Invalidate();
}

void TGLabelShapes::SetShape(TShapeType v)
{
    if (v == shape_)
        return;
    shape_ = v;
    Invalidate();
}

void TGLabelShapes::SetRoundPerc(int v)
{
    if (v == roundPerc_)
        return;
    roundPerc_ = v;
    Invalidate();
}

void TGLabelShapes::Paint()
{
    int w = pen_->Width();
    if (Scale() != 1.0f) {
        w = Round(static_cast<long double>(pen_->Width()) * Scale());
        // A visible pen never shrinks to nothing. For example, width 1 at scale 0.4 rounds to 0
        // and is raised back to 1. A pen of width 0 stays at 0.
        if (w <= 0 && pen_->Width() > 0)
            w = 1;
    }
    TCanvas& c = DrawCanvas();
    // The pen's style is not applied on screen.
    c.Pen().SetStyle(psSolid);
    c.Pen().SetWidth(w);
    c.Pen().SetColor(pen_->Color());
    c.Pen().SetMode(pen_->Mode());
    c.Brush().SetColor(brush_->Color());
    c.Brush().SetStyle(brush_->Style());
    const int h = Div(w, 2);
    // The box is inset by half the pen so the stroke stays inside it. For example, w = 2 and a 25
    // by 25 box give 1, 1, 25, 25.
    const int l = h, t = h, r = Width() + h - w + 1, b = Height() + h - w + 1;
    if (IsRounded(shape_)) {
        // The corner size is a percentage of the longer side; for example, 25 percent of max(100,
        // 60) gives 25 pixels.
        const int corner = Trunc(roundPerc_ * 0.01 * std::max(Width(), Height()));
        c.RoundRect(l, t, r, b, corner, corner);
    } else if (IsEllipse(shape_)) {
        c.Ellipse(l, t, r, b);
    } else {
        c.Rectangle(l, t, r, b);
    }
    if (DrawingOnOwnCanvas()) {
        DrawSelectionMarks();
        BoundsChanged();
    }
}

void TGLabelShapes::PrintTo(TPrintSurface& report, double x, double y)
{
    const double p = PixelsPerInch();
    // The pen width is given in hundredths of an inch and negated. For example, 3 pixels at 96 ppi
    // gives 3.125, which truncates to 3 and is passed as -3.
    report.SetPen(pen_->Color(), pen_->Style(), -Trunc(pen_->Width() / p * 100), pen_->Mode());
    report.SetBrush(brush_->Color(), brush_->Style());
    const double x1 = x + Left() / p, y1 = y + Top() / p;
    const double x2 = x + (Left() + Width()) / p, y2 = y + (Top() + Height()) / p;
    if (IsRounded(shape_)) {
        // As on screen, the corner size is taken from the longer side, here measured in inches.
        const double corner = roundPerc_ * 0.01 * (Height() < Width() ? x2 - x1 : y2 - y1);
        report.RoundRect(x1, y1, x2, y2, corner, corner);
    } else if (IsEllipse(shape_)) {
        report.Ellipse(x1, y1, x2, y2);
    } else {
        report.Rectangle(x1, y1, x2, y2);
    }
}

void TGLabelShapes::Loaded()
{
    TGGraphicControl::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    m->AddSeparator();
    // A cancelled dialog changes nothing. A chosen colour also clears transparency, so the new
    // fill becomes visible.
    m->Add(QStringLiteral("Background Color"), [this] {
        TColor c = brush_->Color();
        if (!ExecuteColorDialog(c))
            return;
        brush_->SetColor(c);
        NotifyChanged();
        SetTransparent(false);
        Invalidate();
    });
    m->Add(QStringLiteral("Line Color"), [this] {
        TColor c = pen_->Color();
        if (!ExecuteColorDialog(c))
            return;
        pen_->SetColor(c);
        NotifyChanged();
        Invalidate();
    });
    TMenuItem* thickness = m->Add(QStringLiteral("Line Thickness"));
    // Ten entries for widths 1 to 10, stored at index n - 1 for ContextMenuOpening.
    for (int n = 1; n <= 10; ++n)
        thicknessMenuItems_[static_cast<std::size_t>(n - 1)] =
            thickness->Add(QStringLiteral("%1 Point").arg(n), [this, n] {
                pen_->SetWidth(n);
                NotifyChanged();
            });
    m->AddSeparator();
    transparentMenuItem_ = m->Add(QStringLiteral("Transparent"), [this] { SetTransparent(!transparent_); });
    // Only shapes that are rounded when the menu is built get the rounding entries.
    if (IsRounded(shape_)) {
        m->AddSeparator();
        TMenuItem* rounding = m->Add(QStringLiteral("Degree of Rounding"));
        // Seven entries, one for each value from 20 to 80 percent in steps of 10.
        for (int v = 20; v <= 80; v += 10)
            rounding->Add(QStringLiteral("%1 %").arg(v), [this, v] {
                SetRoundPerc(v);
                NotifyChanged();
            });
    }
    m->OnPopup = [this] { ContextMenuOpening(); };
}

void TGLabelShapes::ContextMenuOpening()
{
    // The entry is null until Loaded has built the menu.
    if (transparentMenuItem_ != nullptr)
        transparentMenuItem_->Checked = transparent_;
    for (int n = 1; n <= 10; ++n)
        if (TMenuItem* item = thicknessMenuItems_[static_cast<std::size_t>(n - 1)])
            item->Checked = pen_->Width() == n;
}

} // namespace pennaro
