// Where a person waits on the shell's small windows:
//  - "Start Up Settings" and About from DoModal to their first paint (goal: at most 100 ms each);
//  - CProgressDlg::SetPos with the message pump after it, 10,000 steps (goal: at most 30 us a step);
//  - one paint of a 400 x 20 CMacProgressCtrl (goal: at most 50 us), beside the plain
//    progress bar the toolkit draws itself.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "DialogOpening.h"
#include "PumpMessages.h"
#include "app/AboutDlg.h"
#include "app/CommandTable.h"
#include "app/ProgressDlg.h"
#include "app/StartupDlg.h"
#include "controls/MacProgressCtrl.h"
#include "platform/windowing/PumpDialogMessages.h"

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

template <class Dialog>
void OpenToFirstPaint(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RegisterCommandTable();
    MeasureOpenToFirstPaint<Dialog>(state);
}

void StartupSettingsToFirstPaint(benchmark::State& state)
{
    OpenToFirstPaint<CStartupDlg>(state);
}
BENCHMARK(StartupSettingsToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

void AboutToFirstPaint(benchmark::State& state)
{
    OpenToFirstPaint<CAboutDlg>(state);
}
BENCHMARK(AboutToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// 10,000 steps of a shown progress dialog, each pumped as long work pumps.
void ProgressDlgSteps(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RegisterCommandTable();
    constexpr int kSteps = 10000;
    CWnd owner;
    owner.CreateEx(0, nullptr, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    CProgressDlg progress;
    progress.Create(&owner);
    progress.SetRange(0, kSteps);
    Pump();
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            if (state.range(0)) progress.SetPos(step);
            PumpDialogMessages(&progress);
        }
    }
    // Seconds a step.
    state.counters["per_step"] =
        benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    progress.DestroyWindow();
    owner.DestroyWindow();
}
BENCHMARK(ProgressDlgSteps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Argument: 1 for the shaded bar, 0 for the toolkit's own bar.
void ProgressBarPaint(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CWnd host;
    host.CreateEx(0, nullptr, u"Host", WS_POPUP | WS_VISIBLE, 0, 0, 420, 40, nullptr, nullptr);
    CMacProgressCtrl mac;
    CProgressCtrl plain;
    CProgressCtrl& bar = state.range(0) ? static_cast<CProgressCtrl&>(mac) : plain;
    bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 410, 30), &host, 1003);
    bar.SetRange32(0, 100);
    bar.SetPos(37);
    Pump();
    for (auto _ : state) {
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Pump();
    }
    state.SetLabel(state.range(0) ? "CMacProgressCtrl 400x20" : "toolkit progress bar 400x20");
    bar.DestroyWindow();
    host.DestroyWindow();
}
BENCHMARK(ProgressBarPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
