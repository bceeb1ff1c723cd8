/*
 * Holds the fixed table of predefined card stocks, copies an entry into a layout, checks a layout
 * against the size and pitch rules, and turns a card's inch size into panel pixels. The table is
 * built on first use and shared. Its order is the order of the dialog's list and of the stored
 * PredefLayout index. These functions only read or write the CardSheetLayout they are given, with
 * no other state.
 */
#include "PredefinedLayouts.h"

#include "platform/Numeric.h"

namespace pennaro {

namespace {

// The table has no grid columns; every entry gets this 2 by 5 grid.
constexpr int kPredefinedAcross = 2;
constexpr int kPredefinedDown = 5;

} // namespace

const std::array<PredefinedCardLayout, kPredefinedLayoutCount>& PredefinedLayoutTable()
{
    // A function-local static is built once, on the first call, and initialised thread-safely. The
    // fields follow the struct's order: Text, Height, Width, TopMargin, LeftMargin, HPitch,
    // VPitch, Papersize. Height comes before Width, and Papersize is 1 for Letter and 9 for A4.
    static const std::array<PredefinedCardLayout, kPredefinedLayoutCount> table = {{
        {"Avery Business Card 5371 (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f, 2.000f, 1},
        {"Avery Business Card 5372 (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f, 2.000f, 1},
        {"Avery Business Card 5376 - Ivory (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f, 2.000f, 1},
        {"Avery Business Card 5377 - Gray (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f, 2.000f, 1},
        {"Avery Business Card 5911 (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f, 2.000f, 1},
        {"Avery Business Card 8371 Ink Jet (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f, 2.000f, 1},
        {"Avery Business Card 8372 Ink Jet (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f, 2.000f, 1},
        {"Avery Business Card 8376 Ink Jet - Ivory (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f,
         2.000f, 1},
        {"Avery Business Card 8377 Ink Jet - Gray (Letter Size Paper)", 2.000f, 3.500f, 0.500f, 0.750f, 3.500f,
         2.000f, 1},
        {"Avery Business Card L7413 (A4 Size Paper)", 2.000f, 3.543f, 0.846f, 0.591f, 3.543f, 2.000f, 9},
        {"Avery Business Card L7414 (A4 Size Paper)", 2.047f, 3.543f, 0.728f, 0.591f, 3.543f, 2.047f, 9},
        {"Avery Business Card L7415 (A4 Size Paper)", 2.047f, 3.543f, 0.728f, 0.591f, 3.543f, 2.047f, 9},
        {"Avery Business Card L7417 (A4 Size Paper)", 2.126f, 3.543f, 0.531f, 0.591f, 3.543f, 2.126f, 9},
        {"Avery Business Card L7419 (A4)", 2.126f, 3.543f, 0.531f, 0.591f, 3.543f, 2.126f, 9},
    }};
    return table;
}

void ApplyPredefinedLayout(CardSheetLayout& layout, int index)
{
    if (index < 0 || index >= kPredefinedLayoutCount)
        return;
    const PredefinedCardLayout& p = PredefinedLayoutTable()[std::size_t(index)];
    layout.Height = p.Height;
    layout.Width = p.Width;
    // The grid is always reset to 2 by 5, whatever it was before.
    layout.Across = kPredefinedAcross;
    layout.Down = kPredefinedDown;
    layout.TopMargin = p.TopMargin;
    layout.LeftMargin = p.LeftMargin;
    layout.HPitch = p.HPitch;
    layout.VPitch = p.VPitch;
    // PredefLayout is left alone; the caller records which entry was chosen.
    layout.Papersize = p.Papersize;
}

void ValidCard(const CardSheetLayout& layout)
{
    // Written as !(x >= min), the test also rejects a NaN length.
    if (!(layout.Height >= 0.3f))
        throw EValid(QStringLiteral("Card Height must be at least .3 inches (or 7mm)"));
    if (!(layout.Width >= 0.5f))
        throw EValid(QStringLiteral("Card Width must be at least .5 inch (or 13mm)"));
    // With a single card across, the pitch is never checked: a Width of 3.5 with an HPitch of 0
    // passes.
    if (layout.Across > 1 && !(layout.HPitch >= layout.Width))
        throw EValid(QStringLiteral("Horizontal Pitch must be at least = Card Width"));
    if (layout.Down > 1 && !(layout.VPitch >= layout.Height))
        throw EValid(QStringLiteral("Vertical Pitch must be at least = Card Height"));
}

QSize CardPanelSize(const CardSheetLayout& layout, int pixelsPerInch)
{
    // At 96 pixels per inch, a 3.5 by 2.0 inch card gives a 336 by 192 pixel panel.
    return QSize(Round(static_cast<long double>(pixelsPerInch) * layout.Width),
                 Round(static_cast<long double>(pixelsPerInch) * layout.Height));
}

} // namespace pennaro
