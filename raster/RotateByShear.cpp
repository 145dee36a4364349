/*
 * Allocates, copies and frees the buffers of the 32-bit rotator through the shared pixel
 * allocator.
 */
#include "raster/RotateByShear.h"

#include "platform/framework/PixelMemory.h"

#include <cstring>

namespace {

size_t ByteCount(CRotateSize size)
{
    // Exactly 2^31 bytes still pass: 20000 x 20000 pixels need 1.6 billion and fit, 30000 x 30000
    // need 3.6 billion and throw. An empty size asks for 4 bytes instead of zero.
    const uint64_t bytes = uint64_t(size.width) * size.height * sizeof(DWORD);
    if (bytes > (uint64_t(1) << 31)) AfxThrowMemoryException();
    return static_cast<size_t>(bytes ? bytes : sizeof(DWORD));
}

} // namespace

DWORD* CRotateByShearRGB::AllocImage(CRotateSize size) const
{
    DWORD* p = static_cast<DWORD*>(VsAllocPixels(ByteCount(size)));
    if (!p) AfxThrowMemoryException();
    return p;
}

DWORD* CRotateByShearRGB::CopyImage(const DWORD* source, CRotateSize size) const
{
    DWORD* p = AllocImage(size);
    std::memcpy(p, source, size_t(size.width) * size.height * sizeof(DWORD));
    return p;
}

void CRotateByShearRGB::FreeImage(DWORD* buffer) const
{
    VsFreePixels(buffer);
}
