/*
 * Checks the size of an image's interleaved values and allocates raw storage for them, zeroed on
 * request.
 */
#include "engine/imaging/ValueBuffer.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"

#include <climits>
#include <cstdint>

namespace torvane {

void* AllocateValues(int width, int height, int channels, size_t valueBytes, bool zeroed)
{
    if (width < 1 || height < 1 || channels < 1)
        return nullptr;
    // In int, 50000 x 50000 x 1 would overflow; here it is 2500000000, which exceeds INT_MAX and
    // throws.
    const uint64_t count = uint64_t(width) * uint64_t(height) * uint64_t(channels);
    if (count > INT_MAX)
        AfxThrowMemoryException();
    const size_t bytes = static_cast<size_t>(count) * valueBytes;
    void* values = zeroed ? VsAllocPixelsZeroed(bytes) : VsAllocPixels(bytes);
    if (!values)
        AfxThrowMemoryException();
    return values;
}

} // namespace torvane
