// The lights stage at the sizes users meet: three lights over a tiled
// relief on a full-HD object under 200 ms (a slower render shows the wait
// cursor next time), one light without relief on 400 × 300 under 16 ms (a
// live render's limit); each on the worker pool and on one thread. The drop
// image of a normal drop of width 20 on a full-HD object is reported too.

#include "bench/DiscObject.h"
#include "objects/DrawObject.h"
#include "platform/framework/Paths.h"
#include "platform/framework/WorkerPool.h"
#include "raster/ISImageEx.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// A 256 × 256 relief picture of soft bumps in a folder of its own, set as
// the program folder so the Bumpmap library finds it.
class ReliefFolder {
public:
    ReliefFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-bench-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) return;
        m_path = pattern;
        std::filesystem::create_directories(m_path + "/Bumpmap");
        CISImageEx picture;
        if (picture.Create(256, 256, 24) != 0) return;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const BYTE v = BYTE(((x * 7) ^ (y * 5)) & 0xFF);
                std::memset(picture.GetBits() + (size_t(y) * 256 + x) * 3, v, 3);
            }
        picture.SaveFile(CString::FromUtf8(m_path + "/Bumpmap/Bumps.png"), IS_TYPE_PNG);
        VsSetProgramFolder(CString::FromUtf8(m_path));
    }
    ~ReliefFolder()
    {
        VsSetProgramFolder(CString());
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

// The disc object lit: a smooth bevel, lights added by the benchmark.
struct Object : DiscObject {
    Object(int width, int height) : DiscObject(width, height)
    {
        o.LightsOn = 1;
        o.BevelType = SMOOTH;
    }
    void AddLight(int type, double x, double y)
    {
        CSurfaceLightItem light;
        light.type = type;
        light.x = x;
        light.y = y;
        light.distance = 0.4;
        light.elevation = 0.7;
        o.Lights.lights.push_back(light);
    }
};

void RunLights(benchmark::State& state, Object& object)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        object.Reset();
        state.ResumeTiming();
        object.o.ApplyLights(object.mask.data());
        benchmark::DoNotOptimize(object.o.RenderedImage.GetBits());
    }
    CWorkerPool::Shared().SetThreadCount(0);
}

// Argument: threads, 0 for one per core.
void BM_LightsThreeTiledReliefFullHD(benchmark::State& state)
{
    ReliefFolder folder;
    Object object(1920, 1080);
    object.AddLight(CSurfaceLightItem::POINT, 0.3, 0.3);
    object.AddLight(CSurfaceLightItem::SPOT, 0.7, 0.4);
    object.AddLight(CSurfaceLightItem::DIRECTIONAL, 0.5, 0.5);
    object.o.LightMapFile = _T("Bumps.png");
    object.o.LightMapDepth = 200;
    object.o.LightMapMode = 0;
    RunLights(state, object);
    if (object.o.LightMapFile.IsEmpty()) state.SkipWithError("the relief picture was not found");
}
BENCHMARK(BM_LightsThreeTiledReliefFullHD)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LightsOneLive(benchmark::State& state)
{
    Object object(400, 300);
    object.AddLight(CSurfaceLightItem::POINT, 0.3, 0.3);
    RunLights(state, object);
}
BENCHMARK(BM_LightsOneLive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DropMaskNormalFullHD(benchmark::State& state)
{
    CWorkerPool::Shared().SetThreadCount(int(state.range(0)));
    Object object(1920, 1080);
    object.o.DropType = EFF_NORMALDROP;
    object.o.DropWidthD = 20;
    for (auto _ : state) {
        object.o.CreateDropMask(object.mask.data(), 0);
        benchmark::DoNotOptimize(object.o.DropImage.GetBits());
    }
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_DropMaskNormalFullHD)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
