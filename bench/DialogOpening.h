#pragma once
// The time a person waits for a modal dialog: from DoModal to the end of its
// first paint, as the benchmark's manual time. The dialog is ended at once.

#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <chrono>

// prepare fills each new dialog before it opens (its time counts).
template <class Dialog, class Prepare = void (*)(Dialog&)>
void MeasureOpenToFirstPaint(benchmark::State& state, Prepare prepare = [](Dialog&) {})
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double seconds = 0;
    VsDialogHook saved = VsSetDialogHook([&](CDialog& dialog) {
        dialog.UpdateWindow();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        dialog.EndDialog(IDCANCEL);
    });
    for (auto _ : state) {
        start = Clock::now();
        Dialog dialog;
        prepare(dialog);
        dialog.DoModal();
        state.SetIterationTime(seconds);
    }
    VsSetDialogHook(saved);
}
