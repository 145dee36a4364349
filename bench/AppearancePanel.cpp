// Where a person waits on the Properties pane:
// - a new selection refreshes the pane: the panel filled from the object and
//   painted, at 300 x 700 (goal: at most 16 ms; run once more with
//   QT_SCALE_FACTOR=2 for a screen at twice the pixels);
// - a page button: the rows rebuilt for the other page and painted (goal: at
//   most 16 ms).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "app/CommandTable.h"
#include "controls/PaneView.h"
#include "objects/DrawObject.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct PaneUnderTest {
    PaneUnderTest()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static const bool registered = (RegisterCommandTable(), true);
        (void)registered;
        host.CreateEx(0, nullptr, u"Properties", WS_POPUP | WS_VISIBLE, 0, 0, 300, 700, nullptr, nullptr);
        pane.CreatePane(&host);
        pane.MoveWindow(0, 0, 300, 700);
        pane.ShowWindow(SW_SHOW);
        for (int i = 0; i < 2; ++i) {
            objects[i] = std::make_unique<CDrawObject>();
            objects[i]->MixingMode = 3 * i;
            objects[i]->GlobalOpacity = 100 + 100 * i;
            objects[i]->PathProgress = 400 + 300 * i;
            objects[i]->DropType = 1 + i;
        }
    }
    ~PaneUnderTest() { host.DestroyWindow(); }
    void Paint() { pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); }

    CWnd host;
    CPaneView pane;
    std::unique_ptr<CDrawObject> objects[2];
};

void SelectionRefreshesThePane(benchmark::State& state)
{
    PaneUnderTest t;
    int n = 0;
    for (auto _ : state) {
        t.pane.ShowObjectProperties(t.objects[n++ & 1].get(), 5);
        t.Paint();
    }
}

void PageSwitch(benchmark::State& state)
{
    PaneUnderTest t;
    const int pages[] = {1, 2, 3, 4, 5, 6, 8, 9};
    int n = 0;
    for (auto _ : state) {
        t.pane.ShowObjectProperties(t.objects[0].get(), pages[n++ % 8]);
        t.Paint();
    }
}

}  // namespace

BENCHMARK(SelectionRefreshesThePane)->Unit(benchmark::kMillisecond);
BENCHMARK(PageSwitch)->Unit(benchmark::kMillisecond);
