/*
 * Draws the line element inside its box on screen and in print. The class record publishes
 * LineStyle and Pen, and both SetLineStyle and the pen's change callback repaint. Loaded adds the
 * style, colour, thickness and stretch commands to the context menu. The popup hook then re-checks
 * those entries from the current style and pen width. Until Loaded runs, the stored entry pointers
 * stay null and ContextMenuOpening skips them.
 */
#include "Glines.h"

#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Published.h"
#include "platform/Screen.h"

namespace pennaro {

namespace {
// Listed in the same order as the values of TLineStyle.
constexpr const char* kLineStyles[] = {"stHorizontal", "stVertical", "stAngleSlopingUp", "stAngleSlopingDown"};
}

NameList LineStyleNames()
{
    return kLineStyles;
}

const TClassInfo& TGLineShape::StaticClass()
{
    using P = Published<TGLineShape>;
    static const TClassInfo info(
        "TGLineShape", &TGGraphicControl::StaticClass(),
        [](TComponent* owner) -> TPersistent* { return new TGLineShape(owner); },
        {
            P::Enum("LineStyle", &TGLineShape::LineStyle, &TGLineShape::SetLineStyle, kLineStyles, stHorizontal),
            P::Object("Pen", &TGLineShape::Pen),
        });
    return info;
}

TGLineShape::TGLineShape(TComponent* owner) : TGGraphicControl(owner), pen_(std::make_unique<TPen>())
{
    // Keeps the position and sets a default 10 by 10 box.
    SetBounds(Left(), Top(), 10, 10);
    // Any change to the pen repaints the element.
    pen_->OnChange = [this] { Invalidate(); };
}

void TGLineShape::SetLineStyle(TLineStyle v)
{
    // An unchanged style returns early, so no repaint is requested.
    if (v == lineStyle_)
        return;
    lineStyle_ = v;
    Invalidate();
}

void TGLineShape::StretchToEdges()
{
    DesignSurface* panel = Panel();
    // Without a design surface there are no edges to stretch to, so nothing changes.
    if (panel == nullptr)
        return;
    // The two diagonal styles keep their bounds and are only repainted.
    if (lineStyle_ == stHorizontal)
        SetBounds(0, Top(), panel->ClientWidth(), Height());
    else if (lineStyle_ == stVertical)
        SetBounds(Left(), 0, Width(), panel->ClientHeight());
    Invalidate();
}

void TGLineShape::Paint()
{
    TCanvas& c = DrawCanvas();
    c.Pen().Assign(*pen_);
    // The pen width follows the zoom; for example, width 2 at scale 1.5 gives 3. At scale 1 the
    // stored width is used unchanged.
    const int w = Scale() != 1.0f ? Round(static_cast<long double>(pen_->Width()) * Scale()) : pen_->Width();
    c.Pen().SetWidth(w);
    // Half the pen width is used to offset the start, so a thick stroke stays inside the box. For
    // example, with w = 2 and Width 10, a horizontal line runs from (1,1) to (10 + 1 - 2 + 1, 1) =
    // (10,1).
    const int h = Div(w, 2);
    c.MoveTo(h, h);
    switch (lineStyle_) {
    case stHorizontal: c.LineTo(Width() + h - w + 1, h); break;
    case stVertical: c.LineTo(h, h + Height() - w + 1); break;
    // The diagonals ignore the pen offset and run corner to corner; sloping up goes from the top
    // right corner to the bottom left.
    case stAngleSlopingUp:
        c.MoveTo(Width(), 0);
        c.LineTo(0, Height());
        break;
    case stAngleSlopingDown:
        c.MoveTo(0, 0);
        c.LineTo(Width(), Height());
        break;
    }
    // Bounds bookkeeping and selection marks are done only when painting onto the element's own
    // canvas.
    if (DrawingOnOwnCanvas()) {
        BoundsChanged();
        DrawSelectionMarks();
    }
}

void TGLineShape::PrintTo(TPrintSurface& report, double x, double y)
{
    // Positions become inches by dividing pixels by pixels per inch and adding the report origin;
    // for example, Left 48 at 96 ppi puts the line at x + 0.5.
    const double p = PixelsPerInch();
    const int w = pen_->Width();
    // The unscaled pixel width is passed negated, with copy mode and no zoom applied.
    report.SetPen(pen_->Color(), pen_->Style(), -w, pmCopy);
    // As on screen, only the vertical coordinates are shifted by half the pen width.
    const double yTop = y + (Div(w, 2) + Top()) / p;
    const double yBottom = y + (Div(w, 2) + Top() + Height()) / p;
    const double xLeft = x + Left() / p;
    const double xRight = x + (Left() + Width()) / p;
    switch (lineStyle_) {
    case stHorizontal:
        report.MoveTo(xLeft, yTop);
        report.LineTo(xRight, yTop);
        break;
    case stVertical:
        report.MoveTo(xLeft, yTop);
        report.LineTo(xLeft, yBottom);
        break;
    case stAngleSlopingUp:
        report.MoveTo(xLeft, yBottom);
        report.LineTo(xRight, yTop);
        break;
    case stAngleSlopingDown:
        report.MoveTo(xLeft, yTop);
        report.LineTo(xRight, yBottom);
        break;
    }
}

void TGLineShape::Loaded()
{
    TGGraphicControl::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    m->AddSeparator();
    TMenuItem* style = m->Add(QStringLiteral("Style"));
    // Each style entry calls NotifyChanged before SetLineStyle, so the change is reported even
    // when the style is unchanged.
    auto styleEntry = [this, style](const char* caption, TLineStyle s) {
        return style->Add(QString::fromLatin1(caption), [this, s] {
            NotifyChanged();
            SetLineStyle(s);
        });
    };
    horizontalMenuItem_ = styleEntry("Horizontal", stHorizontal);
    verticalMenuItem_ = styleEntry("Vertical", stVertical);
    slopingUpMenuItem_ = styleEntry("Angled Sloping Up", stAngleSlopingUp);
    slopingDownMenuItem_ = styleEntry("Angled Sloping Down", stAngleSlopingDown);
    m->Add(QStringLiteral("Color"), [this] {
        TColor c = pen_->Color();
        if (!ExecuteColorDialog(c))
            return;
        NotifyChanged();
        pen_->SetColor(c);
        Invalidate();
    });
    TMenuItem* thickness = m->Add(QStringLiteral("Line Thickness"));
    // Ten entries for widths 1 to 10, stored at index n - 1 so the popup hook can find them.
    for (int n = 1; n <= 10; ++n)
        thicknessMenuItems_[static_cast<std::size_t>(n - 1)] =
            thickness->Add(QStringLiteral("%1 Point").arg(n), [this, n] {
                pen_->SetWidth(n);
                NotifyChanged();
            });
    m->AddSeparator();
    m->Add(QStringLiteral("Stretch To Edges"), [this] { StretchToEdges(); });
    // The hook runs each time the menu opens, so the check marks reflect changes made elsewhere,
    // such as in the property editor.
    m->OnPopup = [this] { ContextMenuOpening(); };
}

void TGLineShape::ContextMenuOpening()
{
    // A pen width of 0 or above 10 leaves every thickness entry unchecked.
    for (int n = 1; n <= 10; ++n)
        if (TMenuItem* item = thicknessMenuItems_[static_cast<std::size_t>(n - 1)])
            item->Checked = pen_->Width() == n;
    // Loaded sets all four style entries together, so testing one of them covers the others.
    if (horizontalMenuItem_ == nullptr)
        return;
    horizontalMenuItem_->Checked = lineStyle_ == stHorizontal;
    verticalMenuItem_->Checked = lineStyle_ == stVertical;
    slopingUpMenuItem_->Checked = lineStyle_ == stAngleSlopingUp;
    slopingDownMenuItem_->Checked = lineStyle_ == stAngleSlopingDown;
}

} // namespace pennaro
