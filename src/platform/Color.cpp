/*
 * Resolves colour values to plain 0x00BBGGRR and converts them to and from QColor. A value whose
 * top byte is 0x80 is a system colour. Its low byte indexes kSystemRoles, which names a palette
 * group and role of the running QGuiApplication, or a fallback value when no such application
 * exists. kColorIdents pairs each named constant with its identifier, and ColorIdents hands them
 * out through one shared IdentTable. ToQColor always goes through ColorToRGB, so a system colour
 * is drawn with the palette's value at the time of the call.
 */
#include "Color.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace pennaro {

namespace {

// Sixteen fixed colours, the 25 system colours in index order, and clNone. A system entry's index
// must match its row in kSystemRoles, because ColorToRGB looks roles up by that index.
constexpr std::array<IdentEntry, 42> kColorIdents{{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {SystemColor(0), "clScrollBar"},
    {SystemColor(1), "clBackground"},
    {SystemColor(2), "clActiveCaption"},
    {SystemColor(3), "clInactiveCaption"},
    {SystemColor(4), "clMenu"},
    {SystemColor(5), "clWindow"},
    {SystemColor(6), "clWindowFrame"},
    {SystemColor(7), "clMenuText"},
    {SystemColor(8), "clWindowText"},
    {SystemColor(9), "clCaptionText"},
    {SystemColor(10), "clActiveBorder"},
    {SystemColor(11), "clInactiveBorder"},
    {SystemColor(12), "clAppWorkSpace"},
    {SystemColor(13), "clHighlight"},
    {SystemColor(14), "clHighlightText"},
    {SystemColor(15), "clBtnFace"},
    {SystemColor(16), "clBtnShadow"},
    {SystemColor(17), "clGrayText"},
    {SystemColor(18), "clBtnText"},
    {SystemColor(19), "clInactiveCaptionText"},
    {SystemColor(20), "clBtnHighlight"},
    {SystemColor(21), "cl3DDkShadow"},
    {SystemColor(22), "cl3DLight"},
    {SystemColor(23), "clInfoText"},
    {SystemColor(24), "clInfoBk"},
    {clNone, "clNone"},
}};

const IdentTable kColorTable{kColorIdents};

// Where the desktop has no matching palette role, a classic grey desktop's value.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // Returned only when the process has no QGuiApplication to ask for a palette.
    TColor fallback;
};

// Indexed by a system colour's low byte, so the order of the rows is their meaning: row 13 answers
// SystemColor(13), clHighlight. Several rows share a palette role (Active Button at rows 0, 10 and
// 15) and differ only in their fallback.
constexpr std::array<SystemRole, 25> kSystemRoles{{
    {QPalette::Active, QPalette::Button, 0xC8C8C8},          // scroll bar
    {QPalette::Active, QPalette::Window, 0x808000},          // desktop background
    {QPalette::Active, QPalette::Highlight, 0x800000},       // active caption
    {QPalette::Inactive, QPalette::Highlight, 0x808080},     // inactive caption
    {QPalette::Active, QPalette::Window, 0xC0C0C0},          // menu
    {QPalette::Active, QPalette::Base, 0xFFFFFF},            // window
    {QPalette::Active, QPalette::Shadow, 0x000000},          // window frame
    {QPalette::Active, QPalette::WindowText, 0x000000},      // menu text
    {QPalette::Active, QPalette::Text, 0x000000},            // window text
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF}, // caption text
    {QPalette::Active, QPalette::Button, 0xC0C0C0},          // active border
    {QPalette::Inactive, QPalette::Button, 0xC0C0C0},        // inactive border
    {QPalette::Active, QPalette::Dark, 0x808080},            // application workspace
    {QPalette::Active, QPalette::Highlight, 0x800000},       // highlight
    {QPalette::Active, QPalette::HighlightedText, 0xFFFFFF}, // highlight text
    {QPalette::Active, QPalette::Button, 0xC0C0C0},          // button face
    {QPalette::Active, QPalette::Dark, 0x808080},            // button shadow
    {QPalette::Disabled, QPalette::Text, 0x808080},          // grey text
    {QPalette::Active, QPalette::ButtonText, 0x000000},      // button text
    {QPalette::Inactive, QPalette::HighlightedText, 0xC0C0C0}, // inactive caption text
    {QPalette::Active, QPalette::Light, 0xFFFFFF},           // button highlight
    {QPalette::Active, QPalette::Shadow, 0x000000},          // 3D dark shadow
    {QPalette::Active, QPalette::Midlight, 0xDFDFDF},        // 3D light
    {QPalette::Active, QPalette::ToolTipText, 0x000000},     // info text
    {QPalette::Active, QPalette::ToolTipBase, 0xE1FFFF},     // info background
}};

} // namespace

const IdentTable& ColorIdents()
{
    return kColorTable;
}

bool IsSystemColor(TColor c)
{
    // Only the top byte decides: 0x8000000D is a system colour, while clNone (0x1FFFFFFF) and
    // 0x00BBGGRR values are not.
    return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x80000000u;
}

TColor ColorToRGB(TColor c)
{
    if (!IsSystemColor(c))
        return c;
    // Bits 8 to 23 are ignored, so 0x80000100 resolves like index 0.
    std::uint32_t index = static_cast<std::uint32_t>(c) & 0xFFu;
    // An index past the 25 rows, such as 0x80000030, gives black instead of reading outside the
    // table.
    if (index >= kSystemRoles.size())
        return clBlack;
    const SystemRole& r = kSystemRoles[index];
    // Without a GUI application (no instance, or a plain QCoreApplication) there is no palette, so
    // the fixed fallback is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return r.fallback;
    // FromQColor drops the palette colour's alpha.
    return FromQColor(QGuiApplication::palette().color(r.group, r.role));
}

QColor ToQColor(TColor c)
{
    std::uint32_t v = static_cast<std::uint32_t>(ColorToRGB(c));
    // Red sits in the low byte: clNavy, 0x800000, becomes QColor(0, 0, 128).
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

TColor FromQColor(const QColor& c)
{
    // The inverse packing: QColor(255, 0, 0) gives 0x0000FF, which is clRed; alpha is not kept.
    return static_cast<TColor>(static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
                               (static_cast<std::uint32_t>(c.blue()) << 16));
}

} // namespace pennaro
