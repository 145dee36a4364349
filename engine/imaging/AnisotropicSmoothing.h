#pragma once
// Edge map, gradient norm and disc-shaped grey-level morphology on the
// engine's 32-bit pixel buffers (bytes B, G, R, A per pixel, rows packed).
// Every operation changes bytes 0 to 2 in place and never touches byte 3.

#include "platform/framework/Types.h"

namespace torvane {

class CAnisotropicSmoothing {
public:
    CAnisotropicSmoothing() = default;
    virtual ~CAnisotropicSmoothing() = default;

    // B, G, R become 0 on strong edges (gradient at or above `percent` of
    // its range after a blur of sigma) and 255 elsewhere.
    void EdgeMap(BYTE* pixels, int width, int height, float sigma, float percent);
    // B, G, R become the inverted, contrast-stretched gradient norm:
    // strong gradients dark.
    void GradientNorm(BYTE* pixels, int width, int height, float exponent, float sigma, float lowPercent,
                      float highPercent);

    // Grey-level dilation (Expand) and erosion (Thin) with a disc of the
    // given radius, clipped to the image. Channel 0 works on the mean of
    // bytes 0 to 2 and writes all three; 1 to 3 on byte 0 to 2 alone (more
    // than 3 is byte 2, below 0 byte 0). A radius of 0 or below, a pixel
    // too small for the channel or memory running out leave the pixels
    // unchanged.
    void Expand(BYTE* pixels, int width, int height, int radius, int channel, int bytesPerPixel);
    void Thin(BYTE* pixels, int width, int height, int radius, int channel, int bytesPerPixel);

    // The half-heights h(-r .. r) of the disc of radius r into table[0 .. 2r]:
    // h(0) = r, h(d) = floor(sqrt(r² - (|d| - 0.5)²) + 0.5), scaled by scale / r.
    static void DiscHalfWidths(int* table, int r, int scale);
    // `count` pixels of one row from firstColumn as single bytes: the
    // channel's byte, or for channel 0 the truncated mean of bytes 0 to 2.
    static void ExtractRow(const BYTE* pixels, int width, int firstColumn, int row, int count, BYTE* out,
                           int channel, int bytesPerPixel);
};

} // namespace torvane
