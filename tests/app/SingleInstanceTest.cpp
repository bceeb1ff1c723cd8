// A second start hands its file to the first and ends - but only to a copy
// of the same user, session and program folder, and never so that a message
// can crash, flood or nest the running copy.

#include "app/SingleInstance.h"
#include "platform/FileAccess.h"

#include <QDialog>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace pennaro;

namespace {

// A client as a later start (or anyone else of the user) would be: it
// connects, writes its bytes and keeps what the running copy answers.
struct Client {
    // Connected before connectToServer, so no reply can arrive before the slot that collects it.
    QLocalSocket socket;
    // Everything the running copy sent back, collected across every readyRead.
    QByteArray answer;

    Client(const QString& key, const QByteArray& bytes)
    {
        QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [this] { answer += socket.readAll(); });
        socket.connectToServer(key);
        // If the connection is not made within 2 seconds, nothing is written; the tests check the
        // socket state themselves afterwards.
        if (socket.waitForConnected(2000))
            socket.write(bytes);
    }
};

// Sets an environment variable for the lifetime of the object.
class EnvGuard {
public:
    // Records, at construction, whether the variable was set and what its old value was. The
    // destructor then restores that value or unsets the variable again, even when a test returns
    // early on a failure.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvGuard()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    void Set(const QByteArray& value) { qputenv(name_, value); }
    void Unset() { qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

QString UniqueKey(const char* what)
{
    static int n = 0;
    // The process id and a counter make each key unique within a run, so a row never meets a
    // socket left behind by an earlier row.
    return QStringLiteral("pennaro-%1-%2-%3").arg(QLatin1String(what)).arg(QCoreApplication::applicationPid()).arg(++n);
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsOver_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << QByteArray("/tmp/some card.pnr");
        // A name in an old 8-bit encoding arrives byte for byte, so the
        // running copy opens the same file.
        QTest::newRow("not UTF-8") << QByteArray("/tmp/caf\xe9 \xff.pnr");
    }

    void secondStartHandsOver()
    {
        QFETCH(QByteArray, path);
        // One key per data row. The tag "not UTF-8" contains blanks, which are replaced by dashes
        // in the key.
        const QString key = QStringLiteral("pennaro-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QTest::currentDataTag()).replace(' ', '-');
        SingleInstance first(key);
        QStringList received;
        first.OnHandOver = [&](const QString& f) { received << f; };
        // False means this instance did not hand anything over and is now the listener.
        QVERIFY(!first.HandOverOrListen(QString()));

        // The second copy talks to the first from another thread, as it
        // would from another process: the first's event loop must answer.
        const QString handed = DecodeFileName(path);
        bool tookOver = false;
        // The second copy blocks in its own thread while QTRY below spins the main event loop,
        // which lets the first copy accept and answer.
        std::unique_ptr<QThread> second(QThread::create([&] {
            SingleInstance copy(key);
            tookOver = copy.HandOverOrListen(handed);
        }));
        second->start();
        QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 10000);
        QVERIFY(tookOver);
        QTRY_COMPARE(received.size(), 1);
        // The comparison is made on the encoded bytes, so the not-UTF-8 row must come back exactly
        // as the bytes that were sent.
        QCOMPARE(EncodeFileName(received.first()), path);
    }

    void aStaleSocketIsTakenOver()
    {
        const QString key = QStringLiteral("pennaro-stale-%1").arg(QCoreApplication::applicationPid());
        {
            SingleInstance gone(key);
            // The first instance is destroyed at the end of this block.
            QVERIFY(!gone.HandOverOrListen(QString()));
        }
        SingleInstance next(key);
        // The name it left behind must not stop the next instance from listening.
        QVERIFY(!next.HandOverOrListen(QString()));
    }

    void messagesAreCheckedBeforeAnythingOpens_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("accepted");
        const QStringList raiseOnly{QString()};
        // One path per line, and the message ends with an empty line.
        QTest::newRow("one path") << QByteArray("/tmp/a card.pnr\n\n") << QStringList{"/tmp/a card.pnr"} << true;
        // An empty message is delivered as one empty name, which raises the window.
        QTest::newRow("no path raises the window") << QByteArray("\n") << raiseOnly << true;
        QTest::newRow("several paths") << QByteArray("/tmp/a.pnr\n/tmp/b.pnr\n/tmp/c.pnr\n\n")
                                       << QStringList{"/tmp/a.pnr", "/tmp/b.pnr", "/tmp/c.pnr"} << true;
        QTest::newRow("relative path dropped") << QByteArray("card.pnr\n/tmp/b.pnr\n\n") << QStringList{"/tmp/b.pnr"}
                                               << true;
        // The explicit length of 15 keeps the embedded NUL. The one path is dropped, which leaves
        // only the raise.
        QTest::newRow("NUL dropped") << QByteArray("/tmp/a\0b.pnr\n\n", 15) << raiseOnly << true;
        QTest::newRow("absurdly long path dropped")
            << (QByteArray("/tmp/") + QByteArray(5000, 'a') + "\n/tmp/b.pnr\n\n") << QStringList{"/tmp/b.pnr"} << true;
        QByteArray many;
        for (int i = 0; i < 40; ++i)
            many += "/tmp/" + QByteArray::number(i) + ".pnr\n";
        // With too many paths, the whole message is refused and nothing opens, not even the first
        // 39.
        QTest::newRow("too many paths refused whole") << (many + "\n") << QStringList{} << false;
        QTest::newRow("300 KB message refused whole")
            << (QByteArray("/tmp/") + QByteArray(300 * 1024, 'x') + "\n\n") << QStringList{} << false;
        QTest::newRow("300 KB without a line end refused") << QByteArray(300 * 1024, 'x') << QStringList{} << false;
        // Without the closing empty line, the message counts as unfinished and is refused.
        QTest::newRow("unfinished message cut off") << QByteArray("/tmp/a.pnr\n") << QStringList{} << false;
    }
    void messagesAreCheckedBeforeAnythingOpens()
    {
        QFETCH(QByteArray, message);
        QFETCH(QStringList, opened);
        QFETCH(bool, accepted);
        const QString key = UniqueKey("message");
        SingleInstance first(key);
        QStringList received;
        first.OnHandOver = [&](const QString& f) { received << f; };
        QVERIFY(!first.HandOverOrListen(QString()));

        Client client(key, message);
        QVERIFY(client.socket.state() != QLocalSocket::UnconnectedState);
        // Whatever it sent, the sender is done with and let go.
        QTRY_COMPARE_WITH_TIMEOUT(client.socket.state(), QLocalSocket::UnconnectedState, 10000);
        if (accepted)
            QCOMPARE(client.answer, QByteArray("ok\n"));
        else
            QVERIFY(client.answer != "ok\n");
        // Gives queued deliveries time to reach OnHandOver before the comparison.
        QTest::qWait(50);
        QCOMPARE(received, opened);
    }

    void opensWaitForThePreviousOnesPrompts()
    {
        const QString key = UniqueKey("nesting");
        SingleInstance first(key);
        QStringList received;
        int depth = 0;
        int maxDepth = 0;
        bool answeredDuringPrompt = false;
        std::vector<std::unique_ptr<Client>> clients;
        // Simulates a handler that blocks. The first open waits in a nested event loop, the way a
        // modal prompt would.
        first.OnHandOver = [&](const QString& f) {
            ++depth;
            maxDepth = std::max(maxDepth, depth);
            received << f;
            if (f == QLatin1String("/tmp/first.pnr")) {
                // "Save changes?" is open: more starts hand over meanwhile.
                for (int i = 0; i < 20; ++i)
                    clients.push_back(std::make_unique<Client>(key, "/tmp/n" + QByteArray::number(i) + ".pnr\n\n"));
                // All 20 later clients must be answered "ok" while the first handler is still
                // waiting.
                answeredDuringPrompt = QTest::qWaitFor(
                    [&] {
                        for (const auto& c : clients)
                            if (c->answer != "ok\n")
                                return false;
                        return true;
                    },
                    5000);
            } else {
                // Each later open shows an error box of its own.
                QTest::qWait(5);
            }
            --depth;
        };
        QVERIFY(!first.HandOverOrListen(QString()));
        Client opener(key, "/tmp/first.pnr\n\n");
        // One first open plus 20 later ones.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 21, 10000);
        QVERIFY(answeredDuringPrompt);
        // A depth of 1 proves that no open ran inside another open's handler.
        QCOMPARE(maxDepth, 1);
        QCOMPARE(received.first(), QStringLiteral("/tmp/first.pnr"));
        QStringList later = received.mid(1);
        // Both lists are sorted before the comparison, since the order of the later opens is not
        // fixed.
        later.sort();
        QStringList expected;
        for (int i = 0; i < 20; ++i)
            expected << QStringLiteral("/tmp/n%1.pnr").arg(i);
        expected.sort();
        QCOMPARE(later, expected);
    }

    void anOpenDialogHoldsOpensBack()
    {
        const QString key = UniqueKey("dialog");
        SingleInstance first(key);
        QStringList received;
        first.OnHandOver = [&](const QString& f) { received << f; };
        QVERIFY(!first.HandOverOrListen(QString()));

        QDialog prompt;
        prompt.setModal(true);
        prompt.show();
        // The dialog is confirmed as the active modal widget before the client sends anything.
        QCOMPARE(QApplication::activeModalWidget(), &prompt);
        Client client(key, "/tmp/held.pnr\n\n");
        // The handover is acknowledged at once, even though opening it is held back.
        QTRY_COMPARE(client.answer, QByteArray("ok\n"));
        QTest::qWait(300);
        // Nothing is opened while the modal dialog is showing.
        QVERIFY(received.isEmpty());
        prompt.hide();
        // Hiding the dialog releases the held open.
        QTRY_COMPARE(received, QStringList{"/tmp/held.pnr"});
    }

    void aNameThatCannotTravelIsNotHandedOver()
    {
        // A line break would turn one name into two; the copy opens the
        // file itself instead of having the running one open the wrong file.
        const QString key = UniqueKey("unsendable");
        SingleInstance first(key);
        QStringList received;
        first.OnHandOver = [&](const QString& f) { received << f; };
        QVERIFY(!first.HandOverOrListen(QString()));
        // The second name is far longer than any path the listener accepts.
        for (const QString& name : {QStringLiteral("/tmp/a\n/tmp/b.pnr"), QStringLiteral("/tmp/") + QString(5000, QLatin1Char('x'))}) {
            // tookOver starts as true, so the check below proves that the call set it to false.
            bool tookOver = true;
            std::unique_ptr<QThread> second(QThread::create([&] {
                SingleInstance copy(key);
                tookOver = copy.HandOverOrListen(name);
            }));
            second->start();
            QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 10000);
            QVERIFY(!tookOver);
        }
        QTest::qWait(50);
        QCOMPARE(received, QStringList{});
    }

    void keyIsPrivateAndSeparatesCopies()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // An owner-only runtime folder, so DefaultKey can place its socket there.
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        EnvGuard xdg("XDG_RUNTIME_DIR"), display("DISPLAY"), wayland("WAYLAND_DISPLAY"), home("PENNARO_HOME"),
            user("USER");
        xdg.Set(runtime.path().toLocal8Bit());
        display.Set(":0");
        wayland.Unset();
        const QString key = SingleInstance::DefaultKey();
        QVERIFY2(key.startsWith(runtime.path() + QLatin1Char('/')), qPrintable(key));
        // The check on the next line shows the key stays the same for the same environment.
        QVERIFY(key.toLocal8Bit().size() < 108); // a socket address's limit
        QCOMPARE(SingleInstance::DefaultKey(), key);

        user.Unset(); // the user is who the process is, not what USER says
        QCOMPARE(SingleInstance::DefaultKey(), key);
        user.Set("someone-else");
        QCOMPARE(SingleInstance::DefaultKey(), key);

        // A different display gives a different key, and so does setting WAYLAND_DISPLAY or
        // another PENNARO_HOME.
        display.Set(":1");
        QVERIFY(SingleInstance::DefaultKey() != key);
        display.Set(":0");
        wayland.Set("wayland-0");
        QVERIFY(SingleInstance::DefaultKey() != key);
        wayland.Unset();
        QTemporaryDir otherHome;
        home.Set(otherHome.path().toLocal8Bit());
        QVERIFY(SingleInstance::DefaultKey() != key);
    }

    void unusableRuntimeFolderFallsBackToAPrivateOne_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("unset") << QString();
        QTest::newRow("relative") << QStringLiteral("run/user");
        QTest::newRow("open to everyone") << QStringLiteral("OPEN");
        QTest::newRow("a file") << QStringLiteral("FILE");
        QTest::newRow("too long for a socket") << QStringLiteral("LONG");
    }
    void unusableRuntimeFolderFallsBackToAPrivateOne()
    {
        // The tokens OPEN, FILE and LONG are replaced below by real paths of each kind.
        QFETCH(QString, runtime);
        QTemporaryDir temp, place;
        QVERIFY(temp.isValid() && place.isValid());
        EnvGuard xdg("XDG_RUNTIME_DIR"), tmpdir("TMPDIR");
        tmpdir.Set(temp.path().toLocal8Bit());
        if (runtime == QLatin1String("OPEN")) {
            runtime = place.path();
            // In QFile::Permissions, 0x7777 sets every read, write and execute bit for the owner,
            // user, group and others.
            QVERIFY(QFile::setPermissions(runtime, QFile::Permissions(0x7777)));
        } else if (runtime == QLatin1String("FILE")) {
            runtime = place.filePath(QStringLiteral("file"));
            QFile f(runtime);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (runtime == QLatin1String("LONG")) {
            // A 120-character folder name pushes the socket path past the socket address limit.
            runtime = place.filePath(QString(120, QLatin1Char('d')));
            QVERIFY(QDir().mkpath(runtime));
            QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        if (runtime.isEmpty())
            xdg.Unset();
        else
            xdg.Set(runtime.toLocal8Bit());

        const QString key = SingleInstance::DefaultKey();
        // The fallback folder is TMPDIR/pennaro-<effective uid>.
        const QString folder = temp.path() + QStringLiteral("/pennaro-%1").arg(geteuid());
        QCOMPARE(QFileInfo(key).absolutePath(), folder);
        struct stat st {};
        // lstat rather than stat, so a symbolic link in place of the folder would be seen as a
        // link, not as its target.
        QCOMPARE(lstat(QFile::encodeName(folder).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, geteuid());
        // The folder must belong to the effective user and have mode 0700 exactly.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));

        // And the guard works there.
        SingleInstance first(key);
        // The fallback key works for listening.
        QVERIFY(!first.HandOverOrListen(QString()));
    }

    void unsafePrivateFolderIsNotUsed_data()
    {
        QTest::addColumn<bool>("symlink");
        QTest::newRow("open to everyone") << false;
        QTest::newRow("a symbolic link") << true;
    }
    void unsafePrivateFolderIsNotUsed()
    {
        QFETCH(bool, symlink);
        QTemporaryDir temp, elsewhere;
        QVERIFY(temp.isValid() && elsewhere.isValid());
        EnvGuard xdg("XDG_RUNTIME_DIR"), tmpdir("TMPDIR");
        xdg.Unset();
        tmpdir.Set(temp.path().toLocal8Bit());
        const QString folder = temp.path() + QStringLiteral("/pennaro-%1").arg(geteuid());
        if (symlink) {
            // A folder at the fallback path exists already, here as a link.
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7777)));
        }
        const QString key = SingleInstance::DefaultKey();
        // Neither an open folder nor a link is used; the key is empty instead.
        QVERIFY2(key.isEmpty(), qPrintable(key));
        // Without a safe place there is no guard: the copy starts on its own.
        SingleInstance copy(key);
        // An empty key never hands over, so the caller opens the file itself.
        QVERIFY(!copy.HandOverOrListen(QStringLiteral("/tmp/a.pnr")));
        // Nothing was created through the link in the folder it points to.
        QVERIFY(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void aListenerThatNeverAnswersIsNotTrusted()
    {
        const QString key = UniqueKey("silent");
        QLocalServer silent; // accepts connections (the system queues them) and never reads
        QVERIFY(silent.listen(key));
        SingleInstance copy(key);
        QElapsedTimer clock;
        clock.start();
        // The handover must give up and report false rather than block, well within 10 seconds.
        QVERIFY(!copy.HandOverOrListen(QStringLiteral("/tmp/a.pnr")));
        QVERIFY(clock.elapsed() < 10000);
        // The copy starts on its own; the other listener keeps its name.
        QVERIFY(silent.isListening());
        // The silent listener still owns the name: a new connection succeeds.
        QLocalSocket probe;
        probe.connectToServer(key);
        QVERIFY(probe.waitForConnected(1000));
    }

    void aListenerOfAnotherUserIsToldNothing()
    {
        const QString key = UniqueKey("foreign");
        SingleInstance other(key);
        QStringList received;
        other.OnHandOver = [&](const QString& f) { received << f; };
        QVERIFY(!other.HandOverOrListen(QString()));

        // Tests cannot switch users: the credential check says the listener
        // belongs to someone else.
        SingleInstance copy(key);
        // The hook counts its calls and always reports a different user.
        int checks = 0;
        copy.PeerIsSameUser = [&](qintptr) {
            ++checks;
            return false;
        };
        QVERIFY(!copy.HandOverOrListen(QStringLiteral("/tmp/secret.pnr")));
        // The credential check runs exactly once.
        QCOMPARE(checks, 1);
        QTest::qWait(300);
        // After a pause, nothing reached the other listener.
        QVERIFY(received.isEmpty());
    }
};

// Creates the application object and runs every private slot in order.
QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
