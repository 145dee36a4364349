#pragma once
// The numbered blend modes of drawing objects: how a source colour and the
// destination colour under it combine before alpha weighting.

#include "platform/framework/Types.h"

enum BlendMode {
    MODE_NORMAL = 0,
    MODE_MULTIPLY = 1,
    MODE_DIFFERENCE = 2,
    MODE_SCREEN = 3,
    MODE_OVERLAY = 4,
    MODE_DARKEN = 5,
    MODE_LIGHTEN = 6,
    MODE_HARDLIGHT = 7,
    MODE_SOFTLIGHT = 8,
    MODE_IFLIGHTER = 9,
    MODE_IFDARKER = 10,
    MODE_NEGATIVE = 11,
    MODE_TINT = 12,
    MODE_COLORIZE = 13,
};

// For count pairs of 4-byte pixels (B, G, R, A) of source and destination,
// writes the mode's colour into bytes 0-2 of each 4-byte result pixel; the
// result's fourth byte is not written. Any mode outside 1..13 acts as
// MODE_NORMAL (the source colour).
void BlendModeColours(int mode, const BYTE* source, const BYTE* destination, BYTE* result, int count);
