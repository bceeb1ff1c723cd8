// Replays a reader's fuzzing corpus (seeds and every input that once found a
// fault) through its fuzz target; each test program names its corpus folder
// in FUZZ_CORPUS_DIR.

#include <QDir>
#include <QtTest>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

class FuzzCorpusTest : public QObject {
    Q_OBJECT
private slots:
    void replayCorpus()
    {
        const QDir corpus(QStringLiteral(FUZZ_CORPUS_DIR));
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

QTEST_MAIN(FuzzCorpusTest)
#include "FuzzCorpusReplay.moc"
