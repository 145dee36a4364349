// The main window as a person meets it: from the start of its making to its
// first painted frame (goal: 300 ms at most), and the processor time it
// takes while it sits idle on the screen for a second (goal: none; no timer
// may fire, so no message is dispatched). The frame is built like the program's: menu bar, tool bars 128,
// 130 and 147 with fly-outs, four panes, document tabs and status bar. Run
// under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_KitFrame
#include "PumpMessages.h"
#include "../tests/platform/uikit/KitTestFrame.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

bool WaitPainted(CKitTestApp& app, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!app.Main()->IsPainted()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Pump();
    }
    return true;
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

void StartToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        CKitTestApp app;
        const auto start = std::chrono::steady_clock::now();
        if (!app.Start() || !WaitPainted(app, std::chrono::seconds(10))) {
            state.SkipWithError("the frame was not made or never painted");
            return;
        }
        const auto took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
}

void IdleSecond(benchmark::State& state)
{
    CKitTestApp app;
    if (!app.Start() || !WaitPainted(app, std::chrono::seconds(10))) {
        state.SkipWithError("the frame was not made or never painted");
        return;
    }
    // Whatever the showing started settles first.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settle)
        Pump();
    double used = 0;
    long dispatched = 0;
    for (auto _ : state) {
        // One second of the frame's own message loop; one timer ends it.
        const double before = ProcessSeconds();
        const UINT_PTR timer = SetTimer(nullptr, 0, 1000, nullptr);
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && msg.wParam == timer)
                break;
            ++dispatched;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        KillTimer(nullptr, timer);
        used += ProcessSeconds() - before;
    }
    state.counters["cpu_ms_per_idle_s"] = 1000.0 * used / static_cast<double>(state.iterations());
    state.counters["messages_per_idle_s"] = static_cast<double>(dispatched) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(IdleSecond)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
