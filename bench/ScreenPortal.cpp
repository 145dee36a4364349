// A capture's read of the whole screen through the desktop portal, as on a
// Wayland desktop, to judge what a recorder could get from it. Run inside a
// Wayland session at full HD, e.g.
//   VISTREL_WAYLAND_SIZE=1920x1080 tools/wayland-session.sh build/release/bin/bench_ScreenPortal
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/PixelMemory.h"

#include <benchmark/benchmark.h>

namespace {

void PortalCapture(benchmark::State& state)
{
    int width = 0;
    int height = 0;
    if (!CScreenSnapshot::CapturesThroughPortal() || !CScreenSnapshot::GetSize(&width, &height)) {
        state.SkipWithError("not a Wayland session with Xwayland");
        return;
    }
    BYTE* pixels = static_cast<BYTE*>(VsAllocPixels(size_t(width) * height * 4));
    for (auto _ : state) {
        if (!CScreenSnapshot::Capture(0, 0, width, height, pixels, std::ptrdiff_t(width) * 4)) {
            state.SkipWithError(CScreenSnapshot::Refusal().ToUtf8().c_str());
            break;
        }
        benchmark::DoNotOptimize(pixels[0]);
    }
    VsFreePixels(pixels);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(PortalCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
