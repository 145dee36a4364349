// Radius-driven Gaussian blur (a fourth-order recursive filter, or a small
// integer kernel for radii of 1 and below) and the sharpening built on the
// blurs.

#include "engine/imaging/GaussianRecBlur.h"

#include "engine/imaging/BlurLines.h"
#include "platform/framework/Constants.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

using blurlines::ClampToByte;
using blurlines::SizeWorkBuffer;

// The Gaussian of a radius r falls to 1/255 of its peak at |r| + 1 pixels.
const double kRadiusToSigma = std::sqrt(2.0 * std::log(255.0));

// Adding 1 keeps sigma above zero, so the divisions by it hold at radius 0 too: sigma is about
// 0.30 there and 0.60 at radius 1.
double SigmaOfRadius(double radius)
{
    return (std::fabs(radius) + 1.0) / kRadiusToSigma;
}

// Fourth-order recursive Gaussian after Deriche: a causal and an anticausal
// filter whose outputs add up. Samples beyond a line's ends equal its end
// samples, and the filter outputs there sit at their steady state.
class DericheLineFilter {
public:
    // Turns the radius into recursion coefficients once, for use on many lines. An index is the
    // distance in samples from the current position. The feedback set m_d serves both directions;
    // m_p and m_q weigh the inputs.
    explicit DericheLineFilter(double radius)
    {
        const double sigma = SigmaOfRadius(radius);
        const double k = 1.0 / (sigma * std::sqrt(2.0 * kPi));
        const double a0 = 1.6803 * k, a1 = 3.735 * k, c0 = -0.6803 * k, c1 = -0.2598 * k;
        const double b0 = 1.783 / sigma, b1 = 1.723 / sigma, w0 = 0.6318 / sigma, w1 = 1.997 / sigma;
        auto E = [](double x) { return std::exp(-x); };
        const double cos0 = std::cos(w0), sin0 = std::sin(w0), cos1 = std::cos(w1), sin1 = std::sin(w1);

        m_p[0] = a0 + c0;
        m_p[1] = E(b1) * (c1 * sin1 - (c0 + 2 * a0) * cos1) + E(b0) * (a1 * sin0 - (2 * c0 + a0) * cos0);
        m_p[2] = 2 * E(b0 + b1) * ((a0 + c0) * cos1 * cos0 - a1 * cos1 * sin0 - c1 * cos0 * sin1) + c0 * E(2 * b0) +
                 a0 * E(2 * b1);
        m_p[3] = E(b1 + 2 * b0) * (c1 * sin1 - c0 * cos1) + E(b0 + 2 * b1) * (a1 * sin0 - a0 * cos0);
        m_p[4] = 0.0;

        m_d[0] = 0.0;
        m_d[1] = -2 * E(b1) * cos1 - 2 * E(b0) * cos0;
        m_d[2] = 4 * cos1 * cos0 * E(b0 + b1) + E(2 * b1) + E(2 * b0);
        m_d[3] = -2 * cos0 * E(b0 + 2 * b1) - 2 * cos1 * E(b1 + 2 * b0);
        m_d[4] = E(2 * b0 + 2 * b1);

        m_q[0] = 0.0;
        // This makes the anticausal half the mirror image of the causal one without the centre
        // sample, which would otherwise count twice. The fourth weight has no m_p term because
        // m_p[4] is 0.
        for (int i = 1; i <= 3; ++i)
            m_q[i] = m_p[i] - m_d[i] * m_p[0];
        m_q[4] = -m_d[4] * m_p[0];

        // On a constant line an output settles at the input times sum(p) / (1 + sum(d)); these
        // ratios are that steady state for each half.
        const double denominator = 1 + m_d[1] + m_d[2] + m_d[3] + m_d[4];
        const double gainCausal = (m_p[0] + m_p[1] + m_p[2] + m_p[3] + m_p[4]) / denominator;
        const double gainAnticausal = (m_q[1] + m_q[2] + m_q[3] + m_q[4]) / denominator;
        for (int i = 0; i <= 4; ++i) {
            // Beyond the end the input is x and the output gain * x, so the term p * x - d * gain
            // * x folds into one factor on the end sample, and no padding is needed.
            m_edgeCausal[i] = m_p[i] - gainCausal * m_d[i];
            m_edgeAnticausal[i] = m_q[i] - gainAnticausal * m_d[i];
        }
    }

    // Filters L independent lines in step, sample j of line l at j * L + l. A forward pass keeps
    // its outputs in m_causal; a backward pass adds its own and writes the bytes. The input is
    // copied before the first write, so out may be samples itself. The work buffers are members,
    // so one filter object must not serve two calls at once.
    template <int FixedLanes>
    VS_BLUR_VECTOR_CLONES void RunLanes(const BYTE* samples, BYTE* out, int length, int lanes)
    {
        const size_t L = FixedLanes ? FixedLanes : lanes;
        const size_t count = static_cast<size_t>(length) * L;
        SizeWorkBuffer(m_samples, count);
        SizeWorkBuffer(m_causal, count);
        SizeWorkBuffer(m_anticausal, 5 * L);
        // Every sample takes part in ten products: widen it once.
        double* x = m_samples.data();
        for (size_t i = 0; i < count; ++i)
            x[i] = samples[i];
        const double P0 = m_p[0], P1 = m_p[1], P2 = m_p[2], P3 = m_p[3], P4 = m_p[4];
        const double Q1 = m_q[1], Q2 = m_q[2], Q3 = m_q[3], Q4 = m_q[4];
        const double d1 = m_d[1], d2 = m_d[2], d3 = m_d[3], d4 = m_d[4];

        const double* first = x;
        for (int j = 0; j < length; ++j) {
            double* y = &m_causal[j * L];
            const double* x0 = x + j * L;
            if (j >= 4) {
                const double *x1 = x0 - L, *x2 = x1 - L, *x3 = x2 - L, *x4 = x3 - L;
                const double *y1 = y - L, *y2 = y1 - L, *y3 = y2 - L, *y4 = y3 - L;
                for (size_t l = 0; l < L; ++l)
                    y[l] = P0 * x0[l] + (P1 * x1[l] - d1 * y1[l]) + (P2 * x2[l] - d2 * y2[l]) +
                           (P3 * x3[l] - d3 * y3[l]) + (P4 * x4[l] - d4 * y4[l]);
                continue;
            }
            // At j = 1 the term for i = 1 reads sample 0 and its output, while i = 2 to 4 use the
            // edge factors. Lines of four samples or fewer are handled here entirely.
            for (size_t l = 0; l < L; ++l) {
                double sum = P0 * x0[l];
                for (int i = 1; i <= j; ++i)
                    sum += m_p[i] * (x0 - i * L)[l] - m_d[i] * (y - i * L)[l];
                for (int i = j + 1; i <= 4; ++i)
                    sum += m_edgeCausal[i] * first[l];
                y[l] = sum;
            }
        }

        // The anticausal outputs of the four positions after p, in a ring.
        const double* last = x + static_cast<size_t>(length - 1) * L;
        // Position p reuses the slot of p + 5, which is no longer read: p = 7 takes slot 2 while 8
        // to 11 sit in 3, 4, 0 and 1.
        auto ring = [&](int p) { return &m_anticausal[(p % 5) * L]; };
        for (int j = 0; j < length; ++j) {
            const int p = length - 1 - j;
            const double* x0 = x + p * L;
            double* y = ring(p);
            const double* causal = &m_causal[p * L];
            BYTE* result = out + p * L;
            if (j >= 4) {
                const double *x1 = x0 + L, *x2 = x1 + L, *x3 = x2 + L, *x4 = x3 + L;
                const double *y1 = ring(p + 1), *y2 = ring(p + 2), *y3 = ring(p + 3), *y4 = ring(p + 4);
                for (size_t l = 0; l < L; ++l)
                    y[l] = (Q1 * x1[l] - d1 * y1[l]) + (Q2 * x2[l] - d2 * y2[l]) + (Q3 * x3[l] - d3 * y3[l]) +
                           (Q4 * x4[l] - d4 * y4[l]);
                // Apart, so that both loops vectorise.
                for (size_t l = 0; l < L; ++l)
                    result[l] = ClampToByte(causal[l] + y[l]);
                continue;
            }
            for (size_t l = 0; l < L; ++l) {
                double sum = 0.0;
                for (int i = 1; i <= j; ++i)
                    sum += m_q[i] * x0[l + i * L] - m_d[i] * ring(p + i)[l];
                for (int i = j + 1; i <= 4; ++i)
                    sum += m_edgeAnticausal[i] * last[l];
                y[l] = sum;
                result[l] = ClampToByte(causal[l] + sum);
            }
        }
    }

private:
    double m_p[5], m_q[5], m_d[5];
    // Coefficients of the end samples that stand for samples beyond the line.
    double m_edgeCausal[5], m_edgeAnticausal[5];
    std::vector<double> m_samples;
    std::vector<double> m_causal;
    std::vector<double> m_anticausal;
};

// Integer Gaussian kernel for radii of 1 and below (and for a direction whose
// partner is that small). Its divisor leaves out the last tap, which is 0
// unless |radius| + 1 is whole, when it may be 1.
class SmallKernelLineFilter {
public:
    // Radius 0.5 gives a sigma of about 0.45 and a half-width of 2; the taps are 0, 21, 255, 21
    // and 0, and the divisor is 297.
    explicit SmallKernelLineFilter(double radius)
    {
        const double sigma = SigmaOfRadius(radius);
        // The product brings back |radius| + 1. It is checked as a double, since the cast to int
        // could overflow.
        const double reach = std::ceil(sigma * kRadiusToSigma);
        // Past this the extended lines could not be held anyway.
        if (reach > (1 << 24))
            AfxThrowMemoryException();
        m_half = static_cast<int>(reach);
        SizeWorkBuffer(m_taps, 2 * m_half + 1);
        for (int i = -m_half; i <= m_half; ++i) {
            const double falloff = std::exp(-(double(i) * i) / (2 * sigma * sigma));
            m_taps[i + m_half] = i == 0 ? 255 : static_cast<int>(255.0 * falloff);
        }
        m_divisor = 0;
        for (int i = 0; i < 2 * m_half; ++i)
            m_divisor += m_taps[i];
    }

    // Small radii are rare and cheap: one build serves every lane count.
    template <int FixedLanes>
    void RunLanes(const BYTE* x, BYTE* out, int length, int lanes)
    {
        // A window sums to about 255 times the divisor plus the rounding half, which the factor
        // 256 covers: divisors up to 8388607 run in 32 bits, larger ones in 64.
        if (static_cast<int64_t>(m_divisor) * 256 < std::numeric_limits<int32_t>::max())
            RunWith<int32_t>(x, out, length, lanes);
        else
            RunWith<int64_t>(x, out, length, lanes);
    }

private:
    // Pads each line with m_half copies of its end samples, so the window of output p starts at p
    // in the padded buffer and needs no bounds checks. x is read completely before out is written,
    // so both may be one buffer.
    template <class Sum>
    void RunWith(const BYTE* x, BYTE* out, int length, int lanes)
    {
        const size_t L = lanes;
        const size_t extended = static_cast<size_t>(length) + 2 * m_half;
        SizeWorkBuffer(m_extended, extended * L);
        BYTE* e = m_extended.data();
        for (int i = 0; i < m_half; ++i) {
            std::memcpy(e + i * L, x, L);
            std::memcpy(e + (m_half + length + i) * L, x + (length - 1) * L, L);
        }
        std::memcpy(e + m_half * L, x, length * L);

        // A line whose samples mostly repeat their predecessor (flat areas)
        // is summed over runs of equal samples, a form that leaves the last
        // tap out of the sum as well. That form's result is kept here as a
        // per-line weight of the last tap, without the run bookkeeping.
        Sum lastTap[blurlines::kLanes];
        // The limit is three quarters: at length 100, 76 repeats drop the last tap and 75 keep it.
        for (size_t l = 0; l < L; ++l) {
            int repeats = 0;
            for (int i = 1; i < length; ++i)
                repeats += x[i * L + l] == x[(i - 1) * L + l];
            lastTap[l] = 4 * repeats > 3 * length ? 0 : m_taps[2 * m_half];
        }

        Sum sum[blurlines::kLanes];
        const int taps = 2 * m_half;
        for (int p = 0; p < length; ++p) {
            const BYTE* window = e + p * L;
            // Starting at half the divisor makes the truncating division below round to nearest.
            for (size_t l = 0; l < L; ++l)
                sum[l] = m_divisor / 2;
            for (int k = 0; k < taps; ++k) {
                const Sum weight = m_taps[k];
                const BYTE* sample = window + k * L;
                for (size_t l = 0; l < L; ++l)
                    sum[l] += weight * sample[l];
            }
            const BYTE* lastSample = window + taps * L;
            for (size_t l = 0; l < L; ++l) {
                const Sum value = (sum[l] + lastTap[l] * lastSample[l]) / m_divisor;
                // The divisor omits the last tap, so a white window can pass 255: with divisor 382
                // and a last tap of 1 it gives (97410 + 191 + 255) / 382 = 256, which would wrap
                // to 0.
                out[p * L + l] = static_cast<BYTE>(value < 255 ? value : 255);
            }
        }
    }

    int m_half = 0;
    int m_divisor = 0;
    std::vector<int> m_taps;
    std::vector<BYTE> m_extended;
};

// Each direction gets a filter of its own, as the radii may differ. The row pass reads the bytes
// the column pass has written, so the order affects rounding.
template <class Filter>
void BlurColumnsThenRows(BYTE* pixels, int width, int height, int channels, double radiusX, double radiusY,
                         bool skipZeroRadii)
{
    const unsigned every = blurlines::kEveryByte;
    if (!skipZeroRadii || radiusY > 0) {
        Filter columns(radiusY);
        blurlines::FilterColumns(pixels, width, height, channels, every, columns);
    }
    if (!skipZeroRadii || radiusX > 0) {
        Filter rows(radiusX);
        blurlines::FilterRows(pixels, width, height, channels, every, rows);
    }
}

} // namespace

void CGaussianRecBlur::BlurInterleaved(BYTE* pixels, int width, int height, double radiusX, double radiusY,
                                       int channels)
{
    if (!pixels || width < 1 || height < 1 || channels < 1 || channels > 4)
        return;
    if (!std::isfinite(radiusX) || !std::isfinite(radiusY))
        return;
    // One small radius sends both directions to the integer kernel: radiusX 5.5 with radiusY 0
    // filters the rows alone, with a half-width of 7.
    if (radiusX > 1 && radiusY > 1)
        BlurColumnsThenRows<DericheLineFilter>(pixels, width, height, channels, radiusX, radiusY, false);
    else
        BlurColumnsThenRows<SmallKernelLineFilter>(pixels, width, height, channels, radiusX, radiusY, true);
}

void CGaussianRecBlur::UnsharpMask(const BYTE* source, BYTE* destination, int width, int height, double radius,
                                   double amount, int threshold, int channels)
{
    if (!source || !destination || width < 1 || height < 1 || channels < 1 || channels > 4)
        return;
    const size_t count = static_cast<size_t>(width) * height * channels;
    std::memmove(destination, source, count);
    // The blur runs in place on the copy and the loop then reads the source again, so the two
    // buffers must be separate.
    BlurInterleaved(destination, width, height, radius, radius, channels);
    for (size_t i = 0; i < count; ++i) {
        int difference = source[i] - destination[i];
        // With threshold 10 a difference of 4 is dropped and one of 5 kept. A source of 100 over a
        // blur of 90 becomes 105 at amount 0.5.
        if (2 * std::abs(difference) < threshold)
            difference = 0;
        destination[i] = ClampToByte(source[i] + difference * amount);
    }
}

void CGaussianRecBlur::UnsharpMaskStack(BYTE* pixels, int width, int height, int radiusX, int radiusY,
                                        double amount)
{
    if (!pixels || width < 4 || height < 4)
        return;
    const size_t count = static_cast<size_t>(width) * height * 4;
    std::vector<BYTE> original;
    SizeWorkBuffer(original, count);
    // StackBlurRGBA overwrites pixels, so the difference needs a copy of the samples from before.
    std::memcpy(original.data(), pixels, count);
    // A negative radius means no blur, not the widest one.
    StackBlurRGBA(pixels, width, height, std::max(radiusX, 0), std::max(radiusY, 0));
    for (size_t i = 0; i < count; ++i) {
        const int s = original[i];
        pixels[i] = ClampToByte(s + (s - pixels[i]) * amount);
    }
}

void CGaussianRecBlur::Sharpen(BYTE* pixels, int width, int height, int channels, int amount)
{
    if (!pixels || width < 3 || height < 3 || channels < 1 || channels > 4)
        return;
    // A[v] weighs the centre, N[v] each neighbour; both carry a factor 8 that
    // the final shift removes.
    const int64_t divisor = std::max<int64_t>(1, 100 - static_cast<int64_t>(amount));
    int centre[256], neighbour[256];
    // With amount 50, centre[v] is 16v and neighbour[v] is v, so a pixel becomes twice itself
    // minus the mean of its neighbours. Amount 0 gives 8v and 0 and changes nothing; a negative
    // amount softens.
    for (int v = 0; v < 256; ++v) {
        centre[v] = static_cast<int>(800 * v / divisor);
        neighbour[v] = (centre[v] - 8 * v + 4) >> 3;
    }

    const size_t rowBytes = static_cast<size_t>(width) * channels;
    const size_t count = rowBytes * height;
    std::vector<BYTE> result;
    SizeWorkBuffer(result, count);
    // Neighbours are read from pixels while results go elsewhere, so each sum sees old values. The
    // copy also supplies the borders and the fourth byte, which the loops skip.
    std::memcpy(result.data(), pixels, count);
    const int sharpened = channels == 4 ? 3 : channels;
    for (int y = 1; y < height - 1; ++y) {
        const BYTE* above = pixels + (y - 1) * rowBytes;
        const BYTE* row = above + rowBytes;
        const BYTE* below = row + rowBytes;
        BYTE* target = result.data() + y * rowBytes;
        for (size_t i = channels; i < rowBytes - channels; i += channels) {
            for (int c = 0; c < sharpened; ++c) {
                const size_t left = i + c - channels, mid = i + c, right = i + c + channels;
                const int around = neighbour[above[left]] + neighbour[above[mid]] + neighbour[above[right]] +
                                   neighbour[row[left]] + neighbour[row[right]] + neighbour[below[left]] +
                                   neighbour[below[mid]] + neighbour[below[right]];
                target[mid] = ClampToByte((centre[row[mid]] - around + 4) >> 3);
            }
        }
    }
    std::memcpy(pixels, result.data(), count);
}

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
