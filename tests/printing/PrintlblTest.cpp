// The status window of a printing run and the bottom-margin warning.

#include "printing/Printlbl.h"
#include "printing/Warnbot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace pennaro;

namespace {

// An engine whose document always opens (or never) and that counts the
// documents aborted at the device.
class JobReport : public TBaseReport {
public:
    // Result of BeginDocument; false makes the document fail to open at the device.
    bool opens = true;
    // Copy count the engine reports through MaxCopies; the run uses it to decide how many sheets
    // it prints itself.
    int maxCopies = 1;
    // Counts AbortDocument calls, that is, runs cancelled after the document was opened.
    int documentsAborted = 0;
    int MaxCopies() const override { return maxCopies; }

protected:
    bool BeginDocument() override { return opens; }
    void AbortDocument() override { ++documentsAborted; }
};

// Builds run settings from a default sheet layout and four zero arguments, then marks selected
// positions from the list text over Across × Down positions. The tests show ten positions per
// sheet and an empty list selecting all of them; a list that does not parse stops the run.
CardRunSettings Run(const QString& positions = {}, int sheets = 1)
{
    CardRunSettings s = MakeRunSettings(CardSheetLayout{}, 0, 0, 0, 0);
    if (!ParsePositionList(positions, s.Across * s.Down, s.Selected))
        qFatal("bad position list");
    s.SheetCount = sheets;
    return s;
}

// Returns null when no label has that name; callers use the result directly.
QLabel* Label(const QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name));
}

// The same CancelButton serves as Stop or Cancel while the job runs and reads "OK" afterwards.
QPushButton* Button(const QWidget& w)
{
    return w.findChild<QPushButton*>(QStringLiteral("CancelButton"));
}

} // namespace

class PrintlblTest : public QObject {
    Q_OBJECT
private slots:
    void outcome_data()
    {
        // Columns: printer run rather than preview, styled design, cancel at the first card, and
        // whether the device document opens.
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("styled");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("text");
        const QString printed = QStringLiteral("Print job completed and sent to printer!");
        QTest::newRow("printer cancelled") << true << false << true << true
                                           << QStringLiteral("\nBusiness Card Print Canceled!");
        QTest::newRow("preview stopped") << false << true << true << true
                                         << QStringLiteral("\nBusiness Card Preview Canceled!");
        QTest::newRow("printer plain") << true << false << false << true << printed;
        QTest::newRow("printer styled")
            << true << true << false << true
            << printed + QStringLiteral("\n\nNote: this design contains complex shapes or text.\nPlease be "
                                        "patient while the printer produces its\noutput...");
        QTest::newRow("preview plain")
            << false << false << false << true
            << QStringLiteral("\nBusiness Card preview ready!\n\nNote: To save time, only a single card is "
                              "previewed");
        QTest::newRow("preview styled")
            << false << true << false << true
            << QStringLiteral("Business Card preview ready to view!\n\nNote: To save time, only a single card is "
                              "previewed\n\n** This design contains complex shapes or text.\nPlease be patient "
                              "while the previewer prepares\nthe viewing page");
        // A printer that would not open printed nothing: no success reported.
        QTest::newRow("printer failed") << true << false << false << false
                                        << QStringLiteral("\nBusiness Card Print Canceled!");
    }

    void outcome()
    {
        QFETCH(bool, printer);
        QFETCH(bool, styled);
        QFETCH(bool, cancel);
        QFETCH(bool, opens);
        QFETCH(QString, text);
        JobReport report;
        report.opens = opens;
        TLabelPrinter* window = nullptr;
        bool clicked = false;
        CardRunHooks hooks;
        // CardStarted fires as each card starts; the cancel click happens only once, on the first
        // card. The dialog pointer is filled in after construction, and the lambda captures it by
        // reference, so the later assignment is seen.
        hooks.CardStarted = [&](int) {
            if (cancel && !clicked) {
                clicked = true;
                Button(*window)->click();
            }
        };
        TLabelPrinter dialog(report, Run(), hooks, printer, styled);
        window = &dialog;
        // Confirm always answers yes, so a cancel during a printer run is carried through.
        dialog.Confirm = [](const QString&) { return true; };
        dialog.RunJob();
        QVERIFY(dialog.JobDone());
        // The job counts as aborted either when it was cancelled or when the document never
        // opened.
        QCOMPARE(dialog.JobAborted(), cancel || !opens);
        QCOMPARE(Label(dialog, "RStatusLabel")->text(), text);
        // When the run ends the extra label is cleared, the button reads "OK" and clicking it
        // accepts the dialog.
        QCOMPARE(Label(dialog, "Extralabel")->text(), QString());
        QCOMPARE(Button(dialog)->text(), QStringLiteral("OK"));
        // The printer title ends in a space and the preview title does not.
        QCOMPARE(dialog.windowTitle(), printer ? QStringLiteral("Print Status ") : QStringLiteral("Preview Status"));
        Button(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // A run of the PDF printer ends with the file it wrote, not with a
    // printer; the name is shown as it is, percent signs and all.
    void pdfOutcomeNamesTheFile_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("text");
        // The success text is "Saved as " followed by the file name unchanged; the "%0" must not
        // be substituted and the "<b>" must not be rendered, which the plain-text format check
        // below covers.
        QTest::newRow("written") << false << QStringLiteral("Saved as /tmp/cards 100%0 <b>.pdf");
        QTest::newRow("cancelled") << true << QStringLiteral("\nBusiness Card Print Canceled!");
    }
    void pdfOutcomeNamesTheFile()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, text);
        JobReport report;
        TLabelPrinter* window = nullptr;
        CardRunHooks hooks;
        bool clicked = false;
        hooks.CardStarted = [&](int) {
            if (cancel && !clicked) {
                clicked = true;
                Button(*window)->click();
            }
        };
        // A printer run with a styled design and an output file name set.
        TLabelPrinter dialog(report, Run(), hooks, true, true);
        window = &dialog;
        dialog.Confirm = [](const QString&) { return true; };
        dialog.OutputFileName = QStringLiteral("/tmp/cards 100%0 <b>.pdf");
        dialog.RunJob();
        QCOMPARE(Label(dialog, "RStatusLabel")->text(), text);
        QCOMPARE(Label(dialog, "RStatusLabel")->textFormat(), Qt::PlainText);
    }

    // At the start of each card the extra label shows "Card n" for that position. A printer run
    // visits only the selected positions; a preview shows only card 1 and shows nothing when
    // position 1 is deselected, so the captured status stays empty.
    void cardTexts_data()
    {
        QTest::addColumn<bool>("printer");
        QTest::addColumn<QString>("positions");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("status");
        const QString printing = QStringLiteral("Printing Page 1\n\n");
        QStringList all;
        for (int i = 1; i <= 10; ++i)
            all << QStringLiteral("Card %1").arg(i);
        QTest::newRow("whole sheet") << true << QString() << all << printing;
        QTest::newRow("some") << true << QStringLiteral("1,3,10")
                              << QStringList{QStringLiteral("Card 1"), QStringLiteral("Card 3"),
                                             QStringLiteral("Card 10")}
                              << printing;
        QTest::newRow("preview") << false << QString() << QStringList{QStringLiteral("Card 1")}
                                 << QStringLiteral("Preparing Preview Page 1\n\n");
        QTest::newRow("preview, first deselected") << false << QStringLiteral("2-10") << QStringList() << QString();
    }

    void cardTexts()
    {
        QFETCH(bool, printer);
        QFETCH(QString, positions);
        QFETCH(QStringList, cards);
        QFETCH(QString, status);
        JobReport report;
        TLabelPrinter* window = nullptr;
        QStringList shown;
        QString statusShown;
        CardRunHooks hooks;
        hooks.CardStarted = [&](int) {
            shown << Label(*window, "Extralabel")->text();
            statusShown = Label(*window, "RStatusLabel")->text();
        };
        TLabelPrinter dialog(report, Run(positions), hooks, printer, false);
        window = &dialog;
        QList<bool> printing;
        // PrintingChanged must be called with true when printing starts and with false when it
        // ends, once each.
        dialog.PrintingChanged = [&](bool on) { printing << on; };
        dialog.RunJob();
        QCOMPARE(shown, cards);
        QCOMPARE(statusShown, status);
        QCOMPARE(printing, (QList<bool>{true, false}));
        QVERIFY(!dialog.JobAborted());
    }

    // Three sheets of ten positions. When the engine allows one copy, the loop walks all 30 cards
    // and the copy count stays 1; when it allows ten, one sheet of 10 cards is walked and the
    // three copies are handed to the engine.
    void sheetsHandedOver_data()
    {
        QTest::addColumn<int>("maxCopies");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("copies");
        QTest::newRow("loop prints every sheet") << 1 << 30 << 1;
        QTest::newRow("driver makes the copies") << 10 << 10 << 3;
    }

    void sheetsHandedOver()
    {
        QFETCH(int, maxCopies);
        QFETCH(int, cards);
        QFETCH(int, copies);
        JobReport report;
        report.maxCopies = maxCopies;
        int started = 0;
        CardRunHooks hooks;
        hooks.CardStarted = [&](int) { ++started; };
        TLabelPrinter dialog(report, Run({}, 3), hooks, true, false);
        dialog.RunJob();
        QCOMPARE(started, cards);
        QCOMPARE(report.Copies(), copies);
    }

    void stopInPreview()
    {
        JobReport report;
        TLabelPrinter* window = nullptr;
        QString during;
        CardRunHooks hooks;
        // The Stop click happens inside a card, so the status text read right after it is the one
        // shown while cancelling.
        hooks.CardStarted = [&](int) {
            Button(*window)->click();
            during = Label(*window, "RStatusLabel")->text();
        };
        TLabelPrinter dialog(report, Run(), hooks, false, false);
        window = &dialog;
        int asked = 0;
        // The comma expression counts the question and then answers yes; a preview stop must not
        // ask at all.
        dialog.Confirm = [&](const QString&) { return ++asked, true; };
        QCOMPARE(Button(dialog)->text(), QStringLiteral("Stop"));
        dialog.RunJob();
        QCOMPARE(during, QStringLiteral("\nCancelling...!"));
        QCOMPARE(asked, 0);
        // Stopping a preview aborts the engine's run and marks the job as aborted.
        QVERIFY(report.Aborted());
        QVERIFY(dialog.JobAborted());
    }

    void cancelInPrinterRun_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }

    void cancelInPrinterRun()
    {
        QFETCH(bool, yes);
        JobReport report;
        TLabelPrinter* window = nullptr;
        int started = 0;
        CardRunHooks hooks;
        // Cancel is clicked as the third card starts.
        hooks.CardStarted = [&](int) {
            if (++started == 3)
                Button(*window)->click();
        };
        TLabelPrinter dialog(report, Run(), hooks, true, false);
        window = &dialog;
        QStringList questions;
        dialog.Confirm = [&](const QString& q) {
            questions << q;
            return yes;
        };
        dialog.RunJob();
        // A printer run asks for confirmation exactly once. A yes aborts the device document once;
        // a no lets the job finish as not aborted.
        QCOMPARE(questions, QStringList{QStringLiteral("Cancel Business Card Printing?")});
        QCOMPARE(report.documentsAborted, yes ? 1 : 0);
        QCOMPARE(dialog.JobAborted(), yes);
        // The remaining positions are still walked.
        QCOMPARE(started, 10);
    }

    void showingRunsTheJobOnce()
    {
        JobReport report;
        int started = 0;
        CardRunHooks hooks;
        hooks.CardStarted = [&](int) { ++started; };
        {
            TLabelPrinter dialog(report, Run(), hooks, true, false);
            dialog.show();
            // Showing the dialog starts the job by itself; QTRY_VERIFY keeps processing events
            // until it is done.
            QTRY_VERIFY(dialog.JobDone());
            dialog.hide();
            dialog.show();
            QCoreApplication::processEvents();
            dialog.RunJob();
            // Showing again and calling RunJob again must not repeat the run, so ten cards stay
            // ten.
            QCOMPARE(started, 10);
            // While the dialog exists the engine points at the dialog's own status label.
            QCOMPARE(report.StatusLabel(), Label(dialog, "RStatusLabel"));
        }
        // The engine outlives the window and must not point into it.
        QVERIFY(report.StatusLabel() == nullptr);
        QVERIFY(!report.OnPrint && !report.OnBeforePrint);
    }

    // A warning needs the check switched on, a margin strictly above 0.5 and both positions 9 and
    // 10 selected: 0.5 gives none, 0.501 with "9,10" warns, and deselecting either 9 or 10 gives
    // none.
    void bottomMarginWarning_data()
    {
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("positions");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("warn");
        QTest::newRow("wide margin") << 0.66 << QString() << true << true;
        QTest::newRow("exactly half an inch") << 0.5 << QString() << true << false;
        QTest::newRow("just above") << 0.501 << QStringLiteral("9,10") << true << true;
        QTest::newRow("9 deselected") << 0.66 << QStringLiteral("1-8,10") << true << false;
        QTest::newRow("10 deselected") << 0.66 << QStringLiteral("1-9") << true << false;
        QTest::newRow("switched off") << 0.66 << QString() << false << false;
    }

    void bottomMarginWarning()
    {
        QFETCH(double, b);
        QFETCH(QString, positions);
        QFETCH(bool, on);
        QFETCH(bool, warn);
        QCOMPARE(NeedsBottomMarginWarning(b, Run(positions).Selected, on), warn);
    }

    void shortSelectionGivesNoWarning()
    {
        // A selection of only nine entries gives no warning, even with all of them set and a wide
        // margin.
        QVERIFY(!NeedsBottomMarginWarning(0.7, std::vector<bool>(9, true), true));
    }

    void warningTexts_data()
    {
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("cut");
        // The margin is shown with three decimals and the cut-off as the margin minus 0.5: 0.6667
        // gives 0.667 and 0.1667, which rounds to 0.167; 1.0 gives 1.000 and 0.500.
        QTest::newRow("two thirds") << 0.6667 << QStringLiteral("0.667") << QStringLiteral("0.167");
        QTest::newRow("one inch") << 1.0 << QStringLiteral("1.000") << QStringLiteral("0.500");
    }

    void warningTexts()
    {
        QFETCH(double, b);
        QFETCH(QString, margin);
        QFETCH(QString, cut);
        TWarnBottomMargin dialog(b);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ALERT"));
        QCOMPARE(Label(dialog, "Label1")->text(),
                 QStringLiteral("Business Cards need to print to within 0.5 inches of the bottom, but the current "
                                "printer has a bottom margin setting of : ") +
                     margin + QStringLiteral(" inches"));
        QCOMPARE(Label(dialog, "Label2")->text(),
                 QStringLiteral("This could result in the bottom of the last two business cards being cut off by "
                                "approximately: ") +
                     cut + QStringLiteral(" inches"));
        int topic = 0;
        // The hook is set after construction, and Help hands it topic 2105.
        dialog.ShowHelpTopic = [&](int t) { topic = t; };
        dialog.findChild<QPushButton*>(QStringLiteral("HelpButton"))->click();
        QCOMPARE(topic, 2105);
        // Ticking the box is read back through DontShowAgain without closing the dialog.
        dialog.findChild<QCheckBox*>(QStringLiteral("DontShowCheck"))->setChecked(true);
        QVERIFY(dialog.DontShowAgain());
        auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("CancelButton"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel Printing"));
        // The "Cancel Printing" button rejects the warning dialog.
        cancel->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(PrintlblTest)
#include "PrintlblTest.moc"
