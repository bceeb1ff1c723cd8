// Printing sheets of a busy card to PDF through pennaro-batch print, as print
// shops script it: time per run, the PDF's size and the printing process's
// peak memory for 1, 10 and 100 sheets of ten cards.

#include "StripedTile.h"
#include "design/Gbcpanel32.h"
#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "elements/styled/Gsupertext.h"
#include "elements/styled/SuperShape.h"
#include "elements/text/Glabel.h"
#include "elements/text/Gmultiline.h"
#include "elements/text/Gsymbol.h"
#include "files/LabelObjectFiler.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// posix_spawn passes on this process's environment, so the child sees the QT_QPA_PLATFORM and
// PENNARO_HOME that main sets.
extern char** environ;

using namespace pennaro;

namespace {

// The folder of the design, its logo and the PDFs; $PENNARO_BENCH_DIR keeps
// them for a look afterwards.
QDir* g_dir = nullptr;

// g_dir must be set before this is called; main sets it before WriteDesign.
QString DesignPath() { return g_dir->filePath(QStringLiteral("bench30.pnr")); }

// Thirty-three elements: a dozen labels (one turned, two with shadows), a
// symbol, multi-line text, boxes, ellipses, lines, a text-art title with a
// gradient, an outline and a shadow, and two styled shapes (a gradient star
// with a shadow, a textured badge); the logo, a 200 x 200 picture, comes as
// the design's background art.
void WriteDesign()
{
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    auto add = [&](TGGraphicControl* e, QRect r) {
        e->Loaded();
        panel.AddNewElement(e, r);
        e->SetBounds(r.x(), r.y(), r.width(), r.height());
    };
    const char* texts[12] = {"Ann Smith",       "Director of Sales", "Acme Widgets Ltd", "1 Main Street",
                             "Springfield 1234", "Phone 555-0100",   "Fax 555-0101",     "ann@acme.test",
                             "www.acme.test",   "Since 1998",        "Quality first",    "Est."};
    for (int i = 0; i < 12; ++i) {
        auto* l = new TGBusinessCardLabel(&owner);
        l->SetCaption(QString::fromLatin1(texts[i]));
        // Labels 2, 5, 8 and 11 use Times New Roman and the rest Arial. The first has size 16 and
        // the others 9, and only the first two get shadows.
        l->Font()->SetName(i % 3 == 2 ? QStringLiteral("Times New Roman") : QStringLiteral("Arial"));
        l->Font()->SetSize(i == 0 ? 16 : 9);
        if (i < 2)
            l->SetDepthShadow(2);
        // There are two columns, at x 12 and 170, and six rows, at y 10, 36, 62, 88, 114 and 140.
        add(l, QRect(i < 6 ? 12 : 170, 10 + (i % 6) * 26, 150, 22));
        // The last label is turned, and its 150 x 22 box is replaced by a tall 20 x 120 box at the
        // right edge.
        if (i == 11) {
            l->SetAngle(90);
            l->SetBounds(310, 20, 20, 120);
        }
    }
    auto* symbol = new TGSymbolLabel(&owner);
    add(symbol, QRect(280, 150, 30, 30));
    auto* lines = new TGMultiLineLabel(&owner);
    lines->SetItems({QStringLiteral("Widgets"), QStringLiteral("Gadgets"), QStringLiteral("Gizmos")});
    add(lines, QRect(200, 120, 80, 50));
    for (int i = 0; i < 6; ++i) {
        auto* box = new TBCShapes(&owner);
        box->SetShape(i % 2 ? stRoundRect : stRectangle);
        box->SetTransparent(true);
        box->Pen()->SetWidth(1 + i % 2);
        // Transparent boxes nest 3 pixels apart, alternating rectangle and round rectangle: i = 0
        // spans 4, 4, 328 x 184, and i = 5 spans 19, 19, 298 x 154.
        add(box, QRect(4 + i * 3, 4 + i * 3, 328 - i * 6, 184 - i * 6));
    }
    for (int i = 0; i < 4; ++i) {
        auto* ellipse = new TBCShapes(&owner);
        ellipse->SetShape(stEllipse);
        ellipse->Brush()->SetColor(0x80C0FF + i * 0x101010);
        add(ellipse, QRect(240 + i * 10, 20 + i * 8, 30, 20));
    }
    for (int i = 0; i < 6; ++i) {
        auto* line = new TGLineShape(&owner);
        line->SetLineStyle(stHorizontal);
        line->Pen()->SetWidth(1 + i % 3);
        // Each line lies at y 34 + 26 i, 2 pixels below the bottom of a label row; the first row
        // ends at 10 + 22 = 32.
        add(line, QRect(12, 34 + i * 26, 300, 3));
    }
    auto* art = new TGSuperText(&owner);
    art->SetCaption(QStringLiteral("ACME"));
    art->Font()->SetSize(28);
    art->SetShadowDepth(2);
    add(art, QRect(180, 140, 100, 40));
    auto* star = new TSuperShape(&owner); // a gradient star, as the tool makes it
    star->SetShadowOrient(TSuperShape::soLowerRight);
    add(star, QRect(290, 8, 36, 36));
    TTextureBitmap texture;
    texture.SetImage(StripedTile());
    auto* badge = new TSuperShape(&owner);
    badge->SetShape(TSuperShape::gstRoundRect);
    badge->SetSurfaceType(TSuperShape::stBrushImage);
    badge->SetImage(&texture);
    add(badge, QRect(290, 150, 36, 30));
    // The design is saved while the badge's texture still exists, and the elements are deleted
    // only afterwards.
    TGLabelObjectFiler().SaveDesign(panel, DesignPath());
    while (!owner.Components().empty())
        delete owner.Components().back();

    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(Qt::white);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0, 90, 160));
        p.drawEllipse(20, 20, 160, 160);
        p.setBrush(QColor(250, 200, 0));
        p.drawRect(70, 70, 60, 60);
    }
    const QString logoPath = g_dir->filePath(QStringLiteral("LOGO.BMP"));
    logo.save(logoPath, "BMP");
    // The logo's path goes on one line of bench30.PNE beside the design. Nothing is written if the
    // file cannot be opened.
    QFile companion(g_dir->filePath(QStringLiteral("bench30.PNE")));
    if (companion.open(QIODevice::WriteOnly | QIODevice::Text))
        companion.write((logoPath + QLatin1Char('\n')).toLocal8Bit());
}

// Runs pennaro-batch print; the child's peak resident memory in kilobytes.
long PrintSheets(int sheets, const QString& pdf)
{
    const QByteArray exe = PENNARO_BATCH_EXE;
    const QByteArray design = DesignPath().toLocal8Bit();
    const QByteArray out = pdf.toLocal8Bit();
    const QByteArray count = QByteArray::number(sheets);
    // The arguments are the program, print, the design, the PDF, --sheets and the count, ended by
    // the null pointer that posix_spawn requires.
    char* argv[] = {const_cast<char*>(exe.constData()), const_cast<char*>("print"),
                    const_cast<char*>(design.constData()), const_cast<char*>(out.constData()),
                    const_cast<char*>("--sheets"), const_cast<char*>(count.constData()), nullptr};
    pid_t pid = 0;
    // posix_spawn reports failure as a nonzero error number, not as -1.
    if (posix_spawn(&pid, exe.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    // wait4 also fills in the child's resource use. A failed wait, a death by signal or a nonzero
    // exit status all return -1.
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void BM_PrintSheetsToPdf(benchmark::State& state)
{
    const int sheets = static_cast<int>(state.range(0));
    const QString pdf = g_dir->filePath(QStringLiteral("out%1.pdf").arg(sheets));
    long peak = 0;
    for (auto _ : state) {
        peak = PrintSheets(sheets, pdf);
        if (peak < 0) {
            state.SkipWithError("pennaro-batch print failed");
            return;
        }
    }
    // The PDF is overwritten on every run, so its size is that of the last run. peak is converted
    // from kilobytes to megabytes.
    state.counters["pdf_KB"] = QFileInfo(pdf).size() / 1024.0;
    state.counters["peak_MB"] = peak / 1024.0;
}
// Real time is used because the work runs in the child, whose CPU time is not counted as this
// process's.
BENCHMARK(BM_PrintSheetsToPdf)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("PENNARO_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    // This folder is made even when PENNARO_BENCH_DIR is set; in that case it stays unused and the
    // files are kept in the named folder.
    QTemporaryDir temp;
    const QString kept = qEnvironmentVariable("PENNARO_BENCH_DIR");
    if (!kept.isEmpty())
        QDir().mkpath(kept);
    QDir dir(kept.isEmpty() ? temp.path() : kept);
    // g_dir points at a local of main, valid only while main runs, which covers every benchmark.
    g_dir = &dir;
    // The design is written before the command line is read, so it exists whatever benchmark
    // filter is given.
    WriteDesign();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
