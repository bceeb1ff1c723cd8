// pennaro-batch rtf from the outside: the text, our RTF and a rendering of a
// document, and exit status 2 with a message for what it cannot read.

#include "elements/richtext/Grichtext.h"
#include "files/DesignStreamWriter.h"
#include "richtext/RichTextEngine.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Result of one batch run: the exit code, or -1 when the process crashed, so a crash never matches
// an expected status, plus everything it wrote to standard error.
struct Run {
    int status = -1;
    QString err;
};

// Runs the executable named by the PENNARO_BATCH_EXE build definition with the given arguments and
// waits up to 60 seconds for it to finish; standard output is not kept.
Run Batch(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(PENNARO_BATCH_EXE), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// An empty array stands for a file that could not be opened, so a missing output never equals any
// expected content that is not empty.
QByteArray ReadFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Rows of the image that hold any dark pixel, as bands of consecutive rows.
int InkBands(const QImage& image)
{
    // A band begins on a row with ink that follows a row without, so rows ink, ink, blank, ink
    // give 2 bands.
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        // A pixel with a grey level under 128 counts as ink, and the scan of a row stops at its
        // first such pixel.
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        if (ink && !inBand)
            ++bands;
        inBand = ink;
    }
    return bands;
}

} // namespace

// Each slot runs the batch program's rtf, render or print command and checks the files and exit
// status it leaves.
class BatchRtfTest : public QObject {
    Q_OBJECT
private slots:
    void textOfADocument();
    void rtfOfADocument();
    void renderingWrapsAtTheWidth();
    void unreadableInput();
    void designsWithRichTextRenderAndPrintText();
};

void BatchRtfTest::textOfADocument()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rtf"));
    QVERIFY(WriteFile(in, R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}{\*\generator x;}{\field{\*\fldinst PAGE}{\fldrslt 3}})"
                          R"( caf\'e9\tab \u1055?\line b\par {\v hidden}\bullet  end\par})"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // The output's extension chooses the format: .txt gives plain text, .rtf gives RTF and .png a
    // picture, while .pdf is refused as a usage fault.
    const Run r = Batch({QStringLiteral("rtf"), in, out});
    QCOMPARE(r.status, 0);
    QCOMPARE(ReadFile(out), QByteArray("3 caf\xc3\xa9\t\xd0\x9f\nb\n\xe2\x80\xa2 end\n"));
}

void BatchRtfTest::rtfOfADocument()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rtf"));
    QVERIFY(WriteFile(in, "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\qc\\b\\fs30 Title\\par}"));
    const QString out = dir.filePath(QStringLiteral("out.rtf"));
    QCOMPARE(Batch({QStringLiteral("rtf"), in, out}).status, 0);
    const QByteArray rtf = ReadFile(out);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("Times New Roman;"));
    QVERIFY(rtf.contains("\\qc"));
    // The writer emits \fs30 before \b, its own order rather than the order of the input.
    QVERIFY(rtf.contains("\\fs30\\b Title}"));
    // What it wrote reads back to the same RTF.
    const QString again = dir.filePath(QStringLiteral("again.rtf"));
    // Reading the written RTF and writing it once more must give the same bytes, so the writer's
    // output is stable under a second pass.
    QCOMPARE(Batch({QStringLiteral("rtf"), out, again}).status, 0);
    QCOMPARE(ReadFile(again), rtf);
}

void BatchRtfTest::renderingWrapsAtTheWidth()
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.rtf"));
    // Twelve words at \fs24, which is 12 points since RTF font sizes are in half-points.
    QVERIFY(WriteFile(in, "{\\rtf1\\fs24 word word word word word word word word word word word word\\par}"));
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    const QString narrow = dir.filePath(QStringLiteral("narrow.png"));
    // --width fixes the picture's width in pixels; its height follows from how many lines the text
    // wraps into.
    QCOMPARE(Batch({QStringLiteral("rtf"), in, wide, QStringLiteral("--width"), QStringLiteral("1000")}).status, 0);
    QCOMPARE(Batch({QStringLiteral("rtf"), in, narrow, QStringLiteral("--width"), QStringLiteral("120")}).status, 0);
    const QImage w(wide), n(narrow);
    QCOMPARE(w.width(), 1000);
    QCOMPARE(n.width(), 120);
    // At 1000 pixels the paragraph fits on one line, giving one band of ink; at 120 it wraps into
    // at least four lines and more than three times the height.
    QCOMPARE(InkBands(w), 1);
    QVERIFY(InkBands(n) >= 4);
    QVERIFY(n.height() > 3 * w.height());
}

void BatchRtfTest::unreadableInput()
{
    QTemporaryDir dir;
    const QString notRtf = dir.filePath(QStringLiteral("plain.rtf"));
    // Bytes with no RTF header at all.
    QVERIFY(WriteFile(notRtf, "just text"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    Run r = Batch({QStringLiteral("rtf"), notRtf, out});
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(QLatin1String("cannot be read as RTF")), qPrintable(r.err));
    // A failed read leaves no output file behind.
    QVERIFY(!QFile::exists(out));

    // A missing input is also status 2, and the message names the file.
    r = Batch({QStringLiteral("rtf"), dir.filePath(QStringLiteral("missing.rtf")), out});
    QCOMPARE(r.status, 2);
    QVERIFY(r.err.contains(QLatin1String("missing.rtf")));

    // 5000 unclosed nested groups; the reader must end with status 2, and a crash would show up
    // here as -1.
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(5000, '{');
    QVERIFY(WriteFile(notRtf, deep));
    QCOMPARE(Batch({QStringLiteral("rtf"), notRtf, out}).status, 2);

    // Usage faults are status 1.
    QCOMPARE(Batch({QStringLiteral("rtf"), notRtf, dir.filePath(QStringLiteral("out.pdf"))}).status, 1);
    // A width of 0 gives status 1 although the input cannot be read, so options are checked before
    // the input is read.
    QCOMPARE(Batch({QStringLiteral("rtf"), notRtf, out, QStringLiteral("--width"), QStringLiteral("0")}).status, 1);
}

void BatchRtfTest::designsWithRichTextRenderAndPrintText()
{
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("card.pnr"));
    {
        using namespace pennaro;
        // The owner holds the engine and the label and frees them when this block ends, after the
        // stream has been written.
        TComponent owner(nullptr);
        auto* master = new TRichTextEngine(&owner);
        // The engine is created and named before the label, under the same owner.
        master->SetName(QString::fromLatin1(kMasterRichTextName));
        auto* e = new TGPRichBaseLabel(&owner);
        // These bounds are the rectangle that the render check below crops from the picture.
        e->SetBounds(20, 20, 200, 60);
        e->RTFText()->SetData("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Kowalska {\\b Design}\\par}");
        // With no border, the only ink inside the label's rectangle is its text.
        e->SetBorderStyle(rbsNone);
        TControl* const one[] = {e};
        // Only the label is written into the design stream.
        QVERIFY(WriteFile(design, WriteDesignStream(one)));
    }
    const QString png = dir.filePath(QStringLiteral("card.png"));
    const Run render = Batch({QStringLiteral("render"), design, png});
    QVERIFY2(render.status == 0, qPrintable(render.err));
    const QImage card(png);
    // The text forms one band of ink inside the label's bounds, and nothing is drawn from row 90
    // down, below the label's bottom edge at 80.
    QCOMPARE(InkBands(card.copy(20, 20, 200, 60)), 1);
    QCOMPARE(InkBands(card.copy(0, 90, card.width(), card.height() - 90)), 0);

    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    // --positions 1 prints the design on the first card position only.
    const Run print = Batch({QStringLiteral("print"), design, pdf, QStringLiteral("--positions"), QStringLiteral("1")});
    QVERIFY2(print.status == 0, qPrintable(print.err));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(30000) || text.exitCode() != 0)
        QSKIP("pdftotext is not installed");
    // Text stays text on the page.
    QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QLatin1String("Kowalska Design")));
}

// QTEST_MAIN creates a full GUI application object for the run.
QTEST_MAIN(BatchRtfTest)
#include "BatchRtfTest.moc"
