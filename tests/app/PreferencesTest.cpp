// PNR.INI: defaults of a fresh installation, the layout in thousandths of an
// inch, the write order, the default font, the recent files and the window
// placements.

#include "app/FormPlacement.h"
#include "app/Preferences.h"
#include "platform/FileAccess.h"
#include "platform/Font.h"
#include "platform/ProfileFile.h"
#include "platform/Screen.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <map>

using namespace pennaro;

namespace {

// Replaces the whole file with the given bytes, so a test can lay out PNR.INI exactly as it wants.
// A failed QVERIFY or QCOMPARE here only returns from this helper: QTest records the failure, but
// the calling test goes on.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// "[Section]" and "Key" lines of the file, in file order, values left out.
QStringList Outline(const QString& name)
{
    QFile f(name);
    // A missing file gives the single entry "<missing>", so a comparison that fails prints a
    // readable list instead of an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList outline;
    for (const QByteArray& line : f.readAll().split('\n')) {
        // Section lines are kept whole, including their brackets. Key lines are cut at the first
        // '=', so "LeftMargin=750" becomes "LeftMargin". Lines with neither, such as blank lines,
        // are skipped.
        if (line.startsWith('['))
            outline << QString::fromUtf8(line);
        else if (line.contains('='))
            outline << QString::fromUtf8(line.left(line.indexOf('=')));
    }
    return outline;
}

// A bare widget whose class name leads to the placement section "TTestForm_Placement" (or
// "TTestForm_Placement120" at 120 pixels per inch) in the restore tests below.
class TTestForm : public QWidget {
    Q_OBJECT
};

} // namespace

namespace pennaro {
// Lets QCOMPARE print a WindowEdges as "(left, top, right, bottom)" when it fails. It sits in the
// pennaro namespace so that argument-dependent lookup finds it next to the type.
char* toString(const WindowEdges& e)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3, %4)").arg(e.Left).arg(e.Top).arg(e.Right).arg(e.Bottom));
}
} // namespace pennaro

// Needed so that WindowEdges can be a column type in QTest::addColumn and be fetched with QFETCH.
Q_DECLARE_METATYPE(pennaro::WindowEdges)

class PreferencesTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Path of the preferences file. It is resolved once, after PENNARO_HOME points at the
    // temporary folder.
    QString ini;

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        // The variable must be set before PreferencesFilePath is called, so every test reads and
        // writes inside the temporary folder. The compare checks that the file sits directly in
        // that folder.
        qputenv("PENNARO_HOME", home.path().toUtf8());
        ini = PreferencesFilePath();
        QCOMPARE(QFileInfo(ini).absolutePath(), QFileInfo(home.path()).absoluteFilePath());
    }
    void init()
    {
        // Each test starts with no file at all and with the pixels-per-inch override reset to 0.
        // cleanup resets the override again, so a test that fails midway leaves no override
        // behind.
        QFile::remove(ini);
        SetPixelsPerInchForTesting(0);
    }
    void cleanup() { SetPixelsPerInchForTesting(0); }

    void freshInstallationStartsWithTheDefaults()
    {
        // Loading alone must not create the file; the check on the next line proves it.
        const Preferences p = LoadPreferences();
        QVERIFY(!QFile::exists(ini));
        QCOMPARE(p.Nudges, (PrintNudges{0, 0, 0, 0}));
        QCOMPARE(p.ShowBottomMarginWarning, true);
        for (const QString& text : p.PersonalInfo)
            QVERIFY(text.isEmpty());
        // The default card is 2 by 3.5 inches, laid out 2 across and 5 down, with the pitches
        // equal to the card size.
        QCOMPARE(p.Layout.Height, 2.0f);
        QCOMPARE(p.Layout.Width, 3.5f);
        QCOMPARE(p.Layout.TopMargin, 0.5f);
        QCOMPARE(p.Layout.LeftMargin, 0.75f);
        QCOMPARE(p.Layout.HPitch, 3.5f);
        QCOMPARE(p.Layout.VPitch, 2.0f);
        QCOMPARE(p.Layout.PredefLayout, 0);
        QCOMPARE(p.Layout.Papersize, 1);
        QCOMPARE(p.Layout.Across, 2);
        QCOMPARE(p.Layout.Down, 5);
        QCOMPARE(p.Layout.UseMM, false);
        QCOMPARE(p.DefaultFont.Name, QStringLiteral("Arial"));
        QCOMPARE(p.DefaultFont.Size, 10);
        QVERIFY(!p.DefaultFont.Bold && !p.DefaultFont.Italic && !p.DefaultFont.Underline);
        QVERIFY(LoadRecentFiles().isEmpty());
    }

    void saveWritesEveryKeyInTheFixedOrder()
    {
        // A default-constructed Preferences is written out in full. The outline checks both the
        // order of the sections and the order of the keys within each one.
        QVERIFY(SavePreferences(Preferences{}));
        QStringList expected{"[Printer]", "TopMarginNudge", "LeftMarginNudge", "VerticalSpacing",
                             "HorizontalSpacing", "ShowBottomMarginWarning"};
        expected << "[Personal]" << "Name" << "Company" << "Title" << "Address1" << "Address2" << "Address3"
                 << "Phone1" << "Phone2" << "Email" << "Fax";
        expected << "[Default Font]" << "Name" << "Size" << "Bold" << "Italic" << "Underline";
        expected << "[Layout]" << "Height" << "Width" << "TopMargin" << "LeftMargin" << "HPitch" << "VPitch"
                 << "PredefLayout" << "Papersize" << "Across" << "Down" << "UseMM";
        QCOMPARE(Outline(ini), expected);
        // The defaults, written out, are the values of the table.
        const ProfileFile f(ini);
        // Flags are stored as 1 or 0, and lengths in thousandths of an inch: the default
        // LeftMargin of 0.75 inch is written as 750.
        QCOMPARE(f.ReadString(u"Printer", u"ShowBottomMarginWarning", QString()), QStringLiteral("1"));
        QCOMPARE(f.ReadString(u"Layout", u"LeftMargin", QString()), QStringLiteral("750"));
        QCOMPARE(f.ReadString(u"Layout", u"UseMM", QString()), QStringLiteral("0"));
        QCOMPARE(f.ReadString(u"Layout", u"Papersize", QString()), QStringLiteral("1"));
    }

    void everySettingSurvivesSaveAndLoad()
    {
        // Other sections and keys of the file stay.
        WriteFile(ini, "[TMainScreen_Placement]\nLeft=5\n[Layout]\nExtra=keep\n");
        // The file already holds a foreign section and an unknown key inside [Layout]. The save
        // must rewrite only its own keys and keep both.
        Preferences p;
        p.Nudges = {-8, 3, 1, -2};
        p.ShowBottomMarginWarning = false;
        for (std::size_t i = 0; i < p.PersonalInfo.size(); ++i)
            p.PersonalInfo[i] = QStringLiteral("text %1").arg(i);
        // Leading and trailing blanks and double quotes must come back unchanged.
        p.PersonalInfo[0] = QStringLiteral(" \"Bob\" ");
        p.PersonalInfo[8] = QStringLiteral("bob@example.org");
        // The brace order of CardSheetLayout, as the checks below bear out, is Height, Width,
        // Across, Down, TopMargin, LeftMargin, HPitch, VPitch, PredefLayout, Papersize, UseMM.
        // Each length is an exact binary fraction in whole thousandths (for example 2.125 is
        // stored as 2125), so the exact float compares below hold.
        p.Layout = {2.125f, 3.375f, 3, 4, 0.625f, 0.25f, 3.5f, 2.25f, 6, 9, true};
        p.DefaultFont = {QStringLiteral("Times New Roman"), 14, true, false, true};
        QVERIFY(SavePreferences(p));

        const Preferences q = LoadPreferences();
        QCOMPARE(q.Nudges, p.Nudges);
        QCOMPARE(q.ShowBottomMarginWarning, false);
        QCOMPARE(q.PersonalInfo, p.PersonalInfo);
        QCOMPARE(q.Layout.Height, p.Layout.Height);
        QCOMPARE(q.Layout.Width, p.Layout.Width);
        QCOMPARE(q.Layout.TopMargin, p.Layout.TopMargin);
        QCOMPARE(q.Layout.LeftMargin, p.Layout.LeftMargin);
        QCOMPARE(q.Layout.HPitch, p.Layout.HPitch);
        QCOMPARE(q.Layout.VPitch, p.Layout.VPitch);
        QCOMPARE(q.Layout.Across, 3);
        QCOMPARE(q.Layout.Down, 4);
        QCOMPARE(q.Layout.PredefLayout, 6);
        QCOMPARE(q.Layout.Papersize, 9);
        QCOMPARE(q.Layout.UseMM, true);
        QCOMPARE(q.DefaultFont, p.DefaultFont);

        const ProfileFile f(ini);
        QCOMPARE(f.ReadInteger(u"TMainScreen_Placement", u"Left", 0), 5);
        QCOMPARE(f.ReadString(u"Layout", u"Extra", QString()), QStringLiteral("keep"));
    }

    // A line break pasted into a personal text must not split the file's
    // line (it would turn the rest into a key of its own).
    void personalTextWithLineBreakStaysOneLine()
    {
        Preferences p;
        p.PersonalInfo[3] = QStringLiteral("1 Main St\r\n[Printer]\nTopMarginNudge=8");
        QVERIFY(SavePreferences(p));
        const Preferences q = LoadPreferences();
        // A CR LF pair and a lone LF each become a single blank, so the injected text stays inside
        // the Address value.
        QCOMPARE(q.PersonalInfo[3], QStringLiteral("1 Main St [Printer] TopMarginNudge=8"));
        // The injected "TopMarginNudge=8" was not read as a key of its own.
        QCOMPARE(q.Nudges.TopMarginNudge, 0);
    }

    void layoutLengthsInThousandths_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("stored");
        QTest::addColumn<float>("inches");
        QTest::newRow("height 2047") << "Height" << 2047 << 2.047f;
        QTest::newRow("width 3543") << "Width" << 3543 << 3.543f;
        QTest::newRow("top margin 0") << "TopMargin" << 0 << 0.0f;
        QTest::newRow("left margin 1") << "LeftMargin" << 1 << 0.001f;
        QTest::newRow("hpitch 3937") << "HPitch" << 3937 << 3.937f;
        QTest::newRow("vpitch 2165") << "VPitch" << 2165 << 2.165f;
        // Negative lengths are allowed: -125 thousandths load as -0.125 inch.
        QTest::newRow("negative") << "TopMargin" << -125 << -0.125f;
    }
    void layoutLengthsInThousandths()
    {
        QFETCH(QString, key);
        QFETCH(int, stored);
        QFETCH(float, inches);
        // The section is written as lowercase "[layout]", so this also shows that section names
        // are matched without regard to case.
        WriteFile(ini, QStringLiteral("[layout]\n%1=%2\n").arg(key).arg(stored).toUtf8());
        Preferences p = LoadPreferences();
        // Maps each key name to its field, so one test body serves every row of the data table.
        const std::map<QString, float*> fields{
            {"Height", &p.Layout.Height}, {"Width", &p.Layout.Width},   {"TopMargin", &p.Layout.TopMargin},
            {"LeftMargin", &p.Layout.LeftMargin}, {"HPitch", &p.Layout.HPitch}, {"VPitch", &p.Layout.VPitch},
        };
        QCOMPARE(*fields.at(key), inches);

        // A length set in inches goes back as the nearest whole thousandth.
        QFile::remove(ini);
        *fields.at(key) = inches;
        // 2.047f is not exact in binary, yet it must be written back as the same integer 2047 it
        // was read from.
        QVERIFY(SavePreferences(p));
        QCOMPARE(ProfileFile(ini).ReadString(u"Layout", key, QString()), QString::number(stored));
    }

    void layoutFromTheFileIsClamped_data()
    {
        QTest::addColumn<QByteArray>("stored");
        // Each row lists the whole expected layout, so the clamping of one value and the values
        // left alone are checked together.
        QTest::addColumn<QList<float>>("expected"); // across, down, height, width, hpitch, vpitch
        // Counts are capped at 10 across and 30 down.
        QTest::newRow("huge counts") << QByteArray("Across=65536\nDown=65536\n")
                                     << QList<float>{10, 30, 2.0f, 3.5f, 3.5f, 2.0f};
        // Zero or negative counts are raised to 1.
        QTest::newRow("no cards") << QByteArray("Across=0\nDown=-3\n") << QList<float>{1, 1, 2.0f, 3.5f, 3.5f, 2.0f};
        // The card is raised to at least 0.3 inch high and 0.5 inch wide, and the pitches follow
        // it up to those sizes.
        QTest::newRow("tiny card") << QByteArray("Height=-5\nWidth=0\nHPitch=0\nVPitch=0\n")
                                   << QList<float>{2, 5, 0.3f, 0.5f, 0.5f, 0.3f};
        // Lengths are capped at 100 inches, and INT_MAX thousandths must not overflow on the way.
        // The pitches are not stored in this row, so their defaults of 3.5 and 2.0 would be
        // smaller than the card; they are raised to 100 as well. A pitch is never left below the
        // card size.
        QTest::newRow("huge card") << QByteArray("Height=2147483647\nWidth=99999999\n")
                                   << QList<float>{2, 5, 100.0f, 100.0f, 100.0f, 100.0f};
    }
    void layoutFromTheFileIsClamped()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<float>, expected);
        WriteFile(ini, "[Layout]\n" + stored);
        const CardSheetLayout l = LoadPreferences().Layout;
        QCOMPARE(QList<float>({float(l.Across), float(l.Down), l.Height, l.Width, l.HPitch, l.VPitch}), expected);
    }

    void aFailedWriteKeepsTheFileAndIsReportedOnce()
    {
        WriteFile(ini, "[Personal]\nName=Ada\n");
        QStringList reported;
        SetPreferencesWriteFailureHandler([&](const QString& m) { reported << m; });
        // The fault hook fails only the Write step, with ENOSPC.
        SetWriteFaultForTesting([](WriteStep s) { return s == WriteStep::Write ? ENOSPC : 0; });
        Preferences p;
        // Both the preferences save and the recent-files save must fail. Between them the handler
        // may be told only once.
        QVERIFY(!SavePreferences(p));
        QVERIFY(!StoreRecentFiles({QStringLiteral("/x.pnr")}));
        // The hooks are cleared before any assertion, so a failing QCOMPARE below cannot leave
        // them installed for the following tests.
        SetWriteFaultForTesting({});
        SetPreferencesWriteFailureHandler({});
        QCOMPARE(reported.size(), 1);
        // The report names the full path of the file, followed by ": " and the system's reason.
        QVERIFY2(reported[0].startsWith(QStringLiteral("Cannot create file ") + ini + QStringLiteral(": ")),
                 qPrintable(reported[0]));
        // The failed writes left the old content of the file in place.
        QCOMPARE(ProfileFile(ini).ReadString(u"Personal", u"Name", QString()), QStringLiteral("Ada"));
    }

    void nearestThousandthIsWritten()
    {
        Preferences p;
        // 3.5429 inches is 3542.9 thousandths, which rounds up to 3543.
        p.Layout.Width = 3.5429f;   // just below 3.543
        // 2.04749 inches is 2047.49 thousandths, which rounds down to 2047. Together with Width,
        // this shows rounding to the nearest thousandth rather than plain truncation.
        p.Layout.Height = 2.04749f; // just below the half
        QVERIFY(SavePreferences(p));
        const ProfileFile f(ini);
        QCOMPARE(f.ReadInteger(u"Layout", u"Width", 0), 3543);
        QCOMPARE(f.ReadInteger(u"Layout", u"Height", 0), 2047);
    }

    void textWhereAnIntegerIsExpectedGivesTheDefault()
    {
        // "two", "12abc", "2.5", "yes", "off" and an empty value all fail to parse as whole
        // integers, so each key falls back to its default. "-3" parses and is kept.
        WriteFile(ini, "[Layout]\nAcross=two\nDown=12abc\nHeight=2.5\nUseMM=yes\n"
                       "[Printer]\nShowBottomMarginWarning=off\nTopMarginNudge=-3\n"
                       "[Default Font]\nSize=\n");
        const Preferences p = LoadPreferences();
        QCOMPARE(p.Layout.Across, 2);
        QCOMPARE(p.Layout.Down, 5);
        QCOMPARE(p.Layout.Height, 2.0f);
        QCOMPARE(p.Layout.UseMM, false);
        QCOMPARE(p.ShowBottomMarginWarning, true);
        QCOMPARE(p.Nudges.TopMarginNudge, -3);
        QCOMPARE(p.DefaultFont.Size, 10);
    }

    void twelvePointItalicDefaultFont()
    {
        TFont font;
        font.SetName(QStringLiteral("Times New Roman"));
        font.SetSize(12);
        // A TFont style is a bit set with one bit per style, selected by shifting 1 by the style's
        // index.
        font.SetStyle(1u << fsItalic);
        Preferences p;
        p.DefaultFont = DefaultFontOf(font);
        QVERIFY(SavePreferences(p));
        const ProfileFile f(ini);
        QCOMPARE(f.ReadString(u"Default Font", u"Name", QString()), QStringLiteral("Times New Roman"));
        QCOMPARE(f.ReadString(u"Default Font", u"Size", QString()), QStringLiteral("12"));
        QCOMPARE(f.ReadString(u"Default Font", u"Bold", QString()), QStringLiteral("0"));
        QCOMPARE(f.ReadString(u"Default Font", u"Italic", QString()), QStringLiteral("1"));
        QCOMPARE(f.ReadString(u"Default Font", u"Underline", QString()), QStringLiteral("0"));

        // Loaded onto a panel font that is bold and struck out: italic on,
        // bold off, the strike-out left alone.
        TFont panel;
        panel.SetStyle((1u << fsBold) | (1u << fsStrikeOut));
        // ApplyDefaultFont sets the name, the size and the bold, italic and underline bits. The
        // strike-out bit of the panel font is kept.
        ApplyDefaultFont(LoadPreferences().DefaultFont, panel);
        QCOMPARE(panel.Name(), QStringLiteral("Times New Roman"));
        QCOMPARE(panel.Size(), 12);
        QCOMPARE(panel.Style(), TFontStyles((1u << fsItalic) | (1u << fsStrikeOut)));
    }

    void recentFilesKeepTheFiveNewest()
    {
        QStringList files;
        // AddRecentFile puts each new path first, so after six adds the list holds the five
        // newest, newest first.
        for (int i = 1; i <= 6; ++i)
            AddRecentFile(files, QStringLiteral("/d/%1.pnr").arg(i));
        QCOMPARE(files, (QStringList{"/d/6.pnr", "/d/5.pnr", "/d/4.pnr", "/d/3.pnr", "/d/2.pnr"}));
        // Opening a listed file again moves it to the top without a duplicate.
        AddRecentFile(files, QStringLiteral("/d/3.pnr"));
        QCOMPARE(files, (QStringList{"/d/3.pnr", "/d/6.pnr", "/d/5.pnr", "/d/4.pnr", "/d/2.pnr"}));

        // Storing empties the section first: stale keys go, the list is F0..F4.
        WriteFile(ini, "[MRU]\nF0=/old.pnr\nF7=/stale.pnr\nX=/other.pnr\n[Layout]\nAcross=3\n");
        // Six paths are passed, but only F0 to F4 are written. The stale F7 and the unknown key X
        // are gone, and [Layout] is left as it was.
        QVERIFY(StoreRecentFiles(files + QStringList{QStringLiteral("/d/sixth.pnr")}));
        const ProfileFile f(ini);
        QStringList keys;
        for (const ProfileEntry& e : f.ReadSection(u"MRU"))
            keys << e.Key;
        QCOMPARE(keys, (QStringList{"F0", "F1", "F2", "F3", "F4"}));
        QCOMPARE(f.ReadInteger(u"Layout", u"Across", 0), 3);
        QCOMPARE(LoadRecentFiles(), files);
    }

    void recentFilesLoadInFileOrder()
    {
        // The section name is matched regardless of case, and keys are not looked at: values are
        // taken in file order. A value is cut only at the first '=' of its line, so "/dir/x=y.pnr"
        // stays whole. The empty F1 is skipped, blanks around a value are trimmed, and the sixth
        // non-empty value, F5, is dropped.
        WriteFile(ini, "[mru]\nF2=/b.pnr\nF0=/dir/x=y.pnr\nF1=\nAny= /with blanks/c.pnr \n"
                       "F3=/d.pnr\nF4=/e.pnr\nF5=/f.pnr\n");
        QCOMPARE(LoadRecentFiles(), (QStringList{"/b.pnr", "/dir/x=y.pnr", "/with blanks/c.pnr", "/d.pnr", "/e.pnr"}));
    }

    void awkwardPathsSurviveTheRecentList()
    {
        // The paths hold blanks at both ends of the name, double quotes, a line break and a
        // non-ASCII letter.
        const QStringList files{QStringLiteral("/home/u/ name with blanks .pnr"),
                                QStringLiteral("/home/u/\"quoted\""),
                                QStringLiteral("/home/u/line\nbreak.pnr"),
                                QStringLiteral("/home/u/caf\u00e9.pnr")};
        QVERIFY(StoreRecentFiles(files));
        // The path that cannot be one line is left out; numbering stays dense.
        QCOMPARE(LoadRecentFiles(), (QStringList{files[0], files[1], files[3]}));
        // The path after the dropped one moved up to F2.
        QCOMPARE(ProfileFile(ini).ReadString(u"MRU", u"F2", QString()), files[3]);
    }

    void placementSectionName_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("pixelsPerInch");
        QTest::addColumn<QString>("section");
        QTest::newRow("main window at 96") << "TMainScreen" << 96 << "TMainScreen_Placement";
        QTest::newRow("main window at 120") << "TMainScreen" << 120 << "TMainScreen_Placement120";
        QTest::newRow("preview at 120") << "TPreviewForm" << 120 << "TPreviewForm_Placement120";
        // At 96 pixels per inch or below, the section has no suffix.
        QTest::newRow("below 96") << "TPreviewForm" << 72 << "TPreviewForm_Placement";
        // 97 already gets its own suffix, so any value above 96 makes a section of its own.
        QTest::newRow("97") << "TMainScreen" << 97 << "TMainScreen_Placement97";
    }
    void placementSectionName()
    {
        QFETCH(QString, className);
        QFETCH(int, pixelsPerInch);
        QFETCH(QString, section);
        QCOMPARE(PlacementSection(className, pixelsPerInch), section);
        // The one-argument form takes its pixels per inch from the override set here.
        SetPixelsPerInchForTesting(pixelsPerInch);
        QCOMPARE(PlacementSection(className), section);
    }

    void placeOnScreen_data()
    {
        QTest::addColumn<WindowEdges>("stored");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<WindowEdges>("placed");
        const QSize xga(1024, 768);
        // A window past the right edge keeps its size and is shifted left until its right edge is
        // 1024: 900..1400 becomes 524..1024.
        QTest::newRow("beyond the right edge") << WindowEdges{900, 100, 1400, 500} << xga
                                               << WindowEdges{524, 100, 1024, 500};
        QTest::newRow("on the screen") << WindowEdges{10, 20, 610, 420} << xga << WindowEdges{10, 20, 610, 420};
        QTest::newRow("right edge on the screen edge") << WindowEdges{24, 0, 1024, 768} << xga
                                                       << WindowEdges{24, 0, 1024, 768};
        // Past the bottom, the window is shifted up by 132, so its bottom lands on 768.
        QTest::newRow("below the bottom") << WindowEdges{10, 600, 410, 900} << xga << WindowEdges{10, 468, 410, 768};
        QTest::newRow("beyond both") << WindowEdges{1000, 700, 1300, 1000} << xga
                                     << WindowEdges{724, 468, 1024, 768};
        QTest::newRow("negative left and top stay") << WindowEdges{-50, -30, 400, 300} << xga
                                                    << WindowEdges{-50, -30, 400, 300};
        // A window 1200 wide cannot fit. Its right edge is pinned to 1024, so its left edge moves
        // by 276 to -176.
        QTest::newRow("wider than the screen") << WindowEdges{100, 0, 1300, 500} << xga
                                               << WindowEdges{-176, 0, 1024, 500};
        // The right edge is pulled back from INT_MAX to 1024, while the left edge at INT_MIN stays
        // where it is.
        QTest::newRow("far off") << WindowEdges{INT_MIN, 0, INT_MAX, 500} << xga << WindowEdges{INT_MIN, 0, 1024, 500};
    }
    void placeOnScreen()
    {
        QFETCH(WindowEdges, stored);
        QFETCH(QSize, screen);
        QFETCH(WindowEdges, placed);
        const auto result = PlaceOnScreen(stored, screen);
        QVERIFY(result.has_value());
        QCOMPARE(*result, placed);
    }

    void nothingStoredOrNoAreaMeansCentre_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::newRow("nothing stored") << 0 << 0 << 0 << 0;
        // A bottom of 0 means nothing was stored, even though these edges enclose an area.
        QTest::newRow("bottom 0") << 100 << -300 << 500 << 0;
        QTest::newRow("right left of left") << 500 << 10 << 100 << 300;
        QTest::newRow("bottom above top") << 10 << 500 << 300 << 100;
    }
    void nothingStoredOrNoAreaMeansCentre()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        // No value means the caller must centre the window itself.
        QVERIFY(!PlaceOnScreen({left, top, right, bottom}, QSize(1024, 768)).has_value());
    }

    void restoreGivesTheStoredRectangleAndWritesItBack()
    {
        SetPixelsPerInchForTesting(120);
        // The lowercase section with suffix 120 is chosen over the unsuffixed one, because the
        // override is 120. Right and Bottom lie one past the last pixel, so 40..440 by 30..330
        // gives a 400 by 300 frame.
        WriteFile(ini, "[TTestForm_Placement]\nLeft=1\nTop=1\nRight=2\nBottom=2\n"
                       "[ttestform_placement120]\nLeft=40\nTop=30\nRight=440\nBottom=330\nMaximized=0\n");
        TTestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        RestoreFormPlacement(form);
        QCOMPARE(form.frameGeometry(), QRect(40, 30, 400, 300));
        QVERIFY(!form.isMaximized());

        // Moved by hand, then saved.
        form.move(60, 70);
        // The save goes to the section of the current pixels per inch and leaves the unsuffixed
        // section untouched; the last check proves it.
        QVERIFY(SaveFormPlacement(form));
        const ProfileFile f(ini);
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement120", u"Left", 0), 60);
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement120", u"Top", 0), 70);
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement120", u"Right", 0), 460);
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement120", u"Bottom", 0), 370);
        QCOMPARE(f.ReadString(u"TTestForm_Placement120", u"Maximized", QString()), QStringLiteral("0"));
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement", u"Right", 0), 2);
    }

    void restoreMovesAWindowBackFromBeyondTheScreen()
    {
        // virtualGeometry spans all screens, so the stored window lies beyond every one of them,
        // not just the primary.
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        const int right = desktop.x() + desktop.width();
        WriteFile(ini, QStringLiteral("[TTestForm_Placement]\nLeft=%1\nTop=10\nRight=%2\nBottom=210\n")
                           .arg(right - 100)
                           .arg(right + 200)
                           .toUtf8());
        TTestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        RestoreFormPlacement(form);
        // The window keeps its 300 by 200 size and is shifted back so that its right edge meets
        // the desktop's edge.
        QCOMPARE(form.frameGeometry(), QRect(right - 300, 10, 300, 200));
        // Written back at once.
        QCOMPARE(ProfileFile(ini).ReadInteger(u"TTestForm_Placement", u"Right", 0), right);
    }

    void restoreWithNothingStoredCentresTheWindow()
    {
        TTestForm form;
        form.resize(300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        RestoreFormPlacement(form);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(form.frameGeometry().center(), screen.center());
        const ProfileFile f(ini);
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement", u"Left", -1), form.frameGeometry().left());
        // QRect::bottom is the last pixel row, so the stored Bottom is one past it.
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement", u"Bottom", -1), form.frameGeometry().bottom() + 1);

        // A caller's centring takes over when one is given.
        QFile::remove(ini);
        bool centred = false;
        // With a callback given, the centring is left to it.
        RestoreFormPlacement(form, [&centred](QWidget&) { centred = true; });
        QVERIFY(centred);
    }

    void restoreMaximizesAndKeepsTheNormalRectangle()
    {
        WriteFile(ini, "[TTestForm_Placement]\nLeft=20\nTop=30\nRight=320\nBottom=230\nMaximized=1\n");
        TTestForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        RestoreFormPlacement(form);
        // QTRY_VERIFY is used because maximizing is applied asynchronously by the window system.
        QTRY_VERIFY(form.isMaximized());
        // Saving while maximized writes Maximized=1 but keeps the normal rectangle (20..320), not
        // the maximized geometry.
        QVERIFY(SaveFormPlacement(form));
        const ProfileFile f(ini);
        QCOMPARE(f.ReadBool(u"TTestForm_Placement", u"Maximized", false), true);
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement", u"Left", 0), 20);
        QCOMPARE(f.ReadInteger(u"TTestForm_Placement", u"Right", 0), 320);
    }
};

// Creates the application object and runs every private slot in order, with init and cleanup
// around each one.
QTEST_MAIN(PreferencesTest)
#include "PreferencesTest.moc"
