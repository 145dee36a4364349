// The view's heavier bitmap commands where a person waits on them: Oil
// Painting of 2 megapixels (goal: at most 1 s at 8 threads), a Hue/Saturation
// slider release on a 12-megapixel bitmap object from restore to the object
// rendered again (at most 150 ms), the blur dialog's filter at radius 10 on
// 12 megapixels (at most 300 ms at 8 threads) and the wavelet denoise of 12
// megapixels with its peak resident memory. Threaded ones are also run on 1
// thread. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "BitmapObjectView.h"
#include "ResidentMemory.h"
#include "document/VistrelDoc.h"
#include "effects/GaussianBlurDlg.h"
#include "effects/HueSatDlg.h"
#include "raster/OilPaint.h"
#include "raster/WaveletDenoise.h"
#include "view/VistrelView.h"

#include "platform/framework/WorkerPool.h"
#include "platform/windowing/Windowing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kBigWidth = 4000;
constexpr int kBigHeight = 3000;

// A photo-like picture: smooth gradients with fine texture, so no filter
// meets long runs of equal pixels.
std::vector<BYTE> Photo(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        BYTE* row = &p[size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            row[x * 4 + 0] = BYTE((x * 255) / width ^ ((x * 13 + y * 7) & 15));
            row[x * 4 + 1] = BYTE((y * 255) / height ^ ((x * 5 + y * 11) & 31));
            row[x * 4 + 2] = BYTE(((x + y) * 255) / (width + height) + ((x * y) & 7));
            row[x * 4 + 3] = 255;
        }
    }
    return p;
}

void ThreadsArgument(benchmark::internal::Benchmark* b)
{
    b->Arg(8)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
}

void OilPainting2Mp(benchmark::State& state)
{
    const int width = 1920, height = 1080;
    const std::vector<BYTE> source = Photo(width, height);
    std::vector<BYTE> pixels;
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        pixels = source;
        state.ResumeTiming();
        OilPaintBGRA(pixels.data(), width, height);
        benchmark::DoNotOptimize(pixels.data());
    }
    CWorkerPool::Shared().SetThreadCount(0);
}

void BlurRadius10On12Mp(benchmark::State& state)
{
    const std::vector<BYTE> source = Photo(kBigWidth, kBigHeight);
    std::vector<BYTE> dest(source.size());
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    for (auto _ : state) {
        CGaussianBlurDlg::ApplyFilter(CGaussianBlurDlg::MODE_BLUR, source.data(), dest.data(), kBigWidth, kBigHeight,
                                      10.0, 1.0, 255);
        benchmark::DoNotOptimize(dest.data());
    }
    CWorkerPool::Shared().SetThreadCount(0);
}

void WaveletDenoise12Mp(benchmark::State& state)
{
    const std::vector<BYTE> source = Photo(kBigWidth, kBigHeight);
    std::vector<BYTE> pixels;
    long long peakAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pixels = source;
        const bool peakReset = ResetPeakResident();
        const long long before = StatusKilobytes("VmRSS");
        state.ResumeTiming();
        WaveletDenoise(pixels.data(), kBigWidth, kBigHeight, 2.0, 4);
        state.PauseTiming();
        if (peakReset)
            peakAbove = std::max(peakAbove, StatusKilobytes("VmHWM") - before);
        state.ResumeTiming();
    }
    state.counters["peak_MB_above_picture"] = double(peakAbove) / 1024.0;
}

// A canvas view over a document whose one object is a 12-megapixel bitmap.
CVistrelView& BigBitmapView()
{
    static CVistrelView* view = [] {
        const std::vector<BYTE> photo = Photo(kBigWidth, kBigHeight);
        return MakeBitmapObjectView(photo.data(), kBigWidth, kBigHeight, CSize(kBigWidth + 100, kBigHeight + 100),
                                    CRect(0, 0, 1280, 900));
    }();
    return *view;
}

void HueSaturationRelease12Mp(benchmark::State& state)
{
    CVistrelView& view = BigBitmapView();
    CDrawObject* object = view.CurrentObject();
    BYTE* pixels = object->GetBitmapBits();
    const std::vector<BYTE> backup(pixels, pixels + size_t(kBigWidth) * kBigHeight * 4);
    CHueSatDlg dialog(&view);
    dialog.m_pTarget = pixels;
    dialog.m_pBackup = backup.data();
    dialog.m_width = kBigWidth;
    dialog.m_height = kBigHeight;
    dialog.m_pView = &view;
    const VsDialogHook hook = VsSetDialogHook([&](CDialog& d) {
        int step = 0;
        for (auto _ : state) {
            dialog.m_hue.SetPos(step++ % 2 ? 240 : 120);
            d.SendMessage(WM_HSCROLL, MAKEWPARAM(8, 0), LPARAM(dialog.m_hue.m_hWnd));
        }
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    VsSetDialogHook(hook);
    state.SetItemsProcessed(state.iterations() * kBigWidth * kBigHeight);
}

}  // namespace

BENCHMARK(OilPainting2Mp)->Apply(ThreadsArgument);
BENCHMARK(BlurRadius10On12Mp)->Apply(ThreadsArgument);
BENCHMARK(WaveletDenoise12Mp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HueSaturationRelease12Mp)->Unit(benchmark::kMillisecond)->UseRealTime();
