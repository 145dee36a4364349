/*
 * Checks CSimpleFFT against a slow direct transform in double precision and against results known
 * without a calculation. Seeded random planes are transformed in place, while Dft and Dft2D work
 * out the expected values from a copy of the same input. The forward direction is unscaled and the
 * inverse divides by the number of points, so one after the other returns the input. Further cases
 * cover bit-reversed input to the butterfly calls, degenerate sizes and several threads at once.
 */
#include "engine/imaging/SimpleFFT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <thread>
#include <vector>

namespace simple_fft_test {

using torvane::CSimpleFFT;

using Complex = std::complex<double>;

// The same seed gives the same values again, so a failure can be repeated. The absolute tolerances
// below rely on values between -1 and 1.
std::vector<float> Random(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& v : values)
        v = value(generator);
    return values;
}

// Direct DFT in double precision; sign -1 forward (unscaled), +1 inverse (1/n).
std::vector<Complex> Dft(const std::vector<Complex>& x, bool forward)
{
    const size_t n = x.size();
    std::vector<Complex> out(n);
    for (size_t k = 0; k < n; ++k) {
        Complex sum = 0;
        // Reducing j * k modulo n leaves the factor unchanged, since it repeats every n steps, and
        // keeps the angle below one full turn.
        for (size_t j = 0; j < n; ++j)
            sum += x[j] * std::polar(1.0, (forward ? -2.0 : 2.0) * M_PI * double(j * k % n) / double(n));
        out[k] = forward ? sum : sum / double(n);
    }
    return out;
}

// Applies a 1-D transform to every row, then every column, of a plane pair;
// with realOnly the imaginary parts are dropped after each pass.
void Dft2D(std::vector<Complex>& plane, int width, int height, bool forward, bool realOnly)
{
    // Copies n entries lying step apart, transforms the copy and writes it back to the same
    // places. In a plane 8 wide, row 2 starts at 16 with step 1 and column 2 starts at 2 with step
    // 8.
    auto line = [&](size_t start, size_t step, int n) {
        std::vector<Complex> x(n);
        for (int i = 0; i < n; ++i)
            x[i] = plane[start + i * step];
        x = Dft(x, forward);
        for (int i = 0; i < n; ++i)
            plane[start + i * step] = realOnly ? Complex(x[i].real(), 0) : x[i];
    };
    for (int y = 0; y < height; ++y)
        line(size_t(y) * width, 1, width);
    for (int x = 0; x < width; ++x)
        line(x, width, height);
}

// Mirrors the lowest bits of i: with 3 bits, 6 (110) becomes 3 (011) and 1 becomes 4. With 0 bits
// the result is 0, which suits a block of one entry.
int BitReversed(int i, int bits)
{
    int r = 0;
    for (int b = 0; b < bits; ++b)
        r |= ((i >> b) & 1) << (bits - 1 - b);
    return r;
}


TEST(EngineSimpleFFT, ImpulseAndConstantSequences)
{
    CSimpleFFT fft(3);
    std::vector<float> re(8 * 8, 0.0f), im(8 * 8, 0.0f);
    // An impulse at the origin meets only phase factors of 1, so each of the 64 outputs is 1 with
    // no imaginary part.
    re[0] = 1.0f;
    fft.Transform2D(re.data(), im.data(), 8, 8, 1);
    for (size_t i = 0; i < re.size(); ++i) {
        EXPECT_FLOAT_EQ(re[i], 1.0f) << i;
        EXPECT_FLOAT_EQ(im[i], 0.0f) << i;
    }

    std::vector<float> ones(8, 1.0f);
    // Eight ones add up to 8 at index 0 and cancel at the other frequencies, where rounding may
    // leave a trace.
    fft.Transform1DReal(ones.data(), 3, 8, 1);
    EXPECT_FLOAT_EQ(ones[0], 8.0f);
    for (int i = 1; i < 8; ++i)
        EXPECT_NEAR(ones[i], 0.0f, 1e-6f) << i;

    std::vector<float> impulseRe(16, 0.0f), impulseIm(16, 0.0f);
    // Index 0 is its own bit reversal, so this input needs no reordering before FFTComplex.
    impulseRe[0] = 1.0f;
    fft.FFTComplex(16, 4, 1, impulseRe.data(), impulseIm.data());
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(impulseRe[i], 1.0f);
        EXPECT_FLOAT_EQ(impulseIm[i], 0.0f);
    }
}

TEST(EngineSimpleFFT, ForwardThenInverseRestoresThePlanes)
{
    CSimpleFFT fft(2);
    const std::vector<float> re0 = Random(16, 1), im0 = Random(16, 2);
    std::vector<float> re = re0, im = im0;
    fft.Transform2D(re.data(), im.data(), 4, 4, 1);
    // Without this check a transform that did nothing in both directions would pass.
    EXPECT_GT(std::fabs(re[1] - re0[1]) + std::fabs(im[1] - im0[1]), 1e-3f);
    fft.Transform2D(re.data(), im.data(), 4, 4, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(re[i], re0[i], 2e-6f) << i;
        EXPECT_NEAR(im[i], im0[i], 2e-6f) << i;
    }
}

// Power-of-two planes the callers pass, and sizes that are not powers of two,
// which get the true DFT.
TEST(EngineSimpleFFT, PlanesAgreeWithADirectTransform)
{
    struct Size {
        int width, height;
    };
    CSimpleFFT fft(4);
    unsigned seed = 10;
    // The second 8 x 16 plane follows 16 x 8 on the same object, so anything wrongly kept from
    // another size would show.
    for (Size size : {Size{8, 16}, Size{16, 8}, Size{8, 16}, Size{6, 5}}) {
        for (int forward : {1, 0}) {
            const size_t count = size_t(size.width) * size.height;
            std::vector<float> re = Random(count, ++seed), im = Random(count, ++seed);
            std::vector<Complex> expected(count);
            for (size_t i = 0; i < count; ++i)
                expected[i] = Complex(re[i], im[i]);
            Dft2D(expected, size.width, size.height, forward != 0, false);
            fft.Transform2D(re.data(), im.data(), size.width, size.height, forward);
            // Forward sums grow with the number of points, so the tolerance does too: 128 points
            // allow 0.00256. The inverse is divided by the count and takes a fixed limit.
            const double tolerance = forward ? 2e-5 * count : 2e-6;
            for (size_t i = 0; i < count; ++i) {
                ASSERT_NEAR(re[i], expected[i].real(), tolerance) << size.width << "x" << size.height << " " << i;
                ASSERT_NEAR(im[i], expected[i].imag(), tolerance) << size.width << "x" << size.height << " " << i;
            }

            std::vector<float> real = Random(count, ++seed);
            std::vector<Complex> expectedReal(count);
            for (size_t i = 0; i < count; ++i)
                expectedReal[i] = real[i];
            // Dropping the imaginary part between the passes weights a value by cos a * cos b,
            // which differs from the cos(a + b) in the real part of a full complex transform.
            Dft2D(expectedReal, size.width, size.height, forward != 0, true);
            fft.Transform2DReal(real.data(), size.width, size.height, forward);
            for (size_t i = 0; i < count; ++i)
                ASSERT_NEAR(real[i], expectedReal[i].real(), tolerance) << size.width << "x" << size.height << " " << i;
        }
    }
}

// The butterfly entry points take data already in bit-reversed order; fewer
// stages than the length needs transform blocks of 2^stages entries.
TEST(EngineSimpleFFT, ButterflyPassesOverBitReversedData)
{
    CSimpleFFT fft(4);
    const int n = 16;
    struct Case {
        int stages, sign;
    };
    for (Case c : {Case{4, 1}, Case{4, -1}, Case{2, 1}, Case{1, -1}, Case{0, 1}, Case{0, -1}}) {
        const std::vector<float> re0 = Random(n, 40 + c.stages), im0 = Random(n, 50 + c.stages);
        const int block = 1 << c.stages;
        std::vector<Complex> expected(n);
        for (int start = 0; start < n; start += block) {
            std::vector<Complex> x(block);
            // Puts each entry back in natural order for the direct transform; with 2 stages,
            // entries 1 and 2 of a block change places.
            for (int i = 0; i < block; ++i)
                x[BitReversed(i, c.stages)] = Complex(re0[start + i], im0[start + i]);
            // Dft divides an inverse block by its own length. With 2 stages that is 1/4, and the
            // factor 4/16 below brings it to 1/16.
            x = Dft(x, c.sign > 0);
            for (int i = 0; i < block; ++i) // the inverse scales by the whole length
                expected[start + i] = c.sign > 0 ? x[i] : x[i] * double(block) / double(n);
        }
        std::vector<float> re = re0, im = im0;
        fft.FFTComplex(n, c.stages, c.sign, re.data(), im.data());
        std::vector<float> real = re0;
        fft.FFTRealPart(n, c.stages, c.sign, real.data());
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(re[i], expected[i].real(), 1e-5) << c.stages << " " << c.sign << " " << i;
            EXPECT_NEAR(im[i], expected[i].imag(), 1e-5) << c.stages << " " << c.sign << " " << i;
        }
        // The real part alone: the transform of the real data with zero imaginary parts.
        for (int start = 0; start < n; start += block) {
            std::vector<Complex> x(block);
            for (int i = 0; i < block; ++i)
                x[BitReversed(i, c.stages)] = re0[start + i];
            x = Dft(x, c.sign > 0);
            for (int i = 0; i < block; ++i) {
                // Worked left to right in double; block / n on its own would be an integer
                // division and give 0 for a block shorter than 16.
                const double want = c.sign > 0 ? x[i].real() : x[i].real() * block / n;
                EXPECT_NEAR(real[start + i], want, 1e-5) << c.stages << " " << c.sign << " " << i;
            }
        }
    }
}

TEST(EngineSimpleFFT, EmptyAndDegenerateSizesChangeNothing)
{
    CSimpleFFT fft(0);
    std::vector<float> re{3.0f}, im{4.0f};
    fft.Transform2D(re.data(), im.data(), 0, 1, 1);
    fft.Transform2DReal(re.data(), 1, 0, 1);
    fft.Transform2D(nullptr, im.data(), 1, 1, 1);
    EXPECT_EQ(re[0], 3.0f);
    // One point is its own transform, and the inverse divides by 1. The checks that follow also
    // show that the calls above left both planes alone.
    fft.Transform2D(re.data(), im.data(), 1, 1, 0);
    EXPECT_EQ(re[0], 3.0f);
    EXPECT_EQ(im[0], 4.0f);
}

// Plans are shared between threads; each thread's results must still be its own.
TEST(EngineSimpleFFT, TransformsRunOnSeveralThreadsAtOnce)
{
    auto roundTrip = [](int size, unsigned seed, bool* ok) {
        CSimpleFFT fft(6);
        const size_t count = size_t(size) * size;
        for (int repeat = 0; repeat < 5; ++repeat) {
            const std::vector<float> re0 = Random(count, seed + repeat), im0 = Random(count, seed + 100 + repeat);
            std::vector<float> re = re0, im = im0;
            fft.Transform2D(re.data(), im.data(), size, size, 1);
            fft.Transform2D(re.data(), im.data(), size, size, 0);
            for (size_t i = 0; i < count; ++i)
                if (std::fabs(re[i] - re0[i]) > 1e-4f || std::fabs(im[i] - im0[i]) > 1e-4f)
                    *ok = false;
        }
    };
    // Each thread writes only its own element, and the array is read after the joins, so the flags
    // need no lock.
    bool ok[4] = {true, true, true, true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(roundTrip, t % 2 ? 32 : 64, 1000u * t, &ok[t]);
    for (auto& thread : threads)
        thread.join();
    for (bool result : ok)
        EXPECT_TRUE(result);
}

}  // namespace simple_fft_test
