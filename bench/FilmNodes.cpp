// The Film Simulation node with a level-8 Hald lookup (64 entries an axis)
// on a 4000 × 3000 picture: one pool thread against four.
//
// Goals: BM_FilmSimulation/1 within 15 ms a megapixel (the counter
// ms_per_megapixel), and BM_FilmSimulation/4 at least 3 times faster.

#include "engine/nodes/GraphFilm.h"
#include "platform/framework/Paths.h"
#include "platform/framework/WorkerPool.h"
#include "tools/factory/HaldImage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace torvane;

namespace {

const int kWidth = 4000, kHeight = 3000;

// A program folder holding one preset, the whole run long.
struct PresetFolder {
    PresetFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
        if (!mkdtemp(&pattern[0]))
            std::abort();
        path = pattern;
        std::filesystem::create_directories(path + "/film");
        const auto hald = factory::MakeHald(8, 8, [](const double in[3], double out[3]) {
            for (int c = 0; c < 3; ++c)
                out[c] = std::pow(in[c], 0.8 + 0.1 * c);
        });
        if (!factory::WritePng(path + "/film/look_1.png", hald))
            std::abort();
        VsSetProgramFolder(CString::FromUtf8(path));
    }
    ~PresetFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

void BM_FilmSimulation(benchmark::State& state)
{
    static PresetFolder folder;
    CQuickBitmap in;
    in.Create(kWidth, kHeight);
    BYTE* p = in.GetBits();
    for (size_t i = 0, n = static_cast<size_t>(kWidth) * kHeight; i < n; ++i, p += 4) {
        // Photo-like: smooth gradients with fine variation.
        p[0] = static_cast<BYTE>((i % kWidth) * 255 / kWidth);
        p[1] = static_cast<BYTE>((i / kWidth) * 255 / kHeight);
        p[2] = static_cast<BYTE>((i * 2654435761u) >> 26);
        p[3] = 255;
    }
    CWorkerPool::Shared().SetThreadCount(static_cast<int>(state.range(0)));
    CGraphFilm film;
    film.SetParamValue(CGraphFilm::kStrength, 80);
    film.Process(&in); // scans and loads the preset once
    for (auto _ : state) {
        film.Process(&in);
        benchmark::DoNotOptimize(film.GetOutput()->GetBits());
    }
    CWorkerPool::Shared().SetThreadCount(0);
    // Inverted rate: seconds per iteration / (megapixels / 1000).
    state.counters["ms_per_megapixel"] = benchmark::Counter(
        double(kWidth) * kHeight / 1e9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilmSimulation)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
