#include "platform/framework/GlobalMemory.h"

#include "platform/framework/PixelMemory.h"

#include <cstring>

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    if (bytes == 0) return nullptr;
    // Fresh mappings are zero already: their pages are committed only when written.
    return (flags & GMEM_ZEROINIT) ? VsAllocPixelsZeroed(bytes) : VsAllocPixels(bytes);
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    VsFreePixels(block);
    return nullptr;
}

void* GlobalLock(HGLOBAL block) { return block; }

BOOL GlobalUnlock(HGLOBAL) { return FALSE; }

size_t GlobalSize(HGLOBAL block) { return block ? VsPixelsSize(block) : 0; }
