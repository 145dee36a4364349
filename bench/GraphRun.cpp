// The effect graph's own cost: a threaded final run of a chain of ten nodes
// (copy, invert, recursive Gaussian of radius 20) on a 12-megapixel picture,
// reported as the run's time less the time spent inside the nodes, with the
// peak memory of the run in full-size images; and the time from the start of
// a threaded run of the default graph to its done message.
//
// Counters: run_ms (start to done), nodes_ms (inside Process), overhead_pct
// ((run - nodes) / run), peak_images (the most the run's pictures held at
// once, as the pixel allocator counts them, in full-size images; the host's
// picture is not among them), start_to_done_ms.

#include "engine/GraphMaster.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"
#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace torvane;

namespace {

const int kWidth = 4000, kHeight = 3000;
const double kImageBytes = double(kWidth) * kHeight * 4;
using Clock = std::chrono::steady_clock;

std::atomic<long long> g_nodeNanoseconds{0};

// Adds the time of each process to the nodes' total.
class CTimedNode : public CGraphNode {
public:
    int Process(const CQuickBitmap* in) override
    {
        const auto start = Clock::now();
        const int ok = in && in->IsValid() ? Work(*in) : 0;
        g_nodeNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        return ok;
    }

protected:
    virtual int Work(const CQuickBitmap& in) = 0;
};

class CBenchCopy : public CTimedNode {
    int Work(const CQuickBitmap& in) override
    {
        m_output.CopyFrom(in);
        return 1;
    }
};

class CBenchInvert : public CTimedNode {
    int Work(const CQuickBitmap& in) override
    {
        m_output.Create(in.GetWidth(), in.GetHeight());
        const BYTE* from = in.GetBits();
        BYTE* to = m_output.GetBits();
        const size_t rowBytes = size_t(in.GetWidth()) * 4;
        CWorkerPool::Shared().ForBands(size_t(in.GetHeight()), CWorkerPool::RowsPerBand(rowBytes),
                                       [&](size_t first, size_t last) {
                                           for (size_t i = first * rowBytes; i < last * rowBytes; ++i)
                                               to[i] = static_cast<BYTE>(255 - from[i]);
                                       });
        return 1;
    }
};

class CBenchBlur : public CTimedNode {
    int Work(const CQuickBitmap& in) override
    {
        m_output.CopyFrom(in);
        CGaussianRecBlur::BlurInterleaved(m_output.GetBits(), in.GetWidth(), in.GetHeight(), 20, 20, 4);
        return 1;
    }
};

// Ids the benchmark takes over for its node classes.
const int kCopyType = 2, kInvertType = 3, kBlurType = 5;

class CDoneWnd : public CWnd {
public:
    CDoneWnd() { CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    bool done = false;
    // Serves messages until the run's done message has come.
    void WaitForDone()
    {
        while (!done)
            VsWaitForMessage(100);
        done = false;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == 32813 || LOWORD(wParam) == 32817)
            done = true;
        return CWnd::OnCommand(wParam, lParam);
    }
};

void UseOffscreenWindows()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void RegisterNodes()
{
    ReplaceNodeMaker(kCopyType, &MakeNode<CBenchCopy>);
    ReplaceNodeMaker(kInvertType, &MakeNode<CBenchInvert>);
    ReplaceNodeMaker(kBlurType, &MakeNode<CBenchBlur>);
}

std::vector<BYTE> Picture()
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    return p;
}

void BM_GraphChainFinalRun(benchmark::State& state)
{
    UseOffscreenWindows();
    RegisterNodes();
    CDoneWnd window;
    CGraphMaster master;
    const int types[] = {kCopyType, kInvertType, kBlurType};
    int previous = master.m_mainImageId;
    for (int i = 0; i < 10; ++i) {
        const int id = master.AddNode(types[i % 3], 0, 0, nullptr);
        master.Connect(previous, id, 1);
        previous = id;
    }
    master.Connect(previous, master.m_outputId, 1);
    const std::vector<BYTE> picture = Picture();

    double runSeconds = 0;
    double nodeSeconds = 0;
    double peakImages = 0;
    for (auto _ : state) {
        master.FreeAllOutputs();
        master.SetMainInput(picture.data(), kWidth, kHeight);
        const double before = static_cast<double>(VsPixelsInUse());
        VsResetPixelsPeak();
        g_nodeNanoseconds = 0;
        const auto start = Clock::now();
        master.StartFullRun(&window);
        window.WaitForDone();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        runSeconds += seconds;
        nodeSeconds += g_nodeNanoseconds * 1e-9;
        // The main image's copy is in "before" and counts as one of the run's
        // images; the allocator counts every picture the run makes.
        peakImages = std::max(peakImages, (static_cast<double>(VsPixelsPeak()) - before) / kImageBytes + 1);
        while (master.IsRunning())
            master.WaitForThreadWithMessages(100);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["run_ms"] = runSeconds / n * 1e3;
    state.counters["nodes_ms"] = nodeSeconds / n * 1e3;
    state.counters["overhead_pct"] = (runSeconds - nodeSeconds) / runSeconds * 100;
    state.counters["peak_images"] = peakImages;
}
BENCHMARK(BM_GraphChainFinalRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GraphEmptyStartToDone(benchmark::State& state)
{
    UseOffscreenWindows();
    CDoneWnd window;
    CGraphMaster master;
    const std::vector<BYTE> picture(64 * 64 * 4, 128);
    for (auto _ : state) {
        master.SetMainInput(picture.data(), 64, 64);
        const auto start = Clock::now();
        master.StartFullRun(&window);
        window.WaitForDone();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        while (master.IsRunning())
            master.WaitForThreadWithMessages(100);
    }
}
BENCHMARK(BM_GraphEmptyStartToDone)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
