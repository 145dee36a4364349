// How soon Abort ends a threaded final run of every factory effect (bitmap and
// shape effects) on a 12-megapixel picture, as the effect dialog starts and
// aborts it: the run is started, Abort is asked at a tenth, three tenths,
// half, seven and nine tenths of the effect's run time, and the time from the
// request to the worker's end is the latency (goal: at most 250 ms, the worst
// of all). The run time is the shorter of two whole runs (the first may pay
// for tables made once). Each effect runs with its shipped values and with
// every slider at its maximum (the heaviest the panel allows).
//
// One benchmark per effect file and setting: run_ms (the full run),
// abort_worst_ms, abort_median_ms and requests (the runs still going when
// Abort came). BM_AbortAllEffects sums up: worst_ms, median_ms over every
// request of every effect, and load (the machine's one-minute load average
// when it ended). Each setting also checks that the host's picture is
// unchanged after its runs.

#include "engine/TorvaneApi.h"
#include "platform/windowing/Windowing.h"
#include "platform/windowing/Wnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const int kWidth = 4000, kHeight = 3000;
const unsigned kDoneId = 2055, kAbortedId = 2056, kProgressId = 2054;
// A threaded run asked sooner than this after the last one is refused.
const auto kStartGuard = std::chrono::milliseconds(320);

class CRunWnd : public CWnd {
public:
    CRunWnd() { CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    bool done = false;
    bool aborted = false;

    void Reset() { done = aborted = false; }
    void WaitForEnd()
    {
        while (!done && !aborted)
            VsWaitForMessage(20);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kDoneId)
            done = true;
        if (LOWORD(wParam) == kAbortedId)
            aborted = true;
        return CWnd::OnCommand(wParam, lParam);
    }
};

std::vector<unsigned char> Picture()
{
    std::vector<unsigned char> p(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<unsigned char>((i / 4 % kWidth) * 255 / kWidth + (i * 2654435761u >> 27));
    for (size_t i = 3; i < p.size(); i += 4)
        p[i] = 255;
    return p;
}

const std::vector<unsigned char>& SharedPicture()
{
    static const std::vector<unsigned char> picture = Picture();
    return picture;
}

fs::path ProgramFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::vector<fs::path> FactoryEffects()
{
    std::vector<fs::path> files;
    for (const char* folder : {"Torvane", "TorvaneShape"}) {
        const fs::path dir = ProgramFolder() / folder;
        if (!fs::is_directory(dir))
            continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".nodfx")
                files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

double LoadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

std::vector<double> g_allLatencies;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_AbortEffect(benchmark::State& state, const fs::path& file, bool heaviest)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::vector<unsigned char>& original = SharedPicture();
    std::vector<unsigned char> picture = original;
    CRunWnd window;
    torvane_ReInitGraph();
    torvane_SetMessages(kDoneId, kAbortedId, kProgressId);
    if (torvane_LoadNodfx(file.wstring().c_str()) != 1) {
        state.SkipWithError("the effect file did not load");
        return;
    }
    if (heaviest) {
        for (int i = 0; i < torvane_GetNumParams(); ++i) {
            int kind = 0;
            double value = 0, min = 0, max = 0, extra = 0;
            torvane_GetAllParams(i, kind, value, min, max, extra);
            torvane_SetParams(i, max);
        }
    }
    double runMs = 0;
    std::vector<double> latencies;
    for (auto _ : state) {
        for (int whole = 0; whole < 2; ++whole) {
            std::this_thread::sleep_for(kStartGuard);
            window.Reset();
            const auto start = Clock::now();
            if (!torvane_ProcessFullImage(picture.data(), kWidth, kHeight, &window)) {
                state.SkipWithError("the run did not start");
                return;
            }
            window.WaitForEnd();
            const double ms = Milliseconds(Clock::now() - start);
            runMs = whole == 0 ? ms : std::min(runMs, ms);
            while (torvane_IsRunning())
                VsWaitForMessage(5);
        }
        for (double fraction : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            std::this_thread::sleep_for(kStartGuard);
            window.Reset();
            if (!torvane_ProcessFullImage(picture.data(), kWidth, kHeight, &window)) {
                state.SkipWithError("a run did not start");
                return;
            }
            const auto abortAt = Clock::now() + std::chrono::duration<double, std::milli>(runMs * fraction);
            while (Clock::now() < abortAt && !window.done)
                VsWaitForMessage(1);
            if (window.done)
                continue; // ended before the request: nothing to abort
            const auto start = Clock::now();
            torvane_Abort(1);
            const double ms = Milliseconds(Clock::now() - start);
            // A run may end whole between the last look and the request; the
            // wait still counts, for a run that ignores a stop ends so too.
            window.WaitForEnd();
            latencies.push_back(ms);
            g_allLatencies.push_back(ms);
        }
        if (picture != original)
            state.SkipWithError("the host's picture changed");
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["run_ms"] = runMs;
    state.counters["abort_worst_ms"] = latencies.empty() ? 0 : latencies.back();
    state.counters["abort_median_ms"] = latencies.empty() ? 0 : latencies[latencies.size() / 2];
    state.counters["requests"] = static_cast<double>(latencies.size());
    torvane_CleanMemory();
}

void BM_AbortAllEffects(benchmark::State& state)
{
    for (auto _ : state) {
    }
    std::vector<double> all = g_allLatencies;
    std::sort(all.begin(), all.end());
    state.counters["requests"] = static_cast<double>(all.size());
    state.counters["worst_ms"] = all.empty() ? 0 : all.back();
    state.counters["median_ms"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["load"] = LoadAverage();
}

const bool g_registered = [] {
    for (const fs::path& file : FactoryEffects()) {
        for (bool heaviest : {false, true}) {
            const std::string name = "BM_AbortEffect/" + file.parent_path().filename().string() + "/" +
                                     file.stem().string() + (heaviest ? "/max" : "/shipped");
            benchmark::RegisterBenchmark(name.c_str(), BM_AbortEffect, file, heaviest)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_AbortAllEffects", BM_AbortAllEffects)->Iterations(1);
    return true;
}();

} // namespace
