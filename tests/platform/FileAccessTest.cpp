// The file guard: atomic writes that never cut or lose the old file, reads of
// regular files only, file names as the system's bytes, and the companion
// file's name and its old shared form.

#include "files/CompanionFile.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pennaro;

namespace {

// Reads with a 1 GiB limit, far above any file here, and keeps only the bytes, ignoring ok,
// missing and reason.
QByteArray Slurp(const QString& name)
{
    const ReadResult r = ReadRegularFile(name, 1 << 30);
    return r.bytes;
}

// Files other than the target left in a folder: an interrupted write must
// not leave its temporary file behind.
QStringList Others(const QString& folder, const QString& keep)
{
    // Hidden and system entries are listed too, so a leftover temporary file is found whatever its
    // name looks like.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(keep);
    return names;
}

} // namespace

class FileAccessTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs after every test function, so a check that fails between setting and clearing the fault
    // hook cannot leave it set for later tests.
    void cleanup() { SetWriteFaultForTesting({}); }

    void aFailureAtAnyStepKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("replaced");
        // Each row fails one step of the write with the given errno. Only the failure after the
        // rename leaves the new content in place.
        QTest::newRow("create") << int(WriteStep::Create) << ENOSPC << false;
        QTest::newRow("write") << int(WriteStep::Write) << ENOSPC << false;
        QTest::newRow("sync") << int(WriteStep::Sync) << EIO << false;
        QTest::newRow("close") << int(WriteStep::Close) << EDQUOT << false;
        QTest::newRow("rename") << int(WriteStep::Rename) << EXDEV << false;
        // The new file is in place, but its name may not survive a power
        // cut: still a failure to report.
        QTest::newRow("sync folder") << int(WriteStep::SyncFolder) << EIO << true;
    }
    void aFailureAtAnyStepKeepsTheOldFile()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(bool, replaced);
        const QString target = dir.filePath(QStringLiteral("design.PNR"));
        const QByteArray old(8192, 'o');
        QVERIFY(WriteFileAtomically(target, old).ok);
        ::chmod(QFile::encodeName(target).constData(), 0640);

        // The hook returns the errno for the chosen step and 0, meaning go on, for every other
        // step. The chmod above gives 0640, which the surviving file, old or new, must still
        // carry.
        SetWriteFaultForTesting([&](WriteStep s) { return int(s) == step ? error : 0; });
        const WriteResult r = WriteFileAtomically(target, QByteArray(20000, 'n'));
        SetWriteFaultForTesting({});
        QVERIFY(!r.ok);
        // The reason must be the system's text for the injected errno.
        QCOMPARE(r.reason, QString::fromLocal8Bit(std::strerror(error)));
        QCOMPARE(Slurp(target), replaced ? QByteArray(20000, 'n') : old);
        // No temporary file may be left beside the target after any failed step.
        QCOMPARE(Others(dir.path(), QStringLiteral("design.PNR")), QStringList());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        // Every row and test shares the directory, so the target is removed before the next row.
        QFile::remove(target);
    }

    void aFullFilesystemKeepsTheOldFile()
    {
        // A real full disk: a tiny tmpfs, where this test may mount one.
        const QString mountPoint = dir.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(mountPoint));
        // Mounting needs a privilege that ordinary users lack, so the test skips rather than fails
        // without it.
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a small tmpfs is not allowed here");
        // Unmounts on any way out of the function, including the early return of a failed check.
        struct Unmount {
            QByteArray path;
            ~Unmount() { ::umount(path.constData()); }
        } unmount{QFile::encodeName(mountPoint)};
        const QString target = mountPoint + QStringLiteral("/card.PNR");
        const QByteArray old(8192, 'o');
        QVERIFY(WriteFileAtomically(target, old).ok);
        // Fill what is left.
        QVERIFY(!WriteFileAtomically(mountPoint + QStringLiteral("/filler"), QByteArray(1 << 20, 'f')).ok);
        {
            // The 1 MiB write above must fail on the 64 KiB file system and leave nothing behind.
            // filler2 then takes 4 KiB blocks until a write or flush falls short, so no room is
            // left.
            QFile filler(mountPoint + QStringLiteral("/filler2"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            while (filler.write(QByteArray(4096, 'f')) == 4096 && filler.flush()) {
            }
        }
        const WriteResult r = WriteFileAtomically(target, QByteArray(40000, 'n'));
        QVERIFY(!r.ok);
        // Running out of space must come through as ENOSPC's text.
        QCOMPARE(r.reason, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QCOMPARE(Slurp(target), old);
        // Only filler2 may remain beside card.PNR: the failed writes left no temporary or partial
        // file.
        QCOMPARE(Others(mountPoint, QStringLiteral("card.PNR")), QStringList{QStringLiteral("filler2")});
    }

    void writesKeepLinksAndRefuseWhatIsNoFile()
    {
        const QString real = dir.filePath(QStringLiteral("real.PNR"));
        const QString link = dir.filePath(QStringLiteral("link.PNR"));
        QVERIFY(WriteFileAtomically(real, "old").ok);
        QVERIFY(QFile::link(real, link));
        // Writing through a symlink replaces the file it points to and leaves the link a symlink.
        QVERIFY(WriteFileAtomically(link, "new").ok);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(Slurp(real), QByteArray("new"));
        // Renaming over a device or a folder would replace it.
        QVERIFY(!WriteFileAtomically(QStringLiteral("/dev/full"), "x").ok);
        QVERIFY(!WriteFileAtomically(dir.path(), "x").ok);
    }

    void readsOnlyRegularFilesWithinTheLimit()
    {
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString big = dir.filePath(QStringLiteral("big"));
        QVERIFY(WriteFileAtomically(big, QByteArray(1001, 'b')).ok);
        struct Case {
            QString name;
            qint64 limit;
            bool ok, missing;
        };
        // Each case gives a name, a size limit, whether the read succeeds and whether the file is
        // reported missing. The 1001-byte file fails with a limit of 1000 and passes with 1001, so
        // the limit is inclusive.
        const Case cases[] = {
            {QStringLiteral("/dev/zero"), 1000, false, false}, // never reads gigabytes
            {fifo, 1000, false, false},                         // never blocks
            {dir.path(), 1000, false, false},
            {big, 1000, false, false},
            {big, 1001, true, false},
            {dir.filePath(QStringLiteral("none")), 1000, false, true},
        };
        for (const Case& c : cases) {
            const ReadResult r = ReadRegularFile(c.name, c.limit);
            QVERIFY2(r.ok == c.ok && r.missing == c.missing, qPrintable(c.name));
            // Every failure must give a reason.
            QVERIFY(c.ok || !r.reason.isEmpty());
        }
    }

    void fileNamesKeepTheirBytes()
    {
        // The raw name ends in a single byte that is not valid UTF-8. Decoding and then encoding
        // the name must give the same bytes back.
        const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.pnr";
        const QString name = DecodeFileName(raw);
        QCOMPARE(EncodeFileName(name), raw);
        // Well-formed multi-byte UTF-8 must also survive the round trip unchanged.
        QCOMPARE(EncodeFileName(DecodeFileName("na\xc3\xafve \xf0\x9f\x98\x80")), QByteArray("na\xc3\xafve \xf0\x9f\x98\x80"));
        QVERIFY(WriteFileAtomically(name, "design").ok);
        // The file carries the very bytes given, not a replacement character.
        QVERIFY(::access(raw.constData(), F_OK) == 0);
        QCOMPARE(Slurp(name), QByteArray("design"));
        ::unlink(raw.constData());
    }

    void companionIsCutAtTheFileNamesFirstDot_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("companion");
        // The folder part is kept, the file name is cut at its first dot and .PNE is appended.
        // card.v2.pnr becomes card.PNE, and a name without a dot just gains .PNE.
        QTest::newRow("plain") << "/home/u/cards/card.pnr" << "/home/u/cards/card.PNE";
        QTest::newRow("dotted folder") << "/home/u/.local/share/pennaro/saved/BC0001.PNR"
                                       << "/home/u/.local/share/pennaro/saved/BC0001.PNE";
        QTest::newRow("two dots") << "/x/My.Cards/card.v2.pnr" << "/x/My.Cards/card.PNE";
        QTest::newRow("no dot") << "/x/card" << "/x/card.PNE";
    }
    void companionIsCutAtTheFileNamesFirstDot()
    {
        QFETCH(QString, design);
        QFETCH(QString, companion);
        QCOMPARE(CompanionFileName(design), companion);
    }

    void oldSharedCompanionIsReadButNeverShared()
    {
        // Two designs in a dotted folder, as the default folder is.
        const QString folder = dir.filePath(QStringLiteral("my.cards"));
        QVERIFY(QDir().mkpath(folder));
        const QString a = folder + QStringLiteral("/a.PNR"), b = folder + QStringLiteral("/b.PNR");
        // The old form is cut at the folder's dot here, giving my.PNE beside the folder for both
        // a.PNR and b.PNR.
        const QString legacy = LegacyCompanionFileName(a);
        QCOMPARE(legacy, dir.filePath(QStringLiteral("my.PNE")));
        QVERIFY(WriteFileAtomically(legacy, "/art/old.bmp\r\n").ok);
        // The trailing CR LF is dropped when the old file is read for a.
        QCOMPARE(ReadCompanionFile(a), QStringLiteral("/art/old.bmp"));

        // One design's save no longer touches the other's background.
        WriteCompanionFile(a, QStringLiteral("/art/a.png"));
        // b's empty background must read back empty, not fall through to the old shared file that
        // is still present.
        WriteCompanionFile(b, QString());
        QCOMPARE(ReadCompanionFile(a), QStringLiteral("/art/a.png"));
        QCOMPARE(ReadCompanionFile(b), QString());
        // The old shared file must stay unchanged, byte for byte.
        QCOMPARE(Slurp(legacy), QByteArray("/art/old.bmp\r\n"));
        // Without the old file, an empty background leaves no file at all.
        QFile::remove(legacy);
        WriteCompanionFile(b, QString());
        QVERIFY(!QFile::exists(CompanionFileName(b)));
    }
};

QTEST_GUILESS_MAIN(FileAccessTest)
#include "FileAccessTest.moc"
