// Resize and blur of a 12-megapixel RGB picture through the imaging kit.

#include "platform/imaging/ImagingKit.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const UINT kWidth = 4000, kHeight = 3000;

// Gives the same bytes on each call: every index is multiplied by a large odd constant and bits 24
// to 31 of the product are kept, so neighbours differ widely. Index 1 gives 0x9E (158), index 2
// gives 0x3C (60).
std::vector<BYTE> Picture()
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 3);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    return p;
}

// The benchmark argument is the resize mode. Rows are packed without padding, so the strides are
// 12000 bytes in and 6000 out.
void BM_ResizeHalf(benchmark::State& state)
{
    const std::vector<BYTE> src = Picture();
    const UINT w = kWidth / 2, h = kHeight / 2;
    std::vector<BYTE> dst(size_t(w) * h * 3);
    for (auto _ : state)
        _is6_ResizeImage(src.data(), kWidth, kHeight, kWidth * 3, dst.data(), w, h, w * 3, 3,
                         static_cast<UINT>(state.range(0)), 0);
}
BENCHMARK(BM_ResizeHalf)->Arg(IS6_RESIZE_AREA)->Arg(IS6_RESIZE_BILINEAR)->Arg(IS6_RESIZE_BICUBIC)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State& state)
{
    const std::vector<BYTE> src = Picture();
    // A separate output keeps the source unchanged, so each iteration blurs the same picture and
    // not its own result.
    std::vector<BYTE> dst(src.size());
    for (auto _ : state) _is6_BlurImage(src.data(), kWidth, kHeight, 3, kWidth * 3, dst.data(), kWidth * 3, 3, 1.0, 7);
}
BENCHMARK(BM_Blur)->Unit(benchmark::kMillisecond);

void BM_UnsharpMask(benchmark::State& state)
{
    const std::vector<BYTE> src = Picture();
    std::vector<BYTE> dst(src.size());
    for (auto _ : state)
        _is6_UnsharpMaskImage(src.data(), kWidth, kHeight, 3, kWidth * 3, dst.data(), kWidth * 3, 0, 1.0, 1.0, 7);
}
BENCHMARK(BM_UnsharpMask)->Unit(benchmark::kMillisecond);

} // namespace
