/*
 * Implements the text-art element. Setters store one look property and, only when it differs, flag
 * a new layout, rebuild the gradient strip, repaint or notify the design. LayoutText measures the
 * caption on the element's own canvas at the current zoom, places the text and shadow rectangles,
 * and grows or shrinks the bounds to fit. Paint and PrintTo both lay out first, cut the caption to
 * what fits, then draw the shadow, fill and outline from glyph paths. Caches for the visible
 * caption, glyph path, zoomed texture and printed bands are keyed on what they were made from, and
 * the properties dialog is one hook shared by every element.
 */
#include "Gsupertext.h"

#include "elements/text/ZoomedFont.h"
#include "platform/Color.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Published.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace pennaro {

namespace {

// The names are in TSurfaceType's order, so an enum value indexes its own name; the four entries
// match the enum's four values.
constexpr const char* kSurfaceTypes[] = {"stNormal", "stBrushTransparent", "stBrushImage", "stGradientFill"};

// Depths are read from files unchecked. A shadow this far off lies outside
// any card already; keeping it within this keeps the layout's sums in range.
constexpr int kMaxShadow = 32767;
// The longest caption drawn: no line on a card shows more characters, and a
// damaged design's million invisible ones must not become a million glyphs.
constexpr qsizetype kMaxVisible = 2048;
// The gradient strip's longest side; no element on a card is wider.
constexpr int kMaxStrip = 1 << 16;
// The widest outline drawn, in pixels or hundredths of an inch; wider ones
// come only from damaged designs and would cover the page.
constexpr int kMaxOutline = 1000;

// Made on first use and shared by every element; it stays empty until SetPropertiesDialog stores a
// function.
TGSuperText::PropertiesDialog& PropertiesDialogHook()
{
    static TGSuperText::PropertiesDialog dialog;
    return dialog;
}

// Takes exclusive right and bottom edges: Ltrb(5, 0, 100, 20) covers x 5 to 99 and y 0 to 19, so
// it is 95 wide and 20 high.
QRect Ltrb(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// Where a character boundary lies at or before n (pairs stay together).
qsizetype CharBoundary(const QString& s, qsizetype n)
{
    // Stepping back one keeps a surrogate pair whole: for "a" followed by a pair (size 3), n = 2
    // gives 1. An n of 0 or at the end comes back unchanged, so the result never exceeds n.
    if (n > 0 && n < s.size() && s[n - 1].isHighSurrogate() && s[n].isLowSurrogate())
        return n - 1;
    return n;
}

} // namespace

NameList TGSuperText::SurfaceTypeNames()
{
    return kSurfaceTypes;
}

const TClassInfo& TGSuperText::StaticClass()
{
    using P = Published<TGSuperText>;
    using T = TGSuperText;
    // Made once on first call. The defaults given (0, sdDownRight, 0x808080, "Text") match the
    // header's initialisers and the constructor; the properties given std::nullopt have no
    // default.
    static const TClassInfo info(
        "TGSuperText", &TGGraphicControl::StaticClass(),
        [](TComponent* owner) -> TPersistent* { return new TGSuperText(owner); },
        {
            P::Integer("ShadowDepth", &T::ShadowDepth, &T::SetShadowDepth, 0),
            P::Enum("ShadowOrientation", &T::ShadowOrientation, &T::SetShadowOrientation, ShadowDirectionNames(),
                    sdDownRight),
            P::Integer("Shadowcolor", &T::Shadowcolor, &T::SetShadowcolor, 0x808080, &ColorIdents()),
            P::Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, BorderStyleNames()),
            P::Boolean("ControlTransparent", &T::ControlTransparent, &T::SetControlTransparent),
            P::Integer("BGColor", &T::BGColor, &T::SetBGColor, std::nullopt, &ColorIdents()),
            // The constructor's caption is not empty, so an empty one must be
            // written to survive a save and load.
            P::String("Caption", &T::Caption, &T::SetCaption, QStringLiteral("Text")),
            P::Object("Font", &T::Font),
            P::Enum("FillDirection", &T::FillDirection, &T::SetFillDirection, FillDirectionNames()),
            P::Integer("GradientToColor", &T::GradientToColor, &T::SetGradientToColor, std::nullopt, &ColorIdents()),
            P::Integer("GradientFromColor", &T::GradientFromColor, &T::SetGradientFromColor, std::nullopt,
                       &ColorIdents()),
            P::Object("Image", &T::Image),
            P::Integer("OutlineColor", &T::OutlineColor, &T::SetOutlineColor, std::nullopt, &ColorIdents()),
            P::Enum("OutlineStyle", &T::OutlineStyle, &T::SetOutlineStyle, PenStyleNames()),
            P::Integer("OutlineWidth", &T::OutlineWidth, &T::SetOutlineWidth),
            P::Enum("SurfaceType", &T::SurfaceType, &T::SetSurfaceType, SurfaceTypeNames()),
            P::String("LastBitmapFileNameandPath", &T::LastBitmapFileNameandPath, &T::SetLastBitmapFileNameandPath),
        });
    return info;
}

TGSuperText::TGSuperText(TComponent* owner)
    : TGGraphicControl(owner), font_(std::make_unique<TFont>()), texture_(std::make_unique<TTextureBitmap>())
{
    caption_ = QStringLiteral("Text");
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(48);
    font_->SetStyle(1u << fsBold);
    font_->SetColor(clBlack);
    // The stream reader sets the font's parts one by one.
    font_->OnChange = [this] { FontChanged(); };
    // A changed texture only needs a repaint, because no part of the layout depends on it.
    texture_->OnChange = [this] { Invalidate(); };
    SetBounds(Left(), Top(), 142, 33);
    // The default surface is the gradient running gdRight, so this builds a strip along the width:
    // 142 by 1 for the size set above.
    RebuildGradient();
}

TGSuperText::~TGSuperText() = default;

void TGSuperText::SetPropertiesDialog(PropertiesDialog dialog)
{
    // This replaces the hook for all elements at once, and ShowProperties does nothing while the
    // stored function is empty.
    PropertiesDialogHook() = std::move(dialog);
}

// ---------------------------------------------------------------------------
// Setters

void TGSuperText::ShadowChanged()
{
    // A negative depth stays negative, so sdRight with depth -4 gives (-4, 0), the same offset as
    // sdLeft with depth 4.
    const int d = std::clamp(shadowDepth_, -kMaxShadow, kMaxShadow);
    switch (shadowOrientation_) {
    case sdRight: shadowOffset_ = {d, 0}; break;
    case sdLeft: shadowOffset_ = {-d, 0}; break;
    case sdDownRight: shadowOffset_ = {d, d}; break;
    case sdDownLeft: shadowOffset_ = {-d, d}; break;
    case sdDown: shadowOffset_ = {0, d}; break;
    case sdNone: shadowOffset_ = {0, 0}; break;
    }
    // The offset moves both the text and shadow rectangles, so the next LayoutText must run again.
    needsLayout_ = true;
    Invalidate();
}

void TGSuperText::SetShadowDepth(int v)
{
    // Equal values return early, so loading or AssignText with an unchanged value raises no
    // repaint and no change notice.
    if (v == shadowDepth_)
        return;
    shadowDepth_ = v;
    ShadowChanged();
}

void TGSuperText::SetShadowOrientation(TShadowOrientation v)
{
    if (v == shadowOrientation_)
        return;
    shadowOrientation_ = v;
    ShadowChanged();
}

void TGSuperText::SetShadowcolor(TColor v)
{
    if (v == shadowColor_)
        return;
    shadowColor_ = v;
    Invalidate();
}

void TGSuperText::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_)
        return;
    borderStyle_ = v;
    Invalidate();
    // Border, background, caption and gradient-from changes also notify the design; the shadow,
    // outline and transparency setters only repaint.
    NotifyChanged();
}

void TGSuperText::SetControlTransparent(bool v)
{
    if (v == controlTransparent_)
        return;
    controlTransparent_ = v;
    Invalidate();
}

void TGSuperText::SetBGColor(TColor v)
{
    if (v == bgColor_)
        return;
    bgColor_ = v;
    Invalidate();
    NotifyChanged();
}

void TGSuperText::SetCaption(const QString& v)
{
    if (v == caption_)
        return;
    caption_ = v;
    Invalidate();
    NotifyChanged();
}

void TGSuperText::SetFillDirection(TFillDirection v)
{
    if (v == fillDirection_)
        return;
    fillDirection_ = v;
    // The strip is only kept current while the gradient is the surface, and SetSurfaceType
    // rebuilds it on switching to stGradientFill.
    if (surfaceType_ == stGradientFill)
        RebuildGradient();
    Invalidate();
}

void TGSuperText::SetGradientToColor(TColor v)
{
    if (v == gradientToColor_)
        return;
    gradientToColor_ = v;
    if (surfaceType_ == stGradientFill)
        RebuildGradient();
    Invalidate();
}

void TGSuperText::SetGradientFromColor(TColor v)
{
    if (v == gradientFromColor_)
        return;
    gradientFromColor_ = v;
    NotifyChanged();
    if (surfaceType_ == stGradientFill)
        RebuildGradient();
    Invalidate();
}

void TGSuperText::SetImage(const TTextureBitmap* image)
{
    if (image != nullptr)
        texture_->Assign(*image);
    else
        texture_->Clear();
}

void TGSuperText::SetOutlineColor(TColor v)
{
    if (v == outlineColor_)
        return;
    outlineColor_ = v;
    Invalidate();
}

void TGSuperText::SetOutlineStyle(TPenStyle v)
{
    if (v == outlineStyle_)
        return;
    outlineStyle_ = v;
    Invalidate();
}

void TGSuperText::SetOutlineWidth(int v)
{
    if (v == outlineWidth_)
        return;
    outlineWidth_ = v;
    Invalidate();
}

void TGSuperText::SetSurfaceType(TSurfaceType v)
{
    if (v == surfaceType_)
        return;
    // The new surface is stored before the calls below, so a nested SetOutlineStyle or Invalidate
    // already sees it.
    surfaceType_ = v;
    Invalidate();
    // A texture does not outlive a change to another surface.
    if (v != stBrushImage)
        SetImage(nullptr);
    if (v == stGradientFill)
        RebuildGradient();
    // Letters without a fill keep their outline, or nothing would show.
    if (v == stBrushTransparent && outlineStyle_ == psClear)
        SetOutlineStyle(psSolid);
}

void TGSuperText::FontChanged()
{
    // Each font part set while loading only flags layout and repaints, and it sends no change
    // notice.
    needsLayout_ = true;
    Invalidate();
}

void TGSuperText::ApplyFont(const TFont& font)
{
    // A font change is a change of the design, as through "Font".
    const bool changed = !(font == *font_);
    // The fonts are compared before Assign, because afterwards they are always equal.
    font_->Assign(font);
    needsLayout_ = true;
    Invalidate();
    if (changed)
        NotifyChanged();
}

void TGSuperText::BoundsChanged()
{
    // The base class handles the move first. Layout is flagged because the text rectangle reaches
    // to the right edge and the shrink and grow tests read Height().
    TGGraphicControl::BoundsChanged();
    needsLayout_ = true;
    // A zero or negative side is refitted to at least 1: a 0 by 20 element gets 1 by 20.
    if (Width() <= 0 || Height() <= 0)
        FitBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
    if (surfaceType_ == stGradientFill) {
        // The strip follows the element's length along the gradient only.
        const bool across = fillDirection_ == gdLeft || fillDirection_ == gdRight;
        const int length = std::min(across ? Width() : Height(), kMaxStrip);
        // The strip is rebuilt only when its length along the gradient changes. A gdRight element
        // going from 142 to 200 wide rebuilds, while one going from 33 to 60 high keeps its 142 by
        // 1 strip; a 70000-wide element compares against 65536.
        if (gradient_.isNull() || (across ? gradient_.width() : gradient_.height()) != length)
            RebuildGradient();
    }
}

// ---------------------------------------------------------------------------
// Gradient

void TGSuperText::RebuildGradient()
{
    // The colour is the same all across the gradient, so one band row (or
    // column) repeated holds the element's whole picture.
    const bool across = fillDirection_ == gdLeft || fillDirection_ == gdRight;
    // The clamp keeps a zero or negative size from asking for an empty image: a 142-wide gdRight
    // element gets 142 by 1, and an up-down one 33 high gets 1 by 33.
    const int length = std::clamp(across ? Width() : Height(), 1, kMaxStrip);
    gradient_ = BuildGradientBitmap(across ? length : 1, across ? 1 : length, gradientFromColor_, gradientToColor_,
                                    fillDirection_);
    Invalidate();
}

const QImage& TGSuperText::PrintedBands()
{
    const bool across = fillDirection_ == gdLeft || fillDirection_ == gdRight;
    const PrintedBandsKey key{gradientFromColor_, gradientToColor_, fillDirection_};
    // The bitmap is rebuilt when none exists yet or when the colours or direction differ from
    // those it was made with. Size plays no part, because the bitmap is stretched when printed.
    if (printedBands_.isNull() || !(key == printedBandsKey_)) {
        printedBands_ = BuildGradientBitmap(across ? kGradientBands : 1, across ? 1 : kGradientBands,
                                            gradientFromColor_, gradientToColor_, fillDirection_);
        printedBandsKey_ = key;
    }
    return printedBands_;
}

// ---------------------------------------------------------------------------
// Layout

void TGSuperText::LayoutText()
{
    // Nothing changed means nothing to do, and inLayout_ keeps a nested call from starting a
    // second layout while this one runs.
    if (!needsLayout_ || inLayout_)
        return;
    inLayout_ = true;
    // The guard clears inLayout_ on every way out, including an exception thrown by the canvas
    // calls.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inLayout_};

    const float z = Scale();
    int dx = shadowOffset_.x(), dy = shadowOffset_.y();
    // At zoom 1 the offset is used as it is; at zoom 2 an offset of (3, -3) becomes (6, -6).
    if (z != 1.0f) {
        dx = Trunc(static_cast<long double>(z) * dx);
        dy = Trunc(static_cast<long double>(z) * dy);
    }
    TCanvas& c = OwnCanvas();
    ApplyZoomedFont(c, *font_, z);
    const int th = c.TextHeight(caption_);
    // The trailing space leaves room after the last glyph. This width is only used to widen an
    // element 5 pixels wide or less.
    const int tw = c.TextWidth(caption_.left(kMaxVisible) + QLatin1Char(' '));
    // A shadow to the left or up pushes the text right or down.
    const int ox = dx < 0 ? -dx : 0;
    // sdDownLeft with depth 4 gives dx -4 and dy 4, so ox is 4 and oy is 0: the text starts at x 9
    // and its shadow at x 5.
    const int oy = dy < 0 ? -dy : 0;
    if (Width() <= 5)
        FitBounds(Left(), Top(), tw, Height());
    // A transparent element without border shrinks to its text.
    const int f = th + std::abs(dy);
    // With th 40 and dy 4, f is 44. A transparent borderless element 60 high (52.8 < 60) shrinks
    // to 52, and any element 40 high grows to 44.
    if (f * 1.2 < Height() && controlTransparent_ && borderStyle_ == bsNone)
        FitBounds(Left(), Top(), Width(), Trunc(f * 1.2));
    if (Height() < f)
        FitBounds(Left(), Top(), Width(), f);
    textOrigin_ = QPoint(ox, oy);
    // The text box starts 5 pixels right of the origin, runs to the right edge and is one line
    // high; the shadow box is the same box moved by the zoomed offset.
    textRect_ = Ltrb(ox + 5, oy, Width(), oy + th);
    shadowRect_ = textRect_.translated(dx, dy);
    needsLayout_ = false;
}

QString TGSuperText::VisibleCaption()
{
    const int e = std::max(textRect_.left(), shadowRect_.left());
    // The room is the width right of whichever box starts further right, so both text and shadow
    // fit. An equal key returns the last cut without measuring.
    PathKey key{caption_, {}, Scale(), Width() - e};
    key.font.Assign(*font_);
    if (key == visibleKey_)
        return visible_;
    TCanvas& c = OwnCanvas();
    ApplyZoomedFont(c, *font_, Scale());
    // The longest beginning of the caption that fits: cut from the end, a
    // character at a time. Widths only grow with the text (advances are
    // never negative), so the cut is found by halving.
    const QString& s = caption_;
    auto fits = [&](qsizetype n) { return c.TextWidth(s.left(CharBoundary(s, n))) <= key.room; };
    // The cap bounds the search: even a million-character caption needs only about a dozen
    // measurements.
    qsizetype low = 0, high = std::min(s.size(), kMaxVisible);
    // The empty string is measured first. When the element is narrower than the text's start the
    // room is negative, the search is skipped and the result is empty.
    if (!fits(low))
        high = 0; // no room at all: nothing is left
    while (low < high) {
        // Rounding mid up guarantees progress: with low 3 and high 4 it tries 4, whereas rounding
        // down would retry 3 forever whenever 3 fits.
        const qsizetype mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    // A cut inside a surrogate pair steps back one, so the result can be one unit shorter than low
    // but never longer.
    visible_ = s.left(CharBoundary(s, low));
    visibleKey_ = key;
    return visible_;
}

const QPainterPath& TGSuperText::GlyphPath(TCanvas& c, const QString& visible)
{
    // The room is fixed at 0 because the visible string already reflects it; only the text, font
    // and zoom shape the path.
    PathKey key{visible, {}, Scale(), 0};
    key.font.Assign(*font_);
    if (key == pathKey_)
        return path_;
    ApplyZoomedFont(c, *font_, Scale());
    // The path is built at (0, 0), and Paint moves copies to the shadow and text positions, so one
    // path serves both.
    path_ = c.TextPath(0, 0, visible);
    pathKey_ = key;
    return path_;
}

const QImage& TGSuperText::ZoomedTexture()
{
    const float z = Scale();
    const QImage& tile = texture_->Image();
    // At zoom 1, or with no tile, the original is returned without making a scaled copy.
    if (z == 1.0f || tile.isNull())
        return tile;
    // The tile is rescaled when its cache key or the zoom changes: a 16 by 16 tile at zoom 0.5
    // becomes 8 by 8. A size that truncates to 0 gives a null image.
    if (zoomedTextureKey_ != tile.cacheKey() || zoomedTextureScale_ != z) {
        const int w = Trunc(static_cast<long double>(tile.width()) * z);
        const int h = Trunc(static_cast<long double>(tile.height()) * z);
        zoomedTexture_ = w >= 1 && h >= 1 ? tile.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation) : QImage();
        zoomedTextureKey_ = tile.cacheKey();
        zoomedTextureScale_ = z;
    }
    return zoomedTexture_;
}

// ---------------------------------------------------------------------------
// Painting

void TGSuperText::Paint()
{
    // A nested paint returns at once, and the guard below clears the flag on every exit.
    if (painting_)
        return;
    painting_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{painting_};

    // An element under 5 pixels either way is laid out again on every paint, so LayoutText can
    // refit it.
    if (Width() < 5 || Height() < 5)
        needsLayout_ = true;
    LayoutText();
    TCanvas& c = DrawCanvas();
    const int W = Width(), H = Height();
    // An opaque element gets a solid fill, with a border only for bsSingle. A transparent element
    // with a single border gets the border only, since the clear brush leaves its inside alone.
    if (!controlTransparent_ || borderStyle_ == bsSingle) {
        c.Brush().SetStyle(controlTransparent_ ? bsClear : bsSolid);
        c.Brush().SetColor(bgColor_);
        c.Pen().SetColor(clBlack);
        c.Pen().SetMode(pmCopy);
        c.Pen().SetWidth(1);
        c.Pen().SetStyle(borderStyle_ == bsSingle ? psSolid : psClear);
        c.Rectangle(0, 0, W, H);
    }
    c.Brush().SetStyle(bsClear);
    const QString visible = VisibleCaption();
    if (visible.isEmpty()) {
        // Nothing of the text fits: a crossed box shows where the element is.
        c.Pen().SetColor(clBlack);
        c.Pen().SetMode(pmCopy);
        c.Pen().SetWidth(1);
        c.Pen().SetStyle(psSolid);
        c.Rectangle(0, 0, W, H);
        c.MoveTo(0, 0);
        c.LineTo(W, H);
        c.MoveTo(W, 0);
        c.LineTo(0, H);
    } else {
        const QPainterPath& glyphs = GlyphPath(OwnCanvas(), visible);
        // The shadow goes first so the letters cover it where they overlap. A depth of 0 or below
        // draws none, although a negative depth's offset still moves the text in LayoutText.
        if (shadowDepth_ > 0 && shadowOrientation_ != sdNone) {
            c.Brush().SetStyle(bsSolid);
            c.Brush().SetColor(shadowColor_);
            c.FillPath(glyphs.translated(ShadowPosition()));
        }
        const QPainterPath letters = glyphs.translated(TextPosition());
        switch (surfaceType_) {
        case stNormal:
            c.Brush().SetStyle(bsSolid);
            c.Brush().SetColor(font_->Color());
            c.FillPath(letters);
            break;
        // Tiles start at the element's (0, 0), so the texture and the gradient line up with the
        // element rather than with each letter.
        case stBrushImage: c.FillPathWithTiles(letters, ZoomedTexture(), QPoint(0, 0)); break;
        case stGradientFill: c.FillPathWithTiles(letters, gradient_, QPoint(0, 0)); break;
        case stBrushTransparent: break;
        }
        // A psClear style or a width of 0 or less draws no outline, and the pen width is capped at
        // kMaxOutline.
        if (outlineStyle_ != psClear && outlineWidth_ > 0) {
            c.Brush().SetStyle(bsClear);
            c.Pen().SetColor(outlineColor_);
            c.Pen().SetMode(pmCopy);
            c.Pen().SetStyle(outlineStyle_);
            c.Pen().SetWidth(std::min(outlineWidth_, kMaxOutline));
            c.StrokePath(letters);
        }
    }
    // The selection marks are drawn last so they sit over the text.
    DrawSelectionMarks();
}

void TGSuperText::PrintTo(TPrintSurface& report, double x, double y)
{
    // x and y are inches: at 96 ppi, an element with Left 48 maps its pixel 0 to x + 0.5.
    const double ppi = PixelsPerInch();
    const double hdpi = report.XDPI(), vdpi = report.YDPI();
    // The unprintable margin is in printer dots. It is added only where tiles and bands are placed
    // in dots, as the inch calls are not offset by it.
    const QPoint margin(Trunc(report.UnprintableLeft() * hdpi), Trunc(report.UnprintableTop() * vdpi));
    // Laid out on the screen canvas, so the cut and the positions are the
    // ones the panel shows.
    needsLayout_ = true;
    LayoutText();
    const int W = Width(), H = Height();
    auto inchX = [&](int px) { return x + (Left() + px) / ppi; };
    auto inchY = [&](int px) { return y + (Top() + px) / ppi; };
    // Strike-out is dropped from the printed font; every other style bit is kept.
    const TFontStyles styles = font_->Style() & ~(1u << fsStrikeOut);
    report.SetFont(font_->Name(), font_->Size(), styles, font_->Color());

    if (!controlTransparent_ || borderStyle_ == bsSingle) {
        report.SetBrush(controlTransparent_ ? clWhite : bgColor_, controlTransparent_ ? bsClear : bsSolid);
        report.SetPen(clBlack, borderStyle_ == bsSingle ? psSolid : psClear, 1, pmCopy);
        report.Rectangle(inchX(0), inchY(0), inchX(W), inchY(H));
    }
    report.SetBrush(clWhite, bsClear);
    const QString visible = VisibleCaption();
    if (visible.isEmpty())
        return;

    // The baseline goes 0.88 of a line below the point, so that the tops of
    // the letters lie near it as on screen.
    report.SetTextTransparent(true);
    const double drop = 0.88 * report.LineHeight();
    // Each write prints the visible caption at an element position in inches, moved down by drop.
    auto write = [&](QPoint at) { report.PrintAt(inchX(at.x()), inchY(at.y()) + drop, visible); };
    if (shadowDepth_ > 0 && shadowOrientation_ != sdNone) {
        report.SetFont(font_->Name(), font_->Size(), styles, shadowColor_);
        write(ShadowPosition());
        report.SetFont(font_->Name(), font_->Size(), styles, font_->Color());
    }

    // The fill reaches a little beyond the element's top and left, where
    // printed letters may start earlier than on screen.
    const QRect fill = report.DotRect(inchX(0) - 0.03, inchY(0) - 0.03, inchX(W), inchY(H));
    // The letters are written as a path and made the clip, so the fill drawn next shows only
    // inside them.
    if (surfaceType_ != stBrushTransparent) {
        report.BeginPath();
        write(TextPosition());
        report.EndPath();
        report.BeginClipPath();
        switch (surfaceType_) {
        case stNormal:
            report.SetBrush(font_->Color(), bsSolid);
            report.FillRect(fill);
            break;
        case stBrushImage: {
            const double sx = hdpi / ppi, sy = vdpi / ppi;
            // The tile is converted from screen pixels to printer dots: a 32-pixel tile at 96 ppi
            // on a 600 dpi printer becomes 200 dots.
            const QSize tile(Round(texture_->Width() * sx), Round(texture_->Height() * sy));
            PrintTiles(report, texture_->Image(), fill.translated(margin), tile, false);
            break;
        }
        case stGradientFill: {
            // A quarter inch longer both ways than the fill, as the bands
            // always were printed. The 256 bands go as one bitmap of a
            // pixel per band stretched over that area: the same bands as
            // filling each one, in a single drawing that a PDF stores once
            // for every card of every sheet.
            const int wd = Trunc(hdpi * 0.25) + fill.width() + 1;
            const int hd = Trunc(vdpi * 0.25) + fill.height() + 1;
            const double left = (fill.left() + margin.x()) / hdpi, top = (fill.top() + margin.y()) / vdpi;
            report.StretchDraw(left, top, left + wd / hdpi, top + hd / vdpi, PrintedBands());
            break;
        }
        case stBrushTransparent: break;
        }
        report.EndClip();
    }

    if (outlineStyle_ != psClear && outlineWidth_ > 0) {
        report.SetBrush(font_->Color(), bsClear);
        report.SetPen(outlineColor_, outlineStyle_, -std::min(outlineWidth_, kMaxOutline), pmCopy);
        report.BeginPath();
        write(TextPosition());
        report.EndPath();
        report.StrokePath();
    }
}

// ---------------------------------------------------------------------------
// Commands

void TGSuperText::AssignText(const TGSuperText& source)
{
    SetCaption(source.caption_);
    // The font is assigned directly rather than through ApplyFont, so no change notice is raised;
    // the layout flag is set by hand.
    font_->Assign(*source.font_);
    needsLayout_ = true;
    SetControlTransparent(source.controlTransparent_);
    SetBGColor(source.bgColor_);
    SetBorderStyle(source.borderStyle_);
    SetCaption(source.caption_);
    SetGradientFromColor(source.gradientFromColor_);
    SetFillDirection(source.fillDirection_);
    SetGradientToColor(source.gradientToColor_);
    SetImage(source.texture_.get());
    SetOutlineColor(source.outlineColor_);
    SetOutlineStyle(source.outlineStyle_);
    SetOutlineWidth(source.outlineWidth_);
    SetShadowcolor(source.shadowColor_);
    SetShadowDepth(source.shadowDepth_);
    SetShadowOrientation(source.shadowOrientation_);
    // When the surface changes to anything but stBrushImage, SetSurfaceType empties the texture
    // that was just copied.
    SetSurfaceType(source.surfaceType_);
    SetWidth(source.Width());
    SetHeight(source.Height());
}

bool TGSuperText::FitToText()
{
    TCanvas& c = OwnCanvas();
    c.Font().Assign(*font_);
    // The text is measured with the unzoomed font: a = 100, b = 40, left 5 and top 0 give a 125 by
    // 48 element.
    const QSize extent = c.TextExtent(caption_.left(kMaxVisible));
    const int a = extent.width(), b = extent.height();
    needsLayout_ = true;
    LayoutText();
    const int left = std::max(textRect_.left(), shadowRect_.left());
    const int top = std::max(textRect_.top(), shadowRect_.top());
    int w = Trunc(left + a * 1.2);
    int h = Trunc((b + top) * 1.2);
    if (h < b)
        h = Trunc(b * 1.5);
    if (w < a)
        w = Trunc(a * 1.5);
    SetBounds(Left(), Top(), w, h);
    // The result is false when the bounds after SetBounds are smaller than the measured text.
    return Height() >= b && Width() >= a;
}

bool TGSuperText::ChooseFont()
{
    // The letters are glyph outlines: only faces with outlines will do.
    TFont chosen;
    chosen.Assign(*font_);
    // The dialog edits a copy, so Cancel leaves the element's font untouched.
    if (!ExecuteFontDialog(chosen, TFontChoice::OutlineFaces))
        return false;
    font_->Assign(chosen);
    needsLayout_ = true;
    Invalidate();
    NotifyChanged();
    return true;
}

void TGSuperText::ShowProperties()
{
    const PropertiesDialog& dialog = PropertiesDialogHook();
    if (!dialog)
        return;
    // The preview has no owner and lives only for this call; the dialog edits it, never the
    // element.
    TGSuperText preview(nullptr);
    preview.AssignText(*this);
    QString lastPath = lastBitmapPath_;
    if (!dialog(preview, lastPath))
        return;
    // The look comes back; size, background and border stay the element's.
    SetGradientFromColor(preview.gradientFromColor_);
    SetFillDirection(preview.fillDirection_);
    SetGradientToColor(preview.gradientToColor_);
    SetImage(preview.texture_.get());
    SetOutlineColor(preview.outlineColor_);
    SetOutlineStyle(preview.outlineStyle_);
    SetOutlineWidth(preview.outlineWidth_);
    SetShadowcolor(preview.shadowColor_);
    SetShadowDepth(preview.shadowDepth_);
    SetShadowOrientation(preview.shadowOrientation_);
    SetSurfaceType(preview.surfaceType_);
    lastBitmapPath_ = lastPath;
    // As in AssignText, the font is assigned directly, and the caption's setter and the lines
    // below cover the repaint and notice.
    font_->Assign(*preview.font_);
    SetCaption(preview.caption_);
    // The strip is rebuilt once more after every part is in, whatever the setters above did in
    // their order.
    if (surfaceType_ == stGradientFill)
        RebuildGradient();
    needsLayout_ = true;
    LayoutText();
    Invalidate();
    NotifyChanged();
}

void TGSuperText::Loaded()
{
    TGGraphicControl::Loaded();
    // Without a context menu no items are made, and both item pointers stay null.
    if (TPopupMenu* m = ContextMenu()) {
        m->AddSeparator();
        m->Add(QStringLiteral("Font"), [this] { ChooseFont(); });
        transparentItem_ =
            m->Add(QStringLiteral("Transparent"), [this] { SetControlTransparent(!controlTransparent_); });
        m->Add(QStringLiteral("Background Color"), [this] {
            TColor c = bgColor_;
            if (!ExecuteColorDialog(c))
                return;
            SetBGColor(c);
            // Choosing a colour also makes the element opaque, so the colour shows.
            SetControlTransparent(false);
            NotifyChanged();
            Invalidate();
        });
        borderItem_ =
            m->Add(QStringLiteral("Border"), [this] { SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle); });
        m->Add(QStringLiteral("Properties"), [this] { ShowProperties(); });
        // Each popup refreshes the check marks from the current border and transparency.
        m->OnPopup = [this] { ContextMenuOpening(); };
    }
    if (surfaceType_ == stGradientFill) {
        try {
            RebuildGradient();
        } catch (const std::exception&) {
            // A gradient that cannot be made leaves the letters unfilled.
        }
    }
}

void TGSuperText::ContextMenuOpening()
{
    // The items are null when Loaded found no menu, so each one is tested before use.
    if (borderItem_ != nullptr)
        borderItem_->Checked = borderStyle_ == bsSingle;
    if (transparentItem_ != nullptr)
        transparentItem_->Checked = controlTransparent_;
}

} // namespace pennaro
