#pragma once
// Pictures for the tests of the engine's image object.

#include "engine/imaging/ISImageEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace isimagetest {

using torvane::CISImageEx;

// Eight colours that survive every palette depth exactly.
inline const std::array<COLORREF, 8>& BlockColours()
{
    static const std::array<COLORREF, 8> colours = {RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),
                                                    RGB(0, 255, 0),   RGB(0, 0, 255),     RGB(255, 255, 0),
                                                    RGB(0, 255, 255), RGB(255, 0, 255)};
    return colours;
}

constexpr int kBlock = 16;

// 64 × 32 pixels at 24 bits: 16 × 16 blocks of the eight colours, so that
// JPEG keeps each block's middle close to its colour.
inline COLORREF BlockColourAt(int x, int y)
{
    return BlockColours()[(x / kBlock + 4 * (y / kBlock)) % 8];
}

inline void MakeBlocks(CISImageEx& image, int width = 64, int height = 32)
{
    ASSERT_EQ(image.Create(width, height, 24), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = image.GetPixels() + size_t(y) * image.GetRowBytes() + x * 3;
            const COLORREF c = BlockColourAt(x, y);
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
}

// Black and white at 24 bits in an irregular pattern on a width that is no
// multiple of 8, so that bit order and row padding show.
inline bool MonoWhiteAt(int x, int y)
{
    return (x * 3 + y * 5) % 7 < 3;
}

inline void MakeMono(CISImageEx& image, int width = 37, int height = 21)
{
    ASSERT_EQ(image.Create(width, height, 24), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = image.GetPixels() + size_t(y) * image.GetRowBytes() + x * 3;
            p[0] = p[1] = p[2] = MonoWhiteAt(x, y) ? 255 : 0;
        }
}

// The colour at (x, y) of a 24- or 32-bit image.
inline COLORREF PixelAt(const CISImageEx& image, int x, int y)
{
    const BYTE* p = image.GetPixels() + size_t(y) * image.GetRowBytes() + x * (image.GetBits() / 8);
    return RGB(p[0], p[1], p[2]);
}

inline int ChannelDistance(COLORREF a, COLORREF b)
{
    return std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))), std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                     std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
}

} // namespace isimagetest
