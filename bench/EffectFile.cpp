// An effect file of ten nodes (blurs, tone curves, a flip) run on a
// 12-megapixel picture through the library's exports, against the sum of the
// same nodes called directly on the same picture; with the run's peak memory
// in full-size images above the host's picture.
//
// BM_EffectFileFinalRun times the export's final run (goal: at most 1.2 times
// BM_EffectFileNodesDirect, the nodes called one after the other); its
// counter peak_images is the peak memory of the effect's first final run,
// with no preview before it, above the host's picture in full-size images
// (goal: at most 3).

#include "bench/EffectChain.h"
#include "engine/GraphMaster.h"
#include "engine/NodfxFile.h"
#include "engine/TorvaneApi.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphScaleNodes.h"
#include "engine/nodes/GraphToneNodes.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/framework/PixelMemory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace torvane;

namespace {

const int kWidth = 4000, kHeight = 3000;
const double kImageBytes = double(kWidth) * kHeight * 4;
using Clock = std::chrono::steady_clock;

std::string WriteEffect()
{
    CGraphMaster master;
    AddEffectChain(master);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CGraphParameter published;
        NodfxHeader header;
        SerializeNodfxFile(ar, master, published, header, 0);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "bench-effect-file.nodfx").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<std::streamsize>(file.GetLength()));
    return path;
}

std::vector<BYTE> Picture()
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<BYTE>((i / 4 % kWidth) * 255 / kWidth + (i * 2654435761u >> 28));
    return p;
}

void BM_EffectFileFinalRun(benchmark::State& state)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<BYTE> picture = Picture();
    torvane_ReInitGraph();
    const std::string path = WriteEffect();
    const std::wstring widePath(path.begin(), path.end());
    if (torvane_LoadNodfx(widePath.c_str()) != 1) {
        state.SkipWithError("the effect file did not load");
        return;
    }
    // The first final run of the freshly loaded effect, with no preview
    // before it: its uses come from the links alone.
    // Every picture the run holds besides the host's counts, the main image's
    // own copy included, as the pixel allocator counts them.
    const double before = static_cast<double>(VsPixelsInUse());
    VsResetPixelsPeak();
    torvane_ProcessFullImageNoMT(picture.data(), kWidth, kHeight, nullptr);
    state.counters["peak_images"] = (static_cast<double>(VsPixelsPeak()) - before) / kImageBytes;
    for (auto _ : state) {
        const auto start = Clock::now();
        torvane_ProcessFullImageNoMT(picture.data(), kWidth, kHeight, nullptr);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    torvane_CleanMemory();
    std::filesystem::remove(path);
}
BENCHMARK(BM_EffectFileFinalRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same ten nodes called one after the other on the same picture.
void BM_EffectFileNodesDirect(benchmark::State& state)
{
    CGraphMaster master;
    CQuickBitmap input;
    std::vector<BYTE> picture = Picture();
    input.FromBGRA(picture.data(), kWidth, kHeight);
    std::vector<std::unique_ptr<CGraphNode>> nodes;
    for (const EffectChainStep& s : kEffectChain) {
        nodes.emplace_back(master.CreateNode(s.type, 0));
        if (s.param >= 0)
            nodes.back()->SetParamValue(s.param, s.value);
        nodes.back()->SetViewContext(kWidth, kHeight, kWidth, kHeight, 0, 0, 1, 1, 1.0);
    }
    std::vector<double> seconds(nodes.size(), 0.0);
    for (auto _ : state) {
        const CQuickBitmap* previous = &input;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const auto start = Clock::now();
            nodes[i]->Process(previous);
            seconds[i] += std::chrono::duration<double>(Clock::now() - start).count();
            previous = nodes[i]->GetOutput();
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        state.counters["ms_" + std::to_string(kEffectChain[i].type)] = seconds[i] / state.iterations() * 1e3;
}
BENCHMARK(BM_EffectFileNodesDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
