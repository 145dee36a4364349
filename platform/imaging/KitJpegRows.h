#pragma once
// JPEG pictures decoded straight into rows the caller holds, so a caller whose
// store has its own layout gets no picture of the kit's own on the way.

#include "platform/imaging/ImagingKit.h"

// Rows a reader writes into memory its caller holds: once the picture's size
// is known, prepare(context, width, height) makes room for it (FALSE when it
// cannot), then row(context, y) answers where row y from the top goes.
struct KitRowTarget {
    BOOL (*prepare)(void* context, UINT width, UINT height) = nullptr;
    BYTE* (*row)(void* context, UINT y) = nullptr;
    void* context = nullptr;
};

// The picture `_is6_ReadJPG` reads, at full size whatever DCT scale is set,
// as 32-bit B, G, R, 255 rows, the colours byte for byte those of the 24-bit
// read. FALSE with the kit's error code set when the file cannot be read or
// the target has no room; then rows may be half written.
BOOL _is6_ReadJPGRows(HISSRC source, const KitRowTarget* target, UINT* width, UINT* height);
