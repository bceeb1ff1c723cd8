/*
 * Tests the print engine: how TPainterPrintSurface turns inches into device pixels and pen widths,
 * TBaseReport's status text, page counting, abort and copies, TReportFiler recording pages that
 * TFilePreview and TRecordedPages read back, the preview's zoom and fit, and TReportPrinter's PDF
 * output. ImageReport is a TBaseReport that paints into a small image and keeps the copy count
 * handed to its driver. DrawPage is the one drawing shared by all tests. DrawDirect paints it
 * straight onto an image with a printer's offset, while Record writes it through a filer, so a
 * replayed page can be compared pixel for pixel with a directly drawn one.
 */
#include "printengine/PainterPrintSurface.h"
#include "printengine/BaseReport.h"
#include "printengine/FilePreview.h"
#include "printengine/ReportFiler.h"
#include "printengine/ReportPrinter.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// A report over an image, with a driver that makes up to maxCopies copies.
class ImageReport : public TBaseReport {
public:
    // painter_ is declared after image_, so it is built after the image it paints on; swapping the
    // two fields would open the painter on an unbuilt image. The report runs at 100 x 100 dpi with
    // no margins.
    explicit ImageReport(int maxCopies = 1) : image_(50, 50, QImage::Format_RGB32), painter_(&image_), max_(maxCopies)
    {
        SetDeviceMetrics(100, 100, QMarginsF());
        SetPainter(&painter_);
    }
    // A copy count reaching max_ is not passed on to the driver; see the copies rows.
    int MaxCopies() const override { return max_; }
    QString DeviceName() const override { return QStringLiteral("Dev"); }
    QString DriverName() const override { return QStringLiteral("Drv"); }
    QString PortName() const override { return QStringLiteral("Prt"); }
    // The last count given to PassCopiesToDriver; it stays 0 until the report calls it.
    int driverCopies = 0;

protected:
    void PassCopiesToDriver(int copies) override { driverCopies = copies; }

private:
    QImage image_;
    QPainter painter_;
    int max_;
};

// A page's worth of everything the engine draws; different on every page.
void DrawPage(TBaseReport& r, int page)
{
    // A red pixel on a blue field makes a misplaced or wrongly scaled StretchDraw show up in the
    // pixel comparison.
    QImage bitmap(4, 3, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    bitmap.setPixel(1, 1, qRgb(255, 0, 0));
    // Shapes move 0.3 inch for each page after the first (page 1: d = 0, page 2: d = 0.3), so no
    // two pages draw alike.
    const double d = 0.3 * (page - 1);
    // Negative widths are hundredths of an inch, as penWidths checks: -3 is 0.03 inch, 3 pixels at
    // 100 dpi.
    r.SetPen(clBlack, psSolid, -3, pmCopy);
    r.SetBrush(clYellow, bsSolid);
    r.Rectangle(0.5 + d, 0.75, 1.5 + d, 1.25);
    r.SetPen(clRed, psDash, 2, pmCopy);
    r.SetBrush(clBlue, bsCross);
    r.Ellipse(0.4, 1.5 + d, 2.0, 2.4);
    // The raster engine dashes integer outlines a pixel apart from the
    // floating-point ones a recorded page replays: solid from here on.
    r.SetPen(clGreen, psSolid, -2, pmCopy);
    r.RoundRect(2.1, 0.6, 3.5, 1.4 + d, 0.3, 0.2);
    r.MoveTo(0.3, 0.3);
    r.LineTo(3.6 - d, 2.7);
    r.StretchDraw(2.4, 1.6, 3.4, 2.5, bitmap);
}

QImage DrawDirect(int page)
{
    // What a printer gets: device pixel (0, 0) at the printable corner.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.translate(25, 50);
    TPainterPrintSurface surface(&p, 100, 100, QPointF(0.25, 0.5));
    DrawPage(surface, page);
    return image;
}

// The page size, dpi and left and top margins match DrawDirect, so a replayed page should equal a
// directly drawn one. NewPage runs only between pages, so the stream holds exactly pages pages.
void Record(QBuffer& stream, int pages)
{
    stream.open(QIODevice::ReadWrite);
    TReportFiler filer;
    filer.SetStream(&stream);
    filer.SetPage(QSizeF(4, 3), 100, 100, QMarginsF(0.25, 0.5, 0, 0));
    filer.OnPrint = [pages](TBaseReport& r) {
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                r.NewPage();
            DrawPage(r, page);
        }
    };
    QVERIFY(filer.Execute());
    QCOMPARE(filer.PagesWritten(), pages);
}

// Returns -1 when the pattern does not match; no real page count or media size is negative, so a
// missing value fails the comparison.
double PdfNumber(const QByteArray& pdf, const char* pattern, int group)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    const auto m = re.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? m.captured(group).toDouble() : -1.0;
}

} // namespace

class PrintEngineTest : public QObject {
    Q_OBJECT
private slots:
    // Device position = (inch + origin) * scale / 100 * zoom / 100, minus margin, times dpi,
    // rounded half to even. For "scale and zoom", x: 1 * 1.5 * 2 = 3, (3 - 0.1) * 100 = 290; y: 1
    // * 0.5 * 2 = 1, (1 - 0.1) * 100 = 90. For "origin scaled, margin not", (1 + 1) * 2 = 4, (4 -
    // 0.5) * 100 = 350. The last two rows land on halves: 2.5 rounds to 2, 7.5 to 8, -2.5 to -2.
    void devicePositions_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<QPointF>("margins");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scaleY");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("inches");
        QTest::addColumn<QPoint>("device");
        QTest::newRow("plain") << 600.0 << QPointF() << QPointF() << 100.0 << 100.0 << 100.0 << QPointF(1, 2)
                               << QPoint(600, 1200);
        QTest::newRow("margins") << 600.0 << QPointF(0.25, 0.5) << QPointF() << 100.0 << 100.0 << 100.0
                                 << QPointF(1, 1) << QPoint(450, 300);
        QTest::newRow("origin") << 600.0 << QPointF() << QPointF(0.5, 0.25) << 100.0 << 100.0 << 100.0
                                << QPointF(1, 1) << QPoint(900, 750);
        QTest::newRow("scale and zoom") << 100.0 << QPointF(0.1, 0.1) << QPointF() << 150.0 << 50.0 << 200.0
                                        << QPointF(1, 1) << QPoint(290, 90);
        QTest::newRow("origin scaled, margin not") << 100.0 << QPointF(0.5, 0.0) << QPointF(1, 0) << 200.0 << 100.0
                                                   << 100.0 << QPointF(1, 0) << QPoint(350, 0);
        QTest::newRow("half to even down") << 20.0 << QPointF() << QPointF() << 100.0 << 100.0 << 100.0
                                           << QPointF(0.125, 0.375) << QPoint(2, 8);
        QTest::newRow("negative half") << 20.0 << QPointF(0.125, 0.375) << QPointF() << 100.0 << 100.0 << 100.0
                                       << QPointF() << QPoint(-2, -8);
    }
    void devicePositions()
    {
        QFETCH(double, dpi);
        QFETCH(QPointF, margins);
        QFETCH(QPointF, origin);
        QFETCH(double, scaleX);
        QFETCH(double, scaleY);
        QFETCH(double, zoom);
        QFETCH(QPointF, inches);
        QFETCH(QPoint, device);
        // No painter is needed, because DevicePoint only does arithmetic.
        TPainterPrintSurface r(nullptr, dpi, dpi, margins);
        r.SetOrigin(origin.x(), origin.y());
        r.SetScaleX(scaleX);
        r.SetScaleY(scaleY);
        r.SetZoom(zoom);
        QCOMPARE(r.DevicePoint(inches.x(), inches.y()), device);
    }

    // A negative width is hundredths of an inch times dpi, scaleX / 100 and zoom / 100. Examples:
    // -10 at 600 dpi gives 60, and with zoom 200 gives 120. A positive width is device pixels and
    // ignores scale. Zero gives 1. The halves round to even: -25 at 10 dpi gives 2.5, which
    // becomes 2; -35 gives 3.5, which becomes 4.
    void penWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("pixels");
        QTest::newRow("hundredths") << -10 << 600.0 << 100.0 << 100.0 << 60;
        QTest::newRow("one pixel at least") << -1 << 72.0 << 100.0 << 100.0 << 1;
        QTest::newRow("zero") << 0 << 600.0 << 100.0 << 100.0 << 1;
        QTest::newRow("device pixels unscaled") << 3 << 600.0 << 50.0 << 50.0 << 3;
        QTest::newRow("scale") << -1 << 600.0 << 50.0 << 100.0 << 3;
        QTest::newRow("zoom") << -10 << 600.0 << 100.0 << 200.0 << 120;
        QTest::newRow("half to even down") << -25 << 10.0 << 100.0 << 100.0 << 2;
        QTest::newRow("half to even up") << -35 << 10.0 << 100.0 << 100.0 << 4;
    }
    void penWidths()
    {
        QFETCH(int, width);
        QFETCH(double, dpi);
        QFETCH(double, scaleX);
        QFETCH(double, zoom);
        QFETCH(int, pixels);
        // The vertical dpi is half and scaleY is 1, while the expected values come from the
        // horizontal dpi and scaleX alone, so only those decide the width.
        TPainterPrintSurface r(nullptr, dpi, dpi / 2);
        r.SetScaleX(scaleX);
        r.SetScaleY(1);
        r.SetZoom(zoom);
        r.SetPen(clBlack, psSolid, width, pmCopy);
        QCOMPARE(r.PenWidthPixels(), pixels);
    }

    // %% is a literal percent. %0 to %9 are StatusText lines, and a missing line gives nothing. %p
    // and %P are the current page, %f and %F the first page, %l and %L the last page, %d/%D the
    // device, %r/%R the driver and %t/%T the port. Unknown codes and a trailing % stay as written.
    void status_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("percent") << "100%% done" << "100% done";
        QTest::newRow("lines") << "%0|%1" << "zero|one";
        QTest::newRow("missing line") << "[%2][%9]" << "[][]";
        QTest::newRow("page") << "%p %P" << "3 3";
        QTest::newRow("first and last") << "%f-%L %F-%l" << "2-7 2-7";
        QTest::newRow("device driver port") << "%d %R %t %D %r %T" << "Dev Drv Prt Dev Drv Prt";
        QTest::newRow("run format") << "Printing Page %p\r%0\r%1" << "Printing Page 3\rzero\rone";
        QTest::newRow("escaped code") << "%%p" << "%p";
        QTest::newRow("unknown code kept") << "%x%" << "%x%";
        QTest::newRow("no codes") << "\rBusiness Card Print Canceled!" << "\rBusiness Card Print Canceled!";
    }
    void status()
    {
        QFETCH(QString, format);
        QFETCH(QString, expanded);
        ImageReport r;
        r.StatusText() << QStringLiteral("zero") << QStringLiteral("one");
        r.SetFirstPage(2);
        r.SetLastPage(7);
        // Two NewPage calls move the page from 1 to 3, the value %p and %P show.
        r.NewPage();
        r.NewPage();
        r.SetStatusFormat(format);
        QCOMPARE(r.ExpandStatus(), expanded);
        QLabel label;
        r.SetStatusLabel(&label);
        r.UpdateStatus();
        // Line breaks written as \r appear as \n in the label.
        QCOMPARE(label.text(), QString(expanded).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }

    void jobPagesAndAbort()
    {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        TReportFiler filer;
        filer.SetStream(&stream);
        filer.SetPage(QSizeF(4, 3), 100, 100);
        QStringList calls;
        filer.OnBeforePrint = [&](TBaseReport& r) {
            calls << QStringLiteral("before");
            // OnBeforePrint runs before the report counts as printing.
            QVERIFY(!r.Printing());
        };
        filer.OnPrint = [&](TBaseReport& r) {
            calls << QStringLiteral("print");
            QCOMPARE(r.CurrentPage(), 1);
            r.NewPage();
            QCOMPARE(r.CurrentPage(), 2);
            r.Abort();
            QVERIFY(r.Aborted());
            // With no painter after Abort, the drawing calls below must still return without harm.
            QVERIFY(r.Painter() == nullptr);
            r.SetPen(clBlack, psSolid, 5, pmCopy);
            r.SetBrush(clBlack, bsSolid);
            r.Rectangle(0, 0, 4, 3);
            r.MoveTo(0, 0);
            r.LineTo(4, 3);
            // The page number still advances, so a page loop ends.
            r.NewPage();
            QCOMPARE(r.CurrentPage(), 3);
        };
        // An aborted job reports failure, yet both pages it began count as written.
        QVERIFY(!filer.Execute());
        QVERIFY(filer.Aborted());
        QCOMPARE(calls, QStringList({QStringLiteral("before"), QStringLiteral("print")}));
        QCOMPARE(filer.PagesWritten(), 2);

        TFilePreview preview;
        preview.SetScreenDpi(100);
        preview.SetStream(&stream);
        QVERIFY(preview.Start());
        // Page 2 replays at 400 x 300, and its centre stays white because nothing drawn after
        // Abort was recorded.
        const QImage page2 = preview.RenderPage(2, 100);
        QCOMPARE(page2.size(), QSize(400, 300));
        QCOMPARE(page2.pixel(200, 150), qRgb(255, 255, 255));

        // A new job starts at page 1 and draws again.
        filer.OnPrint = [](TBaseReport& r) { QCOMPARE(r.CurrentPage(), 1); };
        QVERIFY(filer.Execute());
        QVERIFY(!filer.Aborted());
    }

    // When copies is below maxCopies the driver makes them, so it gets the count and OnPrint runs
    // once. Otherwise the driver is told 1 and OnPrint runs once per copy. With 3 copies, a
    // maximum of 4 gives 3 and 1; a maximum of 3 gives 1 and 3.
    void copies_data()
    {
        QTest::addColumn<int>("maxCopies");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("driverCopies");
        QTest::addColumn<int>("printRuns");
        QTest::newRow("driver makes them") << 9999 << 3 << 3 << 1;
        QTest::newRow("driver makes none") << 1 << 3 << 1 << 3;
        QTest::newRow("not below the maximum") << 3 << 3 << 1 << 3;
        QTest::newRow("just below the maximum") << 4 << 3 << 3 << 1;
        QTest::newRow("one copy") << 9999 << 1 << 1 << 1;
    }
    void copies()
    {
        QFETCH(int, maxCopies);
        QFETCH(int, copies);
        QFETCH(int, driverCopies);
        QFETCH(int, printRuns);
        ImageReport r(maxCopies);
        // driverCopies is checked before Execute, so SetCopies hands the count to the driver at
        // once.
        r.SetCopies(copies);
        QCOMPARE(r.Copies(), copies);
        QCOMPARE(r.driverCopies, driverCopies);
        int runs = 0;
        r.OnPrint = [&](TBaseReport& report) {
            ++runs;
            // Every copy's run begins again at page 1.
            QCOMPARE(report.CurrentPage(), 1);
            report.NewPage();
        };
        QVERIFY(r.Execute());
        QCOMPARE(runs, printRuns);
    }

    void recordedPagesPlayBackAsDrawn()
    {
        QBuffer stream;
        Record(stream, 2);
        TFilePreview preview;
        preview.SetScreenDpi(100);
        preview.SetStream(&stream);
        QVERIFY(preview.Start());
        QCOMPARE(preview.PageCount(), 2);
        QCOMPARE(preview.FirstPage(), 1);
        QCOMPARE(preview.CurrentPage(), 1);
        for (int page = 1; page <= 2; ++page) {
            // Converted to RGB32, the format DrawDirect uses, so == compares pixels and not
            // formats.
            const QImage played = preview.RenderPage(page, 100).convertToFormat(QImage::Format_RGB32);
            const QImage direct = DrawDirect(page);
            QCOMPARE(played.size(), direct.size());
            QVERIFY2(played == direct, qPrintable(QStringLiteral("page %1 differs").arg(page)));
        }
        // Without this check, identical pages could hide a replay that swaps or repeats pages.
        QVERIFY(DrawDirect(1) != DrawDirect(2));
        // A page past the end gives a null image.
        QVERIFY(preview.RenderPage(3, 100).isNull());
    }

    // keep >= 0 keeps that many leading bytes, and a negative keep drops that many from the end.
    // Empty and header-cut streams are refused with no pages. Losing 5 trailing bytes still reads
    // as valid, with only page 1 left.
    void damagedStreamIsRefused_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty") << 0 << false << 0;
        QTest::newRow("header cut") << 10 << false << 0;
        QTest::newRow("last page cut") << -5 << true << 1;
    }
    void damagedStreamIsRefused()
    {
        QFETCH(int, keep);
        QFETCH(bool, valid);
        QFETCH(int, pages);
        QBuffer full;
        Record(full, 2);
        QByteArray bytes = full.data();
        bytes = keep >= 0 ? bytes.left(keep) : bytes.left(bytes.size() + keep);
        QBuffer cut(&bytes);
        cut.open(QIODevice::ReadOnly);
        TRecordedPages recorded;
        QCOMPARE(recorded.Read(&cut), valid);
        QCOMPARE(recorded.PageCount(), pages);
    }

    // The rows fit steps of 10 between the limits 10 and 200: 100 + 10 * 10 = 200 and 100 - 9 * 10
    // = 10. Steps and SetZoomFactor values past a limit stop at it.
    void previewZoomLimits_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("zoom");
        QTest::newRow("in ten times") << 100.0 << 10 << 200.0;
        QTest::newRow("in past the top") << 195.0 << 1 << 200.0;
        QTest::newRow("out nine times") << 100.0 << -9 << 10.0;
        QTest::newRow("out past the bottom") << 100.0 << -12 << 10.0;
        QTest::newRow("set below") << 5.0 << 0 << 10.0;
        QTest::newRow("set above") << 250.0 << 0 << 200.0;
    }
    void previewZoomLimits()
    {
        QFETCH(double, start);
        QFETCH(int, steps);
        QFETCH(double, zoom);
        QBuffer stream;
        Record(stream, 1);
        TFilePreview preview;
        preview.SetStream(&stream);
        QVERIFY(preview.Start());
        preview.SetZoomFactor(start);
        for (int i = 0; i < std::abs(steps); ++i)
            steps > 0 ? preview.ZoomIn() : preview.ZoomOut();
        QCOMPARE(preview.ZoomFactor(), zoom);
    }

    void previewFitModes_data()
    {
        QTest::addColumn<QSize>("box");
        QTest::addColumn<bool>("wholePage");
        QTest::newRow("width, page shorter than the box") << QSize(600, 2000) << false;
        QTest::newRow("width, page taller than the box") << QSize(600, 300) << false;
        QTest::newRow("page, wide box") << QSize(900, 300) << true;
        QTest::newRow("page, tall box") << QSize(300, 900) << true;
    }
    void previewFitModes()
    {
        QFETCH(QSize, box);
        QFETCH(bool, wholePage);
        QBuffer stream;
        Record(stream, 1);
        TFilePreview preview;
        preview.SetScreenDpi(96);
        preview.resize(box);
        preview.SetStream(&stream);
        int pageChanges = 0, zoomChanges = 0;
        preview.OnPageChange = [&] { ++pageChanges; };
        preview.OnZoomChange = [&] { ++zoomChanges; };
        QVERIFY(preview.Start());
        // Start reports the first page once.
        QCOMPARE(pageChanges, 1);
        // The preview's frame is subtracted on both sides to get the space the page can use.
        const int avail = box.width() - 2 * preview.frameWidth();
        const int availH = box.height() - 2 * preview.frameWidth();
        if (wholePage)
            preview.ZoomToPage();
        else
            preview.ZoomToPageWidth();
        QCOMPARE(zoomChanges, 1);
        // The size of the drawn desk (page, margins and shadow) shows the zoom that fitting chose.
        const QSize desk = preview.PageControl()->pixmap().size();
        // Page 4 x 3 inches, margins 2.5 % of its width, 5-pixel shadow.
        const double z = preview.ZoomFactor() * 96 / 100;
        QVERIFY(std::abs(desk.width() - (4 * z * 1.05 + 5)) <= 1.0);
        QVERIFY(std::abs(desk.height() - (3 * z + 4 * z * 0.05 + 5)) <= 1.0);
        if (wholePage) {
            // Fitting the whole page keeps the desk within the space less 4 pixels both ways, and
            // it touches at least one side.
            QVERIFY(desk.width() <= avail - 4 + 1 && desk.height() <= availH - 4 + 1);
            QVERIFY(std::abs(desk.width() - (avail - 4)) <= 1 || std::abs(desk.height() - (availH - 4)) <= 1);
        } else {
            // A desk taller than the space brings a vertical scroll bar, whose width is lost to
            // page-width fitting.
            const int bar = desk.height() > availH ? preview.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
            QVERIFY2(std::abs(desk.width() - (avail - bar)) <= 1,
                     qPrintable(QStringLiteral("%1 vs %2").arg(desk.width()).arg(avail - bar)));
        }
    }

    // Media boxes are in points, 72 to the inch: letter is 612 x 792. Three copies of two pages
    // give six pages in the file, so the job itself writes the copies out.
    void pdfPrinter_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QSizeF>("mediaBox");
        QTest::newRow("letter, two pages") << 1 << 1 << 2 << QSizeF(612, 792);
        QTest::newRow("A4, two pages") << 9 << 1 << 2 << QSizeF(595.3, 841.9);
        QTest::newRow("copies made by the job") << 1 << 3 << 6 << QSizeF(612, 792);
    }
    void pdfPrinter()
    {
        QFETCH(int, paper);
        QFETCH(int, copies);
        QFETCH(int, pages);
        QFETCH(QSizeF, mediaBox);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cards.pdf"));
        TReportPrinter printer;
        // The PDF printer comes last in the list, and selecting it makes PrinterIndex the last
        // index.
        QCOMPARE(TReportPrinter::PrinterNames().last(), TReportPrinter::PdfPrinterName());
        QVERIFY(!printer.SelectPrinter(QStringLiteral("no such printer")));
        QVERIFY(printer.SelectPrinter(TReportPrinter::PdfPrinterName()));
        QCOMPARE(printer.PrinterIndex(), TReportPrinter::PrinterNames().size() - 1);
        printer.SetOutputFileName(file);
        QVERIFY(printer.SetPaperSize(paper));
        // An unknown paper code is refused and leaves the size that was set before, which the next
        // line checks.
        QVERIFY(!printer.SetPaperSize(4711));
        QCOMPARE(printer.PaperSize(), paper);
        printer.SetCopies(copies);
        printer.OnPrint = [](TBaseReport& r) {
            DrawPage(r, 1);
            r.NewPage();
            DrawPage(r, 2);
        };
        QVERIFY(printer.Execute());
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // (?s) lets .*? cross line breaks to reach the /Count that follows /Type /Pages.
        QCOMPARE(PdfNumber(bytes, R"((?s)/Type\s*/Pages.*?/Count\s+(\d+))", 1), double(pages));
        const char* box = R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])";
        // Widths and heights need only agree within a point, because A4's sizes are not whole
        // points.
        QVERIFY(std::abs(PdfNumber(bytes, box, 1) - mediaBox.width()) < 1.0);
        QVERIFY(std::abs(PdfNumber(bytes, box, 2) - mediaBox.height()) < 1.0);
    }

    void pdfJobWithoutFileOrAbortedLeavesNoFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("cancelled.pdf"));
        TReportPrinter printer;
        QVERIFY(printer.SelectPrinter(TReportPrinter::PdfPrinterName()));
        int runs = 0;
        printer.OnPrint = [&](TBaseReport& r) {
            ++runs;
            DrawPage(r, 1);
            r.Abort();
        };
        // Without an output file the job fails before OnPrint ever runs.
        QVERIFY(!printer.Execute());
        QCOMPARE(runs, 0);
        printer.SetOutputFileName(file);
        QVERIFY(!printer.Execute());
        QCOMPARE(runs, 1);
        // An aborted PDF job leaves no file behind.
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_MAIN(PrintEngineTest)
#include "PrintEngineTest.moc"
