// The canvas view's paint of a drawing of 50 objects of 100 to 300 pixels in
// a 1920 x 1080 view: a full repaint (the picture below the current object
// made anew), and one frame of dragging a 300 x 200 object (its old and new
// places repainted, the picture below it reused). The update rectangle of a
// drag frame is reported beside the area the object covers. Run once as it
// is and once with QT_SCALE_FACTOR=2 for the device pixel ratio of 2, e.g.
//   QT_QPA_PLATFORM=offscreen bench_CanvasPaint
//   QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 bench_CanvasPaint
#include "bench/CanvasDrawing.h"
#include "tests/view/ViewTestAccess.h"

#include <benchmark/benchmark.h>

namespace {

// Made once and kept to the end: its windows must not outlive the toolkit
// in a destructor that runs after the program's own end.
CanvasDrawing& Fixture()
{
    static CanvasDrawing* fixture = new CanvasDrawing(50);
    return *fixture;
}

void FullRepaint(benchmark::State& state)
{
    CanvasDrawing& f = Fixture();
    f.view->SetCurrentObject(f.last);
    for (auto _ : state) {
        f.view->RebuildBackBufferAtNextPaint();
        f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    CRect client;
    f.view->GetClientRect(&client);
    state.counters["client_w"] = client.Width();
    state.counters["objects_drawn"] = static_cast<double>(ViewTestAccess(*f.view).DrawnObjects().size());
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

void DragFrame(benchmark::State& state)
{
    CanvasDrawing& f = Fixture();
    f.view->SetCurrentObject(f.last);
    f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int step = 1;
    double updateArea = 0, objectAreas = 0;
    for (auto _ : state) {
        const CRect before = f.view->CanvasToDeviceRect(f.last->GetFullBoundRectFrom(f.last->GetRedrawRect()));
        f.view->InvalidateObject(f.last);
        const CRect outer = f.last->GetOuterRect();
        f.last->MoveTo(outer.left + step, outer.top + step);
        step = -step;
        f.view->InvalidateObject(f.last);
        const CRect after = f.view->CanvasToDeviceRect(f.last->GetFullBoundRectFrom(f.last->GetRedrawRect()));
        CRect update;
        f.view->GetUpdateRect(&update);
        CRect united;
        united.UnionRect(&before, &after);
        updateArea = double(update.Width()) * update.Height();
        objectAreas = double(united.Width()) * united.Height();
        f.view->UpdateWindow();
    }
    state.counters["update_px"] = updateArea;
    state.counters["old_new_px"] = objectAreas;
    state.counters["objects_drawn"] = static_cast<double>(ViewTestAccess(*f.view).DrawnObjects().size());
}
BENCHMARK(DragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
