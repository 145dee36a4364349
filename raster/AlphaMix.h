#pragma once
// Mixing colours into pixels weighed by an alpha per pixel, as a picture is
// blended onto the canvas: each colour byte of the target becomes
// ProductTable[target][255 - a] + ProductTable[colour][a], a being the alpha
// of the pixel's source; the target's alpha byte stays. An alpha of 255 thus
// puts the colour in, an alpha of 0 leaves the target.

#include "platform/framework/Types.h"

#include <cstddef>

// count pixels of four bytes: alpha from weights[4 i + 3], colours from
// colours[4 i .. 4 i + 2], both read-only; target changes in place. The
// colours may be the weights' own pixels.
void MixByAlpha(const BYTE* weights, const BYTE* colours, BYTE* target, size_t count);
