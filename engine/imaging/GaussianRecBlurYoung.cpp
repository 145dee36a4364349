// Size-driven recursive Gaussian after Young and van Vliet: a third-order
// filter run forward and then backward along each line.

#include "engine/imaging/GaussianRecBlur.h"

#include "engine/imaging/BlurLines.h"

#include <cmath>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

class YoungVanVlietLineFilter {
public:
    explicit YoungVanVlietLineFilter(double size)
    {
        const double sigma = size / 2;
        const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
        const double q2 = q * q, q3 = q2 * q;
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
        const double b1 = 2.44413 * q + 2.85619 * q2 + 1.26661 * q3;
        const double b2 = -(1.4281 * q2 + 1.26661 * q3);
        const double b3 = 0.422205 * q3;
        m_b = 1 - (b1 + b2 + b3) / b0;
        m_c1 = b1 / b0;
        m_c2 = b2 / b0;
        m_c3 = b3 / b0;
        m_t = m_b + m_c1 + m_c2 + m_c3;
    }

    // Lines of at least 3 samples.
    template <int FixedLanes>
    VS_BLUR_VECTOR_CLONES void RunLanes(const BYTE* x, BYTE* out, int length, int lanes)
    {
        const size_t L = FixedLanes ? FixedLanes : lanes;
        blurlines::SizeWorkBuffer(m_line, static_cast<size_t>(length) * L);
        double* w = m_line.data();
        const double B = m_b, c1 = m_c1, c2 = m_c2, c3 = m_c3;
        const double c123 = c1 + c2 + c3, c23 = c2 + c3;

        for (size_t l = 0; l < L; ++l) {
            w[l] = m_t * x[l];
            w[L + l] = B * x[L + l] + c123 * w[l];
            w[2 * L + l] = B * x[2 * L + l] + c1 * w[L + l] + c23 * w[l];
        }
        for (int n = 3; n < length; ++n) {
            double* wn = w + n * L;
            const BYTE* xn = x + n * L;
            for (size_t l = 0; l < L; ++l)
                wn[l] = B * xn[l] + c1 * (wn - L)[l] + c2 * (wn - 2 * L)[l] + c3 * (wn - 3 * L)[l];
        }

        // The backward outputs replace the forward ones they were made from.
        double* y = w;
        const size_t end = static_cast<size_t>(length - 1) * L;
        for (size_t l = 0; l < L; ++l) {
            y[end + l] = m_t * w[end + l];
            y[end - L + l] = B * w[end - L + l] + c123 * y[end + l];
            y[end - 2 * L + l] = B * w[end - 2 * L + l] + c1 * y[end - L + l] + c23 * y[end + l];
        }
        for (int n = length - 4; n >= 0; --n) {
            double* yn = y + n * L;
            for (size_t l = 0; l < L; ++l)
                yn[l] = B * yn[l] + c1 * yn[L + l] + c2 * yn[2 * L + l] + c3 * yn[3 * L + l];
        }
        // Truncated toward zero; the clamp keeps a small overshoot of the
        // recursion near a hard edge from wrapping round the byte.
        for (size_t i = 0; i < static_cast<size_t>(length) * L; ++i)
            out[i] = blurlines::ClampToByte(y[i]);
    }

private:
    double m_b, m_c1, m_c2, m_c3, m_t;
    std::vector<double> m_line;
};

void BlurRowsThenColumns(BYTE* pixels, int width, int height, double size, int bytesPerPixel, unsigned changed)
{
    // Short lines would have no room for the filter's start-up terms.
    if (!pixels || !(size >= 0.62) || !std::isfinite(size) || width < 3 || height < 3)
        return;
    YoungVanVlietLineFilter filter(size);
    blurlines::FilterRows(pixels, width, height, bytesPerPixel, changed, filter);
    blurlines::FilterColumns(pixels, width, height, bytesPerPixel, changed, filter);
}

} // namespace

void CGaussianRecBlur::BlurGrey(BYTE* pixels, int width, int height, double size)
{
    BlurRowsThenColumns(pixels, width, height, size, 1, blurlines::kEveryByte);
}

void CGaussianRecBlur::BlurColour(BYTE* pixels, int width, int height, double size, int step)
{
    if (step == 3 || step == 4)
        BlurRowsThenColumns(pixels, width, height, size, step, blurlines::kColourBytes);
}

#ifdef TORVANE_BUILD
} // namespace torvane
#endif
