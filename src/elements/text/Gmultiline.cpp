#include "Gmultiline.h"

#include "Glabel.h"
#include "MultiLineTextEditor.h"
#include "ZoomedFont.h"
#include "controls/ModalRun.h"
#include "platform/CommonDialogs.h"
#include "platform/Numeric.h"
#include "platform/Published.h"

#include <QDialog>
#include <QTextBoundaryFinder>
#include <limits>
#include <algorithm>
#include <vector>

namespace pennaro {

namespace {

const QString kLineHeightSample = QStringLiteral("XXX");
// Wrapping never stops before this many lines, whatever the element's height.
constexpr qsizetype kMinWrappedLines = 4096;

// Appends the display lines of one paragraph, each at most `room` pixels wide
// on the canvas: breaks go at spaces (the spaces at a break vanish), and a
// word longer than a line is broken between its characters. Only a single
// character wider than the room makes a line wider than it.
// Stops once `out` holds maxLines lines.
void WrapParagraph(const TCanvas& canvas, const QString& text, int room, QStringList& out, qsizetype maxLines)
{
    if (text.isEmpty()) {
        out.append(QString());
        return;
    }
    // Character boundaries: a line never ends inside a character.
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        bounds.push_back(p);
    if (bounds.back() != text.size())
        bounds.push_back(text.size());
    const int last = static_cast<int>(bounds.size()) - 1;

    qsizetype start = 0;
    int first = 0; // bounds[first] == start
    // The first character at or after start that is not a space. Like start
    // it only moves forward, so finding it costs the paragraph's length once,
    // not once per line.
    qsizetype content = 0;
    while (start < text.size() && out.size() < maxLines) {
        content = std::max(content, start);
        while (content < text.size() && text[content] == QLatin1Char(' '))
            ++content;
        auto fits = [&](int k) { return canvas.TextWidth(text.mid(start, bounds[k] - start)) <= room; };
        // The longest run of characters from start that fits: doubling steps,
        // then halving between the last run that fitted and the first that
        // did not; the cost follows the line's length, not the paragraph's.
        int good = first;
        int bad = -1;
        for (int step = 1;; step *= 2) {
            const int k = std::min(good + step, last);
            if (!fits(k)) {
                bad = k;
                break;
            }
            good = k;
            if (k == last)
                break;
        }
        if (bad < 0) {
            out.append(text.mid(start));
            return;
        }
        while (bad - good > 1) {
            const int mid = good + (bad - good) / 2;
            (fits(mid) ? good : bad) = mid;
        }
        const qsizetype end = bounds[std::max(good, first + 1)];

        // Prefer the last space within reach (or just after it) that has
        // something other than spaces before it on the line.
        qsizetype breakAt = -1;
        for (qsizetype i = std::min(end, text.size() - 1); i > content; --i) {
            if (text[i] == QLatin1Char(' ')) {
                breakAt = i;
                break;
            }
        }
        if (breakAt >= 0) {
            out.append(TGGraphicControl::TrimRightSpaces(text.mid(start, breakAt - start)));
            start = breakAt;
            while (start < text.size() && text[start] == QLatin1Char(' '))
                ++start;
        } else {
            if (content == text.size()) {
                // Nothing but spaces left: one empty line rather than rows of blanks.
                out.append(QString());
                return;
            }
            out.append(text.mid(start, end - start));
            start = end;
        }
        while (first < last && bounds[first] < start)
            ++first;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// TStringList

const TClassInfo& TStringList::StaticClass()
{
    using P = Published<TStringList>;
    static const TClassInfo info("TStringList", nullptr, nullptr, {},
                                 {P::CustomStrings("Strings", &TStringList::Strings, &TStringList::SetStrings)});
    return info;
}

// ---------------------------------------------------------------------------
// TGMultiLineBaseLabel

const TClassInfo& TGMultiLineBaseLabel::StaticClass()
{
    using P = Published<TGMultiLineBaseLabel>;
    using T = TGMultiLineBaseLabel;
    static const TClassInfo info(
        "TGMultiLineBaseLabel", &TGGraphicControl::StaticClass(), nullptr,
        {
            P::Object("Items", &T::Items),
            P::Boolean("AutoSize", &T::AutoSize, &T::SetAutoSize),
            P::Enum("Alignment", &T::Alignment, &T::SetAlignment, AlignmentNames(), taLeftJustify),
            P::Object("Font", &T::Font),
            // Last: a stored true wraps the lines read before it, at the
            // width and in the font read before it.
            P::Boolean("WordWrap", &T::WordWrap, &T::SetWordWrap, false),
        });
    return info;
}

TGMultiLineBaseLabel::TGMultiLineBaseLabel(TComponent* owner)
    : TGGraphicControl(owner), items_(std::make_unique<TStringList>()), font_(std::make_unique<TFont>())
{
    font_->SetName(QStringLiteral("Arial"));
    font_->SetSize(10);
    font_->SetColor(clBlack);
    SetBounds(Left(), Top(), 190, 33);
}

TGMultiLineBaseLabel::~TGMultiLineBaseLabel() = default;

void TGMultiLineBaseLabel::SetItems(const QStringList& lines)
{
    items_->SetStrings(lines);
    // The wrapped lines would otherwise still show the old text.
    if (wordWrap_ && !LoadingOrReading())
        Rewrap();
    Invalidate();
}

void TGMultiLineBaseLabel::SetAlignment(TAlignment v)
{
    if (v == alignment_)
        return;
    alignment_ = v;
    Invalidate();
}

void TGMultiLineBaseLabel::SetWordWrap(bool v)
{
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    if (v)
        Rewrap();
    Invalidate();
    // Reading a design is no change to it.
    if (!LoadingOrReading())
        NotifyChanged();
}

void TGMultiLineBaseLabel::Rewrap(bool complete)
{
    if (!wordWrap_)
        return;
    wrappedLines_.clear();
    TCanvas& c = OwnCanvas();
    ApplyZoomedFont(c, *font_, Scale());
    const int room = Width() - kWrapMargins;
    // Lines below the element never show: wrapping stops a good way after
    // the last one that can, so a huge text costs what fits in the box, not
    // what is stored. Fitting the box to the text needs them all.
    qsizetype maxLines = std::numeric_limits<qsizetype>::max();
    const int lineHeight = c.TextHeight(kLineHeightSample);
    if (!complete && lineHeight > 0)
        maxLines = std::max<qsizetype>(std::max(0, Height()) / lineHeight + 2, kMinWrappedLines);
    for (const QString& item : items_->Strings()) {
        if (wrappedLines_.size() >= maxLines)
            break;
        WrapParagraph(c, item, room, wrappedLines_, maxLines);
    }
    Invalidate();
}

void TGMultiLineBaseLabel::BoundsChanged()
{
    // While a design is read, the stored WordWrap wraps once everything it
    // depends on has been read.
    if (wordWrap_ && !LoadingOrReading())
        Rewrap();
    TGGraphicControl::BoundsChanged();
}

void TGMultiLineBaseLabel::ApplyFont(const TFont& font)
{
    font_->Assign(font);
    if (wordWrap_)
        Rewrap();
    Invalidate();
}

void TGMultiLineBaseLabel::FitToLines()
{
    TCanvas& c = OwnCanvas();
    ApplyZoomedFont(c, *font_, Scale());
    if (wordWrap_)
        Rewrap(true);
    const QStringList& lines = wordWrap_ ? wrappedLines_ : items_->Strings();
    const int lineHeight = c.TextHeight(kLineHeightSample);
    int w = Width();
    for (const QString& line : lines)
        w = std::max(w, c.TextWidth(line));
    // Without text the element still keeps the room of one line, where the
    // placeholder shows.
    const int h = lineHeight * std::max(1, static_cast<int>(lines.size()));
    SetBounds(Left(), Top(), w, h);
    Invalidate();
}

void TGMultiLineBaseLabel::DrawLines(TCanvas& c)
{
    QStringList lines = wordWrap_ ? wrappedLines_ : items_->Strings();
    ApplyZoomedFont(c, *font_, Scale());
    c.SetEscapement(0);
    c.SetTextAlign(TTextAlign::TopLeft);
    // An element without visible text would be impossible to find and pick.
    if (lines.isEmpty())
        lines.append(kBlankPlaceholder);
    else if (lines.size() == 1 && TrimSpaces(lines.first()).isEmpty())
        lines.append(kBlankPlaceholder);

    const int h = c.TextHeight(kLineHeightSample);
    const int W = Width();
    const int H = Height();
    for (int i = 0; i < lines.size(); ++i) {
        const int top = i * h;
        // Lines below the element are cut off, on the page as on the screen.
        if (top >= H)
            break;
        const QString& line = lines[i];
        const int w = c.TextWidth(line);
        int x = 0;
        if (alignment_ == taRightJustify)
            x = W - (w + 1);
        else if (alignment_ == taCenter)
            x = Div(W, 2) - Div(w, 2) + 1;
        c.TextRect(TGBaseLabel::Ltrb(0, top, W, std::min(top + h, H)), x, top, line);
    }
}

void TGMultiLineBaseLabel::Paint()
{
    DrawLines(DrawCanvas());
    DrawSelectionMarks();
}

void TGMultiLineBaseLabel::PrintTo(TPrintSurface& report, double x, double y)
{
    PrintThroughPicture(report, x, y);
}

void TGMultiLineBaseLabel::ChooseFont()
{
    TFont chosen;
    chosen.Assign(*font_);
    if (!ExecuteFontDialog(chosen))
        return;
    font_->Assign(chosen);
    if (wordWrap_)
        Rewrap();
    Invalidate();
    NotifyChanged();
}

void TGMultiLineBaseLabel::Loaded()
{
    TGGraphicControl::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    m->AddSeparator();
    m->Add(QStringLiteral("Font"), [this] { ChooseFont(); });
    alignItems_ = AddAlignmentMenu(*m, [this](TAlignment a) {
        SetAlignment(a);
        NotifyChanged();
    });
    m->OnPopup = [this] { ContextMenuOpening(); };
}

void TGMultiLineBaseLabel::ContextMenuOpening()
{
    alignItems_.Tick(alignment_);
}

// ---------------------------------------------------------------------------
// TGMultiLineLabel

const TClassInfo& TGMultiLineLabel::StaticClass()
{
    static const TClassInfo info("TGMultiLineLabel", &TGMultiLineBaseLabel::StaticClass(),
                                 [](TComponent* owner) -> TPersistent* { return new TGMultiLineLabel(owner); }, {});
    return info;
}

TGMultiLineLabel::TGMultiLineLabel(TComponent* owner) : TGMultiLineBaseLabel(owner) {}

void TGMultiLineLabel::Loaded()
{
    TGMultiLineBaseLabel::Loaded();
    TPopupMenu* m = ContextMenu();
    if (m == nullptr)
        return;
    m->AddSeparator();
    m->Add(QStringLiteral("Text"), [this] { EditLines(); });
    wordWrapItem_ = m->Add(QStringLiteral("Word Wrap"), [this] {
        SetWordWrap(!WordWrap());
        wordWrapItem_->Checked = WordWrap();
    });
}

void TGMultiLineLabel::ContextMenuOpening()
{
    TGMultiLineBaseLabel::ContextMenuOpening();
    if (wordWrapItem_ != nullptr)
        wordWrapItem_->Checked = WordWrap();
}

void TGMultiLineLabel::EditLines()
{
    TMultiLineTextEditor dialog;
    dialog.SetMemoFont(*Font());
    dialog.SetLines(Items()->Strings());
    if (ExecModal(dialog) != QDialog::Accepted)
        return;
    SetItems(dialog.Lines()); // rewraps when WordWrap is on
    NotifyChanged();
}

} // namespace pennaro
