// The object selector of the canvas view over 50 objects of 100 to 300
// pixels in a 1920 x 1080 view: one pointer move of a single-object drag,
// handled and repainted (the object's old and new places), and a rubber
// band's selection over a drawing of 5,000 objects.
//   QT_QPA_PLATFORM=offscreen bench_ViewSelector
#include "bench/CanvasDrawing.h"
#include "tests/view/ViewTestAccess.h"

#include <benchmark/benchmark.h>

namespace {

// Made once and kept to the end: windows must not outlive the toolkit.
CanvasDrawing& Drawing50()
{
    static CanvasDrawing* fixture = new CanvasDrawing(50, true);
    return *fixture;
}
CanvasDrawing& Drawing5000()
{
    static CanvasDrawing* fixture = new CanvasDrawing(5000, false);
    return *fixture;
}

void DragMove(benchmark::State& state)
{
    CanvasDrawing& f = Drawing50();
    CVistrelView& view = *f.view;
    const CPoint grab = view.CanvasToDevicePoint(CPoint(950, 500));
    // The press picks the object; the first moves leave the dead zone.
    view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + 10, grab.y + 10));
    view.UpdateWindow();
    int step = 2;
    CPoint at = grab + CSize(10, 10);
    double oldNewArea = 0;
    for (auto _ : state) {
        const CRect before = f.last->GetFullBoundRectFrom(f.last->GetRedrawRect());
        at.x += step;
        step = -step;
        view.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        const CRect after = f.last->GetFullBoundRectFrom(f.last->GetRedrawRect());
        CRect united;
        united.UnionRect(&before, &after);
        oldNewArea = double(united.Width()) * united.Height();
    }
    view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    state.counters["old_new_px"] = oldNewArea;
    state.counters["objects_drawn"] = static_cast<double>(ViewTestAccess(view).DrawnObjects().size());
    state.counters["last_paint_ms"] = ViewTestAccess(view).LastPaintMs();
}
BENCHMARK(DragMove)->Unit(benchmark::kMillisecond);

void SelectInRect5000(benchmark::State& state)
{
    CanvasDrawing& f = Drawing5000();
    for (auto _ : state) {
        f.view->SelectInRect(CRect(200, 100, 1500, 900));
        benchmark::DoNotOptimize(f.view->GetSelectedCount());
    }
    state.counters["selected"] = f.view->GetSelectedCount();
    f.view->ClearSelection();
}
BENCHMARK(SelectInRect5000)->Unit(benchmark::kMillisecond);

}  // namespace
