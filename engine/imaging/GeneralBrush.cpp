/*
 * Builds a brush's square byte kernel, either computed as a soft disc or resampled from a shape
 * image. Both ways first request a fresh buffer, which also sets the side, and then fill it while
 * the object keeps ownership. Radius, softness and strength take effect only at build time; the
 * shape path ignores strength and falls back to the disc when its image is not valid.
 */
#include "engine/imaging/GeneralBrush.h"

#include "engine/imaging/GaussianRecBlur.h"
#include "platform/framework/Exceptions.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace torvane {

BYTE* CGeneralBrush::NewKernel(int side)
{
    side = std::max(side, 1);
    const int64_t bytes = int64_t{side} * side;
    if (bytes > kMaxKernelBytes)
        AfxThrowMemoryException();
    std::unique_ptr<BYTE[]> kernel(new (std::nothrow) BYTE[static_cast<size_t>(bytes)]());
    if (!kernel)
        AfxThrowMemoryException();
    // Replaced only after the allocation succeeded, so a failure leaves the former kernel and side
    // as they were.
    m_kernel = std::move(kernel);
    m_side = side;
    return m_kernel.get();
}

void CGeneralBrush::Build()
{
    if (m_useShape)
        BuildFromShape();
    else
        BuildRound();
}

void CGeneralBrush::BuildRound()
{
    // A negative radius draws like radius 0: one cell of nothing.
    const int r = std::max(m_radius, 0);
    // The 64-bit test keeps 2r + 1 from overflowing; the capped side then exceeds the byte limit
    // and throws.
    BYTE* out = NewKernel(2 * int64_t{r} + 1 > INT32_MAX ? INT32_MAX : 2 * r + 1);
    const double softness = std::isfinite(m_softness) ? m_softness : 0.0;
    const double inner = r - r * softness / 100;
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            const float d = std::sqrt(static_cast<float>(i * i + j * j));
            float coverage;
            if (d < inner)
                coverage = 0;
            else if (d >= r || inner == r)
                coverage = 1;
            else {
                // With radius 10, softness 50 and strength 100 the rim starts at 5: a cell 7 away
                // has t = 0.4, coverage 0.352 and stores 165.
                const float t = static_cast<float>((d - inner) / (r - inner));
                coverage = t * t * (3 - 2 * t);
            }
            const double value = static_cast<double>((1 - coverage) * 255.0f) * m_strength * 0.01;
            *out++ = static_cast<BYTE>(value >= 255 ? 255 : value > 0 ? static_cast<int>(value) : 0);
        }
    }
}

void CGeneralBrush::BuildFromShape()
{
    if (!m_shape.IsValid()) {
        BuildRound();
        return;
    }
    BYTE* out = NewKernel(m_radius);
    const UINT side = static_cast<UINT>(m_side);
    C2PassScale<CBilinearFilter, CDataBYTE>().Scale(m_shape.GetBits(), static_cast<UINT>(m_shape.GetWidth()),
                                                   static_cast<UINT>(m_shape.GetHeight()), out, side, side);
    if (std::isfinite(m_softness))
        CGaussianRecBlur().BlurGrey(out, m_side, m_side, m_softness * 0.25);
    const size_t count = static_cast<size_t>(side) * side;
    const auto [lo, hi] = std::minmax_element(out, out + count);
    const int low = *lo;
    const int range = *hi - low;
    // A kernel of one value is left alone, as its range of 0 cannot divide.
    if (*hi > 0 && low < 255 && range >= 1) {
        for (size_t k = 0; k < count; ++k)
            out[k] = static_cast<BYTE>((out[k] - low) * 255 / range);
    }
}

} // namespace torvane
