/*
 * Gives TPen and TBrush their published property tables and their setters. Each setter, and
 * Assign, calls Changed only when a value actually differs, so an owner's OnChange runs once per
 * real change. The name tables list the enumeration values by ordinal for the design-file reader
 * and writer.
 */
#include "Pen.h"

#include "Published.h"

namespace pennaro {

namespace {
// The order must match TPenMode, because a value is stored and read by its position in this list;
// the style tables below follow their enums the same way.
constexpr const char* kPenModes[] = {
    "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
    "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor",
};
constexpr const char* kPenStyles[] = {"psSolid", "psDash", "psDot", "psDashDot",
                                      "psDashDotDot", "psClear", "psInsideFrame"};
constexpr const char* kBrushStyles[] = {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                        "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
} // namespace

Qt::BrushStyle ToQtBrushStyle(TBrushStyle s)
{
    switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    // This line is reached only for a value outside TBrushStyle, which then draws solid.
    return Qt::SolidPattern;
}

NameList PenModeNames() { return kPenModes; }
NameList PenStyleNames() { return kPenStyles; }
NameList BrushStyleNames() { return kBrushStyles; }

const TClassInfo& TPen::StaticClass()
{
    using P = Published<TPen>;
    // The table is built once, on the first call. Its declared defaults equal the member
    // initialisers of a new pen, and Color is also declared with the colour identifiers so that it
    // can be named.
    static const TClassInfo info("TPen", nullptr, nullptr,
                                 {
                                     P::Integer("Color", &TPen::Color, &TPen::SetColor, clBlack, &ColorIdents()),
                                     P::Enum("Mode", &TPen::Mode, &TPen::SetMode, kPenModes, pmCopy),
                                     P::Enum("Style", &TPen::Style, &TPen::SetStyle, kPenStyles, psSolid),
                                     P::Integer("Width", &TPen::Width, &TPen::SetWidth, 1),
                                 });
    return info;
}

void TPen::SetColor(TColor v)
{
    if (v == color_)
        return;
    color_ = v;
    Changed();
}

void TPen::SetMode(TPenMode v)
{
    if (v == mode_)
        return;
    mode_ = v;
    Changed();
}

void TPen::SetStyle(TPenStyle v)
{
    if (v == style_)
        return;
    style_ = v;
    Changed();
}

void TPen::SetWidth(int v)
{
    // A negative width is ignored, as the drawing surface's pen does.
    if (v < 0 || v == width_)
        return;
    width_ = v;
    Changed();
}

void TPen::Assign(const TPen& other)
{
    // Comparing first means that assigning equal values fires no change. Otherwise all four fields
    // are copied before a single Changed, so the handler never sees a half-copied pen.
    if (*this == other)
        return;
    color_ = other.color_;
    mode_ = other.mode_;
    style_ = other.style_;
    width_ = other.width_;
    Changed();
}

const TClassInfo& TBrush::StaticClass()
{
    using P = Published<TBrush>;
    // The defaults here, white and solid, match a new brush's members.
    static const TClassInfo info("TBrush", nullptr, nullptr,
                                 {
                                     P::Integer("Color", &TBrush::Color, &TBrush::SetColor, clWhite, &ColorIdents()),
                                     P::Enum("Style", &TBrush::Style, &TBrush::SetStyle, kBrushStyles, bsSolid),
                                 });
    return info;
}

void TBrush::SetColor(TColor v)
{
    if (v == color_)
        return;
    color_ = v;
    Changed();
}

void TBrush::SetStyle(TBrushStyle v)
{
    if (v == style_)
        return;
    style_ = v;
    Changed();
}

void TBrush::Assign(const TBrush& other)
{
    // Both fields are copied before one notification, as for the pen.
    if (*this == other)
        return;
    color_ = other.color_;
    style_ = other.style_;
    Changed();
}

} // namespace pennaro
