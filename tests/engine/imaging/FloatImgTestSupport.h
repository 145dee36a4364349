/*
 * Builds repeatable float images and compares or rearranges them, so that tests can check a result
 * bit for bit, as a flat list of values, or against the same image with its axes swapped.
 */
#pragma once
// Fixtures and comparisons shared by the float image's tests.

#include "engine/imaging/FloatImg.h"

#include <cstring>
#include <vector>

namespace floatimgtest {

// Deterministic values 0 .. levels - 1 spread over the image.
inline torvane::CFloatImg Noise(int w, int h, int d, int c, unsigned levels = 256)
{
    torvane::CFloatImg image(w, h, d, c);
    // The multiplier scatters neighbouring indices: index 0 gives 0, and index 1 gives 324027 %
    // 256 = 187. A levels of 0 would divide by zero.
    for (size_t i = 0; i < image.GetCount(); ++i)
        image.GetData()[i] = static_cast<float>((i * 2654435761u >> 13) % levels);
    return image;
}

inline bool SameBits(const torvane::CFloatImg& a, const torvane::CFloatImg& b)
{
    // Sizes are compared first, so memcmp stays inside both buffers. As bits decide, 0.0 and -0.0
    // differ.
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() && a.GetDepth() == b.GetDepth() &&
           a.GetChannels() == b.GetChannels() &&
           std::memcmp(a.GetData(), b.GetData(), a.GetCount() * sizeof(float)) == 0;
}

inline std::vector<float> ValuesOf(const torvane::CFloatImg& image)
{
    return std::vector<float>(image.GetData(), image.GetData() + image.GetCount());
}

// The image with its first two axes swapped (x ↔ y, or x ↔ channels).
inline torvane::CFloatImg Transposed(const torvane::CFloatImg& image, bool withChannels = false)
{
    const unsigned w = image.GetWidth(), h = image.GetHeight(), d = image.GetDepth(), c = image.GetChannels();
    torvane::CFloatImg out = withChannels ? torvane::CFloatImg(c, h, d, w) : torvane::CFloatImg(h, w, d, c);
    for (unsigned ch = 0; ch < c; ++ch)
        for (unsigned z = 0; z < d; ++z)
            for (unsigned y = 0; y < h; ++y)
                for (unsigned x = 0; x < w; ++x) {
                    const size_t to = withChannels ? out.Index(ch, y, z, x) : out.Index(y, x, z, ch);
                    out.GetData()[to] = image.GetData()[image.Index(x, y, z, ch)];
                }
    return out;
}

} // namespace floatimgtest
