#pragma once
// The procedural texture generator as a render reaches it: one call that
// fills the colour bytes of an image with a numbered pattern.

#include "platform/framework/Types.h"

// Fills B, G, R of every pixel of width × height 32-bit pixels (alpha kept)
// with pattern (0-based; negative counts as 0) and its three packed
// parameter words. False, pixels untouched, without pixels or with an empty size.
bool GenerateProceduralTexture(BYTE* pixels, int width, int height, int pattern, const int params[3]);
