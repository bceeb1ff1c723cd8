/*
 * Turns a sheet layout and the printer fine-tuning into run settings, decides whether the driver
 * or the loop makes the extra sheets, and walks the card grid drawing each selected position.
 * MakeRunSettings builds the CardRunSettings that PrintCardSheets reads. PrepareCopies runs before
 * the job and returns the sheet count the loop itself must print. The caller's hooks supply the
 * design, the background, progress and the stop check, and CardClip confines each draw to its own
 * card. ParsePositionList turns the user's position text into the Selected vector.
 */
#include "CardSheetRun.h"

#include "platform/PictureFiles.h"

namespace pennaro {

namespace {
constexpr double kNudgeStep = 0.03125; // 1/32 inch
constexpr TColor kPreviewOutline = 0xC0C0C0; // silver

// Clips the report's drawing to one card for as long as it lives.
class CardClip {
public:
    // The clip spans the card from (x, y) to (x + Width, y + Height) in report inches. The
    // destructor ends it, so leaving the scope by any path gives the whole page back.
    CardClip(TBaseReport& report, double x, double y, const CardRunSettings& s) : report_(report)
    {
        report_.BeginClip(x, y, x + s.Width, y + s.Height);
    }
    ~CardClip() { report_.EndClip(); }
    // With copying deleted, each BeginClip is matched by exactly one EndClip.
    CardClip(const CardClip&) = delete;
    CardClip& operator=(const CardClip&) = delete;

private:
    TBaseReport& report_;
};
} // namespace

CardRunSettings MakeRunSettings(const CardSheetLayout& layout, int topMarginNudge, int leftMarginNudge,
                                int verticalSpacing, int horizontalSpacing)
{
    CardRunSettings s;
    s.Height = layout.Height;
    s.Width = layout.Width;
    // A negative count becomes 0, so the product on the Selected line cannot wrap to a huge size.
    // A zero count leaves Selected empty, and the loop then draws nothing.
    s.Across = std::max(0, layout.Across);
    s.Down = std::max(0, layout.Down);
    // Each nudge is a signed count of steps, for example a topMarginNudge of 4 on a TopMargin of
    // 0.5 gives 0.5 + 4 * 0.03125 = 0.625 inch.
    s.TopMargin = layout.TopMargin + topMarginNudge * kNudgeStep;
    s.LeftMargin = layout.LeftMargin + leftMarginNudge * kNudgeStep;
    s.VPitch = layout.VPitch + verticalSpacing * kNudgeStep;
    s.HPitch = layout.HPitch + horizontalSpacing * kNudgeStep;
    // Every position starts selected: 2 across by 5 down gives 10 true entries. ParsePositionList
    // can replace them later.
    s.Selected.assign(static_cast<std::size_t>(s.Across) * static_cast<std::size_t>(s.Down), true);
    return s;
}

// A count below 1 counts as 1. With sheetCount 3 on a printer run and a MaxCopies of 99, the
// driver is asked for 3 copies and the loop prints 1 sheet. With no printer run, copies stay at 1
// and the loop prints all 3 sheets.
int PrepareCopies(TBaseReport& report, int sheetCount, bool printerRun)
{
    sheetCount = std::max(1, sheetCount);
    // The comparison is strict, so a count equal to MaxCopies also falls back to the loop.
    if (printerRun && sheetCount > 1 && sheetCount < report.MaxCopies()) {
        report.SetCopies(sheetCount);
        return 1;
    }
    report.SetCopies(1);
    return sheetCount;
}

void PrintCardSheets(TBaseReport& report, const CardRunSettings& s, const CardRunHooks& hooks)
{
    // With zero report margins, the settings' margins measure from the paper's edge itself.
    report.SetMarginLeft(0);
    report.SetMarginTop(0);
    const int sheets = std::max(1, s.SheetCount);
    for (;;) {
        for (int row = 0; row < s.Down; ++row)
            for (int column = 0; column < s.Across; ++column) {
                // The stop check runs before every position, so a stop takes effect between cards
                // and skips any further NewPage.
                if (hooks.StopRequested && hooks.StopRequested())
                    return;
                // The index is row-major: row 1, column 0 with Across 2 gives index 2, which
                // CardStarted receives as position 3.
                const std::size_t index = static_cast<std::size_t>(row) * s.Across + column;
                const bool first = row == 0 && column == 0;
                // A preview returns as soon as it reaches the second position. If position 1 is
                // not selected, the preview therefore draws nothing.
                if (s.Preview && !first)
                    return;
                // A Selected vector shorter than the grid skips the positions it does not cover.
                if (index >= s.Selected.size() || !s.Selected[index])
                    continue;
                // For column 1 with an HPitch of 3.5 and a LeftMargin of 0.75, x = 4.25 inches.
                const double x = column * s.HPitch + s.LeftMargin;
                const double y = row * s.VPitch + s.TopMargin;
                if (hooks.CardStarted)
                    hooks.CardStarted(static_cast<int>(index) + 1);
                // Outline mode draws only the card's rectangle with the report's current pen and
                // brush. It skips the background and the design, although CardStarted has already
                // been called.
                if (s.OutlineOnly) {
                    report.Rectangle(x, y, x + s.Width, y + s.Height);
                    continue;
                }
                // What the card holds stays on the card, as on the panel: an
                // element reaching past its edge must not print on the
                // neighbouring card. The preview's outline is drawn around
                // the card, not clipped by it.
                if (!hooks.Background.isNull()) {
                    // This clip ends with the block, so the preview outline drawn next is not
                    // clipped and the elements get a clip of their own.
                    const CardClip clip(report, x, y, s);
                    report.StretchDraw(x, y, x + s.Width, y + s.Height, hooks.Background);
                }
                if (s.Preview) {
                    // With a clear brush, the outline does not paint over the background just
                    // drawn.
                    report.SetBrush(clBlack, bsClear);
                    report.SetPen(kPreviewOutline, psSolid, -1, pmCopy);
                    report.Rectangle(x, y, x + s.Width, y + s.Height);
                }
                if (hooks.PrintElements) {
                    const CardClip clip(report, x, y, s);
                    hooks.PrintElements(report, x, y);
                }
            }
        // The grid repeats on a new page until the report's current page number reaches sheets. A
        // preview always stops after one pass.
        if (s.Preview || report.CurrentPage() >= sheets)
            return;
        report.NewPage();
    }
}

QImage LoadRunBackground(const QString& fileName)
{
    return LoadBackgroundPicture(fileName);
}

// Every entry starts true for blank text and false otherwise. Each comma-separated part is a
// number or a range first-last, with spaces trimmed. With count 10, "1,2,5-7" sets entries 0, 1,
// 4, 5 and 6. The text fails on "3-1", "0", "12", "1-2-3" or an empty part such as "1,,2", because
// toInt rejects an empty string.
bool ParsePositionList(const QString& text, int count, std::vector<bool>& selected)
{
    selected.assign(static_cast<std::size_t>(std::max(0, count)), text.trimmed().isEmpty());
    if (text.trimmed().isEmpty())
        return true;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList range = part.trimmed().split(QLatin1Char('-'));
        if (range.size() > 2)
            return false;
        bool okFirst = false, okLast = false;
        const int first = range[0].trimmed().toInt(&okFirst);
        // A single number copies its ok flag into okLast and makes last equal to first, so "4" is
        // handled as the range 4-4.
        const int last = range.size() == 2 ? range[1].trimmed().toInt(&okLast) : (okLast = okFirst, first);
        if (!okFirst || !okLast || first < 1 || last < first || last > count)
            return false;
        // Overlapping or repeated positions just set the same entry true again.
        for (int p = first; p <= last; ++p)
            selected[static_cast<std::size_t>(p - 1)] = true;
    }
    return true;
}

} // namespace pennaro
