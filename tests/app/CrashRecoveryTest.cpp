// Crash recovery: the recovery file, the sets and their locks, the window's
// writes and removals, the offer at start, and a copy of the program killed
// with SIGKILL after an edit whose restart finds the edit.

#include "app/CrashRecovery.h"
#include "app/Main.h"
#include "controls/ShellDialogs.h"
#include "elements/graphics/Gbcshape.h"
#include "platform/CommonDialogs.h"
#include "platform/FileAccess.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <utime.h>

using namespace pennaro;

namespace {

// The files of a folder, by name.
QStringList FilesIn(const QString& folder)
{
    // Hidden is included so dot-files are counted too. Sorting by name makes the list comparable
    // with literal lists in QCOMPARE.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Matches only names ending in .recovery, so lock files in the same folder are left out; tests use
// it where locks may still be present.
QStringList RecoveryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name);
}

// The shape is owned by the panel's element owner and gets Loaded before it is placed at r. The
// recovery tests treat each call as an edit that makes the window's changes unsaved.
void AddShape(TMainScreen& w, QRect r)
{
    auto* e = new TBCShapes(w.BusinessCardPanel->ElementOwner());
    e->Loaded();
    w.BusinessCardPanel->AddNewElement(e, r);
}

// A design of three shapes with background art, saved at path.
void WriteDesign(const QString& path, const QString& art)
{
    // A separate window builds and saves the design, so the window under test is untouched. The
    // shapes sit at x = 20, 80 and 140, each 40 wide, so their centres do not overlap for the
    // child's click.
    TMainScreen other;
    for (int i = 0; i < 3; ++i)
        AddShape(other, QRect(20 + 60 * i, 40, 40, 30));
    other.Document().SetBackgroundFileName(art);
    other.SaveBCFile(path);
}

// Sets both access and modification time. Orphans are ordered by this time, so tests can fix their
// order. QVERIFY here returns from this helper only, not from the calling test.
void SetWritten(const QString& path, qint64 secondsSinceEpoch)
{
    const utimbuf times{secondsSinceEpoch, secondsSinceEpoch};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

// What the child started by the end-to-end tests does: the program's own
// start (the window, its recovery, an offer of nothing), then an edit by
// mouse and key, then it runs until it is killed.
int RunEditingCopy(int argc, char** argv)
{
    // The child needs its own QApplication, because main returns into this function before it
    // makes one.
    QApplication app(argc, argv);
    // argv[2] is the design path passed by StartEditingCopy; main checks argc == 3 before calling
    // here.
    const QString design = QString::fromLocal8Bit(argv[2]);
    // Every message goes to standard output and every question is answered false, so no box waits
    // for a user.
    SetMessageHandler([](const QString& kind, const QString& text, const QString&) {
        std::cout << "message: " << kind.toStdString() << ": " << text.toStdString() << std::endl;
        return false;
    });
    TMainScreen window;
    // No folder is passed, so the store uses the folder derived from the environment
    // StartEditingCopy sets.
    TCrashRecovery recovery(window);
    // Lets a termination signal end in a last write; aTerminatedCopyKeepsItsEdit relies on this
    // with a one-hour interval.
    recovery.WriteOnTermination();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 3;
    // Called before opening, in the order of a normal start; the test's recovery folder holds no
    // sets yet, so nothing is offered.
    recovery.OfferRestore();
    window.OpenBCFile(design);
    TGBasePanel* panel = window.BusinessCardPanel;
    // The distinct exit codes 3, 4 and 5 tell the parent which step failed. WriteDesign saved
    // three shapes, so another count means the file did not open as expected.
    if (panel->Elements().size() != 3)
        return 4;
    panel->setFocus();
    // Clicking the middle shape's centre selects it, and Delete then removes it. That leaves two
    // shapes and unsaved changes.
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, panel->Elements()[1]->BoundsRect().center());
    QTest::keyClick(panel, Qt::Key_Delete);
    if (panel->Elements().size() != 2 || !window.ChangesMade())
        return 5;
    // The parent waits for this line before it looks for a recovery file or sends a signal, so it
    // must follow the edit.
    std::cout << "edited" << std::endl;
    // Runs the event loop, where timed recovery writes happen, until a signal ends the process.
    return app.exec();
}

} // namespace

class CrashRecoveryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Set by init to state/pennaro/recovery, the same folder the child reaches through
    // XDG_STATE_HOME.
    QString folder; // the recovery folder of the test
    // Each message is recorded as "kind: text", in the order shown.
    QStringList messages;
    // Answers for questions, taken from the front; once the list is empty, every question gets
    // false.
    QList<bool> answers;
    // Paths handed to file dialogs in order; an empty string once none are queued.
    QStringList dialogPaths;

    // Names a path inside the temporary dir, which init replaces for each test.
    QString Path(const QString& name) const { return dir->filePath(name); }

    // A set left by a copy that is gone: its lock released, its file kept.
    QString LeaveSet(const RecoveredDesign& design, qint64 writtenAt)
    {
        // The lambdas give QVERIFY a void function to return from, since this helper returns a
        // QString. When gone is destroyed at return, its lock is released and its file stays.
        RecoveryStore gone(folder);
        [&] { QVERIFY(gone.Claim()); }();
        [&] { QVERIFY(gone.Write(EncodeRecoveryFile(design)).ok); }();
        // Backdating after the write fixes the time TakeOrphans sorts by.
        SetWritten(gone.OwnFile(), writtenAt);
        return gone.OwnFile();
    }

    QByteArray DesignOf(int shapes)
    {
        // Yields real design bytes with a chosen number of shapes, so a restored set can be
        // checked by its element count.
        TMainScreen other;
        for (int i = 0; i < shapes; ++i)
            AddShape(other, QRect(10 + 30 * i, 10, 20, 20));
        return other.Document().DesignBytes();
    }

    // Starts the program's stand-in as a child that edits design; it has
    // its own home, state and runtime folders.
    std::unique_ptr<QProcess> StartEditingCopy(const QString& design, int intervalMs)
    {
        // HOME, state and runtime folders point into the temporary dir, so the child's recovery
        // folder is folder. The child is this same test binary, which main sends to RunEditingCopy
        // on --editing-copy.
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path(QStringLiteral("run")));
        env.insert(QStringLiteral("PENNARO_HOME"), Path(QStringLiteral("pennaro")));
        env.insert(QStringLiteral("PENNARO_RECOVERY_INTERVAL_MS"), QString::number(intervalMs));
        child->setProcessEnvironment(env);
        // The child's stderr joins the test output, while stdout stays readable for the "edited"
        // line.
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--editing-copy"), design});
        return child;
    }

private slots:
    void initTestCase()
    {
        // Installed once for all tests; init clears what it records and answers between tests.
        SetMessageHandler([this](const QString& kind, const QString& text, const QString&) {
            messages << kind + QStringLiteral(": ") + text;
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        // Stands in for the file dialog: it returns the next queued path, or an empty string when
        // none is queued.
        SetFileDialogHandler(
            [this](const FileDialogRequest&) { return dialogPaths.isEmpty() ? QString() : dialogPaths.takeFirst(); });
    }
    void init()
    {
        // A fresh temporary dir per test, so no test sees another's sets or locks.
        dir = std::make_unique<QTemporaryDir>();
        for (const char* sub : {"home", "state", "run", "pennaro"})
            QVERIFY(QDir().mkpath(Path(QLatin1String(sub))));
        // The runtime folder gets mode 0700, the mode the XDG base directory rules ask of
        // XDG_RUNTIME_DIR.
        QVERIFY(::chmod(QFile::encodeName(Path(QStringLiteral("run"))).constData(), 0700) == 0);
        qputenv("PENNARO_HOME", QFile::encodeName(Path(QStringLiteral("pennaro"))));
        // Not created here; theFolderIsPrivate expects Claim to leave it with mode 0700.
        folder = Path(QStringLiteral("state/pennaro/recovery"));
        messages.clear();
        answers.clear();
        dialogPaths.clear();
        // Tests that want a short write interval set it themselves, so no value carries over from
        // an earlier test.
        qunsetenv("PENNARO_RECOVERY_INTERVAL_MS");
    }
    // Clears any write fault hook, so one a test leaves set cannot make later writes fail.
    void cleanup() { SetWriteFaultForTesting({}); }

    void theRecoveryFileKeepsOddNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("background");
        // Rows cover null names, line breaks and carriage returns, bytes that are not UTF-8, and
        // non-Latin letters.
        QTest::newRow("unnamed, no art") << QString() << QString();
        QTest::newRow("plain") << QStringLiteral("/home/a/card.PNR") << QStringLiteral("/home/a/bg/sea.jpg");
        QTest::newRow("line breaks and blanks")
            << QStringLiteral("/tmp/a b\nfile x.pnr\n") << QStringLiteral("/tmp/\r\nart .bmp");
        QTest::newRow("not UTF-8") << DecodeFileName("/tmp/\xff\xfe card.pnr") << DecodeFileName("/tmp/\xc3(.bmp");
        QTest::newRow("letters beyond Latin")
            << QStringLiteral(u"/tmp/K\u00e4se \u2713.PNR") << QStringLiteral(u"/tmp/\u6d77.png");
    }
    void theRecoveryFileKeepsOddNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, background);
        // The explicit length keeps the embedded zero byte and what follows it. Built from the
        // literal alone, QByteArray would stop at the first zero.
        const QByteArray design("\x01\x02\n\n\0design\n", 13);
        QString reason;
        const auto back = DecodeRecoveryFile(EncodeRecoveryFile({fileName, background, design}), &reason);
        QVERIFY2(back.has_value(), qPrintable(reason));
        QCOMPARE(back->fileName, fileName);
        QCOMPARE(back->backgroundFileName, background);
        QCOMPARE(back->design, design);
        // Also compares the encoded bytes, so a name from non-UTF-8 bytes returns as the same
        // bytes on disk, not just an equal QString.
        QCOMPARE(EncodeFileName(back->fileName), EncodeFileName(fileName));
    }

    void aDamagedRecoveryFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A valid file with name /a.pnr, no background and design "D"; rows below cut or alter
        // files of this shape.
        const QByteArray good = EncodeRecoveryFile({QStringLiteral("/a.pnr"), QString(), QByteArray("D")});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a design file") << QByteArray("\x0b\x00\x00\x00", 4);
        // Keeps only the bytes before the background line, so the header stops part way.
        QTest::newRow("cut in the header") << good.left(good.indexOf("background"));
        // chopped(1) drops the single design byte, leaving nothing after the blank line.
        QTest::newRow("no design") << good.chopped(1);
        QTest::newRow("bad base64") << QByteArray("PENNARO-RECOVERY 1\nfile !!!\nbackground \n\nD");
        QTest::newRow("lines swapped") << QByteArray("PENNARO-RECOVERY 1\nbackground \nfile \n\nD");
        QTest::newRow("a name with a zero byte") << QByteArray("PENNARO-RECOVERY 1\nfile YQBi\nbackground \n\nD");
        QTest::newRow("no blank line") << QByteArray("PENNARO-RECOVERY 1\nfile \nbackground \nD");
    }
    void aDamagedRecoveryFileIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QString reason;
        QVERIFY(!DecodeRecoveryFile(bytes, &reason).has_value());
        // A refusal must also give a reason, which is passed on to the user's message.
        QVERIFY(!reason.isEmpty());
    }

    void theFolderIsTheUsersStateFolder_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("expected");
        // An absolute value with a trailing slash yields one separator. Unset or relative values
        // fall back to HOME/.local/state, and HOME is filled in at the compare.
        QTest::newRow("set") << QByteArray("/var/tmp/st/") << QStringLiteral("/var/tmp/st/pennaro/recovery");
        QTest::newRow("unset") << QByteArray() << QStringLiteral("HOME/.local/state/pennaro/recovery");
        QTest::newRow("relative, so ignored")
            << QByteArray("state") << QStringLiteral("HOME/.local/state/pennaro/recovery");
    }
    void theFolderIsTheUsersStateFolder()
    {
        QFETCH(QByteArray, state);
        QFETCH(QString, expected);
        // hadState records whether the variable was set at all, so an unset variable is restored
        // as unset, not as empty.
        const QByteArray home = qgetenv("HOME"), oldState = qgetenv("XDG_STATE_HOME");
        const bool hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
        qputenv("HOME", QFile::encodeName(Path(QStringLiteral("home"))));
        if (state.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", state);
        // The environment is restored before QCOMPARE, because a failing QCOMPARE returns at once
        // and would leave it changed for later tests.
        const QString folderNow = RecoveryFolder();
        qputenv("HOME", home);
        if (hadState)
            qputenv("XDG_STATE_HOME", oldState);
        else
            qunsetenv("XDG_STATE_HOME");
        QCOMPARE(folderNow, QString(expected).replace(QStringLiteral("HOME"), Path(QStringLiteral("home"))));
    }

    void theFolderIsPrivate()
    {
        // Gives the folder's permission bits, or -1 when stat fails.
        auto mode = [&] {
            struct stat st {};
            return ::stat(QFile::encodeName(folder).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        RecoveryStore store(folder);
        QVERIFY(store.Claim());
        QCOMPARE(mode(), 0700);
        store.End();
        // One opened to others is closed again.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        RecoveryStore again(folder);
        QVERIFY(again.Claim());
        QCOMPARE(mode(), 0700);
        again.End();
        // A link in its place is nobody's folder to trust.
        const QString elsewhere = Path(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(elsewhere, folder));
        RecoveryStore linked(folder);
        QVERIFY(!linked.Claim());
        QVERIFY(!linked.Problem().isEmpty());
        QVERIFY(!linked.Write("x").ok);
        QCOMPARE(FilesIn(elsewhere), QStringList());
    }

    void aRunningCopysSetIsNeverOffered()
    {
        // Held in a unique_ptr so the copy can be ended by reset without End, as a crash would end
        // it.
        auto first = std::make_unique<RecoveryStore>(folder);
        QVERIFY(first->Claim());
        QVERIFY(first->Write(EncodeRecoveryFile({QStringLiteral("/a.pnr"), QString(), "A"})).ok);
        RecoveryStore second(folder);
        QVERIFY(second.Claim());
        QVERIFY(second.OwnFile() != first->OwnFile());
        // The first copy still holds its lock, so its file is not offered.
        QVERIFY(second.TakeOrphans().empty());

        // The first copy ends without a clean exit: its file waits.
        const QString left = first->OwnFile();
        // Destroying without End releases the lock and keeps the file, which is how a killed copy
        // looks to the others.
        first.reset();
        std::vector<RecoveryStore::Orphan> orphans = second.TakeOrphans();
        QCOMPARE(orphans.size(), std::size_t(1));
        // 1 << 20 caps the read at 1048576 bytes, ample for these small files.
        QCOMPARE(second.Read(orphans[0]).bytes, ReadRegularFile(left, 1 << 20).bytes);
        // While one copy holds it, no other copy is offered it.
        RecoveryStore third(folder);
        QVERIFY(third.Claim());
        // second has taken the orphan, so third sees nothing; after Discard removes the file there
        // is still nothing.
        QVERIFY(third.TakeOrphans().empty());
        second.Discard(orphans[0]);
        QVERIFY(!QFile::exists(left));
        QVERIFY(third.TakeOrphans().empty());

        // A clean exit leaves nothing behind.
        second.End();
        third.End();
        QCOMPARE(FilesIn(folder), QStringList());
    }

    void orphansComeNewestFirst()
    {
        // Written out of order (1000000, 2000000, 1500000 seconds), so the expected order comes
        // from the times, not from creation.
        LeaveSet({QStringLiteral("/older.pnr"), QString(), "O"}, 1000000);
        LeaveSet({QStringLiteral("/newer.pnr"), QString(), "N"}, 2000000);
        LeaveSet({QStringLiteral("/middle.pnr"), QString(), "M"}, 1500000);
        // A copy that was killed before it wrote anything leaves only its lock.
        QVERIFY(WriteFileAtomically(folder + QStringLiteral("/0123456789abcdef0123456789abcdef.lock"), {}).ok);
        QCOMPARE(FilesIn(folder).size(), 7);
        RecoveryStore store(folder);
        QVERIFY(store.Claim());
        std::vector<RecoveryStore::Orphan> orphans = store.TakeOrphans();
        QCOMPARE(orphans.size(), std::size_t(3));
        QStringList names;
        for (const auto& o : orphans)
            names << DecodeRecoveryFile(store.Read(o).bytes, nullptr)->fileName;
        QCOMPARE(names, (QStringList{"/newer.pnr", "/middle.pnr", "/older.pnr"}));
        // Taking the orphans removes the lone lock and Claim added this store's lock: 7 - 1 + 1 =
        // 7.
        QCOMPARE(FilesIn(folder).size(), 7); // the lone lock went, this copy's came
        orphans.clear();
        store.End();
    }

    void writesWhileChangedAndRemovesOnSaveCancelAndExit()
    {
        // A 20 ms interval lets timed writes happen within the short waits below.
        qputenv("PENNARO_RECOVERY_INTERVAL_MS", "20");
        const QString design = Path(QStringLiteral("designs/card.pnr"));
        QVERIFY(QDir().mkpath(Path(QStringLiteral("designs"))));
        TMainScreen w;
        TCrashRecovery recovery(w, folder);
        QSignalSpy written(&recovery, &TCrashRecovery::Written);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // 100 ms is five intervals; with nothing unsaved, nothing may be written.
        QTest::qWait(100);
        QCOMPARE(written.count(), 0); // nothing unsaved, nothing written

        AddShape(w, QRect(20, 20, 40, 30));
        QTRY_COMPARE(written.count(), 1);
        const QString file = recovery.Store().OwnFile();
        auto kept = DecodeRecoveryFile(ReadRegularFile(file, 1 << 20).bytes, nullptr);
        QVERIFY(kept.has_value());
        QCOMPARE(kept->design, w.Document().DesignBytes());
        QCOMPARE(kept->fileName, QString());
        // Five more intervals with the same design; the count must stay at 1.
        QTest::qWait(100);
        QCOMPARE(written.count(), 1); // the same bytes are not written again

        // Saved: nothing to recover; the design's folder holds the design only.
        dialogPaths << design;
        QVERIFY(w.mnuSaveAsClick());
        QVERIFY(!QFile::exists(file));
        // Only the design sits in its folder; no recovery or temporary file is left beside it.
        QCOMPARE(FilesIn(Path(QStringLiteral("designs"))), QStringList{"card.pnr"});

        AddShape(w, QRect(80, 20, 40, 30));
        QTRY_COMPARE(written.count(), 2);
        kept = DecodeRecoveryFile(ReadRegularFile(file, 1 << 20).bytes, nullptr);
        // After the save, the recovery file records the design's name.
        QCOMPARE(kept->fileName, design);
        QCOMPARE(FilesIn(Path(QStringLiteral("designs"))), QStringList{"card.pnr"});
        // Queued before the call, because the question is asked inside CancelbuttonClick.
        answers << true; // "Cancel all changes?"
        w.CancelbuttonClick();
        QVERIFY(!w.ChangesMade());
        QVERIFY(!QFile::exists(file));

        // An exit that gives the changes up leaves nothing behind.
        AddShape(w, QRect(140, 20, 40, 30));
        QTRY_COMPARE(written.count(), 3);
        answers << false; // "Save changes?"
        QVERIFY(w.close());
        QCOMPARE(FilesIn(folder), QStringList());
        // Three intervals after the close; no timed write may bring a file back.
        QTest::qWait(60);
        QCOMPARE(FilesIn(folder), QStringList());
    }

    void aFailedWriteIsToldOnceAndNoBoxOpens()
    {
        // A 10 ms interval makes repeated attempts come quickly.
        qputenv("PENNARO_RECOVERY_INTERVAL_MS", "10");
        TMainScreen w;
        TCrashRecovery recovery(w, folder);
        QStringList told;
        recovery.ReportProblem = [&](const QString& problem) { told << problem; };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int attempts = 0;
        // Fails only the Create step with ENOSPC and counts the attempts; returning 0 lets the
        // other steps run.
        SetWriteFaultForTesting([&](WriteStep step) {
            if (step != WriteStep::Create)
                return 0;
            ++attempts;
            return ENOSPC;
        });
        AddShape(w, QRect(20, 20, 40, 30));
        // At least five failed attempts, yet one report and no message box: messages stays empty.
        QTRY_VERIFY(attempts >= 5);
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        QCOMPARE(messages, QStringList());
        // Writing works again, then fails again: told once more.
        SetWriteFaultForTesting({});
        // With the hook cleared, a write succeeds. The test expects that success to allow one more
        // report when writing fails again, taking told to 2.
        QTRY_VERIFY(QFile::exists(recovery.Store().OwnFile()));
        attempts = 0;
        SetWriteFaultForTesting([&](WriteStep step) {
            if (step != WriteStep::Create)
                return 0;
            ++attempts;
            return ENOSPC;
        });
        AddShape(w, QRect(80, 20, 40, 30)); // (lets events run)
        QTRY_VERIFY(attempts >= 3);
        QCOMPARE(told.size(), 2);
        SetWriteFaultForTesting({});
        // Marks the design saved, so the window's destruction at the end of the test meets no
        // unsaved changes.
        w.SetChangesMade(false);
    }

    void aDamagedSetIsReportedAndDiscarded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The first row is not a recovery file at all; the second is a valid recovery file whose
        // design bytes are not a design.
        QTest::newRow("no recovery file") << QByteArray("garbage");
        QTest::newRow("a damaged design") << EncodeRecoveryFile({QStringLiteral("/a.pnr"), QString(), "\xff\xff\xff"});
    }
    void aDamagedSetIsReportedAndDiscarded()
    {
        QFETCH(QByteArray, bytes);
        {
            // The inner scope destroys the store without End, leaving its file as a crashed copy
            // would.
            RecoveryStore gone(folder);
            QVERIFY(gone.Claim());
            QVERIFY(gone.Write(bytes).ok);
        }
        TMainScreen w;
        TCrashRecovery recovery(w, folder);
        w.show();
        const QByteArray before = w.Document().DesignBytes();
        recovery.OfferRestore();
        // One information message and no yes/no question. The window keeps its design and the
        // damaged set is removed.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(QStringLiteral("information: Pennaro did not close properly, and the design it "
                                                       "kept cannot be read")),
                 qPrintable(messages[0]));
        QCOMPARE(w.Document().DesignBytes(), before);
        QVERIFY(!w.ChangesMade());
        QCOMPARE(RecoveryFiles(folder), QStringList());
    }

    void noDiscardsAndTheNextOlderIsOffered()
    {
        const QString art = Path(QStringLiteral("art.png"));
        // Sets are timed 500000, 1000000 and 2000000 seconds: oldest, older, newer. Only older
        // carries art; the shape counts tell them apart on restore.
        const QString older = LeaveSet({QStringLiteral("/cards/older.pnr"), art, DesignOf(2)}, 1000000);
        const QString newer = LeaveSet({QStringLiteral("/cards/newer.pnr"), QString(), DesignOf(1)}, 2000000);
        const QString oldest = LeaveSet({QString(), QString(), DesignOf(4)}, 500000);
        TMainScreen w;
        TCrashRecovery recovery(w, folder);
        w.show();
        // No to the newest set discards it and Yes restores the next older one. The oldest is not
        // offered once one set is restored.
        answers << false << true;
        recovery.OfferRestore();
        const QString offer =
            QStringLiteral("yesno: Pennaro did not close properly. Restore the design you were working on?");
        QCOMPARE(messages, (QStringList{offer, offer}));
        QVERIFY(!QFile::exists(newer)); // No discarded it
        QCOMPARE(w.BusinessCardPanel->Elements().size(), std::size_t(2));
        QCOMPARE(w.CurrentFileName(), QStringLiteral("/cards/older.pnr"));
        QCOMPARE(w.BackgroundFileName(), art);
        QVERIFY(w.ChangesMade());
        // The title shows the restored name without its folder.
        QCOMPARE(w.windowTitle(), QStringLiteral("Pennaro - older.pnr"));
        // Taken over: this copy guards it now; the oldest waits for a later start.
        QVERIFY(!QFile::exists(older));
        QVERIFY(QFile::exists(recovery.Store().OwnFile()));
        QVERIFY(QFile::exists(oldest));
        // A command that changes nothing does not make it look saved.
        w.BusinessCardPanel->ClearSelection();
        w.Document().Commit(QStringLiteral("Select"));
        QVERIFY(w.ChangesMade());
        messages.clear();
        // No to "Save changes?"; only the oldest set, untouched, remains.
        answers << false;
        QVERIFY(w.close());
        QCOMPARE(RecoveryFiles(folder), QStringList{QFileInfo(oldest).fileName()});
    }

    // The program as the user has it: an edit, a recovery write, a SIGKILL,
    // a new start that restores the edit.
    void aKilledCopysEditIsRestored()
    {
        const QString design = Path(QStringLiteral("designs/card.pnr"));
        const QString art = Path(QStringLiteral("designs/sea.png"));
        QVERIFY(QDir().mkpath(Path(QStringLiteral("designs"))));
        // A 16 by 16 image serves as the background art file.
        QImage(16, 16, QImage::Format_RGB32).save(art);
        WriteDesign(design, art);
        // The saved bytes, to show later that the kill left the file unsaved.
        const QByteArray onDisk = ReadRegularFile(design, 1 << 20).bytes;

        std::unique_ptr<QProcess> child = StartEditingCopy(design, 50);
        QVERIFY(child->waitForStarted());
        // Waits up to 60 s for a line or for the child to end. If the child ended, the next
        // compare fails on the empty line.
        QTRY_VERIFY_WITH_TIMEOUT(child->canReadLine() || child->state() != QProcess::Running, 60000);
        QCOMPARE(child->readLine().trimmed(), QByteArray("edited"));
        // Up to 20 s for the child's first timed write.
        QTRY_COMPARE_WITH_TIMEOUT(RecoveryFiles(folder).size(), 1, 20000);
        // The running copy's set is no one else's.
        {
            // This store never claims and still sees no orphan, because the running child holds
            // its lock.
            RecoveryStore other(folder);
            QVERIFY(other.TakeOrphans().empty());
        }
        ::kill(pid_t(child->processId()), SIGKILL);
        QVERIFY(child->waitForFinished());
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);
        QCOMPARE(ReadRegularFile(design, 1 << 20).bytes, onDisk); // never saved

        // The next start, as the same user.
        qputenv("XDG_STATE_HOME", QFile::encodeName(Path(QStringLiteral("state"))));
        TMainScreen w;
        TCrashRecovery recovery(w);
        QCOMPARE(recovery.Store().Folder(), folder);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        answers << true;
        recovery.OfferRestore();
        QCOMPARE(messages,
                 QStringList{"yesno: Pennaro did not close properly. Restore the design you were working on?"});
        // The three saved shapes minus the one the child deleted.
        QCOMPARE(w.BusinessCardPanel->Elements().size(), std::size_t(2));
        QCOMPARE(w.CurrentFileName(), design);
        QCOMPARE(w.BackgroundFileName(), art);
        QVERIFY(w.ChangesMade());
        // The Save button shows while changes are unsaved.
        QVERIFY(w.Button(QStringLiteral("Savebutton"))->isVisibleTo(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Pennaro - card.pnr"));

        // Save writes the edit to the old name and ends the recovery file.
        w.mnuSaveClick();
        QVERIFY(!w.ChangesMade());
        QCOMPARE(ReadRegularFile(design, 1 << 20).bytes, w.Document().DesignBytes());
        QVERIFY(ReadRegularFile(design, 1 << 20).bytes != onDisk);
        QCOMPARE(RecoveryFiles(folder), QStringList());
        QVERIFY(w.close());
        QCOMPARE(FilesIn(folder), QStringList());
        qunsetenv("XDG_STATE_HOME");
    }

    void aTerminatedCopyKeepsItsEdit()
    {
        const QString design = Path(QStringLiteral("card.pnr"));
        WriteDesign(design, QString());
        // No timed write comes before the signal.
        std::unique_ptr<QProcess> child = StartEditingCopy(design, 3600 * 1000);
        QVERIFY(child->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(child->canReadLine() || child->state() != QProcess::Running, 60000);
        QCOMPARE(child->readLine().trimmed(), QByteArray("edited"));
        QCOMPARE(RecoveryFiles(folder), QStringList());
        ::kill(pid_t(child->processId()), SIGTERM);
        QVERIFY(child->waitForFinished());
        // The test expects an ordinary exit with code 128 plus the signal number, the shell's
        // convention for a signal death.
        QCOMPARE(child->exitCode(), 128 + SIGTERM);
        const QStringList files = RecoveryFiles(folder);
        QCOMPARE(files.size(), 1);
        const auto kept =
            DecodeRecoveryFile(ReadRegularFile(folder + QLatin1Char('/') + files[0], 1 << 20).bytes, nullptr);
        QVERIFY(kept.has_value());
        QCOMPARE(kept->fileName, design);
        // The kept design differs from the file on disk, which still holds the design before the
        // deletion.
        QVERIFY(kept->design != ReadRegularFile(design, 1 << 20).bytes);
    }
};

int main(int argc, char** argv)
{
    // argc == 3 guarantees argv[2] exists for the child.
    if (argc == 3 && std::strcmp(argv[1], "--editing-copy") == 0)
        return RunEditingCopy(argc, argv);
    // Written out instead of QTEST_MAIN, so the same binary can also run as the editing child.
    QApplication app(argc, argv);
    CrashRecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CrashRecoveryTest.moc"
