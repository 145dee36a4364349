// The colour and tone nodes on a 12-megapixel photo-like picture (4000 ×
// 3000), each at one pool thread and at four, beside the copy every node
// makes of its input first (the memory floor). Goals: Levels, Curves and
// Tritone within 3× the copy on one thread, Hue/Saturation within 10×, and
// every node at least 3× faster on four threads than on one. Dramatic Tone
// beside libvips' local histogram equalisation is in PeerCompare.

#include "PhotoPicture.h"
#include "engine/NodeTypes.h"
#include "platform/framework/WorkerPool.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace torvane;

namespace {

const CQuickBitmap& Picture()
{
    static CQuickBitmap picture;
    if (!picture.IsValid())
        picture.FromBGRA(bench::PhotoPicture(4).data(), bench::kPhotoWidth, bench::kPhotoHeight);
    return picture;
}

// A node of the type as the catalogue makes it, set to do real work.
std::unique_ptr<CGraphNode> MakeBusy(int type)
{
    std::unique_ptr<CGraphNode> node(FindNodeType(type)->make());
    node->OnCreate();
    // A final run on the whole picture.
    node->SetViewContext(bench::kPhotoWidth, bench::kPhotoHeight, bench::kPhotoWidth, bench::kPhotoHeight, 0, 0, 1,
                         1, 1);
    switch (type) {
    case 16: { // Curves: an S curve
        BYTE table[256];
        for (int i = 0; i < 256; ++i)
            table[i] = static_cast<BYTE>(i < 128 ? i * i / 128 : 255 - (255 - i) * (255 - i) / 128);
        node->SetCurveTable(table);
        break;
    }
    case 17: // Levels
        node->SetParamValue(3, 1.4);
        node->SetParamValue(4, 220);
        break;
    case 23: // Hue/Saturation
        node->SetParamValue(0, 30);
        node->SetParamValue(1, 20);
        break;
    case 68: // Hue Shift
        node->SetParamValue(4, 40);
        break;
    case 109: // Tone Correction
        node->SetParamValue(4, 40);
        break;
    case 110: // Three-Way Correction
        node->SetParamValue(2, 0.5);
        node->SetParamValue(7, 0.3);
        break;
    default:
        break;
    }
    return node;
}

void BM_CopyPicture(benchmark::State& state)
{
    const CQuickBitmap& picture = Picture();
    CQuickBitmap out;
    for (auto _ : state) {
        out.CopyFrom(picture);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Node(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    CWorkerPool::Shared().SetThreadCount(static_cast<int>(state.range(1)));
    const CQuickBitmap& picture = Picture();
    std::unique_ptr<CGraphNode> node = MakeBusy(type);
    state.SetLabel(node->m_name.ToUtf8());
    for (auto _ : state) {
        if (!node->Process(&picture))
            state.SkipWithError("the node failed");
        benchmark::ClobberMemory();
    }
    CWorkerPool::Shared().SetThreadCount(0);
}
BENCHMARK(BM_Node)
    ->ArgsProduct({{17, 16, 79, 23, 2, 91, 90, 21, 85, 44, 50, 20, 68, 110, 109, 45, 108, 71}, {1, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
