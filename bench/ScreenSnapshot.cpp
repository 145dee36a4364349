// A snapshot of the display into 32-bit pixels against a plain XGetImage of
// the root window, measured side by side at full HD and 4K. Run under an X
// server at least 3840x2160, e.g.
//   xvfb-run -s "-screen 0 3840x2160x24" bench_ScreenSnapshot
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/PixelMemory.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

bool Fits(benchmark::State& state, int width, int height)
{
    int screenWidth = 0;
    int screenHeight = 0;
    if (!CScreenSnapshot::GetSize(&screenWidth, &screenHeight) || screenWidth < width || screenHeight < height) {
        state.SkipWithError("the X screen is smaller than the area");
        return false;
    }
    return true;
}

void Snapshot(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    if (!Fits(state, width, height)) return;
    CScreenSnapshot::UseSharedMemory(true);
    BYTE* pixels = static_cast<BYTE*>(VsAllocPixels(size_t(width) * height * 4));
    for (auto _ : state) {
        const bool read = CScreenSnapshot::Read(0, 0, width, height, pixels, ptrdiff_t(width) * 4);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(pixels[0]);
    }
    VsFreePixels(pixels);
    state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 4);
}

void PlainXGetImage(benchmark::State& state)
{
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    if (!Fits(state, width, height)) return;
    Display* d = XOpenDisplay(nullptr);
    for (auto _ : state) {
        XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        benchmark::DoNotOptimize(image->data[0]);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 4);
}

}  // namespace

BENCHMARK(Snapshot)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainXGetImage)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
