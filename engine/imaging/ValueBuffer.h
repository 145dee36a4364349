#pragma once
// Storage of the images whose values are interleaved by pixel (width × height
// pixels of `channels` values each), from the pixel allocator.

#include <cstddef>

namespace torvane {

// nullptr when a side or the channel count is below 1. The value count is
// taken in 64 bits and refused past INT_MAX, since callers index and count
// values in int; a refused count or a failed allocation throws CMemoryException.
// The block goes back through VsFreePixels.
void* AllocateValues(int width, int height, int channels, size_t valueBytes, bool zeroed);

} // namespace torvane
