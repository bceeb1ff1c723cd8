// The sheet loop: where every card lands, sheet after sheet.

#include "printengine/FilePreview.h"
#include "printengine/PainterPrintSurface.h"
#include "printengine/ReportFiler.h"
#include "printing/CardSheetRun.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// A report that writes down the rectangles drawn and the pages started.
class RecordingReport : public TBaseReport {
public:
    // MaxCopies is the number of copies this report claims its driver can make; PrepareCopies
    // compares the request against it.
    explicit RecordingReport(int maxCopies = 1) : maxCopies_(maxCopies) {}
    std::vector<QRectF> rects;
    std::vector<int> pages;
    void Rectangle(double x1, double y1, double x2, double y2) override
    {
        rects.push_back(QRectF(QPointF(x1, y1), QPointF(x2, y2)));
        // pages runs parallel to rects, so each entry holds the page current when that rectangle
        // arrived.
        pages.push_back(CurrentPage());
    }
    int MaxCopies() const override { return maxCopies_; }

private:
    int maxCopies_;
};

CardRunSettings DefaultRun()
{
    // Default layout and four zero nudges. As nudgesMoveTheCards shows, the second argument is the
    // top nudge and the fourth the vertical spacing, both in 1/32 inch.
    return MakeRunSettings(CardSheetLayout{}, 0, 0, 0, 0);
}

// A sheet at 10 dots per inch with card 1 alone printed (preview or print),
// its one element a black bar reaching an inch past both sides of the card
// and its background art red; the page as a printer or the preview gets it.
constexpr double kDpi = 10;
// Direct mode draws onto a QPainter surface. Recorded mode files the run into an in-memory stream
// with TReportFiler, replays it with TFilePreview at the same 10 dpi, and renders page 1. On
// failure it returns a null image, which the size check then rejects.
QImage PrintFirstCard(bool recorded, bool preview)
{
    CardRunSettings run = DefaultRun();
    run.Preview = preview;
    // Only position 1 is selected, so the card to its right must stay blank.
    std::fill(run.Selected.begin(), run.Selected.end(), false);
    run.Selected[0] = true;
    CardRunHooks hooks;
    QImage art(4, 4, QImage::Format_RGB32);
    art.fill(Qt::red);
    hooks.Background = art;
    hooks.PrintElements = [](TBaseReport& r, double x, double y) {
        r.SetPen(clBlack, psSolid, 1, pmCopy);
        r.SetBrush(clBlack, bsSolid);
        // Card 1 spans x = 0.75..4.25, so the bar from x − 1 to x + 4.5 sticks out an inch on each
        // side. Vertically it covers y + 0.5..y + 1.0 = 1.0..1.5 inch, which is rows 10..15 at 10
        // dpi.
        r.Rectangle(x - 1.0, y + 0.5, x + 4.5, y + 1.0);
    };
    // 85 × 110 pixels is 8.5 × 11 inches at 10 dpi.
    QImage page(85, 110, QImage::Format_RGB32);
    page.fill(Qt::white);
    if (!recorded) {
        QPainter p(&page);
        TPainterPrintSurface surface(&p, kDpi, kDpi);
        PrintCardSheets(surface, run, hooks);
        return page;
    }
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    TReportFiler filer;
    filer.SetStream(&stream);
    filer.SetPage(QSizeF(8.5, 11), kDpi, kDpi);
    filer.OnPrint = [&](TBaseReport& r) { PrintCardSheets(r, run, hooks); };
    if (!filer.Execute())
        return QImage();
    // The stream is rewound so the preview reads the recording from its start.
    stream.seek(0);
    TFilePreview shown;
    shown.SetScreenDpi(kDpi);
    shown.SetStream(&stream);
    return shown.Start() ? shown.RenderPage(1, 100).convertToFormat(QImage::Format_RGB32) : QImage();
}

} // namespace

class CardSheetRunTest : public QObject {
    Q_OBJECT
private slots:
    void tenCardsOnTheDefaultSheet()
    {
        RecordingReport report;
        CardRunSettings run = DefaultRun();
        // With OutlineOnly, each card yields exactly one Rectangle call, which is what rects
        // counts here.
        run.OutlineOnly = true;
        QList<int> cards;
        CardRunHooks hooks;
        hooks.CardStarted = [&](int n) { cards << n; };
        PrintCardSheets(report, run, hooks);
        QCOMPARE(cards, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(report.rects.size(), std::size_t(10));
        // Card i sits in column i % 2 and row i / 2, with columns at 0.75 + 3.5c and rows at 0.5 +
        // 2.0r; for example, i = 8 gives (0.75, 8.5).
        const double xs[] = {0.75, 4.25};
        const double ys[] = {0.5, 2.5, 4.5, 6.5, 8.5};
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(report.rects[i].topLeft(), QPointF(xs[i % 2], ys[i / 2]));
            QCOMPARE(report.rects[i].size(), QSizeF(3.5, 2.0));
        }
    }

    void nudgesMoveTheCards()
    {
        RecordingReport report;
        CardRunSettings run = MakeRunSettings(CardSheetLayout{}, 2, 0, 1, 0);
        run.OutlineOnly = true;
        PrintCardSheets(report, run, {});
        // Top nudge 2: every card 1/16 inch lower; vertical spacing 1: row r another r/32.
        QCOMPARE(report.rects[0].top(), 0.5 + 0.0625);
        // rects[8] is in row 4, so its top is 8.5 + 2/32 + 4/32 = 8.6875.
        QCOMPARE(report.rects[8].top(), 8.5 + 0.0625 + 4 * 0.03125);
        QCOMPARE(report.rects[1].left(), 4.25);
    }

    void everySheetOfTheRun()
    {
        RecordingReport report;
        CardRunSettings run = DefaultRun();
        run.OutlineOnly = true;
        // The report's MaxCopies is 1, so PrepareCopies hands back all 3 sheets for the loop to
        // print itself.
        run.SheetCount = PrepareCopies(report, 3, true); // the driver makes no copies
        QCOMPARE(run.SheetCount, 3);
        PrintCardSheets(report, run, {});
        QCOMPARE(report.rects.size(), std::size_t(30));
        QCOMPARE(report.pages.front(), 1);
        // Ten rectangles per sheet over three sheets, spread across pages 1 to 3.
        QCOMPARE(report.pages.back(), 3);

        RecordingReport copier(100); // a driver that makes the copies itself
        // A driver allowing 100 copies takes the 3 copies through Copies(), and the loop prints
        // one sheet.
        QCOMPARE(PrepareCopies(copier, 3, true), 1);
        QCOMPARE(copier.Copies(), 3);
        RecordingReport full(3); // not below the driver's maximum: the loop prints them
        QCOMPARE(PrepareCopies(full, 3, true), 3);
        // When the loop prints the copies, the driver's copy count stays 1.
        QCOMPARE(full.Copies(), 1);
    }

    void largeSheetsPrintEveryPosition()
    {
        CardSheetLayout layout;
        layout.Across = 3;
        layout.Down = 7;
        RecordingReport report;
        CardRunSettings run = MakeRunSettings(layout, 0, 0, 0, 0);
        run.OutlineOnly = true;
        // On a 3 × 7 sheet, position 21 is index 20: column 20 % 3 = 2, row 20 / 3 = 6.
        QVERIFY(ParsePositionList(QStringLiteral("1,11,21"), 21, run.Selected));
        PrintCardSheets(report, run, {});
        QCOMPARE(report.rects.size(), std::size_t(3));
        QCOMPARE(report.rects[2].topLeft(), QPointF(0.75 + 2 * 3.5, 0.5 + 6 * 2.0));
    }

    void previewShowsTheFirstPositionOnly()
    {
        RecordingReport report;
        CardRunSettings run = DefaultRun();
        run.Preview = true;
        int printed = 0;
        CardRunHooks hooks;
        hooks.PrintElements = [&](TBaseReport&, double x, double y) {
            ++printed;
            // In preview, only position 1 is printed, at (0.75, 0.5), even though every position
            // is selected.
            QCOMPARE(QPointF(x, y), QPointF(0.75, 0.5));
        };
        PrintCardSheets(report, run, hooks);
        QCOMPARE(printed, 1);
        QCOMPARE(report.rects.size(), std::size_t(1)); // the silver outline
        // Position 1 not selected: an empty page.
        RecordingReport empty;
        run.Selected[0] = false;
        printed = 0;
        PrintCardSheets(empty, run, hooks);
        QCOMPARE(printed, 0);
        QVERIFY(empty.rects.empty());
    }

    void stopEndsTheLoop()
    {
        RecordingReport report;
        CardRunSettings run = DefaultRun();
        run.OutlineOnly = true;
        int cards = 0;
        CardRunHooks hooks;
        hooks.CardStarted = [&](int) { ++cards; };
        // This returns true once four cards have started, and the count staying at 4 shows no
        // fifth card starts.
        hooks.StopRequested = [&] { return cards == 4; };
        PrintCardSheets(report, run, hooks);
        QCOMPARE(cards, 4);
    }

    void drawingStaysOnTheCard_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("preview");
        QTest::newRow("printer") << false << false;
        QTest::newRow("recorded page") << true << false;
        QTest::newRow("preview") << true << true;
    }
    void drawingStaysOnTheCard()
    {
        QFETCH(bool, recorded);
        QFETCH(bool, preview);
        const QImage page = PrintFirstCard(recorded, preview);
        QCOMPARE(page.size(), QSize(85, 110));
        // Card 1 covers columns 7.5..42.5 and rows 5..25 at 10 dpi; the bar
        // is rows 10..15.
        auto color = [&](int x, int y) { return page.pixel(x, y) & 0xFFFFFF; };
        // Columns 10 and 40 lie inside the card on the bar's rows. Columns 5 and 45 are on the
        // bar's drawn extent (dots −2.5..52.5) but outside the card, so white there shows the
        // drawing was clipped to the card.
        QCOMPARE(color(10, 12), QRgb(0x000000));
        QCOMPARE(color(40, 12), QRgb(0x000000));
        // Row 20 is below the bar but inside the card, where the 4 × 4 red art covers the card.
        QCOMPARE(color(20, 20), QRgb(0xFF0000)); // the background art
        QCOMPARE(color(5, 12), QRgb(0xFFFFFF));  // left of the card
        QCOMPARE(color(45, 12), QRgb(0xFFFFFF)); // card 2, which is not printed
        QCOMPARE(color(80, 12), QRgb(0xFFFFFF));
    }

    void backgroundFileRule()
    {
        QTemporaryDir dir;
        QImage art(8, 4, QImage::Format_RGB32);
        art.fill(Qt::red);
        // A BMP saved under a name ending in .old still loads at its 8 × 4 size.
        const QString old = dir.filePath(QStringLiteral("logo.bmp.old"));
        QVERIFY(art.save(old, "BMP"));
        QCOMPARE(LoadRunBackground(old).size(), QSize(8, 4));
        const QString png = dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(art.save(png, "PNG"));
        // Printed as the panel shows it: any picture the panel reads.
        QCOMPARE(LoadRunBackground(png).pixel(0, 0), qRgb(255, 0, 0));
        // A missing file and an empty path both yield a null image.
        QVERIFY(LoadRunBackground(dir.filePath(QStringLiteral("gone.bmp"))).isNull());
        QVERIFY(LoadRunBackground(QString()).isNull());
    }

    void positionLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("selected"); // '1' per selected position of 10
        // An empty list selects all 10 positions, and ranges such as 5-7 include both ends. Spaces
        // around items are allowed, while numbers outside 1..10, reversed ranges and words fail.
        QTest::newRow("all") << "" << true << "1111111111";
        QTest::newRow("list and range") << "1,2,5-7" << true << "1100111000";
        QTest::newRow("spaces") << " 3 , 10 " << true << "0010000001";
        QTest::newRow("beyond the sheet") << "11" << false << "";
        QTest::newRow("zero") << "0" << false << "";
        QTest::newRow("backwards range") << "7-5" << false << "";
        QTest::newRow("words") << "first" << false << "";
    }
    void positionLists()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, selected);
        std::vector<bool> flags;
        QCOMPARE(ParsePositionList(text, 10, flags), ok);
        // After a failed parse the flags are not examined.
        if (!ok)
            return;
        QString got;
        for (bool f : flags)
            got += f ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, selected);
    }
};

QTEST_MAIN(CardSheetRunTest)
#include "CardSheetRunTest.moc"
