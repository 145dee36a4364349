// The plane Gaussian of masks, glows and shadows beside libvips' Gaussian of
// the same sigma, on one 8-bit plane of the 12-megapixel picture and on its
// four bytes a pixel (ours a plane at a time, as a caller blurs RGBA), at one
// thread and at eight (our pool and libvips' concurrency alike). Goal: at
// eight threads no slower than libvips. Also a kernel far wider than the
// plane beside one as wide: the wider must cost no more.

#include "VipsPeer.h"
#include "raster/GaussianBlur.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight;

// Blurs `planes` copies of the picture's plane one after the other.
// Arguments: sigma, threads.
void BlurPlanes(benchmark::State& state, int planes)
{
    bench::SetThreads(int(state.range(1)));
    const std::vector<BYTE>& photo = bench::Photo(1);
    std::vector<BYTE> plane(photo.size());
    for (auto _ : state) {
        for (int c = 0; c < planes; ++c) {
            state.PauseTiming();
            plane = photo;
            state.ResumeTiming();
            GaussianBlur blur;
            blur.Apply(plane.data(), kWidth, kHeight, double(state.range(0)), 0);
            benchmark::DoNotOptimize(plane.data());
        }
    }
}

void BM_Ours_PlaneGaussian(benchmark::State& state) { BlurPlanes(state, 1); }

// libvips' Gaussian over `bands` bytes a pixel. Arguments: sigma, threads.
void VipsGaussian(benchmark::State& state, int bands)
{
    const double sigma = double(state.range(0));
    bench::RunVips(state, int(state.range(1)), bands,
                   [sigma](VipsImage* in, VipsImage** out) { return vips_gaussblur(in, out, sigma, nullptr); });
}

void BM_Vips_PlaneGaussian(benchmark::State& state) { VipsGaussian(state, 1); }

// The four planes of an RGBA picture one after the other.
void BM_Ours_PlaneGaussianRGBA(benchmark::State& state) { BlurPlanes(state, 4); }

void BM_Vips_GaussianRGBA(benchmark::State& state) { VipsGaussian(state, 4); }

void SigmasAndThreads(benchmark::internal::Benchmark* b)
{
    for (int sigma : {10, 50})
        for (int threads : {1, 8})
            b->Args({sigma, threads});
}
BENCHMARK(BM_Ours_PlaneGaussian)->Apply(SigmasAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_PlaneGaussian)->Apply(SigmasAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ours_PlaneGaussianRGBA)->Apply(SigmasAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vips_GaussianRGBA)->Apply(SigmasAndThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 400 × 300 plane at sigma 150 (a kernel about as wide as the plane) and
// at sigma 2000 (ten times wider), on one thread.
void BM_Ours_PlaneGaussianWiderThanThePlane(benchmark::State& state)
{
    bench::SetThreads(1);
    const int w = 400, h = 300;
    std::vector<BYTE> plane(size_t(w) * h);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = BYTE((i % w) * 255 / w);
        state.ResumeTiming();
        GaussianBlur blur;
        blur.Apply(plane.data(), w, h, double(state.range(0)), 0);
        benchmark::DoNotOptimize(plane.data());
    }
}
BENCHMARK(BM_Ours_PlaneGaussianWiderThanThePlane)->Arg(150)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
