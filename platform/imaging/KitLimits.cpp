/*
 * Holds the process-wide pixel-byte limit in an atomic and tests picture sizes against it.
 */
#include "platform/imaging/KitLimits.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_maxPixelBytes{kit::kMaxBlockBytes};

} // namespace

namespace kit {

bool SizeAllowed(uint64_t width, uint64_t height)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    // The sides are checked first, so the product is at most 65536 * 65536 * 4 = 2^34 and cannot
    // overflow.
    return width * height * 4 <= MaxPixelBytes();
}

uint64_t MaxPixelBytes()
{
    return g_maxPixelBytes.load(std::memory_order_relaxed);
}

void SetMaxPixelBytes(uint64_t bytes)
{
    g_maxPixelBytes.store(bytes, std::memory_order_relaxed);
}

} // namespace kit
