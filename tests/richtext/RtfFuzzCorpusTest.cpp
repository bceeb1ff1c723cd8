// Replays the RTF reader's fuzzing corpus (seeds and every input that once
// found a fault) through the fuzz target.

#include <QDir>
#include <QtTest>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

class RtfFuzzCorpusTest : public QObject {
    Q_OBJECT
private slots:
    void replayCorpus()
    {
        const QDir corpus(QStringLiteral(PENNARO_RTF_CORPUS));
        const QStringList files = corpus.entryList(QDir::Files);
        QVERIFY2(files.size() >= 5, qPrintable(corpus.path()));
        for (const QString& name : files) {
            QFile f(corpus.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            static_cast<std::size_t>(bytes.size())),
                     0);
        }
    }
};

QTEST_MAIN(RtfFuzzCorpusTest)
#include "RtfFuzzCorpusTest.moc"
