// Painting a busy card and loading and saving a large design.

#include "StripedTile.h"
#include "design/Gbcpanel32.h"
#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "elements/styled/Gsupertext.h"
#include "elements/styled/SuperShape.h"
#include "elements/text/Gcircletext.h"
#include "elements/text/Glabel.h"
#include "elements/text/Gmultiline.h"
#include "elements/text/Gsymbol.h"
#include "files/DesignStreamWriter.h"

#include <QApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pennaro;

namespace {

// n elements spread over the card: lines and every kind of plain shape.
void Fill(TGBusinessCardPanel32& panel, TComponent& owner, int n)
{
    // The fixed seed places the same elements in the same order on every call, so runs compare. x
    // falls in 0..299 and y in 0..169, with sizes 5..64 by 5..44, so some elements reach past the
    // 336 x 192 card: x 299 plus width 64 ends at 363.
    QRandomGenerator rng(42);
    for (int i = 0; i < n; ++i) {
        const QRect r(rng.bounded(300), rng.bounded(170), 5 + rng.bounded(60), 5 + rng.bounded(40));
        TGGraphicControl* e;
        // Every fourth element is a line with style i % 3 and width 1 + i % 3, so i = 0, 4, 8 give
        // styles 0, 1, 2 and widths 1, 2, 3. The rest cycle shape types i % 6, and i = 1, 2, 3, 5,
        // 6, 10 give 1, 2, 3, 5, 0, 4, so all six types appear.
        if (i % 4 == 0) {
            auto* line = new TGLineShape(&owner);
            line->SetLineStyle(static_cast<TLineStyle>(i % 3));
            line->Pen()->SetWidth(1 + i % 3);
            e = line;
        } else {
            auto* shape = new TBCShapes(&owner);
            shape->SetShape(static_cast<TShapeType>(i % 6));
            shape->Brush()->SetColor(static_cast<TColor>(rng.bounded(0xFFFFFF)));
            shape->Pen()->SetWidth(1 + i % 2);
            e = shape;
        }
        // Loaded runs before the element joins the panel, and SetBounds runs after AddNewElement,
        // so r is the last placement the element is given.
        e->Loaded();
        panel.AddNewElement(e, r);
        e->SetBounds(r.x(), r.y(), r.width(), r.height());
    }
}

void Clear(TComponent& owner)
{
    // Each delete must take the component out of owner's list, or this loop never ends. Deleting
    // from the back removes the newest elements first.
    while (!owner.Components().empty())
        delete owner.Components().back();
}

// Times repaints of the whole panel after a first paint that makes what the
// elements cache.
void Repaint(benchmark::State& state, TGBusinessCardPanel32& panel)
{
    // The image is sized once, after the caller has set the scale, and this render happens before
    // timing starts.
    QImage target(panel.size(), QImage::Format_RGB32);
    panel.render(&target);
    for (auto _ : state) {
        // update only queues a paint event; render draws into the image directly and does not wait
        // for that event.
        panel.update();
        panel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_Paint500At150(benchmark::State& state)
{
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    panel.SetDrawOutline(true);
    panel.SetShowGrid(true);
    Fill(panel, owner, 500);
    panel.SetScale(1.5f);
    QImage target(panel.size(), QImage::Format_RGB32);
    // No render comes before this loop, so the first timed iteration also pays for whatever the
    // elements make on their first paint.
    for (auto _ : state) {
        panel.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    // The selection is emptied before Clear deletes the elements, so the panel holds no selection
    // of deleted elements.
    panel.ClearSelection();
    Clear(owner);
}
BENCHMARK(BM_Paint500At150)->Unit(benchmark::kMillisecond);

// A card crowded with text: 100 labels (a third with shadow and highlight, a
// tenth turned), 20 symbols, 20 multi-line texts and 10 circle texts, at
// 150 %. Label layouts are cached, so a repaint only draws.
void BM_PaintText150At150(benchmark::State& state)
{
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    QRandomGenerator rng(7);
    auto add = [&](TGGraphicControl* e, QRect r) {
        e->Loaded();
        panel.AddNewElement(e, r);
        e->SetBounds(r.x(), r.y(), r.width(), r.height());
    };
    for (int i = 0; i < 100; ++i) {
        auto* l = new TGBusinessCardLabel(&owner);
        l->SetCaption(QStringLiteral("Label number %1").arg(i));
        // i % 3 == 0 picks 34 of the 100 labels (i = 0, 3, ..., 99).
        if (i % 3 == 0) {
            l->SetDepthShadow(2);
            l->SetDepthHighlight(1);
        }
        add(l, QRect(rng.bounded(250), rng.bounded(170), 120, 20));
        // The angle is set after the label is placed and sized. i % 10 == 0 turns ten labels, i =
        // 0 through 90.
        if (i % 10 == 0)
            l->SetAngle(90);
    }
    for (int i = 0; i < 20; ++i)
        add(new TGSymbolLabel(&owner), QRect(rng.bounded(300), rng.bounded(160), 30, 30));
    for (int i = 0; i < 20; ++i) {
        auto* m = new TGMultiLineLabel(&owner);
        m->SetItems({QStringLiteral("First line"), QStringLiteral("Second line")});
        add(m, QRect(rng.bounded(250), rng.bounded(150), 90, 34));
    }
    for (int i = 0; i < 10; ++i)
        add(new TGPCircleText(&owner), QRect(rng.bounded(200), rng.bounded(100), 100, 90));
    panel.SetScale(1.5f);
    // The first paint lays the labels out.
    Repaint(state, panel);
    Clear(owner);
}
BENCHMARK(BM_PaintText150At150)->Unit(benchmark::kMillisecond);

// Twenty text-art elements at 150 %: gradients, textures, plain fills,
// outlines and shadows. Layouts, glyph paths and gradients are made on
// change, so a repaint only fills and strokes the paths.
void AddTextArt(TGBusinessCardPanel32& panel, TComponent& owner)
{
    QRandomGenerator rng(11);
    // A flat 8 x 8 tile crossed by a darker diagonal, so the texture's tiling shows.
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(QColor(200, 120, 40));
    for (int i = 0; i < 8; ++i)
        tile.setPixel(i, i, qRgb(90, 40, 10));
    TTextureBitmap texture;
    texture.SetImage(tile);
    for (int i = 0; i < 20; ++i) {
        auto* t = new TGSuperText(&owner);
        t->SetCaption(QStringLiteral("Art %1").arg(i));
        // i % 3 * 8 groups as (i % 3) * 8, so sizes cycle 16, 24, 32.
        t->Font()->SetSize(16 + i % 3 * 8);
        t->SetSurfaceType(static_cast<TGSuperText::TSurfaceType>(i % 4));
        if (i % 4 == TGSuperText::stBrushImage)
            t->SetImage(&texture);
        t->SetFillDirection(static_cast<TFillDirection>(i % 4));
        // Every third element gets a shadow. 1 + i % 5 keeps the orientation in 1..5 and never 0:
        // i = 9 gives 5, and i = 15 gives 1.
        if (i % 3 == 0) {
            t->SetShadowDepth(3);
            t->SetShadowOrientation(static_cast<TShadowOrientation>(1 + i % 5));
        }
        t->SetOutlineWidth(1 + i % 2);
        t->Loaded();
        // x below 220 plus width 110, and y below 140 plus height 50, keep every text-art element
        // inside the card, reaching at most 329 by 189.
        const QRect r(rng.bounded(220), rng.bounded(140), 110, 50);
        panel.AddNewElement(t, r);
        t->SetBounds(r.x(), r.y(), r.width(), r.height());
    }
}

// A hundred styled shapes: all ten outlines, a third with gradients, a third
// with textures, a third plain, shadows on half. Fill bitmaps are made when
// their inputs change, so a repaint only tiles them through each clip.
void AddStyledShapes(TGBusinessCardPanel32& panel, TComponent& owner)
{
    QRandomGenerator rng(13);
    TTextureBitmap texture;
    texture.SetImage(StripedTile());
    static const TSuperShape::TSurfaceType kSurfaces[] = {TSuperShape::stGradientFill, TSuperShape::stBrushImage,
                                                          TSuperShape::stBrushPattern};
    for (int i = 0; i < 100; ++i) {
        auto* s = new TSuperShape(&owner);
        s->SetShape(static_cast<TSuperShape::TGPShapeType>(i % 10));
        s->SetSurfaceType(kSurfaces[i % 3]);
        // kSurfaces[i % 3] picks gradient, brush image and pattern in turn. Only i % 3 == 1, the
        // brush-image shapes, get the texture.
        if (i % 3 == 1)
            s->SetImage(&texture);
        s->SetFillDirection(static_cast<TFillDirection>(i % 4));
        // Even i get no shadow. Odd i have i % 4 equal to 1 or 3, so only orientations 2 and 4
        // occur: i = 1 gives 2, and i = 3 gives 4. The depth is set on every shape regardless.
        s->SetShadowOrient(i % 2 ? static_cast<TSuperShape::TShadowOrient>(1 + i % 4) : TSuperShape::soNone);
        s->SetShadowDepth(4);
        s->SetOutlineWidth(1 + i % 3);
        s->Loaded();
        const QRect r(rng.bounded(280), rng.bounded(140), 20 + rng.bounded(40), 20 + rng.bounded(40));
        panel.AddNewElement(s, r);
        s->SetBounds(r.x(), r.y(), r.width(), r.height());
    }
}

void BM_PaintStyled120At150(benchmark::State& state)
{
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    // The 100 styled shapes go on first and the 20 text-art elements last, which makes the 120 in
    // the name.
    AddStyledShapes(panel, owner);
    AddTextArt(panel, owner);
    panel.SetScale(1.5f);
    // The first paint makes the fill bitmaps.
    Repaint(state, panel);
    Clear(owner);
}
BENCHMARK(BM_PaintStyled120At150)->Unit(benchmark::kMillisecond);

void BM_PaintTextArt20At150(benchmark::State& state)
{
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    AddTextArt(panel, owner);
    panel.SetScale(1.5f);
    // The first paint lays the elements out.
    Repaint(state, panel);
    Clear(owner);
}
BENCHMARK(BM_PaintTextArt20At150)->Unit(benchmark::kMillisecond);

void BM_Load5000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.pnr"));
    {
        TComponent owner(nullptr);
        TGBusinessCardPanel32 panel(&owner);
        panel.resize(336, 192);
        Fill(panel, owner, 5000);
        panel.SaveToFile(file);
        Clear(owner);
    }
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    for (auto _ : state) {
        // Only LoadFromFile is timed. The count check, ClearAll and the handling of pending events
        // run while paused, so every iteration loads into an emptied panel.
        panel.LoadFromFile(file);
        state.PauseTiming();
        if (panel.Controls().size() != 5000)
            state.SkipWithError("not all elements read");
        panel.ClearAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load5000)->Unit(benchmark::kMillisecond);

void BM_Save5000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.pnr"));
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    Fill(panel, owner, 5000);
    for (auto _ : state)
        panel.SaveToFile(file);
    Clear(owner);
}
BENCHMARK(BM_Save5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is the default, so the benchmarks run without a display; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This folder lives until main returns, so PENNARO_HOME names an existing empty folder
    // throughout every benchmark.
    QTemporaryDir home;
    qputenv("PENNARO_HOME", home.path().toLocal8Bit());
    // QApplication comes first because widgets need it, and it may take its own options out of
    // argc and argv before benchmark::Initialize reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
