// The settings file: case-insensitive names, updates that keep every other
// line, defaults for what is missing or unreadable, and writes that never
// leave a damaged file.

#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <csignal>
#include <sys/resource.h>

using namespace pennaro;

namespace {

// Returns a marker text instead of bytes when the file cannot be opened, so a missing file shows
// up plainly in a failed comparison.
QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    // A failed check here returns from this helper only; the calling test goes on and fails at its
    // own later checks.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList Keys(const std::vector<ProfileEntry>& entries)
{
    QStringList keys;
    for (const auto& e : entries)
        keys << e.Key;
    return keys;
}

QStringList Values(const std::vector<ProfileEntry>& entries)
{
    QStringList values;
    for (const auto& e : entries)
        values << e.Value;
    return values;
}

} // namespace

class ProfileFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Path of PNR.INI inside the temporary folder, set afresh before each test.
    QString ini;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // PENNARO_HOME points at the temporary folder for the whole run, so code that looks there
        // finds it instead of a real home.
        qputenv("PENNARO_HOME", dir.path().toUtf8());
    }
    void init()
    {
        ini = dir.filePath(QStringLiteral("PNR.INI"));
        // Each test starts with no settings file; tests that need one write it themselves.
        QFile::remove(ini);
    }

    void missingFileSectionOrKeyGivesDefault()
    {
        {
            // A file that does not exist yet gives every default, including an empty section list.
            const ProfileFile none(ini);
            QCOMPARE(none.ReadString(u"Personal", u"Name", QStringLiteral("dflt")), QStringLiteral("dflt"));
            QCOMPARE(none.ReadInteger(u"Layout", u"Across", 7), 7);
            QCOMPARE(none.ReadBool(u"Printer", u"ShowBottomMarginWarning", true), true);
            QVERIFY(none.ReadSection(u"MRU").empty());
        }
        WriteFile(ini, "[Layout]\nAcross=3\nEmpty=\n");
        ProfileFile f(ini);
        QCOMPARE(f.ReadInteger(u"Layout", u"Down", 5), 5);
        QCOMPARE(f.ReadInteger(u"Other", u"Across", 9), 9);
        // A key that is present but empty reads as empty text, not as the default.
        QCOMPARE(f.ReadString(u"Layout", u"Empty", QStringLiteral("dflt")), QString());
        // An empty value is no number, so ReadInteger falls back to its default even though
        // ReadString gives empty text.
        QCOMPARE(f.ReadInteger(u"Layout", u"Empty", 4), 4);
        // Reading changes nothing on disk, and an unchanged file is not rewritten.
        QVERIFY(f.Flush());
        QCOMPARE(ReadFile(ini), QByteArray("[Layout]\nAcross=3\nEmpty=\n"));
    }

    void namesCompareWithoutCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("as written") << "Default Font" << "Size";
        QTest::newRow("lower case") << "default font" << "size";
        QTest::newRow("upper case") << "DEFAULT FONT" << "SIZE";
        // Blanks around names are ignored as well as case, matching the file's own line with
        // blanks around size and 10.
        QTest::newRow("blanks around") << " Default Font " << " Size ";
    }
    void namesCompareWithoutCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        WriteFile(ini, "[Default Font]\nName=Arial\n  size = 10\n");
        ProfileFile f(ini);
        QCOMPARE(f.ReadInteger(section, key, 0), 10);
        QVERIFY(f.SectionExists(section));
        // Writing under another spelling updates the same line.
        QVERIFY(f.WriteInteger(section, key, 12));
        QVERIFY(f.Flush());
        // Whatever spelling the write used, the line keeps the file's own key spelling, size, and
        // loses its blanks.
        QCOMPARE(ReadFile(ini), QByteArray("[Default Font]\nName=Arial\nsize=12\n"));
    }

    void updateKeepsEveryOtherLineInOrder()
    {
        WriteFile(ini,
                  "; written by hand\n"
                  "[Layout]\n"
                  "Height=2000\n"
                  "; the card's width\n"
                  "Width = 3500\n"
                  "junk without equals\n"
                  "\n"
                  "[TMainScreen_Placement]\n"
                  "Left=1\n"
                  "[Layout]\n"
                  "Height=9999\n");
        ProfileFile f(ini);
        QCOMPARE(f.ReadInteger(u"Layout", u"Height", 0), 2000); // the first section counts
        // The key's only line, Width = 3500, is replaced in place as Width=3543, and the comment
        // above it stays.
        QVERIFY(f.WriteInteger(u"layout", u"width", 3543));
        QVERIFY(f.WriteInteger(u"Layout", u"Across", 2));       // new key: end of its section
        QVERIFY(f.WriteString(u"Personal", u"Name", QStringLiteral("Ann"))); // new section: end of file
        QVERIFY(f.WriteInteger(u"Layout", u"Height", 2000));    // same value: line left as it was
        QVERIFY(f.Flush());
        // Across lands after the junk line, as the last non-blank line of the first Layout section
        // and before its blank line. The later duplicate Layout section is untouched, and Personal
        // follows a blank line at the end.
        QCOMPARE(ReadFile(ini), QByteArray("; written by hand\n"
                                           "[Layout]\n"
                                           "Height=2000\n"
                                           "; the card's width\n"
                                           "Width=3543\n"
                                           "junk without equals\n"
                                           "Across=2\n"
                                           "\n"
                                           "[TMainScreen_Placement]\n"
                                           "Left=1\n"
                                           "[Layout]\n"
                                           "Height=9999\n"
                                           "\n"
                                           "[Personal]\n"
                                           "Name=Ann\n"));
    }

    void manyWritesReachTheDiskTogether()
    {
        WriteFile(ini, "[Printer]\nTopMarginNudge=0\n");
        const QByteArray before = ReadFile(ini);
        ProfileFile f(ini);
        // A freshly opened file has no pending changes.
        QVERIFY(!f.IsModified());
        QVERIFY(f.WriteInteger(u"Printer", u"TopMarginNudge", -3));
        QVERIFY(f.WriteBool(u"Printer", u"ShowBottomMarginWarning", false));
        QVERIFY(f.WriteBool(u"Layout", u"UseMM", true));
        QVERIFY(f.IsModified());
        // Writes stay in memory: the disk bytes are unchanged until Flush.
        QCOMPARE(ReadFile(ini), before);
        // Reads see the writes before the flush.
        QCOMPARE(f.ReadInteger(u"Printer", u"TopMarginNudge", 0), -3);
        QVERIFY(f.Flush());
        QVERIFY(!f.IsModified());
        // Booleans are written as 1 and 0, and the new Layout section follows a blank line after
        // the previous one.
        QCOMPARE(ReadFile(ini),
                 QByteArray("[Printer]\nTopMarginNudge=-3\nShowBottomMarginWarning=0\n\n[Layout]\nUseMM=1\n"));
    }

    void readInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("blanks and sign") << "  -7 " << -7;
        QTest::newRow("plus sign") << "+5" << 5;
        QTest::newRow("quoted") << "\"42\"" << 42;
        // Both ends of the int range parse. One past INT_MAX gives the default 77, and so does
        // anything that is not wholly a decimal integer once blanks, a sign and enclosing quotes
        // are taken off.
        QTest::newRow("lowest int") << "-2147483648" << INT_MIN;
        QTest::newRow("highest int") << "2147483647" << INT_MAX;
        QTest::newRow("word") << "two" << 77;
        QTest::newRow("leading number") << "12abc" << 77;
        QTest::newRow("decimal point") << "2.5" << 77;
        QTest::newRow("thousands separator") << "1,000" << 77;
        QTest::newRow("hexadecimal") << "0x10" << 77;
        QTest::newRow("sign only") << "-" << 77;
        QTest::newRow("empty") << "" << 77;
        QTest::newRow("beyond 32 bits") << "2147483648" << 77;
        QTest::newRow("far beyond 32 bits") << "99999999999999999999" << 77;
    }
    void readInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        WriteFile(ini, QByteArray("[S]\nK=") + text.toUtf8() + '\n');
        QCOMPARE(ProfileFile(ini).ReadInteger(u"S", u"K", 77), expected);
    }

    void readBool_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whenDefaultFalse");
        QTest::addColumn<bool>("whenDefaultTrue");
        QTest::newRow("1") << "1" << true << true;
        QTest::newRow("0") << "0" << false << false;
        QTest::newRow("any non-zero") << "-2" << true << true;
        // Only an integer value counts: true and empty text cannot be read and give back whichever
        // default is passed.
        QTest::newRow("word") << "true" << false << true;
        QTest::newRow("empty") << "" << false << true;
    }
    void readBool()
    {
        QFETCH(QString, text);
        QFETCH(bool, whenDefaultFalse);
        QFETCH(bool, whenDefaultTrue);
        WriteFile(ini, QByteArray("[S]\nK=") + text.toUtf8() + '\n');
        const ProfileFile f(ini);
        QCOMPARE(f.ReadBool(u"S", u"K", false), whenDefaultFalse);
        QCOMPARE(f.ReadBool(u"S", u"K", true), whenDefaultTrue);
    }

    // Whatever a caller writes on one line reads back unchanged after a save.
    void valuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Jane Doe";
        QTest::newRow("empty") << "";
        QTest::newRow("equals signs") << "a=b=c";
        // Values that look like comments or headers, or that carry blanks and quotes, must survive
        // a save and reload exactly.
        QTest::newRow("semicolon first") << "; not a comment";
        QTest::newRow("brackets") << "[Layout]";
        QTest::newRow("blanks around") << "  padded\t ";
        QTest::newRow("enclosing quotes") << "\"quoted\"";
        QTest::newRow("enclosing single quotes") << "'x'";
        QTest::newRow("one quote") << "\"";
        QTest::newRow("non-Latin") << QStringLiteral("Zo\u00eb \u0141\u00f3d\u017a \u2013 \u65e5\u672c");
    }
    void valuesReadBackAsWritten()
    {
        QFETCH(QString, value);
        {
            ProfileFile f(ini);
            QVERIFY(f.WriteString(u"Personal", u"Name", value));
            // A second key after Name shows that the value neither spilled into nor swallowed the
            // next line.
            QVERIFY(f.WriteString(u"Personal", u"Title", QStringLiteral("after")));
            QVERIFY(f.Flush());
        }
        const ProfileFile f(ini);
        QCOMPARE(f.ReadString(u"Personal", u"Name", QStringLiteral("<default>")), value);
        QCOMPARE(Values(f.ReadSection(u"Personal")), (QStringList{value, QStringLiteral("after")}));
    }

    void writesThatWouldBreakTheFileAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // A line break would let the value start a forged Printer section, so the write is
        // refused.
        QTest::newRow("line break in value") << "MRU" << "F0" << "/tmp/a\n[Printer]\nTopMarginNudge=8";
        QTest::newRow("carriage return in value") << "MRU" << "F0" << "a\rb";
        QTest::newRow("equals in key") << "MRU" << "F=0" << "x";
        QTest::newRow("key like a header") << "MRU" << "[F0" << "x";
        QTest::newRow("key like a comment") << "MRU" << ";F0" << "x";
        QTest::newRow("empty key") << "MRU" << " " << "x";
        QTest::newRow("bracket in section") << "M]RU" << "F0" << "x";
        QTest::newRow("empty section") << "" << "F0" << "x";
    }
    void writesThatWouldBreakTheFileAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        WriteFile(ini, "[MRU]\nF0=/home/a.pnr\n");
        ProfileFile f(ini);
        QVERIFY(!f.WriteString(section, key, value));
        // A refused write leaves nothing pending and the file as it was.
        QVERIFY(!f.IsModified());
        QCOMPARE(f.ReadString(u"MRU", u"F0", QString()), QStringLiteral("/home/a.pnr"));
        // No Printer section may have come from the line-break value.
        QCOMPARE(f.ReadSection(u"Printer").size(), std::size_t(0));
    }

    void readSectionGivesKeyLinesInFileOrder()
    {
        WriteFile(ini, "[mru]\n"
                       "F1=/b.pnr\n"
                       "; a comment\n"
                       "no equals sign\n"
                       "F0=/dir/a=b.pnr\n"
                       "Other = /c.pnr \n"
                       "[Next]\n"
                       "F9=/z.pnr\n"
                       "[MRU]\n"
                       "F5=/second-section.pnr\n");
        // Only the first section named MRU, in any case, counts. Comments and lines without = are
        // skipped, the value keeps everything after the first =, and blanks around key and value
        // go.
        const auto entries = ProfileFile(ini).ReadSection(u"MRU");
        QCOMPARE(Keys(entries), (QStringList{"F1", "F0", "Other"}));
        QCOMPARE(Values(entries), (QStringList{"/b.pnr", "/dir/a=b.pnr", "/c.pnr"}));
    }

    void eraseSectionRemovesItWhereverItIs()
    {
        WriteFile(ini, "[MRU]\nF0=/a.pnr\n; comment of MRU\n\n[Layout]\nAcross=2\n[mru]\nF7=/b.pnr\n");
        ProfileFile f(ini);
        // Erasing under another spelling removes both the MRU and mru sections, along with the
        // first one's comment and blank line.
        f.EraseSection(u"Mru");
        QVERIFY(!f.SectionExists(u"MRU"));
        QVERIFY(f.WriteString(u"MRU", u"F0", QStringLiteral("/c.pnr")));
        // Erasing a missing section changes nothing.
        f.EraseSection(u"Missing");
        QVERIFY(f.Flush());
        // The rewritten MRU goes to the end after a blank line, as any new section does.
        QCOMPARE(ReadFile(ini), QByteArray("[Layout]\nAcross=2\n\n[MRU]\nF0=/c.pnr\n"));
    }

    // A file from the earlier program: its code page, line ends and bytes
    // of the lines that did not change stay as they were.
    void updateKeepsEncodingAndLineEnds()
    {
        // Single-byte é and ü as a code page stores them, which is not valid UTF-8.
        const QByteArray company = "Caf\xe9 M\xfcller";
        WriteFile(ini, "[Personal]\r\nCompany=" + company + "\r\nName=x\r\n");
        ProfileFile f(ini);
        QCOMPARE(f.ReadString(u"Personal", u"Company", QString()), QStringLiteral("Caf\u00e9 M\u00fcller"));
        QVERIFY(f.WriteString(u"Personal", u"Name", QStringLiteral("Jos\u00e9")));
        QVERIFY(f.Flush());
        // Only the changed line is rewritten, in the same code page and with CRLF line ends kept.
        QCOMPARE(ReadFile(ini), "[Personal]\r\nCompany=" + company + "\r\nName=Jos\xe9\r\n");

        // Text the code page cannot hold turns the file into UTF-8 as a whole.
        ProfileFile g(ini);
        QVERIFY(g.WriteString(u"Personal", u"Title", QStringLiteral("\u65e5\u672c")));
        QVERIFY(g.Flush());
        const ProfileFile h(ini);
        QCOMPARE(h.ReadString(u"Personal", u"Company", QString()), QStringLiteral("Caf\u00e9 M\u00fcller"));
        QCOMPARE(h.ReadString(u"Personal", u"Title", QString()), QStringLiteral("\u65e5\u672c"));
    }

    void failedWriteLeavesTheOldFile()
    {
        WriteFile(ini, "[Personal]\nName=Ann\n");
        const QByteArray before = ReadFile(ini);
        ProfileFile f(ini);
        // Larger than the file-size limit below: the write fails halfway.
        QVERIFY(f.WriteString(u"Personal", u"Address1", QString(20000, QLatin1Char('a'))));

        // The file-size limit drops to 4096 bytes around the flush alone. SIGXFSZ is ignored so
        // that going over the limit makes the write fail instead of ending the process, and both
        // are restored before any check.
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool flushed = f.Flush();
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!flushed);
        // The old file is intact and no temporary file is left beside it.
        QCOMPARE(ReadFile(ini), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("PNR.INI")});
        // The changes are still there; once writing works they reach the file.
        QVERIFY(f.IsModified());
        QVERIFY(f.Flush());
        QCOMPARE(ProfileFile(ini).ReadString(u"Personal", u"Address1", QString()).size(), 20000);
        QCOMPARE(ProfileFile(ini).ReadString(u"Personal", u"Name", QString()), QStringLiteral("Ann"));
    }
};

QTEST_APPLESS_MAIN(ProfileFileTest)
#include "ProfileFileTest.moc"
