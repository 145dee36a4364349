#pragma once
// Small pieces the later render stages share (outline, relief, lights,
// surface, drop effects): a fresh work plane, the plane blur, the relief
// luminance, row bands on the worker pool and a picture enlarged for a
// larger render.

#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"
#include "platform/framework/WorkerPool.h"

#include <cstddef>

// Zeroed bytes, or the framework's memory exception.
VsPixelBuffer ZeroPlane(size_t bytes);

// The plane blur of the bevels: sigma radius, both directions, then the
// shaping profile.
void BlurPlane(BYTE* plane, int width, int height, int profile, double radius);

// A blurred copy of a plane, the plane itself left as it is.
VsPixelBuffer BlurredCopy(const BYTE* plane, int width, int height, int profile, double radius);

// The margin around the drop image; a stored value is held to a sane range.
int DropImageMarginOf(int stored);

// The drop offset as whole pixels along angle (degrees), scaled by renderScale.
void DropShift(int angle, int offset, int renderScale, int& dx, int& dy);

// The grey a relief reads from a colour.
inline int ReliefLuminance(int blue, int green, int red) { return (29 * blue + 150 * green + 76 * red) >> 8; }

// Runs body(first, last) over rows 0 .. rows - 1 in bands on the worker
// pool; costPerRow is a row's work in bytes, for the band size only.
template <class Body>
void ForRowBands(int rows, size_t costPerRow, const Body& body)
{
    if (rows <= 0) return;
    CWorkerPool::Shared().ForBands(size_t(rows), CWorkerPool::RowsPerBand(costPerRow),
                                   [&](size_t first, size_t last) { body(int(first), int(last)); });
}

// A 24-bit R, G, B picture, either borrowed or an owned resized copy.
struct CStagePicture {
    const BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
    VsPixelBuffer copy;

    // Resamples to width × height (two-pass bilinear). Keeps the picture as
    // it is for an empty picture or size, the same size, or a copy past
    // what a render may hold.
    void Resize(long long targetWidth, long long targetHeight);
};
