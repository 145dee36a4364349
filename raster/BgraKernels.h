#pragma once
// Small kernels over packed BGRA pixels (bytes blue, green, red, alpha) that
// the light bitmaps of the program and of the engine share. Counts are pixels.

#include "platform/framework/Types.h"

#include <cstddef>

// A colour byte c of alpha a over a background grey. The shift divides by
// 256, not 255: an opaque 255 gives 254.
inline BYTE OverGrey(int c, int a, int grey)
{
    return static_cast<BYTE>((c * a + grey * (255 - a)) >> 8);
}

// Each plane byte = (B + G + R) / 3, truncated.
inline void BgraMeanToPlane(const BYTE* bgra, BYTE* plane, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i, bgra += 4)
        plane[i] = static_cast<BYTE>((bgra[0] + bgra[1] + bgra[2]) / 3);
}

inline void BgraAlphaToPlane(const BYTE* bgra, BYTE* plane, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i)
        plane[i] = bgra[i * 4 + 3];
}

inline void PlaneToBgraAlpha(const BYTE* plane, BYTE* bgra, size_t pixels)
{
    for (size_t i = 0; i < pixels; ++i)
        bgra[i * 4 + 3] = plane[i];
}

// Top-down rows of R, G, B (SourceBytes 3; opaque result) or R, G, B, A
// (SourceBytes 4; alpha kept) into bottom-up BGRA rows.
template <int SourceBytes>
void TopDownRgbToBgra(const BYTE* source, int width, int height, BYTE* bgra)
{
    static_assert(SourceBytes == 3 || SourceBytes == 4, "RGB or RGBA");
    for (int row = 0; row < height; ++row) {
        const BYTE* in = source + static_cast<size_t>(height - 1 - row) * width * SourceBytes;
        for (int x = 0; x < width; ++x, in += SourceBytes, bgra += 4) {
            bgra[0] = in[2];
            bgra[1] = in[1];
            bgra[2] = in[0];
            bgra[3] = SourceBytes == 4 ? in[3] : 255;
        }
    }
}
