/*
 * Text label elements for a design surface. TGBaseLabel keeps a caption, a font, an alignment, one
 * of four right-angle rotations, and a shadow and a highlight copy, each offset by a direction and
 * a depth. Setters mark the layout dirty. Layout runs lazily from drawing and printing: it
 * measures the text, fits the element's box around it, and computes three clip rectangles and
 * origins. DrawLabel paints the shadow, then the highlight, then the text into them. Loaded adds
 * context-menu commands. TGPLabel adds text editing and rotation items, and TGBusinessCardLabel
 * adds a menu of personal-information texts taken from the panel and rebuilt each time the menu
 * opens.
 */
#include "Glabel.h"

#include "Font3DEffects.h"
#include "LabelTextDialogs.h"
#include "ZoomedFont.h"
#include "controls/ModalRun.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Published.h"

#include <QDialog>
#include <QLineEdit>
#include <algorithm>

namespace pennaro {

namespace {

// Depths are read from files unchecked. A copy this far off lies outside any
// card already; keeping the offsets within it keeps the layout's sums in range.
constexpr int kMaxOffset = 32767;

// Maps a direction and depth to an offset, with y growing downward: sdDownRight at depth 3 gives
// (3, 3). A negative depth points the other way, so sdRight at -2 gives (-2, 0). sdNone gives (0,
// 0) whatever the depth.
QPoint ShadowOffsetFor(TShadowDirection d, int depth)
{
    depth = std::clamp(depth, -kMaxOffset, kMaxOffset);
    switch (d) {
    case sdRight: return {depth, 0};
    case sdLeft: return {-depth, 0};
    case sdDownRight: return {depth, depth};
    case sdDownLeft: return {-depth, depth};
    case sdDown: return {0, depth};
    case sdNone: break;
    }
    return {0, 0};
}

// Mirror of the shadow mapping, pointing up: hdUpLeft at depth 2 gives (-2, -2).
QPoint HighlightOffsetFor(THighlightDirection d, int depth)
{
    depth = std::clamp(depth, -kMaxOffset, kMaxOffset);
    switch (d) {
    case hdright: return {depth, 0};
    case hdLeft: return {-depth, 0};
    case hdUpRight: return {depth, -depth};
    case hdUpLeft: return {-depth, -depth};
    case hdUp: return {0, -depth};
    case hdNone: break;
    }
    return {0, 0};
}

// Edges of a rectangle kept as the original's (left, top, right, bottom).
struct Edges {
    int l = 0, t = 0, r = 0, b = 0;
    Edges Moved(int dx, int dy) const { return {l + dx, t + dy, r + dx, b + dy}; }
    QRect ToRect() const { return TGBaseLabel::Ltrb(l, t, r, b); }
};

// Where the copy of a rotated text goes for an offset given in card terms.
QPoint TurnedOffset(int angle, QPoint d)
{
    // Turns the offset with the text so the copy keeps its side relative to the letters. At 90, a
    // shadow to the right (3, 0) becomes (0, -3).
    switch (angle) {
    case 90: return {d.y(), -d.x()};
    case 180: return {-d.x(), -d.y()};
    case 270: return {-d.y(), d.x()};
    default: return d;
    }
}

// The corner of the rectangle at which the turned character cell starts.
QPoint OriginCorner(int angle, const Edges& e)
{
    switch (angle) {
    case 90: return {e.l, e.b};
    case 180: return {e.r, e.b};
    case 270: return {e.r, e.t};
    default: return {e.l, e.t};
    }
}

// The ten captions of the personal-information menu. RebuildPersonalInfo pairs entry i with the
// panel's text i.
const QString kPersonalInfoWords[10] = {
    QStringLiteral("Name"),      QStringLiteral("Company"),   QStringLiteral("Title"),
    QStringLiteral("Address 1"), QStringLiteral("Address 2"), QStringLiteral("Address 3"),
    QStringLiteral("Phone 1"),   QStringLiteral("Phone 2"),   QStringLiteral("EMail"),
    QStringLiteral("Fax"),
};

} // namespace

// ---------------------------------------------------------------------------
// TGBaseLabel

const TClassInfo& TGBaseLabel::StaticClass()
{
    using P = Published<TGBaseLabel>;
    using T = TGBaseLabel;
    // The factory is null, so the registry creates only the derived classes below, which register
    // their own factories.
    static const TClassInfo info(
        "TGBaseLabel", &TGGraphicControl::StaticClass(), nullptr,
        {
            P::Enum("Alignment", &T::Alignment, &T::SetAlignment, AlignmentNames(), taLeftJustify),
            P::Integer("DepthHighlight", &T::DepthHighlight, &T::SetDepthHighlight, 0),
            P::Integer("DepthShadow", &T::DepthShadow, &T::SetDepthShadow, 0),
            P::Enum("DirectionHighlight", &T::DirectionHighlight, &T::SetDirectionHighlight,
                    HighlightDirectionNames(), hdUpLeft),
            P::Enum("DirectionShadow", &T::DirectionShadow, &T::SetDirectionShadow, ShadowDirectionNames(),
                    sdDownRight),
            P::Integer("colorHighlight", &T::colorHighlight, &T::SetcolorHighlight, 16776960, &ColorIdents()),
            P::Integer("colorShadow", &T::colorShadow, &T::SetcolorShadow, 8421504, &ColorIdents()),
            P::Integer("Angle", &T::Angle, &T::SetAngle, 0),
            // The constructor's caption is not empty, so an empty one must be
            // written to survive a save and load.
            P::String("Caption", &T::Caption, &T::SetCaption, QStringLiteral("Text")),
            P::Object("Font", &T::Font),
            P::Boolean("Transparent", &T::Transparent, &T::SetTransparent),
            P::Integer("BackColor", &T::BackColor, &T::SetBackColor, std::nullopt, &ColorIdents()),
            P::Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, BorderStyleNames()),
        });
    return info;
}

// Bounds start at 142 x 33 until the first layout fits the box to the text.
TGBaseLabel::TGBaseLabel(TComponent* owner) : TGGraphicControl(owner), font_(std::make_unique<TFont>())
{
    caption_ = QStringLiteral("Text");
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(10);
    font_->SetColor(clBlack);
    SetBounds(Left(), Top(), 142, 33);
}

TGBaseLabel::~TGBaseLabel() = default;

void TGBaseLabel::SetAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    layoutDirty_ = true;
    Invalidate();
    NotifyChanged();
}

// Both offsets are recomputed from direction and depth together, so each of the four effect
// setters keeps them in step. The layout is marked dirty because the margins and rectangles depend
// on them. None of these setters calls NotifyChanged.
void TGBaseLabel::UpdateOffsets()
{
    shadowOffset_ = ShadowOffsetFor(directionShadow_, depthShadow_);
    highlightOffset_ = HighlightOffsetFor(directionHighlight_, depthHighlight_);
    layoutDirty_ = true;
    Invalidate();
}

void TGBaseLabel::SetDepthHighlight(int v)
{
    if (v == depthHighlight_)
        return;
    depthHighlight_ = v;
    UpdateOffsets();
}

void TGBaseLabel::SetDepthShadow(int v)
{
    if (v == depthShadow_)
        return;
    depthShadow_ = v;
    UpdateOffsets();
}

void TGBaseLabel::SetDirectionHighlight(THighlightDirection v)
{
    if (v == directionHighlight_)
        return;
    directionHighlight_ = v;
    UpdateOffsets();
}

void TGBaseLabel::SetDirectionShadow(TShadowDirection v)
{
    if (v == directionShadow_)
        return;
    directionShadow_ = v;
    UpdateOffsets();
}

// Colour changes do not alter geometry, so they repaint without relayout.
void TGBaseLabel::SetcolorHighlight(TColor v)
{
    if (v == colorHighlight_)
        return;
    colorHighlight_ = v;
    Invalidate();
}

void TGBaseLabel::SetcolorShadow(TColor v)
{
    if (v == colorShadow_)
        return;
    colorShadow_ = v;
    Invalidate();
}

// Only 0, 90, 180 and 270 are kept; any other value is ignored. A rotated label is forced to left
// alignment. The box is turned when its long side does not match the text's direction: a 142 x 33
// label set to 90 becomes 33 x 142.
void TGBaseLabel::SetAngle(int v)
{
    if (v == angle_ || (v != 0 && v != 90 && v != 180 && v != 270))
        return;
    angle_ = v;
    layoutDirty_ = true;
    if (v != 0)
        SetAlignment(taLeftJustify);
    const bool upright = v == 0 || v == 180;
    if ((upright && Width() < Height()) || (!upright && Height() < Width()))
        SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TGBaseLabel::SetCaption(const QString& v)
{
    if (v == caption_)
        return;
    caption_ = v;
    Invalidate();
    NotifyChanged();
}

void TGBaseLabel::SetTransparent(bool v)
{
    if (v == transparent_)
        return;
    transparent_ = v;
    NotifyChanged();
    Invalidate();
}

void TGBaseLabel::SetBackColor(TColor v)
{
    if (v == backColor_)
        return;
    backColor_ = v;
    NotifyChanged();
    Invalidate();
}

void TGBaseLabel::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    Invalidate();
    NotifyChanged();
}

// FitBounds lifts a zero or negative width or height to 1 pixel.
void TGBaseLabel::BoundsChanged()
{
    TGGraphicControl::BoundsChanged();
    layoutDirty_ = true;
    if (Width() <= 0 || Height() <= 0)
        FitBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
}

void TGBaseLabel::ApplyFont(const TFont& font)
{
    // A font change is a change of the design (the user must be asked to
    // save it), as through the element's own "Font" command.
    const bool changed = !(font == *font_);
    font_->Assign(font);
    layoutDirty_ = true;
    Invalidate();
    if (changed)
        NotifyChanged();
}

// Does nothing when nothing has changed, and does not re-enter while RunLayout is resizing the
// box.
void TGBaseLabel::Layout()
{
    if (layoutDirty_ && !inLayout_)
        RunLayout();
}

void TGBaseLabel::RunLayout()
{
    inLayout_ = true;
    // Clears inLayout_ on every way out of RunLayout.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inLayout_};

    // Measuring always uses the element's own (screen) canvas, also while
    // the element is drawn into a print picture.
    TCanvas& c = OwnCanvas();
    ApplyZoomedFont(c, *font_, Scale());
    // The escapement is set so the metrics are those of the rotated font. It is reset afterwards
    // because the canvas is shared with painting.
    c.SetEscapement(angle_ * 10);
    const TTextMetric tm = c.TextMetrics();
    // L is one line: the cell height plus both leadings.
    const int L = tm.Height + tm.InternalLeading + tm.ExternalLeading;
    // The width includes one trailing space.
    const int tw = c.TextWidth(caption_ + QLatin1Char(' '));
    c.SetEscapement(0);

    const int sx = shadowOffset_.x(), sy = shadowOffset_.y();
    const int hx = highlightOffset_.x(), hy = highlightOffset_.y();
    // Room on the left and top for copies that go left or up. A shadow of (3, 3) and a highlight
    // of (-2, -2) give a margin of (2, 2).
    const int mx = std::max({0, sx < 0 ? -sx : 0, hx < 0 ? -hx : 0});
    const int my = std::max({0, sy < 0 ? -sy : 0, hy < 0 ? -hy : 0});
    textMargin_ = QPoint(mx, my);
    // The thickness with the shadow below and the highlight above: L = 16, sy = 3 and hy = -2 give
    // 21.
    const int l = L + sy - hy;
    lastThickness_ = l;
    lastLineHeight_ = L;

    // Fit the box to the text; each step sees the previous one's result.
    auto setW = [this](int w) { FitBounds(Left(), Top(), w, Height()); };
    auto setH = [this](int h) { FitBounds(Left(), Top(), Width(), h); };
    // For upright text, a 180 label's width shrinks to twice the text, and a collapsed width grows
    // to the text. The height is trimmed to 1.2 times the thickness but never kept below it. With
    // l = 21, a height of 33 becomes 25 (Trunc of 25.2), and a height of 18 becomes 21.
    if (angle_ == 0 || angle_ == 180) {
        if (angle_ == 180 && 2 * tw < Width())
            setW(2 * tw);
        if (Width() <= 5)
            setW(tw);
        if (1.2 * l < Height())
            setH(Trunc(1.2 * l));
        if (l > Height())
            setH(l);
    } else {
        // For rotated text the roles swap: the height follows the text width and the width follows
        // the thickness.
        if (1.2 * tw < Height())
            setH(Trunc(1.2 * tw));
        if (Height() < 5)
            setH(tw);
        if (1.2 * l < Width())
            setW(Trunc(1.2 * l));
        if (l > Width())
            setW(l);
    }

    const int W = Width(), H = Height();
    // The text rectangle starts at the margin and is one line high. For rotated text the margins
    // swap axes and the rectangle spans the height less the margin.
    Edges r = (angle_ == 0 || angle_ == 180) ? Edges{mx, my, W, my + L} : Edges{my, mx, my + L, H - my};
    // At 90 the rectangle is pushed down to end at the bottom, plus hx. With H = 100, L = 16 and
    // hx = 0, it moves down 83. At 180 it is pushed to the right edge, less sy.
    if (angle_ == 90)
        r = r.Moved(0, H - (r.b - r.t + 1) + hx);
    else if (angle_ == 180)
        r = r.Moved(W - (r.r - r.l + 1) - sy, 0);
    // The copies are shifted by offsets turned with the text and get their own rectangles and
    // origins.
    const QPoint so = TurnedOffset(angle_, shadowOffset_);
    const QPoint ho = TurnedOffset(angle_, highlightOffset_);
    const Edges s = r.Moved(so.x(), so.y());
    const Edges h = r.Moved(ho.x(), ho.y());
    textRect_ = r.ToRect();
    shadowRect_ = s.ToRect();
    highlightRect_ = h.ToRect();
    textOrigin_ = OriginCorner(angle_, r);
    shadowOrigin_ = OriginCorner(angle_, s);
    highlightOrigin_ = OriginCorner(angle_, h);
    // Only upright text uses alignment. Centred with r.l = 0, r.r = 142 and tw = 60, x is 71 - 30
    // = 41. The copies then take x plus their own x offset.
    if (angle_ == 0) {
        int x = r.l;
        if (alignment_ == taRightJustify)
            x = r.r - tw;
        else if (alignment_ == taCenter)
            x = Div(r.r - r.l, 2) - Div(tw, 2);
        textOrigin_.setX(x);
        highlightOrigin_.setX(x + hx);
        shadowOrigin_.setX(x + sx);
    }
    // Cleared only at the end, so a layout that ends early stays dirty.
    layoutDirty_ = false;
}

void TGBaseLabel::DrawLabel(TCanvas& c)
{
    // A box smaller than 5 pixels either way forces a relayout, so a collapsed label grows back to
    // its text.
    if (Width() < 5 || Height() < 5)
        layoutDirty_ = true;
    Layout();
    const int W = Width(), H = Height();
    if (!transparent_) {
        c.Brush().SetStyle(bsSolid);
        c.Brush().SetColor(backColor_);
        c.FillRect(Ltrb(0, 0, W, H));
    }
    ApplyZoomedFont(c, *font_, Scale());
    c.SetEscapement(angle_ * 10);
    c.SetTextAlign(TTextAlign::TopLeft);
    const TColor main = font_->Color();
    // A copy is drawn only with a positive depth and a direction. Each copy is clipped to its own
    // rectangle, and the text is drawn last so it lies on top.
    if (depthShadow_ > 0 && directionShadow_ != sdNone) {
        c.Font().SetColor(colorShadow_);
        c.TextRect(shadowRect_, shadowOrigin_.x(), shadowOrigin_.y(), caption_);
    }
    if (depthHighlight_ > 0 && directionHighlight_ != hdNone) {
        c.Font().SetColor(colorHighlight_);
        c.TextRect(highlightRect_, highlightOrigin_.x(), highlightOrigin_.y(), caption_);
    }
    // The main colour is restored, because the canvas font was recoloured for the copies.
    c.Font().SetColor(main);
    c.TextRect(textRect_, textOrigin_.x(), textOrigin_.y(), caption_);
    c.SetEscapement(0);
    // The border is drawn after the text with a clear brush, so it frames without covering.
    if (borderStyle_ == bsSingle) {
        c.Pen().SetColor(clBlack);
        c.Pen().SetStyle(psSolid);
        c.Pen().SetWidth(1);
        c.Pen().SetMode(pmCopy);
        c.Brush().SetStyle(bsClear);
        c.Rectangle(0, 0, W, H);
    }
}

void TGBaseLabel::Paint()
{
    DrawLabel(DrawCanvas());
    DrawSelectionMarks();
}

void TGBaseLabel::PrintTo(TPrintSurface& report, double x, double y)
{
    // The picture is the size the element has once laid out, so the layout
    // runs before the picture's frame is taken.
    if (Width() < 5 || Height() < 5)
        layoutDirty_ = true;
    Layout();
    PrintThroughPicture(report, x, y);
}

// Upright labels only. The label only grows: its width reaches the largest left edge from the last
// layout plus the caption and five spaces, and its height reaches the largest top plus the
// caption's height.
void TGBaseLabel::GrowToText()
{
    if (angle_ != 0)
        return;
    const int left = std::max({textRect_.left(), shadowRect_.left(), highlightRect_.left()});
    const int top = std::max({textRect_.top(), shadowRect_.top(), highlightRect_.top()});
    TCanvas& c = OwnCanvas();
    ApplyZoomedFont(c, *font_, Scale());
    c.SetEscapement(0);
    const int needW = left + c.TextWidth(caption_ + QStringLiteral("     "));
    const int needH = top + c.TextHeight(caption_);
    if (Width() < needW)
        SetBounds(Left(), Top(), needW, Height());
    if (Height() < needH)
        SetBounds(Left(), Top(), Width(), needH);
    layoutDirty_ = true;
    Invalidate();
}

void TGBaseLabel::ChooseFont()
{
    RunFontDialog();
}

// Returns true on OK even when the font is unchanged; TGPLabel::ChooseFont relies on this.
bool TGBaseLabel::RunFontDialog()
{
    TFont chosen;
    chosen.Assign(*font_);
    if (!ExecuteFontDialog(chosen))
        return false;
    const bool changed = !(chosen == *font_);
    font_->Assign(chosen);
    layoutDirty_ = true;
    Invalidate();
    // A new font is a change of the design like any other: the user must
    // be asked to save it.
    if (changed)
        NotifyChanged();
    return true;
}

// NotifyChanged is called only after OK, since the dialog writes through setters that mostly only
// repaint.
void TGBaseLabel::ShowFont3DEffects()
{
    if (ExecuteFont3DEffects(*this))
        NotifyChanged();
}

// Commands are added after the base's items. The Transparent, Border and alignment items are kept
// so ContextMenuOpening can tick them.
void TGBaseLabel::Loaded()
{
    TGGraphicControl::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    m->AddSeparator();
    m->Add(QStringLiteral("Font"), [this] { ChooseFont(); });
    m->Add(QStringLiteral("3D Effects"), [this] { ShowFont3DEffects(); });
    alignItems_ = AddAlignmentMenu(*m, [this](TAlignment a) {
        SetAlignment(a);
        NotifyChanged();
    });
    transparentItem_ = m->Add(QStringLiteral("Transparent"), [this] {
        SetTransparent(!transparent_);
        transparentItem_->Checked = transparent_;
    });
    m->Add(QStringLiteral("Background Color"), [this] {
        TColor c = backColor_;
        if (!ExecuteColorDialog(c))
            return;
        SetBackColor(c);
        SetTransparent(false);
        transparentItem_->Checked = transparent_;
        Invalidate();
    });
    borderItem_ = m->Add(QStringLiteral("Border"),
                         [this] { SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle); });
    m->OnPopup = [this] { ContextMenuOpening(); };
}

// Clears every kept item pointer found in root's subtree, searched recursively, so the null checks
// elsewhere skip those items afterwards. Pointers that are already null are left alone.
void TGBaseLabel::ForgetMenuItems(const TMenuItem* root)
{
    // The lambda takes itself as self so it can recurse.
    auto within = [](const TMenuItem* item, const TMenuItem* r, const auto& self) -> bool {
        if (item == r)
            return true;
        for (const auto& child : r->Items())
            if (self(item, child.get(), self))
                return true;
        return false;
    };
    for (TMenuItem** kept : {&alignItems_.Left, &alignItems_.Center, &alignItems_.Right, &transparentItem_, &borderItem_,
                             &rotationItems_[0], &rotationItems_[1], &rotationItems_[2], &rotationItems_[3]})
        if (*kept != nullptr && within(*kept, root, within))
            *kept = nullptr;
}

void TGBaseLabel::ContextMenuOpening()
{
    if (borderItem_ != nullptr)
        borderItem_->Checked = borderStyle_ == bsSingle;
    if (transparentItem_ != nullptr)
        transparentItem_->Checked = transparent_;
    alignItems_.Tick(alignment_);
    if (hasRotationMenu_) {
        static constexpr int kAngles[4] = {0, 90, 180, 270};
        for (int i = 0; i < 4; ++i)
            if (rotationItems_[i] != nullptr)
                rotationItems_[i]->Checked = angle_ == kAngles[i];
    }
}

// ---------------------------------------------------------------------------
// TGPLabel

const TClassInfo& TGPLabel::StaticClass()
{
    // No published properties of its own; it inherits the base's.
    static const TClassInfo info("TGPLabel", &TGBaseLabel::StaticClass(),
                                 [](TComponent* owner) -> TPersistent* { return new TGPLabel(owner); }, {});
    return info;
}

TGPLabel::TGPLabel(TComponent* owner) : TGBaseLabel(owner) {}

void TGPLabel::Loaded()
{
    TGBaseLabel::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    m->AddSeparator();
    TMenuItem* text = m->Add(QStringLiteral("Text"), [this] { EditText(); });
    // The tag lets TGBusinessCardLabel find this item and rewire its click.
    text->Tag = kTextItemTag;
    m->AddSeparator();
    TMenuItem* rotation = m->Add(QStringLiteral("Rotation"));
    static const char* const kCaptions[4] = {"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"};
    static constexpr int kAngles[4] = {0, 90, 180, 270};
    TMenuItem* items[4];
    for (int i = 0; i < 4; ++i) {
        const int angle = kAngles[i];
        // The angle is captured by value, so each item sets its own rotation.
        items[i] = rotation->Add(QString::fromLatin1(kCaptions[i]), [this, angle] {
            SetAngle(angle);
            NotifyChanged();
        });
    }
    SetRotationItems(items);
}

void TGPLabel::ChooseFont()
{
    // OK grows the label to its text even when the font stayed the same.
    if (RunFontDialog())
        GrowToText();
}

// Cancel leaves the caption as it was. After OK, SetCaption reports the change and GrowToText fits
// the box.
void TGPLabel::EditText()
{
    TGetLabelText dialog;
    dialog.LabelText()->setText(Caption());
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    SetCaption(dialog.LabelText()->text());
    GrowToText();
    Invalidate();
}

// ---------------------------------------------------------------------------
// TGBusinessCardLabel

const TClassInfo& TGBusinessCardLabel::StaticClass()
{
    static const TClassInfo info("TGBusinessCardLabel", &TGPLabel::StaticClass(),
                                 [](TComponent* owner) -> TPersistent* { return new TGBusinessCardLabel(owner); },
                                 {});
    return info;
}

TGBusinessCardLabel::TGBusinessCardLabel(TComponent* owner) : TGPLabel(owner) {}

void TGBusinessCardLabel::Loaded()
{
    TGPLabel::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    // Put at the top of the menu, followed by a separator.
    personalInfoItem_ = m->Insert(0, QStringLiteral("Personal Information"));
    m->Insert(1, QStringLiteral("-"));
    RebuildPersonalInfo();
    // "Text" opens the dialog with the personal information list.
    for (const auto& item : m->Items())
        if (item->Tag == kTextItemTag)
            item->OnClick = [this] { EditText(); };
}

// Always builds ten entries, each captioned "word<TAB>value"; a missing text gives an empty value.
// The click handler reads the value back from after the tab, so the text applied is the text
// shown.
void TGBusinessCardLabel::RebuildPersonalInfo()
{
    if (personalInfoItem_ == nullptr)
        return;
    personalInfoItem_->Clear();
    const DesignSurface* panel = Panel();
    const QStringList texts = panel != nullptr ? panel->PersonalInfoTexts() : QStringList();
    for (int i = 0; i < 10; ++i) {
        const QString value = i < texts.size() ? texts[i] : QString();
        TMenuItem* item = personalInfoItem_->Add(kPersonalInfoWords[i] + QLatin1Char('\t') + value);
        item->OnClick = [this, item] {
            const QString caption = item->Caption;
            QString text = caption.mid(caption.indexOf(QLatin1Char('\t')) + 1);
            // A 300-unit value is cut to 255 UTF-16 units, or to 254 when unit 255 is a high
            // surrogate.
            if (text.size() > 255) {
                text.truncate(255);
                // Never keep half of a character outside the basic plane.
                if (text.back().isHighSurrogate())
                    text.chop(1);
            }
            SetCaption(text);
            GrowToText();
            NotifyChanged();
            Invalidate();
        };
    }
}

void TGBusinessCardLabel::ContextMenuOpening()
{
    TGPLabel::ContextMenuOpening();
    // Rebuilt on each opening so the entries show the panel's current texts.
    RebuildPersonalInfo();
}

// Like TGPLabel::EditText, but the dialog also gets the panel's personal-information texts.
void TGBusinessCardLabel::EditText()
{
    TGetBCLabelText dialog;
    const DesignSurface* panel = Panel();
    dialog.SetPersonalInfo(panel != nullptr ? panel->PersonalInfoTexts() : QStringList());
    dialog.LabelText()->setText(Caption());
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    SetCaption(dialog.LabelText()->text());
    GrowToText();
    Invalidate();
}

} // namespace pennaro
