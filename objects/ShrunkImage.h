#pragma once
// A copy of an object's image made smaller by the two-pass bilinear
// resampler: what the extruding and backlight bevels stamp and cast.

#include "objects/PixelRows.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"

class CDIBSection;

struct CShrunkImage {
    VsPixelBuffer pixels;  // 32-bit, bottom row first
    int width = 0;
    int height = 0;
    // Pixel (x, y) with y counted from the top.
    const BYTE* FromTop(int x, int y) const { return BgraRowFromTop(pixels.Data(), width, height, y) + size_t(x) * 4; }
};

// The image made amountX × amountY pixels smaller (at least 1 × 1); an
// amount below 0 or not below its side leaves that side as it is.
CShrunkImage ShrinkImage(const CDIBSection& image, int amountX, int amountY);
