// Forward + inverse 2-D transform of a 4096 x 4096 plane pair: the engine's
// transform against FFTW's own split plan called directly (the goal: within
// 1.1 times, wrapper overhead only) and against a radix-2 loop with a
// trigonometric recurrence for the twiddle factors, the textbook reference.

#include "engine/imaging/SimpleFFT.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Three benchmarks time the same work, a forward and an inverse transform of one square plane
// pair, in place. Each builds its own planes outside the timed loop, so allocation and filling are
// not counted. The side is 4096 = 2^12, hence the 12 radix-2 stages.
const int kSide = 4096;

// Owns both buffers. The fill is deterministic, so each benchmark starts from the same data.
struct Planes {
    float* re;
    float* im;
    Planes() : re(fftwf_alloc_real(size_t(kSide) * kSide)), im(fftwf_alloc_real(size_t(kSide) * kSide))
    {
        for (size_t i = 0; i < size_t(kSide) * kSide; ++i) {
            re[i] = float((i * 2654435761u) >> 24) / 255.0f;
            im[i] = 0.0f;
        }
    }
    ~Planes()
    {
        fftwf_free(re);
        fftwf_free(im);
    }
};

void BM_Transform2D(benchmark::State& state)
{
    Planes planes;
    torvane::CSimpleFFT fft(12);
    for (auto _ : state) {
        fft.Transform2D(planes.re, planes.im, kSide, kSide, 1);
        fft.Transform2D(planes.re, planes.im, kSide, kSide, 0);
    }
}
BENCHMARK(BM_Transform2D)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FftwSplitPlanDirect(benchmark::State& state)
{
    Planes planes;
    // Each entry is length, input stride, output stride: rows lie 4096 floats apart, the elements
    // of a row 1 apart.
    fftwf_iodim dims[2] = {{kSide, kSide, kSide}, {kSide, 1, 1}};
    // FFTW_ESTIMATE plans without touching the arrays; a measuring plan would overwrite the filled
    // planes.
    fftwf_plan forward =
        fftwf_plan_guru_split_dft(2, dims, 0, nullptr, planes.re, planes.im, planes.re, planes.im, FFTW_ESTIMATE);
    // The split interface takes no direction, so the inverse is the forward transform with real
    // and imaginary parts exchanged.
    fftwf_plan inverse =
        fftwf_plan_guru_split_dft(2, dims, 0, nullptr, planes.im, planes.re, planes.im, planes.re, FFTW_ESTIMATE);
    const size_t count = size_t(kSide) * kSide;
    // FFTW leaves its transforms unscaled: a round trip multiplies by 4096 * 4096 = 16777216,
    // which would pile up over the iterations.
    const float scale = 1.0f / float(count);
    for (auto _ : state) {
        fftwf_execute(forward);
        fftwf_execute(inverse);
        for (size_t i = 0; i < count; ++i) {
            planes.re[i] *= scale;
            planes.im[i] *= scale;
        }
    }
    fftwf_destroy_plan(forward);
    fftwf_destroy_plan(inverse);
}
BENCHMARK(BM_FftwSplitPlanDirect)->Unit(benchmark::kMillisecond)->UseRealTime();

// Radix-2 decimation in time: bit reversal, then butterflies whose twiddle
// factors advance by a recurrence seeded per stage.
class Radix2 {
public:
    explicit Radix2(int stages)
    {
        for (int s = 0; s < stages; ++s) {
            const double theta = -2.0 * M_PI / double(1 << (s + 1));
            const float h = float(std::sin(theta / 2));
            // cos(theta) - 1 written as -2 sin²(theta / 2), which keeps its digits at small angles
            // where the subtraction would cancel. Stage 1 has theta = -pi/2 and gives -1.
            m_cosMinusOne.push_back((h * -2.0f) * h);
            m_sin.push_back(float(std::sin(theta)));
        }
    }

    // Needs n = 2^stages, with stages no more than the constructor was given. A sign of 1 runs
    // forward, -1 turns the twiddles the other way and scales.
    void Line(int n, int stages, int sign, float* re, float* im) const
    {
        // j counts in bit-reversed order, carrying from the top bit down: for n = 8 it runs 0, 4,
        // 2, 6, 1. Testing i > j swaps each pair once.
        for (int i = 0, j = 0; i < n; ++i) {
            if (i > j) {
                std::swap(re[i], re[j]);
                std::swap(im[i], im[j]);
            }
            int m = n >> 1;
            while (m >= 1 && j >= m) {
                j -= m;
                m >>= 1;
            }
            j += m;
        }
        for (int s = 0; s < stages; ++s) {
            const int half = 1 << s, step = half * 2;
            const float c = m_cosMinusOne[s], sn = m_sin[s];
            float wr = 1.0f, wi = 0.0f;
            for (int m = 0; m < half; ++m) {
                for (int i = m; i < n; i += step) {
                    const int j = i + half;
                    const float tr = wr * re[j] - wi * im[j];
                    const float ti = wi * re[j] + wr * im[j];
                    re[j] = re[i] - tr;
                    re[i] += tr;
                    im[j] = im[i] - ti;
                    im[i] += ti;
                }
                // Both updates need the old wr, so its increment waits in t.
                const float t = wr * c - sign * sn * wi;
                wi += wi * c + sign * sn * wr;
                wr += t;
            }
        }
        // Dividing by n on each line gives side * side over the rows and columns of a plane.
        if (sign < 0)
            for (int i = 0; i < n; ++i) {
                re[i] /= n;
                im[i] /= n;
            }
    }

    void Plane(float* re, float* im, int side, int stages, int sign) const
    {
        std::vector<float> wr(side), wi(side);
        for (int y = 0; y < side; ++y)
            Line(side, stages, sign, re + size_t(y) * side, im + size_t(y) * side);
        // Line works on adjacent elements, so each column is copied out and back.
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y) {
                wr[y] = re[size_t(y) * side + x];
                wi[y] = im[size_t(y) * side + x];
            }
            Line(side, stages, sign, wr.data(), wi.data());
            for (int y = 0; y < side; ++y) {
                re[size_t(y) * side + x] = wr[y];
                im[size_t(y) * side + x] = wi[y];
            }
        }
    }

private:
    std::vector<float> m_cosMinusOne;
    std::vector<float> m_sin;
};

void BM_Radix2Recurrence(benchmark::State& state)
{
    Planes planes;
    Radix2 radix2(12);
    for (auto _ : state) {
        radix2.Plane(planes.re, planes.im, kSide, 12, 1);
        radix2.Plane(planes.re, planes.im, kSide, 12, -1);
    }
}
BENCHMARK(BM_Radix2Recurrence)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
