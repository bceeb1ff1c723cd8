// Undo and redo on a crowded card: a drag of 500 selected elements taken
// back and done again, and what 200 single-element moves keep in memory.

#include "design/CardDocument.h"
#include "design/Gbcpanel32.h"
#include "elements/graphics/Gbcshape.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace pennaro;

namespace {

void FillShapes(TGBusinessCardPanel32& panel, TComponent& owner, int n)
{
    // The fixed seed places the same shapes each time, and each gets a distinct name from Shape0
    // to Shape499.
    QRandomGenerator rng(7);
    for (int i = 0; i < n; ++i) {
        const QRect r(rng.bounded(300), rng.bounded(170), 5 + rng.bounded(60), 5 + rng.bounded(40));
        auto* shape = new TBCShapes(&owner);
        shape->SetShape(static_cast<TShapeType>(i % 6));
        shape->Brush()->SetColor(static_cast<TColor>(rng.bounded(0xFFFFFF)));
        shape->SetName(QStringLiteral("Shape%1").arg(i));
        shape->Loaded();
        panel.AddNewElement(shape, r);
        shape->SetBounds(r.x(), r.y(), r.width(), r.height());
    }
}

void Clear(TGBusinessCardPanel32& panel, TComponent& owner)
{
    panel.ClearSelection();
    while (!owner.Components().empty())
        delete owner.Components().back();
}

void BM_UndoRedoDragOf500(benchmark::State& state)
{
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    FillShapes(panel, owner, 500);
    TCardDocument doc(&owner, &panel);
    // Rebase runs once all 500 shapes exist and before any committed change.
    doc.Rebase();
    // Every element is selected and moved 3 right and 2 down. One Commit then records the whole
    // drag as a single step, which each iteration undoes and redoes.
    for (TGGraphicControl* e : panel.Elements()) {
        panel.AddToSelection(e);
        e->SetBounds(e->Left() + 3, e->Top() + 2, e->Width(), e->Height());
    }
    doc.Commit(QStringLiteral("Move"));
    for (auto _ : state) {
        doc.UndoStack().undo();
        doc.UndoStack().redo();
    }
    // Each iteration is one undo and one redo.
    state.counters["ms_per_undo_or_redo"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The steps are dropped before Clear deletes the shapes they were recorded on.
    doc.UndoStack().clear();
    Clear(panel, owner);
}
BENCHMARK(BM_UndoRedoDragOf500)->Unit(benchmark::kMillisecond);

void BM_200MovesOn500(benchmark::State& state)
{
    TComponent owner(nullptr);
    TGBusinessCardPanel32 panel(&owner);
    panel.resize(336, 192);
    FillShapes(panel, owner, 500);
    TCardDocument doc(&owner, &panel);
    doc.Rebase();
    const std::vector<TGGraphicControl*> elements = panel.Elements();
    for (auto _ : state) {
        for (int i = 0; i < TCardDocument::kUndoLimit; ++i) {
            // 7 and 500 share no factor, so i * 7 % 500 picks a different element for each i below
            // 500: i = 72 gives 504 % 500 = 4. Even i move right 1 and odd i move left 1.
            TGGraphicControl* e = elements[static_cast<std::size_t>(i * 7 % 500)];
            e->SetLeft(e->Left() + (i % 2 == 0 ? 1 : -1));
            doc.Commit(QStringLiteral("Move"));
        }
    }
    state.counters["undo_MB"] = static_cast<double>(doc.UndoBytes()) / (1 << 20);
    state.counters["steps"] = doc.UndoStack().count();
    doc.UndoStack().clear();
    Clear(panel, owner);
}
// A single iteration means the counters describe one round of commits.
BENCHMARK(BM_200MovesOn500)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
