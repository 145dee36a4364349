// A keyboard nudge of one object in a drawing of 50 shapes in a 1920 x 1080
// canvas view: the Right key's command routed by the frame, handled, its
// undo step taken and the old and new areas painted.
//   QT_QPA_PLATFORM=offscreen bench_ViewNudge
#include "bench/CanvasDrawing.h"
#include "tests/view/ViewTestAccess.h"

#include <benchmark/benchmark.h>

namespace {

CanvasDrawing& Drawing50()
{
    // Made once and kept to the end: windows must not outlive the toolkit.
    static CanvasDrawing* fixture = new CanvasDrawing(50, true);
    return *fixture;
}

void NudgeKeyToPainted(benchmark::State& state)
{
    CanvasDrawing& f = Drawing50();
    CVistrelView& view = *f.view;
    view.SetCurrentObject(f.last);
    view.UpdateWindow();
    // Right, then Left: the object stays near its place.
    UINT command = 32820;
    double oldNewArea = 0;
    for (auto _ : state) {
        const CRect before = f.last->GetFullBoundRectFrom(f.last->GetRedrawRect());
        f.frame->SendMessage(WM_COMMAND, command, 0);
        view.UpdateWindow();
        command = command == 32820 ? 32818 : 32820;
        const CRect after = f.last->GetFullBoundRectFrom(f.last->GetRedrawRect());
        CRect united;
        united.UnionRect(&before, &after);
        oldNewArea = double(united.Width()) * united.Height();
    }
    state.counters["old_new_px"] = oldNewArea;
    state.counters["objects_drawn"] = static_cast<double>(ViewTestAccess(view).DrawnObjects().size());
    state.counters["undo_steps"] = static_cast<double>(f.doc->UndoList.size());
}
BENCHMARK(NudgeKeyToPainted)->Unit(benchmark::kMillisecond);

}  // namespace
