#pragma once
// The pen's ink merged into a rendered pixel: the stroke image's alpha,
// weakened by the pen strength, either lays the ink colour over the pixel or
// (luminance overlay) moves its brightness while its chroma stays.

#include "platform/framework/Types.h"

struct CPainterlyInk {
    float strength = 0.7f;  // NPRPenStrength
    int colouring = 0;      // UseFColor: 0 ink colour, 1 overlay, 2 inverse overlay
    COLORREF colour = 0;    // NPRPenColor
};

// pixel is B, G, R, A; stroke is the stroke image's alpha there.
void ApplyInk(BYTE* pixel, int stroke, const CPainterlyInk& ink);
