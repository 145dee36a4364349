#pragma once
// The coverage masks of drawing objects: a shape is drawn white on black at
// a supersampled size and box-filtered down to one byte per pixel.

#include "platform/framework/Types.h"

class CDIBSection;

enum class MaskBuilder { Bezier, Ball, NodePath };

// The supersampling factor for an outer box of width x height at edge mode
// e. textLineHeight is the line height of a text object, below 0 otherwise.
int MaskSupersampling(MaskBuilder builder, int width, int height, int edgeMode, double textLineHeight);

// mask: (bitmap width / factor) x (bitmap height / factor) bytes, rows
// top-down; each the average of the blue bytes of its factor x factor block.
void DownsampleMask(BYTE* mask, const CDIBSection& bitmap, int factor);
// The same from bottom-up 32-bit pixels of width x height, which are all
// zero afterwards.
void DownsampleAndClear(BYTE* mask, BYTE* bits, int width, int height, int factor);

// Merges a sub-path image into the accumulator by the combine mode (0, 2
// exclusive; 1, 3 union; 4 intersection; 5 subtraction; others keep).
// Images of different sizes leave the accumulator unchanged.
void CombineMasks(CDIBSection& accumulator, const CDIBSection& part, int mode);
