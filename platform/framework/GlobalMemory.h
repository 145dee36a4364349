#pragma once
// Movable global memory blocks: the imaging kit hands pixel blocks out this
// way and callers release them with GlobalFree. Blocks never move here; a
// handle is the block's address, and the block is pixel memory.

#include "platform/framework/Types.h"

typedef void* HGLOBAL;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Null when the size is zero or the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalFree(HGLOBAL block);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
