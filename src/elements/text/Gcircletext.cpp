#include "Gcircletext.h"

#include "CircleTextProperties.h"
#include "ZoomedFont.h"
#include "controls/ModalRun.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Published.h"

#include <QDialog>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace pennaro {

namespace {

constexpr const char* kDegrees[] = {"dg90", "dg180", "dg270", "dg360"};

bool ValidDegrees(TDegrees v)
{
    return v >= dg90 && v <= dg360;
}

int QuarterTurns(TDegrees v)
{
    return (static_cast<int>(v) + 1) * 90;
}

// The text split where the reader sees characters, so that a letter with its
// accents or a character outside the basic plane stays in one piece.
// At most `limit` of them.
QStringList Characters(const QString& text, qsizetype limit)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (out.size() < limit && finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        out.append(text.mid(start, end - start));
        start = end;
    }
    return out;
}

// Clears the painting flag on every way out.
struct PaintingScope {
    bool& flag;
    explicit PaintingScope(bool& f) : flag(f) { flag = true; }
    ~PaintingScope() { flag = false; }
    PaintingScope(const PaintingScope&) = delete;
    PaintingScope& operator=(const PaintingScope&) = delete;
};

} // namespace

NameList DegreesNames()
{
    return kDegrees;
}

const TClassInfo& TGPCircleText::StaticClass()
{
    using P = Published<TGPCircleText>;
    using T = TGPCircleText;
    static const TClassInfo info(
        "TGPCircleText", &TGGraphicControl::StaticClass(),
        [](TComponent* owner) -> TPersistent* { return new TGPCircleText(owner); },
        {
            P::Enum("StartingVector", &T::StartingVector, &T::SetStartingVector, kDegrees),
            P::Enum("Degrees", &T::Degrees, &T::SetDegrees, kDegrees),
            // No popup menu is ever attached; a stored reference is read
            // and skipped, and nothing is written.
            P::Object("PopupMenu", [](const T&) -> TPersistent* { return nullptr; }),
            P::Object("Font", &T::Font),
            P::Boolean("Mirror", &T::Mirror, &T::SetMirror),
            P::Boolean("DrawLettersAngled", &T::DrawLettersAngled, &T::SetDrawLettersAngled),
            P::Enum("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, BorderStyleNames()),
            P::Boolean("ControlTransparent", &T::ControlTransparent, &T::SetControlTransparent),
            P::Integer("BGColor", &T::BGColor, &T::SetBGColor, std::nullopt, &ColorIdents()),
            P::String("Caption", &T::Caption, &T::SetCaption, QStringLiteral("ABC DEF GHI JKL")),
        });
    return info;
}

TGPCircleText::TGPCircleText(TComponent* owner) : TGGraphicControl(owner), font_(std::make_unique<TFont>())
{
    caption_ = QStringLiteral("ABC DEF GHI JKL");
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(10);
    font_->SetStyle(1u << fsBold);
    font_->SetColor(clBlack);
    // The font is changed in place (dialogs, zoom, the panel's font
    // command): every change shows at once.
    font_->OnChange = [this] { Invalidate(); };
    SetBounds(Left(), Top(), 142, 33);
}

TGPCircleText::~TGPCircleText() = default;

void TGPCircleText::SetStartingVector(TDegrees v)
{
    if (v == startingVector_ || !ValidDegrees(v))
        return;
    startingVector_ = v;
    Invalidate();
}

void TGPCircleText::SetDegrees(TDegrees v)
{
    if (v == degrees_ || !ValidDegrees(v))
        return;
    degrees_ = v;
    Invalidate();
}

void TGPCircleText::SetMirror(bool v)
{
    if (v == mirror_)
        return;
    mirror_ = v;
    Invalidate();
}

void TGPCircleText::SetDrawLettersAngled(bool v)
{
    if (v == drawLettersAngled_)
        return;
    drawLettersAngled_ = v;
    Invalidate();
    NotifyChanged();
}

void TGPCircleText::SetBorderStyle(TBorderStyle v)
{
    if (v == borderStyle_ || (v != bsNone && v != bsSingle))
        return;
    borderStyle_ = v;
    Invalidate();
    NotifyChanged();
}

void TGPCircleText::SetControlTransparent(bool v)
{
    if (v == controlTransparent_)
        return;
    controlTransparent_ = v;
    Invalidate();
}

void TGPCircleText::SetBGColor(TColor v)
{
    if (v == bgColor_)
        return;
    bgColor_ = v;
    Invalidate();
    NotifyChanged();
}

void TGPCircleText::SetCaption(const QString& v)
{
    if (v == caption_)
        return;
    caption_ = v;
    Invalidate();
    NotifyChanged();
}

void TGPCircleText::BoundsChanged()
{
    TGGraphicControl::BoundsChanged();
    if (Width() <= 0 || Height() <= 0)
        FitBounds(Left(), Top(), std::max(1, Width()), std::max(1, Height()));
}

void TGPCircleText::ApplyFont(const TFont& font)
{
    font_->Assign(font);
}

void TGPCircleText::ContextMenuOpening()
{
    if (borderItem_ != nullptr)
        borderItem_->Checked = borderStyle_ == bsSingle;
    if (transparentItem_ != nullptr)
        transparentItem_->Checked = controlTransparent_;
}

void TGPCircleText::Loaded()
{
    TGGraphicControl::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    m->AddSeparator();
    m->Add(QStringLiteral("Font"), [this] { ChooseFont(); });
    transparentItem_ = m->Add(QStringLiteral("Transparent"), [this] {
        SetControlTransparent(!controlTransparent_);
        transparentItem_->Checked = controlTransparent_;
        // The setter only repaints; a command from the menu is a change of
        // the design that must be saved.
        NotifyChanged();
    });
    m->Add(QStringLiteral("Background Color"), [this] {
        TColor c = bgColor_;
        if (!ExecuteColorDialog(c))
            return;
        SetBGColor(c);
        NotifyChanged();
        SetControlTransparent(false);
        transparentItem_->Checked = controlTransparent_;
        Invalidate();
    });
    borderItem_ = m->Add(QStringLiteral("Border"),
                         [this] { SetBorderStyle(borderStyle_ == bsSingle ? bsNone : bsSingle); });
    m->Add(QStringLiteral("Properties"), [this] { ShowCircleTextProperties(); });
    m->OnPopup = [this] { ContextMenuOpening(); };
}

void TGPCircleText::ChooseFont()
{
    TFont chosen;
    chosen.Assign(*font_);
    if (!ExecuteFontDialog(chosen))
        return;
    const bool changed = !(chosen == *font_);
    font_->Assign(chosen);
    Invalidate();
    if (changed)
        NotifyChanged();
}

void TGPCircleText::CopyCircleText(const TGPCircleText& source)
{
    {
        // No paint may see a half-copied state.
        PaintingScope scope(painting_);
        SetCaption(source.caption_);
        font_->Assign(*source.font_);
        SetControlTransparent(source.controlTransparent_);
        SetBGColor(source.bgColor_);
        SetBorderStyle(source.borderStyle_);
        SetBounds(Left(), Top(), source.Width(), source.Height());
        SetStartingVector(source.startingVector_);
        SetDegrees(source.degrees_);
        SetDrawLettersAngled(source.drawLettersAngled_);
        SetMirror(source.mirror_);
    }
    Invalidate();
}

bool TGPCircleText::ShowCircleTextProperties()
{
    TCircleTextProperties dialog;
    dialog.Preview()->CopyCircleText(*this);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    dialog.ResetPreviewZoom();
    CopyCircleText(*dialog.Preview());
    Invalidate();
    NotifyChanged();
    return true;
}

std::vector<TCircleGlyph> TGPCircleText::LayoutGlyphs() const
{
    TCanvas measure;
    ApplyZoomedFont(measure, *font_, Scale());
    return Layout(measure.TextMetrics());
}

std::vector<TCircleGlyph> TGPCircleText::Layout(const TTextMetric& metrics) const
{
    std::vector<TCircleGlyph> glyphs;
    const bool mirror = mirror_ && drawLettersAngled_;
    if (caption_.isEmpty())
        return glyphs;
    const int th = metrics.Height;
    const int aw = metrics.AveCharWidth;
    const int W = Width(), H = Height();

    const int start = QuarterTurns(startingVector_);
    const int arc = QuarterTurns(degrees_);

    // Quarter and half arcs hang on the edge or corner their arc bends
    // around; the others are centred.
    int cx = Div(W, 2), rx = Div(W, 2), cy = Div(H, 2), ry = Div(H, 2);
    auto atLeft = [&] { cx = aw; rx = W - aw; };
    auto atRight = [&] { cx = W - aw; rx = W - aw; };
    auto atTop = [&] { cy = th; ry = H - th; };
    auto atBottom = [&] { cy = H - th; ry = H - th; };
    if (degrees_ == dg90) {
        switch (startingVector_) {
        case dg90: atLeft(); atBottom(); break;
        case dg180: atRight(); atBottom(); break;
        case dg270: atRight(); atTop(); break;
        case dg360: atLeft(); atTop(); break;
        }
    } else if (degrees_ == dg180) {
        switch (startingVector_) {
        case dg90: atLeft(); break;
        case dg180: atBottom(); break;
        case dg270: atRight(); break;
        case dg360: atTop(); break;
        }
    }

    int r = std::min(rx, ry) - 4;
    // Upright text stands outside the circle; leave room for its height.
    // Mirrored text hangs inside it.
    if (!mirror)
        r -= std::abs(th);

    // No more characters than pixels along the arc (and never fewer than
    // any real caption has): beyond that they only pile onto the same
    // points, and a huge caption would cost time and memory for nothing.
    const double arcPixels = std::abs(static_cast<double>(r)) * arc * std::numbers::pi / 180;
    const qsizetype limit = static_cast<qsizetype>(std::clamp(std::ceil(arcPixels), 360.0, 1.0e6));
    const QStringList chars = Characters(caption_, limit);
    const int n = static_cast<int>(chars.size());
    if (n == 0)
        return glyphs;
    int sweep = arc;
    // A full circle of six or more characters keeps a gap between the last
    // character and the first.
    if (degrees_ == dg360 && n > 5)
        sweep = 355;

    float step;
    if (n < 2)
        step = static_cast<float>(sweep);
    else if (degrees_ == dg360)
        step = static_cast<float>(static_cast<long double>(sweep) / n);
    else
        step = static_cast<float>(static_cast<long double>(sweep) / (n - 1));

    const int base = (start - 90) * 10;
    glyphs.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A partial arc ends its last character exactly at the arc's end,
        // whatever the rounding of the step.
        const bool pinnedToEnd = i == n - 1 && degrees_ != dg360;
        TCircleGlyph g;
        g.character = chars[mirror ? n - 1 - i : i];
        int e = pinnedToEnd ? Round(static_cast<long double>(base) - sweep * 10.0L)
                            : Round(static_cast<long double>(base) - i * static_cast<long double>(step) * 10);
        if (e < 0)
            e += 3600;
        if (mirror)
            e = e + 1800 <= 3600 ? e + 1800 : e - 1800;
        g.escapement = e;
        const long double degrees =
            pinnedToEnd ? static_cast<long double>(sweep - start) : i * static_cast<long double>(step) - start;
        const long double theta = degrees * std::numbers::pi_v<long double> / 180;
        g.x = cx + Round(std::cos(theta) * r);
        g.y = cy + Round(std::sin(theta) * r);
        g.drawn = g.x >= 0 && g.x < W && g.y >= 0 && g.y < H;
        glyphs.push_back(g);
    }
    return glyphs;
}

void TGPCircleText::DrawCircleText(TCanvas& canvas)
{
    ApplyZoomedFont(canvas, *font_, Scale());
    const int W = Width(), H = Height();
    // A box without area (a damaged design) has nothing to fill or frame;
    // the rectangle would otherwise be turned round and land outside it.
    if ((!controlTransparent_ || borderStyle_ == bsSingle) && W > 0 && H > 0) {
        canvas.Brush().SetColor(bgColor_);
        canvas.Brush().SetStyle(controlTransparent_ ? bsClear : bsSolid);
        canvas.Pen().SetColor(clBlack);
        canvas.Pen().SetStyle(borderStyle_ == bsSingle ? psSolid : psClear);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetMode(pmCopy);
        // Without the frame the fill stops one pixel short of the right and
        // bottom edges, as every rectangle drawn without a pen does.
        canvas.Rectangle(0, 0, W, H);
    }
    canvas.Brush().SetStyle(bsClear);
    const std::vector<TCircleGlyph> glyphs = Layout(canvas.TextMetrics());
    if (glyphs.empty())
        return;
    const TTextAlign align = canvas.TextAlign();
    const int escapement = canvas.Escapement();
    canvas.SetTextAlign(TTextAlign::BottomCenter);
    for (const TCircleGlyph& g : glyphs) {
        if (!g.drawn)
            continue;
        canvas.SetEscapement(drawLettersAngled_ ? g.escapement : 0);
        canvas.TextOut(g.x, g.y, g.character);
    }
    canvas.SetEscapement(escapement);
    canvas.SetTextAlign(align);
}

void TGPCircleText::Paint()
{
    if (painting_)
        return;
    PaintingScope scope(painting_);
    DrawCircleText(DrawCanvas());
    DrawSelectionMarks();
}

void TGPCircleText::PrintTo(TPrintSurface& report, double x, double y)
{
    PrintThroughPicture(report, x, y);
}

} // namespace pennaro
