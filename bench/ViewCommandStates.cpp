// One idle pass of the canvas view's command states: every command of the
// rule table asked through the frame's routing, as the command bars and an
// opening menu ask, with 200 objects selected in a 1920 x 1080 view.
//   QT_QPA_PLATFORM=offscreen bench_ViewCommandStates
#include "bench/CanvasDrawing.h"
#include "platform/windowing/CmdUI.h"
#include "view/CommandStates.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The state of one item, kept as a bar would keep it.
class ItemState : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
    BOOL enabled = FALSE;
    int checked = 0;
};

// Made once and kept to the end: windows must not outlive the toolkit.
CanvasDrawing& Selection200()
{
    static CanvasDrawing* drawing = [] {
        auto* d = new CanvasDrawing(200);
        std::vector<CDrawObject*> all;
        for (const auto& object : d->doc->Objects)
            all.push_back(object.get());
        d->view->SelectObjects(all);
        Pump();
        return d;
    }();
    return *drawing;
}

void IdlePassOverEveryRow(benchmark::State& state)
{
    CanvasDrawing& d = Selection200();
    std::vector<UINT> ids;
    for (const CommandStateRow& row : CommandStateRows())
        ids.insert(ids.end(), row.ids.begin(), row.ids.end());
    ItemState item;
    int enabled = 0;
    for (auto _ : state) {
        enabled = 0;
        for (UINT id : ids) {
            item.m_nID = id;
            item.DoUpdate(d.frame, TRUE);
            enabled += item.enabled;
        }
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["commands"] = static_cast<double>(ids.size());
    state.counters["selected"] = d.view->GetSelectedCount();
    state.counters["enabled"] = enabled;
}
BENCHMARK(IdlePassOverEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace
