// The plane Gaussian blur and the recursive Gaussians on a 12-megapixel
// picture at small, medium and wide radii.

#include "engine/imaging/GaussianRecBlur.h"
#include "raster/GaussianBlur.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int kWidth = 4000, kHeight = 3000;

std::vector<BYTE> Picture(int bytesPerPixel)
{
    std::vector<BYTE> p(size_t(kWidth) * kHeight * bytesPerPixel);
    for (size_t i = 0; i < p.size(); ++i)
        p[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    return p;
}

// One 8-bit plane of the picture (its alpha, say): the plane blur works on
// one plane at a time.
void BM_GaussianBlurPlane(benchmark::State& state)
{
    std::vector<BYTE> plane = Picture(1);
    for (auto _ : state) {
        GaussianBlur blur;
        blur.Apply(plane.data(), kWidth, kHeight, static_cast<double>(state.range(0)), 0);
    }
}
BENCHMARK(BM_GaussianBlurPlane)->Arg(2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RecursiveGaussianRGBA(benchmark::State& state)
{
    std::vector<BYTE> image = Picture(4);
    const double radius = static_cast<double>(state.range(0));
    for (auto _ : state)
        CGaussianRecBlur::BlurInterleaved(image.data(), kWidth, kHeight, radius, radius, 4);
}
BENCHMARK(BM_RecursiveGaussianRGBA)->Arg(2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

// Young–van Vliet on the colour bytes, size = 2 × radius (the same sigma up to
// the radius-to-sigma rule of the other filter).
void BM_RecursiveGaussianColour(benchmark::State& state)
{
    std::vector<BYTE> image = Picture(4);
    for (auto _ : state)
        CGaussianRecBlur().BlurColour(image.data(), kWidth, kHeight, 2.0 * state.range(0), 4);
}
BENCHMARK(BM_RecursiveGaussianColour)->Arg(2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_StackBlurRGBA(benchmark::State& state)
{
    std::vector<BYTE> image = Picture(4);
    const unsigned radius = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
        CGaussianRecBlur().StackBlurRGBA(image.data(), kWidth, kHeight, radius, radius);
}
BENCHMARK(BM_StackBlurRGBA)->Arg(2)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
