// The float image on a 12-megapixel picture, one thread each: its Gaussian
// blur against the 8-bit recursive blur of the same picture (goal: at most
// twice the time, and no slower at a wide sigma), and the BGRA conversions
// against a plain copy of the float buffer (goal: at most twice the copy).

#include "engine/imaging/FloatImg.h"
#include "engine/imaging/GaussianRecBlur.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using torvane::CFloatImg;

const int kWidth = 4000, kHeight = 3000;

std::vector<BYTE> Picture()
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    return p;
}

void BM_FloatBlur(benchmark::State& state)
{
    const std::vector<BYTE> picture = Picture();
    CFloatImg image;
    image.FromBGRA(picture.data(), kWidth, kHeight);
    const float sigma = static_cast<float>(state.range(0));
    for (auto _ : state) {
        image.Blur(sigma, true);
        benchmark::DoNotOptimize(image.GetData());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FloatBlur)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_ByteBlurRadius20(benchmark::State& state)
{
    std::vector<BYTE> picture = Picture();
    for (auto _ : state) {
        CGaussianRecBlur::BlurInterleaved(picture.data(), kWidth, kHeight, 20, 20, 4);
        benchmark::DoNotOptimize(picture.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ByteBlurRadius20)->Unit(benchmark::kMillisecond);

void BM_FloatFromAndToBgra(benchmark::State& state)
{
    std::vector<BYTE> picture = Picture();
    CFloatImg image;
    image.FromBGRA(picture.data(), kWidth, kHeight);
    for (auto _ : state) {
        image.FromBGRA(picture.data(), kWidth, kHeight);
        image.ToBGRA(picture.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(BM_FloatFromAndToBgra)->Unit(benchmark::kMillisecond);

void BM_FloatBufferCopy(benchmark::State& state)
{
    const std::vector<BYTE> picture = Picture();
    CFloatImg image, copy;
    image.FromBGRA(picture.data(), kWidth, kHeight);
    copy.FromBGRA(picture.data(), kWidth, kHeight);
    for (auto _ : state) {
        std::memcpy(copy.GetData(), image.GetData(), image.GetCount() * sizeof(float));
        benchmark::DoNotOptimize(copy.GetData());
    }
}
BENCHMARK(BM_FloatBufferCopy)->Unit(benchmark::kMillisecond);

} // namespace
