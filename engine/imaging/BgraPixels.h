#pragma once
// The engine's 32-bit pixel layout, shared by every buffer that crosses the
// library boundary: bytes blue, green, red, alpha; rows packed (stride
// width × 4); the first row in memory is the bottom row of the picture.

#include "platform/framework/Types.h"

#include <algorithm>
#include <cstddef>

namespace torvane {

constexpr int kBgraBytes = 4;
constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;
constexpr int kAlpha = 3;

// Colour bytes of a COLORREF (0x00BBGGRR); alpha untouched.
inline void SetColour(BYTE* pixel, COLORREF colour)
{
    pixel[kBlue] = GetBValue(colour);
    pixel[kGreen] = GetGValue(colour);
    pixel[kRed] = GetRValue(colour);
}

// Memory row of the picture row that a top-down buffer holds at `row`.
inline size_t FlippedRow(int row, int height)
{
    return static_cast<size_t>(height - 1 - row);
}

// Calls paint(index, odd) for every pixel of a width × height buffer laid out
// as a checkerboard of cell × cell squares; the square at the first pixel is
// even, and odd squares alternate with it along rows and columns.
template <class Paint>
void ForEachSquareCellPixel(int width, int height, int cell, Paint paint)
{
    size_t index = 0;
    for (int y = 0; y < height; ++y) {
        bool odd = (y / cell) % 2 != 0;
        for (int x0 = 0; x0 < width; odd = !odd) {
            const int span = std::min(cell, width - x0);
            for (int x = 0; x < span; ++x)
                paint(index++, odd);
            x0 += span;
        }
    }
}

} // namespace torvane
