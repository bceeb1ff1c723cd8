/*
 * Stores a font's five properties and calls OnChange only when a setter really changes a value. It
 * also converts between pixel height and points, and to and from QFont. StaticClass lists the
 * published properties and their defaults for reading and writing designs.
 */
#include "Font.h"

#include "Numeric.h"
#include "Published.h"
#include "Screen.h"

namespace pennaro {

namespace {
constexpr const char* kPitches[] = {"fpDefault", "fpVariable", "fpFixed"};
constexpr const char* kStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
} // namespace

NameList FontPitchNames() { return kPitches; }
NameList FontStyleNames() { return kStyles; }

const TClassInfo& TFont::StaticClass()
{
    using P = Published<TFont>;
    // Built once, on the first call; Color names its values through the colour identifiers, and
    // Pitch and Style through the name arrays above.
    static const TClassInfo info("TFont", nullptr, nullptr,
                                 {
                                     P::Integer("Color", &TFont::Color, &TFont::SetColor, std::nullopt, &ColorIdents()),
                                     P::Integer("Height", &TFont::Height, &TFont::SetHeight),
                                     P::String("Name", &TFont::Name, &TFont::SetName, QStringLiteral("Arial")),
                                     P::Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, kPitches, fpDefault),
                                     P::Set("Style", &TFont::Style, &TFont::SetStyle, kStyles),
                                 });
    return info;
}

void TFont::SetColor(TColor v)
{
    if (v != color_) {
        color_ = v;
        Changed();
    }
}

void TFont::SetHeight(int v)
{
    if (v != height_) {
        height_ = v;
        Changed();
    }
}

void TFont::SetName(const QString& v)
{
    // Face names are at most 31 characters.
    const QString name = v.left(31);
    // Truncation comes before the comparison, so a name that differs only past the 31st character
    // raises no change.
    if (name != name_) {
        name_ = name;
        Changed();
    }
}

void TFont::SetPitch(TFontPitch v)
{
    if (v != pitch_) {
        pitch_ = v;
        Changed();
    }
}

void TFont::SetStyle(TFontStyles v)
{
    // Only the four TFontStyle bits are kept.
    v &= 0xF;
    if (v != style_) {
        style_ = v;
        Changed();
    }
}

int TFont::Size() const
{
    // Example at 96 pixels per inch: a height of -11 gives -(-11 x 72 / 96) = -(-8.25), rounded to
    // 8 points; SetSize(8) gives -(8 x 96 / 72) = -10.67, rounded to -11.
    return -MulDiv(height_, 72, PixelsPerInch());
}

void TFont::SetSize(int points)
{
    SetHeight(-MulDiv(points, PixelsPerInch(), 72));
}

void TFont::Assign(const TFont& other)
{
    // Equal fonts return without a notice; otherwise all fields are copied directly, so OnChange
    // runs once rather than once per field.
    if (*this == other)
        return;
    color_ = other.color_;
    height_ = other.height_;
    name_ = other.name_;
    pitch_ = other.pitch_;
    style_ = other.style_;
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont f(name_);
    // A negative height is the character height; a positive one the cell height.
    f.setPixelSize(std::max(1, std::abs(height_)));
    f.setBold(style_ & (1u << fsBold));
    f.setItalic(style_ & (1u << fsItalic));
    f.setUnderline(style_ & (1u << fsUnderline));
    f.setStrikeOut(style_ & (1u << fsStrikeOut));
    // Only fpFixed changes the QFont; the other pitches leave its default.
    if (pitch_ == fpFixed)
        f.setFixedPitch(true);
    return f;
}

void TFont::AssignQFont(const QFont& f)
{
    // A temporary keeps this font's colour and pitch, which QFont does not carry, so Assign
    // compares the whole font and notifies once. A point-sized font is converted as in SetSize: 12
    // points at 96 pixels per inch give a height of -16.
    TFont t;
    t.color_ = color_;
    t.name_ = f.family().left(31);
    if (f.pixelSize() > 0)
        t.height_ = -f.pixelSize();
    else
        t.height_ = -MulDiv(Round(f.pointSizeF()), PixelsPerInch(), 72);
    t.pitch_ = pitch_;
    t.style_ = (f.bold() ? 1u << fsBold : 0) | (f.italic() ? 1u << fsItalic : 0) |
               (f.underline() ? 1u << fsUnderline : 0) | (f.strikeOut() ? 1u << fsStrikeOut : 0);
    Assign(t);
}

} // namespace pennaro
