#pragma once
// Row order of the pixel memory the drawing objects work on: 32-bit pixel
// buffers hold their bottom row first, while the 8-bit planes that travel
// beside them (alpha planes, height maps) and every coordinate hold the top
// row first. Both directions of the mapping are the same flip.

#include "platform/framework/Types.h"

#include <cstddef>

// The row index of the other order: top-down row y is memory row height − 1 − y
// of a bottom-up buffer, and the other way round.
inline int FlipRow(int row, int height) { return height - 1 - row; }

// Start of the 32-bit pixel row that is row rowFromTop counted from the top.
template <typename Byte>
Byte* BgraRowFromTop(Byte* pixels, int width, int height, int rowFromTop)
{
    return pixels + static_cast<size_t>(FlipRow(rowFromTop, height)) * static_cast<size_t>(width) * 4;
}
