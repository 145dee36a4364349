#include "platform/framework/GlobalMemory.h"

#include "platform/framework/PixelMemory.h"

#include <cstring>

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    if (bytes == 0) return nullptr;
    void* p = VsAllocPixels(bytes);
    if (p && (flags & GMEM_ZEROINIT)) std::memset(p, 0, bytes);
    return p;
}

HGLOBAL GlobalFree(HGLOBAL block)
{
    VsFreePixels(block);
    return nullptr;
}

void* GlobalLock(HGLOBAL block) { return block; }

BOOL GlobalUnlock(HGLOBAL) { return FALSE; }

size_t GlobalSize(HGLOBAL block) { return block ? VsPixelsSize(block) : 0; }
