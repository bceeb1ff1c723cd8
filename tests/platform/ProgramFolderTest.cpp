// Where the program keeps its files: PENNARO_HOME when set, the program's
// own folder only for a portable copy (one that already holds PNR.INI), the
// user's data folder otherwise - never an installed program's bin folder
// merely because it can be written (as root can).

#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace pennaro;

// Each test runs with HOME set to a temporary folder, so the user-data fallback lands in a
// throwaway place. PENNARO_HOME is cleared before every test, so only the test that sets it sees
// it.
class ProgramFolderTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // The HOME value from before the test case, put back in cleanupTestCase.
    QByteArray savedHome;

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
    }
    void cleanupTestCase()
    {
        qputenv("HOME", savedHome);
    }
    void init()
    {
        qunsetenv("PENNARO_HOME");
    }

    void writableProgramFolderWithoutIniIsNotUsed()
    {
        const QString programDir = QCoreApplication::applicationDirPath();
        // The test only means something when the program's folder can be written: being writable
        // alone must not make it the choice.
        QVERIFY(QFileInfo(programDir).isWritable());
        // An existing PNR.INI would make the folder a portable copy, so the test cannot run.
        if (QFile::exists(programDir + QStringLiteral("/PNR.INI")))
            QSKIP("the test program's folder already holds a PNR.INI");
        const QString expected = home.path() + QStringLiteral("/.local/share/pennaro/");
        QCOMPARE(ProgramFolder(), expected);
        // ProgramFolder creates the user-data folder it returns.
        QVERIFY(QFileInfo(expected).isDir());
        // Nothing was created beside the program.
        QVERIFY(!QFile::exists(programDir + QStringLiteral("/PNR.INI")));
    }

    void portableCopyKeepsItsFolder()
    {
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString ini = programDir + QStringLiteral("/PNR.INI");
        if (QFile::exists(ini))
            QSKIP("the test program's folder already holds a PNR.INI");
        QFile marker(ini);
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        // The guard removes the marker even when the QCOMPARE below fails and returns early.
        const auto removeMarker = qScopeGuard([&] { QFile::remove(ini); });
        // The expected result is the cleaned program folder path with a trailing slash.
        QCOMPARE(ProgramFolder(), QDir::cleanPath(programDir) + QLatin1Char('/'));
    }

    void folderNamedPnrIniIsNoPortableCopy()
    {
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString ini = programDir + QStringLiteral("/PNR.INI");
        if (QFile::exists(ini))
            QSKIP("the test program's folder already holds a PNR.INI");
        // A directory named PNR.INI must not count; only a file marks a portable copy.
        QVERIFY(QDir().mkdir(ini));
        const auto removeMarker = qScopeGuard([&] { QDir().rmdir(ini); });
        QCOMPARE(ProgramFolder(), home.path() + QStringLiteral("/.local/share/pennaro/"));
    }

    void homeVariableWinsOverBoth()
    {
        QTemporaryDir own;
        QVERIFY(own.isValid());
        // The nested path does not exist yet, so the check below shows that ProgramFolder creates
        // every level of it.
        const QString folder = own.path() + QStringLiteral("/nested/home");
        qputenv("PENNARO_HOME", folder.toLocal8Bit());
        QCOMPARE(ProgramFolder(), folder + QLatin1Char('/'));
        QVERIFY(QFileInfo(folder).isDir());
    }
};

QTEST_MAIN(ProgramFolderTest)
#include "ProgramFolderTest.moc"
