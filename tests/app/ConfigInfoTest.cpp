// The configuration report: its lines from given facts, the pieces read from
// the system's files, the real facts of this machine, and the dialog with
// its copy to the clipboard.

#include "app/ConfigInfo.h"
#include "app/Preferences.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

namespace {

// One binary gibibyte, 1,073,741,824 bytes, so 8 * kGiB appears in the report as 8,589,934,592
// with US grouping.
constexpr quint64 kGiB = 1024ull * 1024 * 1024;

// Fixed facts whose user and system locales differ, so each report line's source can be told
// apart. Every field is set so the full expected report in reportLinesInOrder can be spelled out
// exactly.
ConfigurationFacts SampleFacts()
{
    ConfigurationFacts f;
    // Shown as the report's first line in the user locale's long date format, with the weekday
    // spelled out.
    f.Today = QDate(2024, 3, 5);
    f.UserLocale = QLocale(QLocale::English, QLocale::UnitedStates);
    f.SystemLocale = QLocale(QLocale::German, QLocale::Germany);
    f.SystemText = QStringLiteral("Debian GNU/Linux version 12 (bookworm) kernel:6.1.0-18-amd64");
    f.ProcessorText = QStringLiteral("Processor:  x86_64 Example CPU");
    f.ScreenSize = QSize(1920, 1080);
    f.BitsPerPixel = 24;
    f.PixelsPerInch = 96;
    f.Memory.LoadPercent = 37;
    f.Memory.PhysicalTotal = 8 * kGiB;
    f.Memory.PhysicalAvailable = 5 * kGiB;
    f.Memory.SwapTotal = 2 * kGiB;
    // A non-round value checks that digit grouping applies to every number, not just to multiples
    // of a gibibyte.
    f.Memory.SwapAvailable = 1234567;
    f.Memory.VirtualTotal = 6 * kGiB;
    // Zero must still print as "0" rather than being dropped.
    f.Memory.VirtualAvailable = 0;
    f.PreferencesPath = QStringLiteral("/home/ada/pennaro/PNR.INI");
    // The three flags come out as 0 or 1 in the DeFFont line, in field order: "Times New
    // Roman,12,0,1,0".
    f.DefaultFont = {QStringLiteral("Times New Roman"), 12, false, true, false};
    // Printed in the Nudges line in field order as Top, Left, Vert, Horz.
    f.Nudges = {3, -2, 1, -4};
    return f;
}

// The text after the tab of the report line with this label.
QString Value(const QStringList& report, const QString& label)
{
    // A label matches when a tab or a space follows it, because padded labels such as "Video:" are
    // followed by spaces before the tab. section(tab, 1) keeps everything after the first tab.
    for (const QString& line : report)
        if (line.startsWith(label + QLatin1Char('\t')) || line.startsWith(label + QLatin1Char(' ')))
            return line.section(QLatin1Char('\t'), 1);
    // A marker naming the label makes a failed QCOMPARE show which line was missing instead of an
    // empty string.
    return QStringLiteral("<no line %1>").arg(label);
}

} // namespace

// Each data-driven slot has a matching _data slot that QtTest runs first to build its rows.
class ConfigInfoTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    // Runs once before every other slot; the temporary directory lives as long as the test object,
    // so the path stays valid for all tests.
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("PENNARO_HOME", home.path().toUtf8());
    }

    // --- the report ---

    void reportLinesInOrder()
    {
        // The expected list below has 24 entries: section headers in brackets, labels padded to a
        // fixed width before a tab, and blank lines between sections.
        const ConfigurationFacts f = SampleFacts();
        const QLocale& us = f.UserLocale;
        // Date and time formats are built from the user locale at run time, since their exact
        // patterns depend on the Qt locale data.
        const QStringList expected = {
            QStringLiteral("Tuesday, March 5, 2024"),
            QString(),
            QStringLiteral("[Product]"),
            QStringLiteral("Program:     \tPennaro"),
            QStringLiteral("Version:     \t3.2e"),
            QString(),
            QStringLiteral("[Environment]"),
            QStringLiteral("System:      \tDebian GNU/Linux version 12 (bookworm) kernel:6.1.0-18-amd64"),
            QStringLiteral("CPU:         \tProcessor:  x86_64 Example CPU"),
            QStringLiteral("Video:       \t1920 x 1080 x 16,777,216 colors"),
            QStringLiteral("Font:        \tSmall Fonts in use"),
            QStringLiteral("Memory Load: \t37%"),
            QStringLiteral("Phys Memory: \tTotal: 8,589,934,592;    Available: 5,368,709,120"),
            QStringLiteral("Swap:        \tTotal: 2,147,483,648;    Available: 1,234,567"),
            QStringLiteral("Virt Memory: \tTotal: 6,442,450,944;    Available: 0"),
            QStringLiteral("Language:    \tUser: English (United States);    System: German (Germany)"),
            QStringLiteral("Country:     \tUser: US;    System: DE"),
            QStringLiteral("Date Format: \tShort: ") + us.dateFormat(QLocale::ShortFormat) +
                QStringLiteral(";    Long: ") + us.dateFormat(QLocale::LongFormat),
            QStringLiteral("Time Format: \tShort: ") + us.timeFormat(QLocale::ShortFormat) +
                QStringLiteral(";    Long: ") + us.timeFormat(QLocale::LongFormat),
            QString(),
            QStringLiteral("[/home/ada/pennaro/PNR.INI]"),
            QString(),
            QStringLiteral("DeFFont      \tTimes New Roman,12,0,1,0"),
            QStringLiteral("Nudges:      \tTop:3,Left:-2,Vert:1,Horz:-4"),
        };
        // Compares the whole list, so a missing, extra or reordered line fails here.
        QCOMPARE(ConfigurationReport(f), expected);
        // The user's formats, not the system's, where the two differ.
        QVERIFY(f.SystemLocale.dateFormat(QLocale::LongFormat) != us.dateFormat(QLocale::LongFormat));
    }

    // Colors are 2 to the power of the bit count, grouped by the user locale. For example, 16 bits
    // gives 65,536 (US) or 65.536 (German). 32 bits gives the same 16,777,216 as 24 bits, and 30
    // bits prints the bit count itself.
    void videoColors_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale de(QLocale::German, QLocale::Germany);
        QTest::newRow("16 bits, US") << 16 << us << QStringLiteral("800 x 600 x 65,536 colors");
        QTest::newRow("16 bits, German") << 16 << de << QStringLiteral("800 x 600 x 65.536 colors");
        // QLocale::c() omits group separators by default, yet the report must still show a comma.
        QTest::newRow("16 bits, C keeps a separator") << 16 << QLocale::c() << QStringLiteral("800 x 600 x 65,536 colors");
        QTest::newRow("15 bits") << 15 << us << QStringLiteral("800 x 600 x 32,768 colors");
        QTest::newRow("32 bits") << 32 << us << QStringLiteral("800 x 600 x 16,777,216 colors");
        QTest::newRow("8 bits") << 8 << us << QStringLiteral("800 x 600 x 256 colors");
        QTest::newRow("1 bit") << 1 << us << QStringLiteral("800 x 600 x 2 colors");
        QTest::newRow("30 bits: the bit count") << 30 << us << QStringLiteral("800 x 600 x 30 colors");
    }
    // Only size, depth and locale change from the sample, so the Video value depends on nothing
    // else.
    void videoColors()
    {
        QFETCH(int, bits);
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        ConfigurationFacts f = SampleFacts();
        f.ScreenSize = QSize(800, 600);
        f.BitsPerPixel = bits;
        f.UserLocale = locale;
        QCOMPARE(Value(ConfigurationReport(f), QStringLiteral("Video:")), expected);
    }

    // Exactly 96 ppi gives small fonts and 120 gives large fonts; any other value, above or below,
    // is reported as custom.
    void fontScaling_data()
    {
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QString>("expected");
        QTest::newRow("96") << 96 << QStringLiteral("Small Fonts in use");
        QTest::newRow("120") << 120 << QStringLiteral("Large Fonts in use");
        QTest::newRow("144") << 144 << QStringLiteral("Custom font size in use");
        QTest::newRow("72") << 72 << QStringLiteral("Custom font size in use");
    }
    void fontScaling()
    {
        QFETCH(int, ppi);
        QFETCH(QString, expected);
        ConfigurationFacts f = SampleFacts();
        f.PixelsPerInch = ppi;
        QCOMPARE(Value(ConfigurationReport(f), QStringLiteral("Font:")), expected);
    }

    // --- the system's files ---

    void systemVersion_data()
    {
        // The expected text is NAME, then " version " and VERSION (or VERSION_ID if VERSION is
        // absent), then " kernel:" and the kernel string. PRETTY_NAME is not used.
        QTest::addColumn<QString>("osRelease");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Debian") << QStringLiteral("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                                  "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                                                  "VERSION=\"12 (bookworm)\"\nID=debian\n")
                                << QStringLiteral("Debian GNU/Linux version 12 (bookworm) kernel:6.1.0");
        QTest::newRow("only VERSION_ID, single quotes")
            << QStringLiteral("NAME='Some OS'\nVERSION_ID=3.19\n") << QStringLiteral("Some OS version 3.19 kernel:6.1.0");
        // Comment lines are skipped and backslash escapes inside quotes are undone, so \"hi\"
        // comes out as "hi".
        QTest::newRow("no version, escapes") << QStringLiteral("# a comment\nNAME=\"Say \\\"hi\\\" OS\"\n")
                                             << QStringLiteral("Say \"hi\" OS kernel:6.1.0");
        // Without NAME, and likewise for empty text, the name falls back to "Linux".
        QTest::newRow("no NAME") << QStringLiteral("ID=custom\n") << QStringLiteral("Linux kernel:6.1.0");
        QTest::newRow("no file") << QString() << QStringLiteral("Linux kernel:6.1.0");
    }
    void systemVersion()
    {
        QFETCH(QString, osRelease);
        QFETCH(QString, expected);
        QCOMPARE(SystemVersionText(osRelease, QStringLiteral("6.1.0")), expected);
    }

    void processor_data()
    {
        // The text is "Processor:  " and the architecture, then the first model value found under
        // "model name", "Model" or "cpu". The duplicate model line for processor 1 is shown only
        // once.
        QTest::addColumn<QString>("cpuinfo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("x86") << QStringLiteral("processor\t: 0\nvendor_id\t: GenuineExample\ncpu family\t: 6\n"
                                               "model\t\t: 85\nmodel name\t: Example(R) CPU @ 2.00GHz\n"
                                               "processor\t: 1\nmodel name\t: Example(R) CPU @ 2.00GHz\n")
                             << QStringLiteral("Processor:  x86_64 Example(R) CPU @ 2.00GHz");
        QTest::newRow("board") << QStringLiteral("processor\t: 0\nBogoMIPS\t: 108.00\nCPU part\t: 0xd08\n\n"
                                                 "Model\t\t: Example Board Rev 1.4\n")
                               << QStringLiteral("Processor:  x86_64 Example Board Rev 1.4");
        QTest::newRow("cpu key") << QStringLiteral("processor\t: 0\ncpu\t\t: EXAMPLE9 (raw)\nclock\t\t: 2.1GHz\n")
                                 << QStringLiteral("Processor:  x86_64 EXAMPLE9 (raw)");
        // With no model key, nothing follows the architecture, not even a trailing space.
        QTest::newRow("no model") << QStringLiteral("processor\t: 0\nCPU implementer\t: 0x41\n")
                                  << QStringLiteral("Processor:  x86_64");
    }
    void processor()
    {
        QFETCH(QString, cpuinfo);
        QFETCH(QString, expected);
        QCOMPARE(ProcessorText(cpuinfo, QStringLiteral("x86_64")), expected);
    }

    // Values in kB are multiplied by 1024. Load is the used share of MemTotal, rounded: (1000 -
    // 625) / 1000 = 37.5% becomes 38.
    void memory_data()
    {
        QTest::addColumn<QString>("meminfo");
        QTest::addColumn<int>("load");
        QTest::addColumn<quint64>("physAvailable");
        QTest::addColumn<quint64>("virtAvailable");
        QTest::newRow("MemAvailable") << QStringLiteral("MemTotal:        1000 kB\nMemFree:          100 kB\n"
                                                        "MemAvailable:     625 kB\nBuffers:           10 kB\n"
                                                        "Cached:           400 kB\nSwapTotal:        512 kB\n"
                                                        "SwapFree:         256 kB\nCommitLimit:     1012 kB\n"
                                                        "Committed_AS:     900 kB\n")
                                      << 38 << 625ull * 1024 << 112ull * 1024;
        // Without MemAvailable, available memory is MemFree + Buffers + Cached = 510 kB, giving a
        // 49% load. Virtual memory available is CommitLimit minus Committed_AS (1012 - 900 = 112
        // kB in the first row); here Committed_AS exceeds the limit, so the result stops at 0.
        QTest::newRow("older kernel") << QStringLiteral("MemTotal:        1000 kB\nMemFree:          100 kB\n"
                                                        "Buffers:           10 kB\nCached:           400 kB\n"
                                                        "SwapTotal:        512 kB\nSwapFree:         256 kB\n"
                                                        "CommitLimit:     1012 kB\nCommitted_AS:    1500 kB\n")
                                      << 49 << 510ull * 1024 << 0ull;
    }
    void memory()
    {
        QFETCH(QString, meminfo);
        QFETCH(int, load);
        QFETCH(quint64, physAvailable);
        QFETCH(quint64, virtAvailable);
        const MemoryFacts m = MemoryFactsFromMeminfo(meminfo);
        QCOMPARE(m.PhysicalTotal, 1000ull * 1024);
        QCOMPARE(m.PhysicalAvailable, physAvailable);
        QCOMPARE(m.LoadPercent, load);
        QCOMPARE(m.SwapTotal, 512ull * 1024);
        QCOMPARE(m.SwapAvailable, 256ull * 1024);
        QCOMPARE(m.VirtualTotal, 1012ull * 1024);
        QCOMPARE(m.VirtualAvailable, virtAvailable);
    }

    // The value of LANG is taken with its quotes removed; LANGUAGE and comment lines are ignored,
    // and "C" is returned when no LANG line exists.
    void systemLocale_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("LANG=en_GB.UTF-8\n") << QStringLiteral("en_GB.UTF-8");
        QTest::newRow("quoted, with comment")
            << QStringLiteral("#  File generated by update-locale\nLANG=\"de_DE.UTF-8\"\nLANGUAGE=\"de:en\"\n")
            << QStringLiteral("de_DE.UTF-8");
        QTest::newRow("only a comment") << QStringLiteral("#  File generated by update-locale\n")
                                        << QStringLiteral("C");
    }
    void systemLocale()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        QCOMPARE(SystemLocaleName(file), expected);
    }

    // --- this machine ---

    void realFactsOfThisMachine()
    {
        const DefaultFontSetting font{QStringLiteral("Arial"), 14, true, false, true};
        const PrintNudges nudges{1, 2, 3, 4};
        // Uses the real system, so the checks below compare against Qt's own answers or use
        // bounds, never exact numbers.
        const ConfigurationFacts f = GatherConfigurationFacts(font, nudges);

        QCOMPARE(f.Today, QDate::currentDate());
        QVERIFY(f.SystemText.endsWith(QStringLiteral(" kernel:") + QSysInfo::kernelVersion()));
        QVERIFY(f.ProcessorText.startsWith(QStringLiteral("Processor:  ") + QSysInfo::currentCpuArchitecture()));
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        // Screen size is in device pixels: logical geometry scaled by the device pixel ratio.
        QCOMPARE(f.ScreenSize, screen->geometry().size() * screen->devicePixelRatio());
        QCOMPARE(f.BitsPerPixel, screen->depth());
        QVERIFY(f.Memory.PhysicalTotal > 0);
        QVERIFY(f.Memory.PhysicalAvailable <= f.Memory.PhysicalTotal);
        QVERIFY(f.Memory.VirtualTotal > 0);

        const QStringList report = ConfigurationReport(f);
        // The same 24 lines as the sample report, whatever this machine's values are.
        QCOMPARE(report.size(), 24);
        QVERIFY(report.contains(QLatin1Char('[') + PreferencesFilePath() + QLatin1Char(']')));
        QCOMPARE(Value(report, QStringLiteral("DeFFont")), QStringLiteral("Arial,14,1,0,1"));
        QCOMPARE(Value(report, QStringLiteral("Nudges:")), QStringLiteral("Top:1,Left:2,Vert:3,Horz:4"));
    }

    // --- the dialog ---

    void dialogShowsTheReportFromTheTop()
    {
        QStringList report = ConfigurationReport(SampleFacts());
        // Forty extra lines make the text taller than the view, so the scroll checks below mean
        // something.
        for (int i = 0; i < 40; ++i)
            report << QStringLiteral("Extra line %1").arg(i);

        TConfigurationInfo dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Configuration Information"));
        QCOMPARE(dlg.size(), QSize(420, 373));
        dlg.SetReport(report);
        auto* memo = dlg.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
        QVERIFY(memo != nullptr);
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Parks the cursor at the end before showing, to prove that showing the dialog returns
        // both the cursor and the scroll bar to the top.
        memo->moveCursor(QTextCursor::End);

        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(memo->verticalScrollBar()->maximum() > 0);
        QCOMPARE(memo->textCursor().position(), 0);
        QCOMPARE(memo->verticalScrollBar()->value(), 0);
        // Report() gives the lines joined by newlines, with no trailing newline.
        QCOMPARE(dlg.Report(), report.join(QLatin1Char('\n')));

        // Tabs go into the report rather than to the next control.
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(memo->hasFocus());
        // The tab is typed at cursor position 0, so it becomes the first character of the text.
        QVERIFY(dlg.Report().startsWith(QLatin1Char('\t')));
    }

    void copyPutsTheReportOnTheClipboard()
    {
        const QStringList report = ConfigurationReport(SampleFacts());
        TConfigurationInfo dlg;
        QStringList shown;
        // Replaces the message box with a recorder, so no modal window blocks the test and both
        // text and caption can be checked.
        dlg.ShowMessage = [&shown](const QString& text, const QString& caption) { shown << text << caption; };
        dlg.SetReport(report);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Seeds the clipboard with different text, so the comparison below proves a copy actually
        // happened.
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));

        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), report.join(QLatin1Char('\n')));
        QCOMPARE(shown, (QStringList{QStringLiteral("Information copied to the clipboard"),
                                     QStringLiteral("Configuration Information")}));
        // Copying leaves the dialog open; only Button2 closes it, and it does so with the Accepted
        // result.
        QVERIFY(dlg.isVisible());

        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
};

// Builds a main() that creates the application object, which the screen, clipboard and widget
// tests need.
QTEST_MAIN(ConfigInfoTest)
#include "ConfigInfoTest.moc"
