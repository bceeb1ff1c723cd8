// The rich text engine's hot paths: painting a card of rich text elements
// again (the documents are read once, not per paint) and reading a large
// RTF document.

#include "design/Gbcpanel32.h"
#include "elements/richtext/Grichtext.h"
#include "richtext/RichTextEngine.h"
#include "richtext/RtfReader.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace pennaro;

namespace {

// A few paragraphs in several fonts, sizes, styles and colours.
QByteArray CardText(int i)
{
    // i goes into the first paragraph, so each of the ten elements holds a different text. The
    // first paragraph is centred, the second takes the default alignment and the third is
    // right-aligned.
    return "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
           "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
           "\\pard\\qc\\f1\\fs28\\b Anna Kowalska " +
           QByteArray::number(i) +
           "\\b0\\par\\pard\\f0\\fs16\\cf2 Designer of cards, letterheads and signs\\par"
           "\\pard\\qr\\fs14\\i\\cf1 caf\\'e9 \\u8364? 5, Main Street\\i0\\cf0\\par}";
}

void BM_PaintTenRichTextsAt150(benchmark::State& state)
{
    TComponent owner(nullptr);
    // The engine is the owner's first component. The panel lives in the inner scope, so it is
    // destroyed before the engine.
    auto* master = new TRichTextEngine(&owner);
    master->SetName(QString::fromLatin1(kMasterRichTextName));
    {
        TGBusinessCardPanel32 panel(&owner);
        panel.resize(336, 192);
        for (int i = 0; i < 10; ++i) {
            auto* e = new TGPRichBaseLabel(&owner);
            e->RTFText()->SetData(CardText(i));
            e->Loaded();
            // Two columns at x 0 and 165 and five rows 38 apart, each 160 x 36: i = 9 lands at
            // 165, 152.
            const QRect r((i % 2) * 165, (i / 2) * 38, 160, 36);
            panel.AddNewElement(e, r);
            e->SetBounds(r.x(), r.y(), r.width(), r.height());
        }
        panel.SetScale(1.5f);
        QImage target(panel.size(), QImage::Format_RGB32);
        panel.render(&target); // the first paint reads the documents
        for (auto _ : state) {
            panel.render(&target);
            benchmark::DoNotOptimize(target.constBits());
        }
        panel.ClearSelection();
        // Deleting from the back down to one component leaves the engine, which was made before
        // every element.
        while (owner.Components().size() > 1)
            delete owner.Components().back();
    }
}
BENCHMARK(BM_PaintTenRichTextsAt150)->Unit(benchmark::kMillisecond);

// About 1 MB of RTF as word processors write it: a font and colour table,
// paragraphs with formatting, escapes and Unicode.
QByteArray LargeDocument()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                     "{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fcharset204 Arial Cyr;}}"
                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\n";
    int i = 0;
    // Paragraphs are appended until the text reaches 1 MiB, so it ends a little past that, before
    // the closing brace.
    while (rtf.size() < (1 << 20)) {
        rtf += "\\pard\\plain\\ql\\li360\\sa120\\f0\\fs22 Paragraph " + QByteArray::number(i++) +
               " with {\\b bold}, {\\i italic} and {\\ul underlined} text, caf\\'e9 and na\\'efve, "
               "{\\f2 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}, \\u8364? and {\\cf1 red} words that go on for a while.\\par\n";
    }
    return rtf + "}";
}

void BM_ReadOneMegabyteRtf(benchmark::State& state)
{
    const QByteArray rtf = LargeDocument();
    for (auto _ : state) {
        // A fresh document each iteration means every read starts empty; making the document is
        // timed too.
        QTextDocument doc;
        const RtfReadResult r = ReadRtf(rtf, doc);
        benchmark::DoNotOptimize(r.ok);
    }
    // With bytes processed set, the report gives read throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rtf.size());
}
BENCHMARK(BM_ReadOneMegabyteRtf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("PENNARO_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
