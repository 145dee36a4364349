#pragma once
// Octree colour reduction of a 32-bit pixel buffer (bytes B, G, R, A).

#include "platform/framework/Types.h"

// Reduces the colours of width × height packed 4-byte pixels in place to at
// most maxColors colours; the fourth byte of every pixel is left alone.
//
// With a palette, its maxColors 4-byte entries receive the colours produced
// (B, G, R, 0), ascending by the sum of their components. When the image
// yields fewer colours than maxColors, the entries behind them hold a grey
// that no pixel has after the reduction (black when every grey is taken), so
// a caller that turns each entry into a layer finds them empty.
//
// Nothing happens when maxColors < 1 or the image is empty. Raises
// CMemoryException when the tree or the palette cannot be allocated.
void OctreeQuantize(BYTE* pixels, int width, int height, int maxColors, BYTE* palette = nullptr);
