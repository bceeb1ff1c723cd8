// A second start hands its file to the first and ends.

#include "app/SingleInstance.h"

#include <QtTest>

using namespace pennaro;

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsOver()
    {
        const QString key = QStringLiteral("pennaro-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(key);
        QStringList received;
        first.OnHandOver = [&](const QString& f) { received << f; };
        QVERIFY(!first.HandOverOrListen(QString()));

        // The second copy talks to the first from another thread, as it
        // would from another process: the first's event loop must answer.
        QString handed = QStringLiteral("/tmp/some card.pnr");
        bool tookOver = false;
        std::unique_ptr<QThread> second(QThread::create([&] {
            SingleInstance copy(key);
            tookOver = copy.HandOverOrListen(handed);
        }));
        second->start();
        QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 10000);
        QVERIFY(tookOver);
        QCOMPARE(received, QStringList{handed});
    }

    void aStaleSocketIsTakenOver()
    {
        const QString key = QStringLiteral("pennaro-stale-%1").arg(QCoreApplication::applicationPid());
        {
            SingleInstance gone(key);
            QVERIFY(!gone.HandOverOrListen(QString()));
        }
        SingleInstance next(key);
        QVERIFY(!next.HandOverOrListen(QString()));
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
