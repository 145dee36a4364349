// The node workspace a host shows: a 120-node graph in 6 groups with its
// previews after a preview run, painted by torvane_Draw into a 1920 x 1080
// memory context at zoom 1 (goal: at most 12 ms), and a 200-pixel strip as a
// scroll repaints it (goal: at most 3 ms); the faced node types at zoom 2
// (goal: at most 12 ms). Beside them, a plain copy of as
// many pixels, the least any repaint costs. The counter "cached" is the number
// of previews whose second paint came from their bitmap cache.
#include "engine/GraphMaster.h"
#include "engine/TorvaneApi.h"
#include "engine/TorvaneGlobals.h"
#include "engine/WorkspacePaint.h"
#include "tools/WorkspacePicture/WorkspaceSamples.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace torvane;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The large sample as the current graph, after one preview run.
CGraphMaster& LargeGraph()
{
    // Made again when another benchmark left its own graph in its place.
    static CGraphMaster* made = nullptr;
    if (!made || Globals().graph.get() != made) {
        Globals().graph = std::make_unique<CGraphMaster>();
        workspacesamples::BuildLarge(*Globals().graph, 120, 6);
        std::vector<unsigned char> image(320 * 240 * 4);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<unsigned char>(i * 13 % 251);
        torvane_ProcessQuickImageNoMT(image.data(), 320, 240, nullptr, 1280, 960, 0.25);
        made = Globals().graph.get();
    }
    return *Globals().graph;
}

int CachedPreviews(CGraphMaster& graph)
{
    int cached = 0;
    for (int i = 0; i < graph.GetNodeCount(); ++i)
        cached += graph.GetNodeAt(i)->m_preview.HasCache() ? 1 : 0;
    return cached;
}

void FullRepaint(benchmark::State& state)
{
    CGraphMaster& graph = LargeGraph();
    DibCanvas canvas(kWidth, kHeight);
    torvane_Draw(canvas.Dc(), 0, 0, CRect(0, 0, kWidth, kHeight), 1.0f, 0);
    for (auto _ : state) {
        torvane_Draw(canvas.Dc(), 0, 0, CRect(0, 0, kWidth, kHeight), 1.0f, 0);
        benchmark::DoNotOptimize(canvas.Bits());
    }
    state.counters["cached"] = CachedPreviews(graph);
    state.counters["nodes"] = graph.GetNodeCount();
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

void ScrollStrip(benchmark::State& state)
{
    LargeGraph();
    DibCanvas canvas(kWidth, kHeight);
    torvane_Draw(canvas.Dc(), 0, 0, CRect(0, 0, kWidth, kHeight), 1.0f, 0);
    for (auto _ : state) {
        // The window's content moves 200 pixels left; the new strip on the right is painted.
        canvas.Dc()->BitBlt(0, 0, kWidth - 200, kHeight, canvas.Dc(), 200, 0, SRCCOPY);
        torvane_Draw(canvas.Dc(), -200, 0, CRect(kWidth - 200, 0, kWidth, kHeight), 1.0f, 0);
        benchmark::DoNotOptimize(canvas.Bits());
    }
}
BENCHMARK(ScrollStrip)->Unit(benchmark::kMillisecond);

// The large graph with 40 control nodes below it (knobs, log knobs,
// sliders, half of them over a hue spectrum, and switches), each bound to
// one of its nodes, repainted at zoom 1 from a scroll position that shows
// all the controls and the graph's last rows (goal: at most 12 ms).
void FullRepaintWithControls(benchmark::State& state)
{
    Globals().graph = std::make_unique<CGraphMaster>();
    CGraphMaster& graph = *Globals().graph;
    workspacesamples::BuildLarge(graph, 120, 6);
    workspacesamples::AddControls(graph, 40);
    std::vector<unsigned char> image(320 * 240 * 4);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 13 % 251);
    torvane_ProcessQuickImageNoMT(image.data(), 320, 240, nullptr, 1280, 960, 0.25);
    DibCanvas canvas(kWidth, kHeight);
    // The controls' four rows start below the graph's tenth row (y 1320);
    // the view shows them all and the graph's last four rows.
    const int originY = -800;
    torvane_Draw(canvas.Dc(), 0, originY, CRect(0, 0, kWidth, kHeight), 1.0f, 0);
    for (auto _ : state) {
        torvane_Draw(canvas.Dc(), 0, originY, CRect(0, 0, kWidth, kHeight), 1.0f, 0);
        benchmark::DoNotOptimize(canvas.Bits());
    }
    state.counters["nodes"] = graph.GetNodeCount();
    // The large graph of the benchmarks above is made again when next asked for.
    Globals().graph.reset();
}
BENCHMARK(FullRepaintWithControls)->Unit(benchmark::kMillisecond);

// The faced node types five times each after a preview run, painted at zoom 2
// (goal: at most 12 ms); "inView" counts the boxes the picture shows,
// "cached" the thumbnails and previews that came from their bitmap cache.
void FacesAtZoomTwo(benchmark::State& state)
{
    Globals().graph = std::make_unique<CGraphMaster>();
    CGraphMaster& graph = *Globals().graph;
    workspacesamples::BuildFacesGrid(graph, 5);
    std::vector<unsigned char> image(320 * 240 * 4);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(i * 13 % 251);
    torvane_ProcessQuickImageNoMT(image.data(), 320, 240, nullptr, 1280, 960, 0.25);
    DibCanvas canvas(kWidth, kHeight);
    const CRect view(0, 0, kWidth / 2, kHeight / 2);
    torvane_Draw(canvas.Dc(), 0, 0, view, 2.0f, 0);
    for (auto _ : state) {
        torvane_Draw(canvas.Dc(), 0, 0, view, 2.0f, 0);
        benchmark::DoNotOptimize(canvas.Bits());
    }
    int inView = 0;
    for (int i = 0; i < graph.GetNodeCount(); ++i) {
        const CGraphNode* node = graph.GetNodeAt(i);
        inView += node->m_x < view.right && node->m_y < view.bottom ? 1 : 0;
    }
    state.counters["cached"] = CachedPreviews(graph);
    state.counters["inView"] = inView;
    state.counters["nodes"] = graph.GetNodeCount();
    // The large graph of the benchmarks above is made again when next asked for.
    Globals().graph.reset();
}
BENCHMARK(FacesAtZoomTwo)->Unit(benchmark::kMillisecond);

// The floor: one copy of a whole 1920 x 1080 picture.
void PlainCopy(benchmark::State& state)
{
    DibCanvas source(kWidth, kHeight);
    DibCanvas target(kWidth, kHeight);
    source.Dc()->FillSolidRect(0, 0, kWidth, kHeight, RGB(102, 107, 121));
    for (auto _ : state) {
        target.Dc()->BitBlt(0, 0, kWidth, kHeight, source.Dc(), 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(target.Bits());
    }
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

} // namespace
