#pragma once
// Bringing an object's bitmap to another size, shared by the bitmap fill and
// the bitmap layer. Pictures are 32-bit (B, G, R, A), rows bottom first.

#include "platform/framework/Types.h"

// Turns source by angle degrees when it is not 0 (the corners left empty take
// colour and alpha 0), then resamples it to tw × th (two-pass bilinear), or
// copies it when the sizes agree. False, with target untouched, when the turn
// gave no picture.
bool FitBitmap(const BYTE* source, int sw, int sh, int angle, BYTE* target, int tw, int th);
