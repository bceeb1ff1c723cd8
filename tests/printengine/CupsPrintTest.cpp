// A real print through the system's print service: a CUPS server of the
// test's own with a PDF queue receives a two-sheet job.

#include "printengine/ReportPrinter.h"
#include "printing/CardSheetRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <unistd.h>

using namespace pennaro;

namespace {

// The test queue: created in initTestCase and deleted in cleanupTestCase.
const QString kQueue = QStringLiteral("PennaroTestPDF");

// Returns true only when lpstat finishes within 5 seconds and reports the scheduler as running. A
// missing lpstat or a timeout counts as not running.
bool SchedulerRunning()
{
    QProcess p;
    p.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    return p.waitForFinished(5000) && p.readAllStandardOutput().contains("is running");
}

// Returns the exit code, or -1 when the program does not finish within 15 seconds.
int Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(15000) ? p.exitCode() : -1;
}

} // namespace

class CupsPrintTest : public QObject {
    Q_OBJECT

    QProcess cupsd;
    // True only when this test launched cupsd, so cleanup never stops a scheduler it did not
    // start.
    bool startedCupsd = false;

private slots:
    void initTestCase()
    {
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        if (geteuid() != 0 || !QFile::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFile::exists(ppd))
            QSKIP("CUPS cannot start here: it needs root, cupsd and the cups-pdf driver");
        if (!SchedulerRunning()) {
            // -f keeps cupsd in the foreground, so this QProcess holds it and can terminate it
            // later.
            cupsd.start(QStringLiteral("/usr/sbin/cupsd"), {QStringLiteral("-f")});
            startedCupsd = cupsd.waitForStarted(5000);
            QElapsedTimer t;
            t.start();
            // Polls for up to 10 seconds in 100 ms steps; qWait keeps events flowing meanwhile.
            while (!SchedulerRunning() && t.elapsed() < 10000)
                QTest::qWait(100);
        }
        if (!SchedulerRunning())
            QSKIP("CUPS cannot start here: the scheduler did not come up");
        // Adds and enables (-E) a queue that uses the cups-pdf backend and its PPD. Every test
        // below needs it, so a failure here stops the case.
        QCOMPARE(Run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kQueue, QStringLiteral("-v"),
                                                 QStringLiteral("cups-pdf:/"), QStringLiteral("-E"),
                                                 QStringLiteral("-P"), ppd}),
                 0);
    }

    void cleanupTestCase()
    {
        // Deleting the queue needs the scheduler; it is left alone when the scheduler is down.
        if (SchedulerRunning())
            Run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kQueue});
        if (startedCupsd) {
            cupsd.terminate();
            cupsd.waitForFinished(5000);
        }
    }

    void twoSheetsReachTheQueue()
    {
        QVERIFY(TReportPrinter::PrinterNames().contains(kQueue));
        // The process id in the title makes the output file's name unique to this run, so the
        // search below finds only this job.
        const QString title = QStringLiteral("pennaro-cups-%1").arg(QCoreApplication::applicationPid());
        TReportPrinter printer;
        QVERIFY(printer.SelectPrinter(kQueue));
        printer.SetTitle(title);
        printer.SetPaperSize(TReportPrinter::kPaperLetter);
        CardRunSettings run = MakeRunSettings(CardSheetLayout{}, 0, 0, 0, 0);
        run.OutlineOnly = true;
        // PrepareCopies runs with 2 before printing starts, and its result becomes the sheet count
        // that PrintCardSheets uses.
        printer.OnBeforePrint = [&](TBaseReport& r) { run.SheetCount = PrepareCopies(r, 2, true); };
        printer.OnPrint = [&](TBaseReport& r) { PrintCardSheets(r, run, {}); };
        QVERIFY(printer.Execute());

        // The queue writes the job into the user's PDF folder.
        const QDir out(QDir::homePath() + QStringLiteral("/PDF"));
        QElapsedTimer t;
        t.start();
        QString found;
        QByteArray pdf;
        // The queue writes the file while the job runs: wait for its end.
        while (!pdf.trimmed().endsWith("%%EOF") && t.elapsed() < 30000) {
            // When several files match, the last one listed is used.
            for (const QString& f : out.entryList({title + QStringLiteral("*.pdf")}, QDir::Files))
                found = out.filePath(f);
            if (!found.isEmpty()) {
                QFile file(found);
                if (file.open(QIODevice::ReadOnly))
                    pdf = file.readAll();
            }
            if (!pdf.trimmed().endsWith("%%EOF"))
                QTest::qWait(200);
        }
        QVERIFY2(!found.isEmpty(), "no output from the PDF queue");
        QFile::remove(found);
        // The page tree's count.
        int pages = 0;
        // Each node of a PDF page tree carries a /Count, and the root's, the total, is the
        // largest, so the maximum is the page count.
        auto it = QRegularExpression(QStringLiteral("/Count\\s+(\\d+)")).globalMatch(QString::fromLatin1(pdf));
        while (it.hasNext())
            pages = std::max(pages, it.next().captured(1).toInt());
        QCOMPARE(pages, 2);
    }
};

QTEST_MAIN(CupsPrintTest)
#include "CupsPrintTest.moc"
