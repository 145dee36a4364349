#pragma once
// Makes the region of similar colour around a clicked pixel transparent: a
// breadth-first fill over the four-connected neighbours whose blue, green and
// red each lie within a tolerance of the seed pixel's, writing alpha 0, then a
// light softening of the whole alpha plane so the new edge is not jagged.

#include "platform/framework/Types.h"

class CFloodFill {
public:
    virtual ~CFloodFill() = default;

    // pixels: width × height packed 4-byte pixels (blue, green, red, alpha),
    // of which only alpha changes. The two integers before the tolerance are
    // not used. Returns 0 and changes nothing when pixels is null, the image
    // is empty or the seed lies outside it; else 1. Every alpha edge of the
    // image is softened a little on each fill. Raises CMemoryException when
    // the work planes cannot be allocated.
    int Fill(BYTE* pixels, int width, int height, int seedX, int seedY, int unused1, int unused2, int tolerance);
};
