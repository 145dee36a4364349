#pragma once
// The imaging kit's paint-like filter and its displacement transform.
// Layouts as in KitOperations.h: rows given by a stride, in the order the
// caller keeps them (the kit reads and writes row y as row y). Each records
// its result for `_is6_GetLastError`.

#include "platform/framework/Types.h"

// Weights of the cubic convolution with a = -1 for the four samples at
// floor - 1 .. floor + 2 around a position whose fraction is t.
inline void is6_CubicWeights(double t, double w[4])
{
    w[0] = -t * (1 - t) * (1 - t);
    w[1] = 1 - 2 * t * t + t * t * t;
    w[2] = t * (1 + t - t * t);
    w[3] = -t * t * (1 - t);
}

// Paint-like filter of 24-bit R, G, B rows into a second buffer of the same
// size. The intensity (306 R + 601 G + 117 B) >> 10 of each pixel (with
// increaseContrast, equalised over the pixels lying in 10..245) is cut into
// levels 0..levels (at most 255); every pixel takes the mean colour of the
// most frequent level in the (2 radius + 1)² window around it, clipped to the
// image, or with blendEdges that mean mixed with the level that was the most
// frequent before it, weighted by their counts. Rows run in bands on the pool.
BOOL _is6_PaintFilter(const BYTE* src, UINT width, UINT height, UINT srcRowBytes, BYTE* dst, UINT dstRowBytes,
                      UINT radius, UINT levels, BOOL blendEdges, BOOL increaseContrast);

// The bump-map displacement: each pixel of dst (which holds a copy of src on
// entry) is sampled from src at (x, y) moved against the slope of the grey
// map (mapWidth × mapHeight bytes, tiled, read as byte / 255) by strength:
//   sx = x + s (m(x-1,y-1) + m(x-1,y) + m(x-1,y+1) - m(x+1,y-1) - m(x+1,y) - m(x+1,y+1))
//   sy = y + s (m(x-1,y+1) + m(x,y+1) + m(x+1,y+1) - m(x-1,y-1) - m(x,y-1) - m(x+1,y-1))
// with the cubic convolution (a = -1) over the 4 × 4 neighbours; a neighbour
// outside the image counts with dst's own byte at (x, y), and a pixel whose
// sixteen neighbours all lie outside keeps it. Each result plus 1e-9 is
// truncated into 0..255. Every byte of a pixel is sampled (bytesPerPixel 1..4).
BOOL _is6_DisplaceImage(const BYTE* src, UINT width, UINT height, UINT bytesPerPixel, UINT srcRowBytes, BYTE* dst,
                        UINT dstRowBytes, const BYTE* map, UINT mapWidth, UINT mapHeight, UINT mapRowBytes,
                        double strength);
