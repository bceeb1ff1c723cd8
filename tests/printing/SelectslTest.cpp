// The "Print Cards" dialog: the sheet picture's rectangles, clicking card
// positions on and off, All and None, the refusal of an empty selection, the
// number of sheets, the printer, and a sheet of 10 x 30 positions.

#include "platform/Screen.h"
#include "printing/Selectsl.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <memory>

// Lets CardSheetLayout travel through QTest data columns: positionRectangles_data adds it with
// addColumn and positionRectangles takes it back with QFETCH, and both need the type registered as
// a metatype.
Q_DECLARE_METATYPE(pennaro::CardSheetLayout)

using namespace pennaro;

namespace {

// Leaves Across and Down at their defaults, so with two positions per row the data row's index 9
// is column 1 of row 4. At 96 ppi the picture shows 19.2 pixels per inch, and each amount is
// truncated on its own: left 10 + 11 (0.591) + 68 (3.543) = 89, top 10 + 16 (0.846) + 4 × 38 (2.0)
// = 178. Multiplying before truncating, 4 × 38.4 = 153, would give 179 instead.
CardSheetLayout A4Layout()
{
    CardSheetLayout l;
    l.Height = 2.0f;
    l.Width = 3.543f;
    l.TopMargin = 0.846f;
    l.LeftMargin = 0.591f;
    l.HPitch = 3.543f;
    l.VPitch = 2.0f;
    // Paper code 9 gives the 158 by 224 pixel A4 sheet of sheetRectangle.
    l.Papersize = 9;
    return l;
}

// Ten across, thirty down, on Letter paper.
CardSheetLayout LargestGrid()
{
    // 300 positions, the most FitSelection keeps. At 19.2 pixels per inch the cards are 13 by 5
    // pixels on a 14 by 6 pitch (0.7, 0.3, 0.75 and 0.33 inch, truncated), so rows are one pixel
    // apart and the last row ends at 10 + 4 + 29 × 6 + 5 = 193, inside the Letter sheet.
    CardSheetLayout l;
    l.Across = 10;
    l.Down = 30;
    l.Width = 0.7f;
    l.Height = 0.3f;
    l.HPitch = 0.75f;
    l.VPitch = 0.33f;
    l.LeftMargin = 0.5f;
    l.TopMargin = 0.25f;
    return l;
}

// Builds count flags with only the listed indices set; each index has to stay below count, as
// every call here does.
std::vector<bool> Flags(std::initializer_list<int> on, int count)
{
    std::vector<bool> f(std::size_t(count), false);
    for (int i : on)
        f[std::size_t(i)] = true;
    return f;
}

} // namespace

class SelectslTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TSelectSpecificLabels> dlg;
    // Texts the dialog would have shown, collected through the ShowMessage hook so tests check
    // them without a message box.
    QStringList messages;
    // Topic numbers passed to ShowHelpTopic, checked by sheetsPrinterAndHelp.
    QList<int> helpTopics;

    // Replaces any dialog from an earlier call. The hooks go in first so every message and help
    // request lands in the lists; the selection is set after the layout, and an empty vector comes
    // out with every position of that layout selected, as largestGrid shows. The window must be
    // active for the later key clicks to reach it.
    void Open(const CardSheetLayout& layout, const std::vector<bool>& flags)
    {
        dlg = std::make_unique<TSelectSpecificLabels>();
        dlg->ShowMessage = [this](const QString& m) { messages << m; };
        dlg->ShowHelpTopic = [this](int topic) { helpTopics << topic; };
        dlg->SetLayout(layout);
        dlg->SetSelectedPositions(flags);
        dlg->SetPrinters({QStringLiteral("Laser"), QStringLiteral("Inkjet")}, QStringLiteral("Laser"));
        dlg->show();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }
    template <class W>
    W* Find(const char* name)
    {
        // qFatal ends the whole test run, not just this test, so a renamed control stops
        // everything at once.
        W* w = dlg->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QWidget* Picture() { return Find<QWidget>("PaintBox1"); }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    void ClickPosition(int i)
    {
        // Clicks the middle of the rectangle the dialog itself reports, so the test follows the
        // dialog's own geometry.
        QTest::mouseClick(Picture(), Qt::LeftButton, {}, dlg->PositionRects()[std::size_t(i)].center());
    }
    // Checks the picture against the selection: red inside every selected
    // position, white inside every other one.
    void VerifyPicture()
    {
        // Colours are compared exactly, so the sampled pixels must come out pure red, white or
        // black.
        const QImage image = Picture()->grab().toImage();
        const auto& selected = dlg->SelectedPositions();
        for (std::size_t i = 0; i < selected.size(); ++i) {
            const QRect r = dlg->PositionRects()[i];
            const QColor want = selected[i] ? QColor(Qt::red) : QColor(Qt::white);
            // Samples the centre and the pixels one step in from two corners; the corners
            // themselves carry the outline and are checked below.
            for (QPoint p : {r.center(), r.topLeft() + QPoint(1, 1), r.bottomRight() - QPoint(1, 1)})
                if (image.pixelColor(p) != want)
                    QFAIL(qPrintable(QStringLiteral("position %1 at (%2, %3)").arg(i).arg(p.x()).arg(p.y())));
            // The outline runs along the rectangle's own edge.
            QCOMPARE(image.pixelColor(r.topLeft()), QColor(Qt::black));
            QCOMPARE(image.pixelColor(r.bottomRight()), QColor(Qt::black));
        }
    }

private slots:
    // Fixes the pixels per inch at 96 rather than the screen's own value, so the coordinates in
    // the data rows and the click points hold; cleanupTestCase passes 0 afterwards.
    void initTestCase() { SetPixelsPerInchForTesting(96); }
    void cleanupTestCase() { SetPixelsPerInchForTesting(0); }
    void init()
    {
        // Each test starts with no captured messages or help topics.
        messages.clear();
        helpTopics.clear();
    }
    // Destroys the dialog after each test so the next Open starts from a new one.
    void cleanup() { dlg.reset(); }

    void positionRectangles_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<CardSheetLayout>("layout");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("rect"); // left, top, right, bottom (exclusive)
        const CardSheetLayout standard;
        // Default layout: two positions per row, 67 by 38 pixels on a 67 by 38 pitch, the first
        // starting at (24, 19) in the widget.
        QTest::newRow("default, first") << 96 << standard << 0 << QRect(QPoint(24, 19), QPoint(91, 57));
        QTest::newRow("default, second in row") << 96 << standard << 1 << QRect(QPoint(91, 19), QPoint(158, 57));
        QTest::newRow("default, second row") << 96 << standard << 2 << QRect(QPoint(24, 57), QPoint(91, 95));
        // Index 9 is column 1 of row 4: top 19 + 4 × 38 = 171, and the left edge 91 is the first
        // card's right edge.
        QTest::newRow("default, last") << 96 << standard << 9 << QRect(QPoint(91, 171), QPoint(158, 209));
        QTest::newRow("A4, last") << 96 << A4Layout() << 9 << QRect(QPoint(89, 178), QPoint(157, 216));
        // At 120 ppi the picture shows 24 pixels per inch, so index 3, column 1 of row 1, is an 84
        // by 48 card at (112, 70).
        QTest::newRow("default at 120 ppi") << 120 << standard << 3 << QRect(QPoint(112, 70), QPoint(196, 118));
        // Margin and pitch are truncated each on its own: 5 + 5, not 11.
        CardSheetLayout separate = standard;
        separate.LeftMargin = 0.3f;
        separate.HPitch = 0.3f;
        separate.Width = 0.3f;
        // Index 1 starts at 10 + 5 + 5 = 20 and is 5 pixels wide, since 0.3 inch is 5.76 pixels.
        QTest::newRow("separate truncation") << 96 << separate << 1 << QRect(QPoint(20, 19), QPoint(25, 57));
        // 0.625 inch is exactly 12 pixels.
        CardSheetLayout exact = standard;
        exact.TopMargin = 0.625f;
        // Only the top moves, 10 + 12 = 22, and the card keeps its 38-pixel height.
        QTest::newRow("whole pixels stay whole") << 96 << exact << 0 << QRect(QPoint(24, 22), QPoint(91, 60));
    }
    void positionRectangles()
    {
        QFETCH(int, ppi);
        QFETCH(CardSheetLayout, layout);
        QFETCH(int, index);
        QFETCH(QRect, rect);
        // Computed straight from the layout without opening the dialog; the count must equal
        // Across × Down in each row.
        const std::vector<QRect> rects = PositionPictureRects(layout, ppi);
        QCOMPARE(int(rects.size()), layout.Across * layout.Down);
        // QRect(QPoint, QPoint) includes its bottom-right corner.
        QCOMPARE(rects[std::size_t(index)], rect.adjusted(0, 0, -1, -1));
    }

    void sheetRectangle_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSize>("size");
        // The sheet's corner is at (10, 10); Letter at 19.2 pixels per inch is 8.5 × 19.2 = 163.2
        // by 11 × 19.2 = 211.2, truncated to 163 by 211.
        QTest::newRow("Letter") << 96 << 1 << QSize(163, 211);
        QTest::newRow("A4") << 96 << 9 << QSize(158, 224);
        // A code that is neither 1 nor 9 is drawn with the A4 size.
        QTest::newRow("other code: A4 size") << 96 << 5 << QSize(158, 224);
        // 120 ppi gives 24 pixels per inch: 8.5 × 24 = 204 and 11 × 24 = 264 exactly.
        QTest::newRow("Letter at 120 ppi") << 120 << 1 << QSize(204, 264);
    }
    void sheetRectangle()
    {
        QFETCH(int, ppi);
        QFETCH(int, paper);
        QFETCH(QSize, size);
        QCOMPARE(SheetPictureRect(paper, ppi), QRect(QPoint(10, 10), size));
    }

    void fitSelection_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("size");
        QTest::newRow("default") << 2 << 5 << 10;
        QTest::newRow("largest") << 10 << 30 << 300;
        // Fewer positions than flags: only the first three flags survive, with index 1 still on.
        QTest::newRow("smaller") << 1 << 3 << 3;
        // A product far over 300 is cut to 300 positions.
        QTest::newRow("damaged: too many") << 1000 << 100000 << 300;
        // A negative Across gives an empty selection, not a negative size.
        QTest::newRow("damaged: negative") << -4 << 5 << 0;
    }
    void fitSelection()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(int, size);
        CardSheetLayout l;
        l.Across = across;
        l.Down = down;
        // One flag in ten is set, so index 1 shows that old flags keep their value and anything
        // from 10 on is a new position.
        const std::vector<bool> fitted = FitSelection(Flags({1}, 10), l);
        QCOMPARE(int(fitted.size()), size);
        // The picture's rectangles are clamped the same way, so flag and rectangle counts agree in
        // every row.
        QCOMPARE(int(PositionPictureRects(l, 96).size()), size);
        // The first flags keep their meaning; new positions start selected.
        for (int i = 0; i < size; ++i)
            QCOMPARE(bool(fitted[std::size_t(i)]), i == 1 || i >= 10);
    }

    void clickTogglesOnePosition()
    {
        // Positions 0 and 3 start selected; clicking 3 clears it and clicking 5 sets it, each
        // click toggling one flag only.
        Open(CardSheetLayout{}, Flags({0, 3}, 10));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Print Cards"));
        VerifyPicture();
        ClickPosition(3);
        ClickPosition(5);
        QCOMPARE(dlg->SelectedPositions(), Flags({0, 5}, 10));
        VerifyPicture();
        // Between two cards and outside the sheet nothing changes.
        QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(5, 5));
        // Column 0 spans x 24 to 90, and y 18 is one pixel above the first row's top edge at 19.
        QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(50, 18));
        QCOMPARE(dlg->SelectedPositions(), Flags({0, 5}, 10));
        // The sheet itself is drawn white with a black edge.
        const QImage image = Picture()->grab().toImage();
        QCOMPARE(image.pixelColor(12, 12), QColor(Qt::white));
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::black));
        // The Letter sheet spans 163 by 211 pixels from (10, 10), so its last pixel is (10 + 162,
        // 10 + 210) = (172, 220); one step further out must match the background at (5, 5).
        QCOMPARE(image.pixelColor(172, 220), QColor(Qt::black));
        QCOMPARE(image.pixelColor(173, 221), image.pixelColor(5, 5));
    }

    void allNoneAndOk()
    {
        // Only position 2 is selected at first, so None has something to clear.
        Open(CardSheetLayout{}, Flags({2}, 10));
        Click("Selectnone");
        QCOMPARE(dlg->SelectedPositions(), Flags({}, 10));
        VerifyPicture();
        // With nothing selected OK is refused: exactly one message, and the dialog stays open.
        Click("OKbutton");
        QCOMPARE(messages, QStringList{QStringLiteral("You must select at least one card to print")});
        QVERIFY(dlg->isVisible());
        Click("SelectAll");
        QCOMPARE(dlg->SelectedPositions(), std::vector<bool>(10, true));
        VerifyPicture();
        // Clearing position 9 leaves nine selected, so Return now accepts with no second message.
        ClickPosition(9);
        QTest::keyClick(dlg.get(), Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(dlg->SelectedPositions(), Flags({0, 1, 2, 3, 4, 5, 6, 7, 8}, 10));
    }

    void escapeCancels()
    {
        Open(CardSheetLayout{}, Flags({2}, 10));
        // Escape rejects even after a click has changed the selection.
        ClickPosition(4);
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
    }

    // Every one of 300 positions is drawn inside the picture and can be
    // clicked on its own.
    void largestGrid()
    {
        // The empty selection is fitted to the layout, so all 300 positions start selected.
        Open(LargestGrid(), {});
        const auto& rects = dlg->PositionRects();
        QCOMPARE(int(rects.size()), 300);
        QCOMPARE(dlg->SelectedPositions(), std::vector<bool>(300, true));
        const QRect area = Picture()->rect();
        // Each rectangle must lie wholly inside the widget and stay clear of the next one.
        for (std::size_t i = 0; i < rects.size(); ++i) {
            QVERIFY(area.contains(rects[i]));
            if (i + 1 < rects.size())
                QVERIFY(!rects[i].intersects(rects[i + 1]));
        }
        Click("Selectnone");
        std::vector<bool> want(300, false);
        // The grid's corners and one middle position: 9 ends the first row, 10 starts the second,
        // 290 and 299 bound the last; after each click only the clicked flags are set.
        for (int i : {0, 9, 10, 150, 289, 290, 299}) {
            ClickPosition(i);
            want[std::size_t(i)] = true;
            QCOMPARE(dlg->SelectedPositions(), want);
        }
        VerifyPicture();
        // At least one position is selected, so OK accepts without a message.
        Click("OKbutton");
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(messages.isEmpty());
    }

    // Positions beyond the sheet still get into the picture.
    void pictureGrowsWithLayout()
    {
        // Two across and thirty down make 60 positions; with the default 38-pixel pitch the last
        // row starts at 19 + 29 × 38 = 1121, far below the sheet's bottom edge at 220.
        CardSheetLayout tall;
        tall.Down = 30;
        Open(tall, {});
        const QRect last = dlg->PositionRects().back();
        QVERIFY(Picture()->rect().contains(last));
        // All 60 start selected, so clicking the last one clears it, which shows it can be
        // reached.
        ClickPosition(59);
        QVERIFY(!dlg->SelectedPositions()[59]);
    }

    void sheetsPrinterAndHelp()
    {
        Open(CardSheetLayout{}, {});
        auto* pages = Find<QSpinBox>("pages");
        // One sheet until the spin box changes; its range is 1 to 99.
        QCOMPARE(dlg->SheetCount(), 1);
        QCOMPARE(pages->minimum(), 1);
        QCOMPARE(pages->maximum(), 99);
        pages->setValue(3);
        QCOMPARE(dlg->SheetCount(), 3);

        auto* label = Find<QLabel>("PrinterLabel");
        QCOMPARE(label->text(), QStringLiteral("Laser"));
        QList<QString> asked;
        // The hook's answer changes between clicks: a name picks that printer, and an empty
        // optional acts as a cancel that keeps the current one.
        std::optional<QString> answer = QStringLiteral("Inkjet");
        // Records the current printer and how many names are offered, so the second entry shows
        // the first choice was passed back in.
        dlg->ShowPrinterSetup = [&](const std::vector<QString>& names, const QString& current) {
            asked << current + QStringLiteral(" of %1").arg(names.size());
            return answer;
        };
        Click("PrinterSetupButton");
        QCOMPARE(label->text(), QStringLiteral("Inkjet"));
        QCOMPARE(dlg->PrinterName(), QStringLiteral("Inkjet"));
        answer.reset(); // cancelled
        Click("PrinterSetupButton");
        QCOMPARE(dlg->PrinterName(), QStringLiteral("Inkjet"));
        QCOMPARE(asked, (QList<QString>{QStringLiteral("Laser of 2"), QStringLiteral("Inkjet of 2")}));

        Click("HelpButton");
        // Help reports topic 2020 through the hook and leaves the dialog open.
        QCOMPARE(helpTopics, QList<int>{2020});
        QVERIFY(dlg->isVisible());
    }

    void screenshot()
    {
        // Runs only when the variable is set, so ordinary runs write no files.
        if (!qEnvironmentVariableIsSet("PENNARO_SHOT"))
            QSKIP("PENNARO_SHOT not set");
        Open(CardSheetLayout{}, Flags({0, 1, 2, 3, 4, 5, 6, 7}, 10));
        QVERIFY(dlg->grab().save(QStringLiteral("/tmp/print-cards.png")));
        // The second Open replaces the first dialog; position 0 is cleared so the picture shows
        // one unselected card among 300.
        Open(LargestGrid(), {});
        ClickPosition(0);
        QVERIFY(dlg->grab().save(QStringLiteral("/tmp/print-cards-300.png")));
    }
};

QTEST_MAIN(SelectslTest)
#include "SelectslTest.moc"
