#pragma once
// What the canvas effects share: reading the canvas (bilinear, nearest,
// outside), mixing the sample with the object's own colour and writing the
// output pixel with its alpha.

#include "objects/CanvasLens.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

struct CCanvasSample {
    int c[4];  // B, G, R, A
};

inline CCanvasSample FillSample(const CLensCanvas& canvas)
{
    return {{int((canvas.fill >> 16) & 0xFF), int((canvas.fill >> 8) & 0xFF), int(canvas.fill & 0xFF), 0}};
}

inline bool CanvasEmpty(const CLensCanvas& canvas)
{
    return !canvas.pixels || canvas.width < 1 || canvas.height < 1;
}

inline const BYTE* CanvasPixel(const CLensCanvas& canvas, int x, int y)
{
    return canvas.pixels + (size_t(y) * size_t(canvas.width) + size_t(x)) * 4;
}

// The canvas pixel nearest to (x, y): positions are clamped into the canvas.
inline const BYTE* ClampedPixel(const CLensCanvas& canvas, long long x, long long y)
{
    return CanvasPixel(canvas, int(std::clamp<long long>(x, 0, canvas.width - 1)),
                       int(std::clamp<long long>(y, 0, canvas.height - 1)));
}

// Bilinear between columns i, i1 and rows j, j1 at fractions fx, fy; each
// channel truncated. Real is double for the lenses, float for the ripple.
template <class Real>
CCanvasSample Bilinear(const CLensCanvas& canvas, int i, int i1, int j, int j1, Real fx, Real fy)
{
    const BYTE* p00 = CanvasPixel(canvas, i, j);
    const BYTE* p10 = CanvasPixel(canvas, i1, j);
    const BYTE* p01 = CanvasPixel(canvas, i, j1);
    const BYTE* p11 = CanvasPixel(canvas, i1, j1);
    const Real one = 1;
    CCanvasSample s;
    for (int c = 0; c < 4; ++c) {
        const Real v = p00[c] * (one - fx) * (one - fy) + p10[c] * fx * (one - fy) + p01[c] * (one - fx) * fy +
                       p11[c] * fx * fy;
        s.c[c] = int(std::trunc(v));
    }
    return s;
}

// Outside the area the document composites into: magnifier and ripple
// samples there show the fill colour.
inline bool OutsideBounds(const CLensCanvas& canvas, double x, double y, int height)
{
    if (!canvas.bounded) return false;
    const double ax = canvas.positionX + x, ay = canvas.positionY + (height - y);
    return !(ax >= 0 && ax < canvas.boundsWidth - 1 && ay >= 1 && ay < canvas.boundsHeight - 1);
}

inline BYTE ClampByte(long long v) { return BYTE(std::clamp<long long>(v, 0, 255)); }

// The output alpha: the object's own, or that times the canvas alpha under it.
inline BYTE LensAlpha(int own, int canvasAlpha, bool useAlpha)
{
    return useAlpha ? BYTE(std::min(255, own * canvasAlpha / 255)) : BYTE(own);
}

// Writes the lens colour of pixel (x, y): below intensity 250 the sample is
// mixed with the object's own colour, from 250 on it shows bare.
inline void PutLensPixel(const CLensTarget& target, const CLensCanvas& canvas, int x, int y, const CCanvasSample& s,
                         int intensity)
{
    const size_t at = (size_t(y) * size_t(target.width) + size_t(x)) * 4;
    const BYTE* own = target.own + at;
    BYTE* pixel = target.image + at;
    for (int c = 0; c < 3; ++c) {
        const long long v = intensity < 250 ? ((long long)s.c[c] * intensity + (long long)own[c] * (255 - intensity)) >> 8
                                            : s.c[c];
        pixel[c] = ClampByte(v);
    }
    pixel[3] = LensAlpha(own[3], s.c[3], canvas.useAlpha);
    target.alphaPlane[size_t(target.height - 1 - y) * size_t(target.width) + size_t(x)] = pixel[3];
}
