#pragma once
// Rows a reader writes into memory its caller holds, so a caller whose store
// has its own layout gets no picture of the kit's own on the way.

#include "platform/imaging/ImagingKit.h"

// Once the picture's size is known, prepare(context, width, height) makes
// room for it (FALSE when it cannot), then row(context, y) answers where row
// y from the top goes.
struct KitRowTarget {
    BOOL (*prepare)(void* context, UINT width, UINT height) = nullptr;
    BYTE* (*row)(void* context, UINT y) = nullptr;
    void* context = nullptr;
};
