// The multi-line text element: defaults and design stream, drawing (the
// placeholder, alignment, line pitch at a zoom), word wrapping, fitting to
// the lines, the text editor, printing and the context menu.

#include "controls/HelpRequest.h"
#include "controls/ModalRun.h"
#include "design/OffscreenPanel.h"
#include "support/PaintProbe.h"
#include "elements/text/Gmultiline.h"
#include "elements/text/MultiLineTextEditor.h"
#include "elements/text/ZoomedFont.h"
#include "files/ClassRegistry.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "platform/CommonDialogs.h"
#include "platform/Screen.h"
#include "support/DesignFixture.h"
#include "support/RecordingPrintSurface.h"
#include "support/StreamBytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

namespace {

// The horizontal pixels the wrap keeps free inside the element; VerifyWrap subtracts it from
// Width() to get the room every display line must fit in.
constexpr int kRoom = TGMultiLineBaseLabel::kWrapMargins;

// The measuring canvas of an element's font at a zoom.
struct Measure {
    TCanvas c;
    // The font is applied at the given zoom, so widths and heights match what the element draws at
    // that scale rather than its unzoomed font.
    Measure(const TFont& font, float zoom) { ApplyZoomedFont(c, font, zoom); }
    int Width(const QString& s) const { return c.TextWidth(s); }
    // The tests use this height as the line pitch: painted bands, FitToLines heights and the
    // zoomed pitch are all compared against it.
    int LineHeight() const { return c.TextHeight(QStringLiteral("XXX")); }
};

// Scans rows [top, bottom) clamped to the image, so bands running past either edge are fine; an
// empty or inverted range gives false.
bool RowsHaveInk(const QImage& image, int top, int bottom)
{
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        if (!InkSpan(image, y).isEmpty())
            return true;
    return false;
}

// Returns the first row at or after from that has any ink, or -1 when the rest of the image is
// blank.
int FirstInkRow(const QImage& image, int from)
{
    for (int y = from; y < image.height(); ++y)
        if (!InkSpan(image, y).isEmpty())
            return y;
    return -1;
}

QByteArray WriteOne(TControl* e)
{
    // WriteDesignStream takes a sequence of elements, so the single element is wrapped in a
    // one-entry array.
    TControl* const one[] = {e};
    return WriteDesignStream(one);
}

QStringList Captions(const TMenuItem& menu, int from = 0)
{
    QStringList out;
    // Starts at index from, so contextMenu can skip the entries before the element's own.
    for (int i = from; i < menu.Count(); ++i)
        out << menu.Item(i)->Caption;
    return out;
}

QString FirstWord(const QString& line)
{
    // The text before the first space; the whole line when it has none, and an empty string when
    // the line starts with a space.
    return line.section(QLatin1Char(' '), 0, 0);
}

} // namespace

// init and cleanup give each test a fresh fixture, so elements and change counts never carry over
// between tests.
class MultiLineTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;

    // Items are set before word wrap is switched on, so a wrapped element wraps the given lines as
    // soon as it is created.
    TGMultiLineLabel* Add(QRect bounds, const QStringList& lines = {}, bool wrap = false)
    {
        return f.Add<TGMultiLineLabel>(bounds, [&](TGMultiLineLabel& e) {
            e.SetItems(lines);
            e.SetWordWrap(wrap);
        });
    }

    // Every display line fits the element's room, and no line could have
    // taken the next line's first word (or, inside a broken word, its next
    // character): the wrap is neither too wide nor wasteful.
    static void VerifyWrap(const TGMultiLineBaseLabel& e, bool brokenWord)
    {
        // Measured at the element's own scale, so the check holds for zoomed elements too.
        const Measure m(*e.Font(), e.Scale());
        const int room = e.Width() - kRoom;
        const QStringList& lines = e.WrappedLines();
        for (int i = 0; i < lines.size(); ++i) {
            // No display line may be wider than the room, e.g. with a room of 100 a line measuring
            // 101 fails here.
            QVERIFY2(m.Width(lines[i]) <= room, qPrintable(lines[i]));
            if (i + 1 < lines.size()) {
                // For words, the next line's first word plus the joining space is appended; inside
                // a broken word, just its next character. Example: if "The quick" is 60 wide, the
                // room 100, and "The quick brown" measures 105, the break is as late as it can be.
                const QString longer =
                    brokenWord ? lines[i] + lines[i + 1].left(1) : lines[i] + u' ' + FirstWord(lines[i + 1]);
                QVERIFY2(m.Width(longer) > room, qPrintable(longer));
            }
        }
    }

private slots:
    void initTestCase()
    {
        // A fixed pixel density keeps every pixel size derived from a point size the same on each
        // machine.
        SetPixelsPerInchForTesting(96);
        // Registration lets ReadDesignStream create the element from the class name stored in a
        // stream.
        ClassRegistry::Instance().Register(TGMultiLineLabel::StaticClass());
    }
    void init() { f.Start(); }
    void cleanup()
    {
        f.Finish();
        // The handlers are reset after each test because their lambdas capture the test's locals
        // by reference and must not outlive them.
        SetModalHandler({});
        SetFontDialogHandler({});
        SetHelpTopicShower({});
    }

    void newElementDefaultsAndTheirStream()
    {
        TGMultiLineLabel e(nullptr);
        QCOMPARE(e.BoundsRect(), QRect(0, 0, 190, 33));
        QVERIFY(e.Items()->Strings().isEmpty());
        QCOMPARE(e.AutoSize(), false);
        QCOMPARE(e.Alignment(), taLeftJustify);
        QCOMPARE(e.WordWrap(), false);
        QCOMPARE(e.Font()->Name(), QStringLiteral("Arial"));
        QCOMPARE(e.Font()->Size(), 10);
        QCOMPARE(e.Font()->Color(), clBlack);
        QVERIFY(TGMultiLineLabel::StaticClass().CanCreate());
        // Only the concrete label can be created; the base class reports that it cannot.
        QVERIFY(!TGMultiLineBaseLabel::StaticClass().CanCreate());
        QVERIFY(e.InheritsFrom(TGMultiLineBaseLabel::StaticClass()));

        // AutoSize and the font are always written; empty Items, the left
        // alignment and WordWrap off are not.
        e.SetName(QStringLiteral("Special1"));
        // The bounds are changed before writing, so the expected Base record carries 10, 20, 100,
        // 33 instead of the defaults.
        e.SetBounds(10, 20, 100, 33);
        const QByteArray expected = Design(Record(
            "TGMultiLineLabel", "Special1",
            Base(10, 20, 100, 33) + S("AutoSize") + B({8}) + S("Font.Color") + B({7}) + S("clBlack") +
                S("Font.Height") + B({2, 0xF3}) + S("Font.Name") + B({6, 5}) + "Arial" + S("Font.Style") + B({0x0B, 0})));
        QCOMPARE(WriteOne(&e), expected);
    }

    void designStreamRoundTrip()
    {
        // An empty line and non-ASCII text check that both survive the stream unchanged.
        auto* e = Add(QRect(10, 20, 100, 40), {QStringLiteral("First line"), QString(), QStringLiteral("Grüße")});
        e->SetName(QStringLiteral("Special1"));
        e->SetAutoSize(true);
        e->SetAlignment(taCenter);
        e->Font()->SetName(QStringLiteral("Times New Roman"));
        e->Font()->SetSize(12);
        e->Font()->SetColor(clRed);
        e->Font()->SetStyle(1u << fsBold);
        e->SetWordWrap(true);
        // Taken before the element is deleted, so the read copy's wrap can be compared against it.
        const QStringList wrapped = e->WrappedLines();

        const QByteArray expected = Design(Record(
            "TGMultiLineLabel", "Special1",
            Base(10, 20, 100, 40) + S("Items.Strings") + B({1, 6, 10}) + "First line" + B({6, 0, 6, 5}) +
                "Gr\xFC\xDF" "e" + B({0}) + S("AutoSize") + B({9}) + S("Alignment") + B({7}) + S("taCenter") +
                S("Font.Color") + B({7}) + S("clRed") + S("Font.Height") + B({2, 0xF0}) + S("Font.Name") + B({6, 15}) +
                "Times New Roman" + S("Font.Style") + B({0x0B}) + S("fsBold") + B({0}) + S("WordWrap") + B({9})));
        const QByteArray first = WriteOne(e);
        QCOMPARE(first, expected);

        delete e;
        // The count is taken after the delete, so only changes made by the read itself would show.
        const int changes = panel->ChangeCount();
        // keepStoredNames keeps Special1 rather than giving the copy a new name.
        auto read = ReadDesignStream(first, &owner, panel.get(), {.keepStoredNames = true});
        QCOMPARE(read.size(), std::size_t(1));
        auto* copy = dynamic_cast<TGMultiLineLabel*>(read[0]);
        QVERIFY(copy != nullptr);
        // Writing the copy gives the same bytes, so no property was lost or altered by the read.
        QCOMPARE(WriteOne(copy), first);
        // The stored WordWrap wrapped the lines read before it, in the font
        // and at the width read before it; the menu was built afterwards.
        QCOMPARE(copy->WrappedLines(), wrapped);
        QVERIFY(copy->WordWrapMenuItem() != nullptr);
        // Reading a design is not recorded as a change of it.
        QCOMPARE(panel->ChangeCount(), changes);
    }

    void placeholderRows_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<bool>>("ink"); // per line band
        QTest::addColumn<int>("placeholderBand");
        // With no lines the placeholder is drawn in the first band; one blank line moves it to the
        // second band; two blank lines or any real text show no placeholder at all.
        QTest::newRow("no lines") << QStringList() << QList<bool>{true, false, false} << 0;
        QTest::newRow("one line of spaces") << QStringList{"   "} << QList<bool>{false, true, false} << 1;
        QTest::newRow("one empty line") << QStringList{""} << QList<bool>{false, true, false} << 1;
        QTest::newRow("two blank lines") << QStringList{"   ", ""} << QList<bool>{false, false, false} << -1;
        QTest::newRow("text and a blank line") << QStringList{"Hi", "  "} << QList<bool>{true, false, false} << -1;
    }
    void placeholderRows()
    {
        QFETCH(QStringList, items);
        QFETCH(QList<bool>, ink);
        QFETCH(int, placeholderBand);
        TGMultiLineLabel e(nullptr);
        // The element is three line heights tall, so each band holds exactly one line.
        const int h = Measure(*e.Font(), 1.0f).LineHeight();
        e.SetBounds(0, 0, 120, 3 * h);
        e.SetItems(items);
        const QImage image = PaintElement(e, QSize(120, 3 * h));
        for (int band = 0; band < 3; ++band)
            QVERIFY2(RowsHaveInk(image, band * h, (band + 1) * h) == ink[band], qPrintable(QString::number(band)));

        if (placeholderBand >= 0) {
            // What shows is the placeholder text itself, in its band.
            TGMultiLineLabel reference(nullptr);
            reference.SetBounds(0, 0, 120, h);
            reference.SetItems({TGMultiLineBaseLabel::kBlankPlaceholder});
            // Pixel-exact comparison with an element whose only line is the placeholder text,
            // painted at the same width.
            QCOMPARE(image.copy(0, placeholderBand * h, 120, h), PaintElement(reference, QSize(120, h)));
        }
    }

    void linesAreCutOffAtTheElementsHeight()
    {
        TGMultiLineLabel e(nullptr);
        const int h = Measure(*e.Font(), 1.0f).LineHeight();
        // One and a half lines tall: e.g. with h = 16 the height is 24, so the second line is
        // partly visible and the third not at all.
        e.SetBounds(0, 0, 120, h + h / 2);
        e.SetItems({"XXXX", "XXXX", "XXXX"});
        // The image is taller than the element, so any line drawn below its height would leave ink
        // there.
        const QImage image = PaintElement(e, QSize(120, 4 * h));
        QVERIFY(RowsHaveInk(image, h, e.Height()));
        QVERIFY(!RowsHaveInk(image, e.Height(), 4 * h));
    }

    void alignmentPlacesEachLine_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::newRow("center") << int(taCenter);
        QTest::newRow("right") << int(taRightJustify);
    }
    void alignmentPlacesEachLine()
    {
        QFETCH(int, alignment);
        const QStringList lines{"Hi", "A wider line"};
        // With W = 151 the integer halving drops the remainder, which the offsets below must
        // reproduce exactly.
        const int W = 151; // odd: the halving truncates
        TGMultiLineLabel left(nullptr), aligned(nullptr);
        for (TGMultiLineLabel* e : {&left, &aligned}) {
            e->SetItems(lines);
            e->SetBounds(0, 0, W, 60);
        }
        aligned.SetAlignment(static_cast<TAlignment>(alignment));
        const Measure m(*left.Font(), 1.0f);
        const int h = m.LineHeight();
        const QImage L = PaintElement(left, QSize(W, 2 * h));
        const QImage A = PaintElement(aligned, QSize(W, 2 * h));
        for (int i = 0; i < lines.size(); ++i) {
            const int w = m.Width(lines[i]);
            // Centre: W/2 - w/2 + 1, e.g. w = 20 gives 75 - 10 + 1 = 66; right: W - (w + 1), e.g.
            // 151 - 21 = 130.
            const int x = alignment == taCenter ? W / 2 - w / 2 + 1 : W - (w + 1);
            QVERIFY(x > 0);
            // The same pixels as the left-aligned line, moved right by x.
            QCOMPARE(A.copy(x, i * h, W - x, h), L.copy(0, i * h, W - x, h));
            // Nothing may be drawn to the left of the shifted line.
            QVERIFY(!RowsHaveInk(A.copy(0, i * h, x, h), 0, h));
        }
    }

    void linePitchFollowsTheZoom()
    {
        int pitch[2] = {};
        const float zooms[2] = {1.0f, 2.0f};
        for (int z = 0; z < 2; ++z) {
            TGMultiLineLabel e(nullptr);
            e.SetBounds(0, 0, 60, 40);
            e.SetItems({"X", "X", "X"});
            e.SetScale(zooms[z]);
            // The image is 40 rows taller than the bounds, so the third line still paints when the
            // zoomed lines overrun the element.
            const QImage image = PaintElement(e, e.BoundsRect().size() + QSize(0, 40));
            const int top1 = FirstInkRow(image, 0);
            int gap = top1;
            // gap advances past the first line's ink rows; this relies on the X glyph having no
            // blank row inside it.
            while (gap < image.height() && RowsHaveInk(image, gap, gap + 1))
                ++gap;
            // The pitch is the distance from the first line's top ink row to the second line's top
            // ink row.
            pitch[z] = FirstInkRow(image, gap) - top1;
            const int h = Measure(*e.Font(), zooms[z]).LineHeight();
            QCOMPARE(pitch[z], h);
            // FitToLines sizes the element to exactly three pitches at the current zoom.
            e.FitToLines();
            QCOMPARE(e.Height(), 3 * h);
        }
        // At zoom 2 the pitch must be within 2 pixels of twice the unzoomed pitch, allowing for
        // rounding of the zoomed font.
        QVERIFY2(std::abs(pitch[1] - 2 * pitch[0]) <= 2, qPrintable(QStringLiteral("%1 %2").arg(pitch[0]).arg(pitch[1])));
    }

    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("brokenWord");
        QTest::newRow("sentence") << "The quick brown fox jumps over the lazy dog and runs on and on" << false;
        QTest::newRow("one long word") << "Pneumonoultramicroscopicsilicovolcanoconiosis" << true;
        // The leading spaces belong to the first line; no break goes there.
        QTest::newRow("indented long word") << "    Pneumonoultramicroscopicsilicovolcanoconiosis" << true;
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(bool, brokenWord);
        // Word wrap is off here, so the element starts with no wrapped lines.
        auto* e = Add(QRect(0, 0, 190, 60), {text});
        QVERIFY(e->WrappedLines().isEmpty());
        e->SetWordWrap(true);
        const QStringList wide = e->WrappedLines();
        QVERIFY(!wide.isEmpty());
        VerifyWrap(*e, brokenWord);
        // A QVERIFY inside VerifyWrap only returns from the helper, so the test checks for a
        // failure itself and stops before later steps pile up more failures.
        if (QTest::currentTestFailed())
            return;

        // A narrower element wraps again at once, into more lines.
        e->SetBounds(0, 0, 80, 60);
        const QStringList narrow = e->WrappedLines();
        QVERIFY(narrow.size() > wide.size());
        QVERIFY(narrow.size() > 1);
        VerifyWrap(*e, brokenWord);
        if (QTest::currentTestFailed())
            return;
        // A word break removes exactly one space, so joining with a single space rebuilds the
        // sentence; broken words rejoin with nothing, and the indented word's leading spaces stay
        // on the first line.
        QCOMPARE(narrow.join(brokenWord ? QString() : QStringLiteral(" ")), text);

        // The wrapped lines are what is drawn.
        const int h = Measure(*e->Font(), 1.0f).LineHeight();
        // Only the wrapped element has a second display line: its text is a single stored line, so
        // the second band is blank once wrap is off.
        QVERIFY(RowsHaveInk(PaintElement(*e, QSize(80, 60)), h, 2 * h));
        e->SetWordWrap(false);
        QVERIFY(!RowsHaveInk(PaintElement(*e, QSize(80, 60)), h, 2 * h));
    }

    void wrappingHostileValues_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("fontHeight");
        QTest::addColumn<QString>("text"); // no spaces: the lines join back to it
        // Each repeat is a character outside the basic plane, stored as a surrogate pair, followed
        // by an e with a combining acute accent.
        const QString faces = QString(QStringLiteral("\U0001F600e\u0301")).repeated(40);
        QTest::newRow("zero width") << 0 << -13 << faces;
        QTest::newRow("negative width") << -50 << -13 << QStringLiteral("abc\U0001F600def");
        // A font height this large makes even one character wider than the room.
        QTest::newRow("huge font") << 190 << -100000 << QStringLiteral("WWWW");
        QTest::newRow("long word") << 190 << -13 << QString(20000, QLatin1Char('m')) + faces;
    }
    void wrappingHostileValues()
    {
        QFETCH(int, width);
        QFETCH(int, fontHeight);
        QFETCH(QString, text);
        auto* e = Add(QRect(0, 0, 190, 60), {text});
        e->Font()->SetHeight(fontHeight);
        e->SetBounds(0, 0, width, 60);
        e->SetWordWrap(true);
        const QStringList& lines = e->WrappedLines();
        QVERIFY(!lines.isEmpty());
        // None of the texts has spaces, so the wrapped lines must join back to the stored text
        // with nothing lost or added.
        QCOMPARE(lines.join(QString()), text);
        // A character is never cut in two, and every line holds one.
        for (const QString& line : lines) {
            QVERIFY(!line.isEmpty());
            // No line ends on a high surrogate or starts on a low surrogate or on the combining
            // accent, so pairs and accented letters are never split between lines.
            QVERIFY(!line.back().isHighSurrogate());
            QVERIFY(!line.front().isLowSurrogate());
            QVERIFY(line.front() != QChar(0x0301));
        }
        // Painting and fitting must finish on these inputs, and the fit must still give a positive
        // height.
        PaintElement(*e, QSize(200, 80));
        e->FitToLines();
        QVERIFY(e->Height() > 0);
    }

    void hugeTextWrapsOnlyWhatCanShow()
    {
        // Two million characters: far more lines than a 60-pixel element can show.
        const QString text = QStringLiteral("word ").repeated(400000);
        auto* e = Add(QRect(0, 0, 190, 60), {text}, true);
        QVERIFY(!e->WrappedLines().isEmpty());
        // The wrap stops early, with at most 4100 display lines, so only part of the text is
        // wrapped.
        QVERIFY2(e->WrappedLines().size() <= 4100, qPrintable(QString::number(e->WrappedLines().size())));
        QVERIFY(e->WrappedLines().join(QString()).size() < text.size());
        // The cap affects only the display lines; the stored item keeps the full text.
        QCOMPARE(e->Items()->Strings().first(), text); // what is stored stays whole
        PaintElement(*e, QSize(190, 60));
    }

    void wrappingKeepsParagraphsAndFollowsFontAndText()
    {
        auto* e = Add(QRect(0, 0, 190, 60), {"ab", "", "   ", "cd  ef"}, true);
        // Lines that fit stay as they are: an empty line, a line of spaces and the double space
        // inside a line all survive the wrap.
        QCOMPARE(e->WrappedLines(), (QStringList{"ab", "", "   ", "cd  ef"}));

        e->SetItems({"one two three four five six seven eight nine ten eleven twelve"});
        const int before = int(e->WrappedLines().size());
        QVERIFY(before > 1);
        VerifyWrap(*e, false);

        TFont big;
        big.Assign(*e->Font());
        big.SetSize(20);
        // A larger font set through ApplyFont re-wraps the same text into more lines.
        e->ApplyFont(big);
        QVERIFY(e->WrappedLines().size() > before);
        VerifyWrap(*e, false);
    }

    void fitToLines()
    {
        const QStringList three{"one", "two", "three"};
        auto* e = Add(QRect(5, 6, 190, 33), three);
        const Measure m(*e->Font(), 1.0f);
        const int h = m.LineHeight();
        e->FitToLines();
        // Three lines give a height of 3h; the narrow lines leave the width and position
        // unchanged.
        QCOMPARE(e->BoundsRect(), QRect(5, 6, 190, 3 * h));

        // A line wider than the element widens it.
        const QString wide = QString(40, QLatin1Char('W'));
        e->SetItems({wide});
        e->FitToLines();
        // The width becomes the measured width of the line, and the height one line.
        QCOMPARE(e->BoundsRect(), QRect(5, 6, m.Width(wide), h));

        // Wrapped: one line per display line, and the width stays.
        e->SetBounds(5, 6, 100, 10);
        e->SetItems({"one two three four five six seven eight nine ten"});
        e->SetWordWrap(true);
        e->FitToLines();
        QVERIFY(e->WrappedLines().size() > 2);
        // With wrap on, the height counts display lines, not stored lines, and the width is kept.
        QCOMPARE(e->BoundsRect(), QRect(5, 6, 100, int(e->WrappedLines().size()) * h));

        // No text at all still leaves the placeholder's line.
        auto* empty = Add(QRect(0, 0, 190, 33));
        empty->FitToLines();
        // An element with no items is still fitted to one line, the height of the placeholder.
        QCOMPARE(empty->Height(), h);
    }

    void editLines()
    {
        auto* e = Add(QRect(0, 0, 190, 60), {"alpha", "beta"});
        e->Font()->SetSize(14);
        // At zoom 2 the editor's font must still be the unzoomed one; the pixel-size check below
        // compares with the unscaled font height.
        e->SetScale(2.0f); // the editor shows the unzoomed font
        int calls = 0;
        QString title, shown;
        int shownPixelSize = 0;
        QSize size;
        int topic = 0;
        SetHelpTopicShower([&topic](int t) { topic = t; });
        SetModalHandler([&](QDialog& d) {
            ++calls;
            auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
            // Any other dialog is rejected without touching it, so the asserts on calls and
            // contents catch the wrong dialog.
            if (dynamic_cast<TMultiLineTextEditor*>(&d) == nullptr || memo == nullptr)
                return int(QDialog::Rejected);
            title = d.windowTitle();
            shown = memo->toPlainText();
            shownPixelSize = memo->font().pixelSize();
            size = d.size();
            // The help button must report a topic through the shower set above.
            d.findChild<QPushButton*>(QStringLiteral("HelpButton"))->click();
            // The trailing newline leaves the cursor on an empty last line; Shift+Enter then adds
            // another empty line, so "three" becomes the fourth line.
            memo->setPlainText(QStringLiteral("one\ntwo\n"));
            // Shift+Enter starts a new line as Enter does.
            memo->moveCursor(QTextCursor::End);
            QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClicks(memo, QStringLiteral("three"));
            // The first run is cancelled and the second accepted, so one handler covers both
            // cases.
            return int(calls == 1 ? QDialog::Rejected : QDialog::Accepted);
        });
        const int changes = panel->ChangeCount();
        // The Text menu entry opens the same editor as EditLines.
        e->ContextMenu()->Find(QStringLiteral("Text"))->Click();
        QCOMPARE(calls, 1);
        QCOMPARE(title, QStringLiteral("Multi-line Text Editor"));
        QCOMPARE(size, QSize(342, 243));
        QCOMPARE(topic, 40001);
        QCOMPARE(shown, QStringLiteral("alpha\nbeta"));
        // The editor's pixel size is the negated font height, i.e. the unzoomed font, not one
        // scaled by 2.
        QCOMPARE(shownPixelSize, -e->Font()->Height());
        QCOMPARE(e->Items()->Strings(), (QStringList{"alpha", "beta"}));
        // Cancel leaves the items and the change count as they were.
        QCOMPARE(panel->ChangeCount(), changes);

        e->SetWordWrap(true);
        e->EditLines();
        QCOMPARE(calls, 2);
        // The editor's text is split at each newline, giving one, two, an empty line and three.
        QCOMPARE(e->Items()->Strings(), (QStringList{"one", "two", "", "three"}));
        // Each line fits the 190-pixel width, so the wrapped lines equal the stored ones.
        QCOMPARE(e->WrappedLines(), e->Items()->Strings());
        QVERIFY(panel->ChangeCount() > changes);
    }

    void editorKeepsLongStoredTextAndLimitsTyping()
    {
        // A design may hold more than the editor lets one type: OK without
        // editing must not cut it short.
        const QString stored(300, QLatin1Char('z'));
        auto* e = Add(QRect(0, 0, 190, 60), {stored});
        SetModalHandler([](QDialog& d) {
            auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
            // The stored 300 characters are already past the typing limit, so the q is refused and
            // OK hands back the stored text as it was.
            QTest::keyClicks(memo, QStringLiteral("q"));
            return int(QDialog::Accepted);
        });
        e->EditLines();
        QCOMPARE(e->Items()->Strings(), QStringList{stored});
    }

    void memoLimit_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<int>("cursor");
        // "type" (a key per character), "key" (one key carrying all of input),
        // "paste" or "enter" (input.size() times)
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString a250(250, QLatin1Char('a'));
        const QString a254(254, QLatin1Char('a'));
        const QString z300(300, QLatin1Char('z'));
        // The memo holds at most 254 characters: 250 preset plus 4 of the 6 typed keys, i.e.
        // "bcde".
        QTest::newRow("typing stops at 254") << a250 << 250 << "type" << "bcdefg" << a250 + "bcde";
        // Each Enter adds one character, so only 4 of the 6 returns fit at position 3.
        QTest::newRow("enter counts one") << a250 << 3 << "enter" << "123456" << a250.left(3) + "\n\n\n\n" + a250.mid(3);
        QTest::newRow("paste is cut to fit") << a250 << 10 << "paste" << "123456" << a250.left(10) + "1234" + a250.mid(10);
        // Each CR LF pair becomes one newline: "1\n2\n" brings 250 to 254, so the 3 is dropped.
        QTest::newRow("pasted CR LF counts one") << a250 << 250 << "paste" << "1\r\n2\r\n3" << a250 + "1\n2\n";
        QTest::newRow("full memo refuses") << a254 << 0 << "paste" << "x" << a254;
        QTest::newRow("under the limit") << "ab" << 1 << "paste" << "123" << "a123b";
        QTest::newRow("longer stored text refuses more") << z300 << 5 << "type" << "q" << z300;
        // Not "printable" characters, but typed all the same.
        QTest::newRow("character beyond the basic plane")
            << a254.left(253) << 253 << "key" << QStringLiteral("\U0001F600") << a254.left(253);
        QTest::newRow("character beyond the basic plane that fits")
            << a250 << 250 << "key" << QStringLiteral("\U0001F600") << a250 + QStringLiteral("\U0001F600");
        QTest::newRow("private-use character") << a254 << 0 << "key" << QStringLiteral("\uE000") << a254;
        QTest::newRow("joiner") << a254 << 0 << "key" << QStringLiteral("\u200D") << a254;
        // "xyz" brings the text to 253; the emoji's two units would make 255, so it is dropped
        // whole rather than half kept.
        QTest::newRow("surrogate pair is not split") << a250 << 250 << "paste" << QStringLiteral("xyz\U0001F642")
                                                     << a250 + "xyz";
    }
    void memoLimit()
    {
        QFETCH(QString, preset);
        QFETCH(int, cursor);
        QFETCH(QString, how);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        TMultiLineTextEditor dialog;
        // The dialog is shown off screen so that key events and pastes reach the memo.
        dialog.setAttribute(Qt::WA_DontShowOnScreen, true);
        dialog.show();
        QPlainTextEdit* memo = dialog.Memo();
        // SetLines receives the preset split at newlines, and the memo shows them joined again.
        dialog.SetLines(preset.split(QLatin1Char('\n')));
        QTextCursor c = memo->textCursor();
        c.setPosition(cursor);
        memo->setTextCursor(c);
        if (how == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(input);
            memo->paste();
        } else if (how == QLatin1String("key")) {
            // One key event with Key_unknown carries the whole input text, so characters no key
            // code produces still arrive as typed text.
            QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, input, Qt::NoModifier);
        } else if (how == QLatin1String("enter")) {
            for (int i = 0; i < input.size(); ++i)
                QTest::keyClick(memo, Qt::Key_Return);
        } else {
            QTest::keyClicks(memo, input);
        }
        QCOMPARE(memo->toPlainText(), expected);
        // A cut paste is one undo step, and undoing it is not cut.
        if (how == QLatin1String("paste") && expected != preset) {
            memo->undo();
            QCOMPARE(memo->toPlainText(), preset);
        }
    }

    void editorGivesBackTheLinesItWasGiven_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("non-breaking spaces") << QStringList{QStringLiteral("Dr.\u00A0Smith"), QStringLiteral("10\u00A0km")};
        QTest::newRow("empty lines") << QStringList{"", "middle", ""};
        QTest::newRow("beyond the basic plane") << QStringList{QStringLiteral("\U0001F600 e\u0301")};
    }
    void editorGivesBackTheLinesItWasGiven()
    {
        QFETCH(QStringList, lines);
        TMultiLineTextEditor dialog;
        dialog.SetLines(lines);
        // Lines comes back equal to what SetLines received: non-breaking spaces are not turned
        // into spaces, and empty first and last lines are kept.
        QCOMPARE(dialog.Lines(), lines);
    }

    void memoDeletesInLongText()
    {
        TMultiLineTextEditor dialog;
        dialog.setAttribute(Qt::WA_DontShowOnScreen, true);
        dialog.show();
        dialog.SetLines({QString(300, QLatin1Char('z'))});
        dialog.Memo()->moveCursor(QTextCursor::End);
        // Deleting is still allowed when the text is over the typing limit.
        QTest::keyClick(dialog.Memo(), Qt::Key_Backspace);
        QCOMPARE(dialog.Lines(), QStringList{QString(299, QLatin1Char('z'))});
        // Undoing the deletion brings back the stored length.
        dialog.Memo()->undo();
        // Undo may bring the text back above the limit.
        QCOMPARE(dialog.Lines(), QStringList{QString(300, QLatin1Char('z'))});
        dialog.SetLines({});
        // No lines give an empty list, not one empty line.
        QCOMPARE(dialog.Lines(), QStringList());
    }

    void printing()
    {
        auto* e = Add(QRect(48, 24, 96, 48));
        RecordingPrintSurface report;
        e->PrintTo(report, 1.0, 1.0);
        QCOMPARE(report.calls.size(), std::size_t(1));
        QCOMPARE(report.calls[0].op, QStringLiteral("picture"));
        // The four values match the 1.0 arguments plus the element's edges divided by the 96
        // pixels per inch set at start: 1 + 48/96 = 1.5, 1 + 24/96 = 1.25, 1 + 144/96 = 2.5, 1 +
        // 72/96 = 1.75.
        QCOMPARE(report.calls[0].values, (std::vector<double>{1.5, 1.25, 2.5, 1.75}));
        // The picture is drawn in the element's own coordinates, 96 by 48 from the origin.
        QCOMPARE(report.pictures.at(0).boundingRect(), QRect(0, 0, 96, 48));

        // Replays a picture onto a white image taller than the element, so ink past its bottom
        // edge would show.
        auto play = [](const QPicture& picture) {
            QImage image(96, 200, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.drawPicture(0, 0, picture);
            return image;
        };
        // The placeholder is printed too.
        QVERIFY(RowsHaveInk(play(report.pictures[0]), 0, 48));

        // Lines below the element's box do not print below it.
        e->SetItems({"XXXX", "XXXX", "XXXX", "XXXX", "XXXX"});
        RecordingPrintSurface lines;
        e->PrintTo(lines, 1.0, 1.0);
        const QImage image = play(lines.pictures.at(0));
        // Five lines run past the 48-pixel box: the lower rows of the box have ink, and nothing is
        // drawn below it.
        QVERIFY(RowsHaveInk(image, 30, 48));
        QVERIFY(!RowsHaveInk(image, 48, 200));
    }

    void contextMenu()
    {
        auto* e = Add(QRect(0, 0, 100, 40), {"one two three four five six seven"});
        TPopupMenu* m = e->ContextMenu();
        // The first twelve entries are skipped; the element's own commands follow them.
        QCOMPARE(Captions(*m, 12), (QStringList{"-", "Font", "Alignment", "-", "Text", "Word Wrap"}));
        QCOMPARE(Captions(*m->Find(QStringLiteral("Alignment"))), (QStringList{"Left", "Center", "Right"}));

        int changes = panel->ChangeCount();
        m->Find(QStringLiteral("Alignment"))->Find(QStringLiteral("Right"))->Click();
        QCOMPARE(e->Alignment(), taRightJustify);
        // Choosing an alignment from the menu counts as exactly one design change.
        QCOMPARE(panel->ChangeCount(), changes + 1);
        // The ticks are set when the menu opens, so OnPopup must run before they are read.
        m->OnPopup();
        QVERIFY(e->RightMenuItem()->Checked);
        QVERIFY(!e->LeftMenuItem()->Checked);
        QVERIFY(!e->CenterMenuItem()->Checked);
        QVERIFY(!e->WordWrapMenuItem()->Checked);

        m->Find(QStringLiteral("Word Wrap"))->Click();
        QVERIFY(e->WordWrap());
        QVERIFY(e->WordWrapMenuItem()->Checked);
        // At a width of 100 the seven-word line wraps into several lines.
        QVERIFY(e->WrappedLines().size() > 1);
        const int wrappedAtTen = int(e->WrappedLines().size());

        // Font: OK replaces the font and wraps again; Cancel keeps it.
        int offered = 0;
        SetFontDialogHandler([&offered](TFont& font) {
            offered = font.Size();
            font.SetSize(16);
            return true;
        });
        changes = panel->ChangeCount();
        m->Find(QStringLiteral("Font"))->Click();
        // The dialog is offered the element's current size, 10.
        QCOMPARE(offered, 10);
        QCOMPARE(e->Font()->Size(), 16);
        // The element takes the 16-point font and re-wraps into more lines, as one design change.
        QVERIFY(e->WrappedLines().size() > wrappedAtTen);
        QCOMPARE(panel->ChangeCount(), changes + 1);
        SetFontDialogHandler([](TFont& font) {
            font.SetSize(30);
            return false;
        });
        m->Find(QStringLiteral("Font"))->Click();
        // The handler returned false, so the element keeps 16 points although the handler set 30
        // on the font it was given.
        QCOMPARE(e->Font()->Size(), 16);

        m->Find(QStringLiteral("Word Wrap"))->Click();
        QVERIFY(!e->WordWrap());
        m->OnPopup();
        // Word wrap is off again, and the tick clears when the menu next opens.
        QVERIFY(!e->WordWrapMenuItem()->Checked);
    }
};

QTEST_MAIN(MultiLineTest)
#include "MultiLineTest.moc"
