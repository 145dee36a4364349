// Grey-level dilation and erosion of the float image with a box, one axis at
// a time.
//
// Each line takes the extremum over a window of s elements clipped to the
// line. The window's extremum comes from block-wise running extrema (blocks
// of s elements: one running forward, one backward), so every element costs
// three comparisons whatever the window's size. The line is thought padded
// with the neutral value on both sides, so the clipped windows at the ends
// need no case of their own.

#include "engine/imaging/FloatImg.h"

#include "engine/imaging/FloatImgLanes.h"
#include "platform/framework/VectorClones.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace torvane {

using namespace floatimg;

namespace {

struct Larger {
    static float Neutral() { return -std::numeric_limits<float>::infinity(); }
    static float Pick(float a, float b) { return a > b ? a : b; }
};

struct Smaller {
    static float Neutral() { return std::numeric_limits<float>::infinity(); }
    static float Pick(float a, float b) { return a < b ? a : b; }
};

// A window of `before` elements before and `after` after the centre.
struct Window {
    size_t before;
    size_t after;
};

// `forward` and `backward` hold (length + before + after) × lanes values.
template <class Op>
VS_VECTOR_INLINE void ExtremumLanes(float* __restrict v, size_t pitch, size_t length, size_t lanes, Window window,
                                    float* __restrict forward, float* __restrict backward)
{
    const size_t size = window.before + window.after + 1;
    const size_t padded = length + size - 1;
    // The padded line first, in `backward`; its backward running extrema
    // are then taken in place.
    for (size_t j = 0; j < padded; ++j) {
        float* b = backward + j * lanes;
        if (j < window.before || j >= window.before + length) {
            std::fill_n(b, lanes, Op::Neutral());
            continue;
        }
        const float* in = v + (j - window.before) * pitch;
        for (size_t l = 0; l < lanes; ++l)
            b[l] = in[l];
    }
    for (size_t j = 0; j < padded; ++j) {
        float* f = forward + j * lanes;
        const float* b = backward + j * lanes;
        const float* previous = j % size == 0 ? b : f - lanes;
        for (size_t l = 0; l < lanes; ++l)
            f[l] = Op::Pick(previous[l], b[l]);
    }
    for (size_t j = padded - 1; j-- > 0;) {
        if ((j + 1) % size == 0)
            continue;
        float* b = backward + j * lanes;
        const float* next = b + lanes;
        for (size_t l = 0; l < lanes; ++l)
            b[l] = Op::Pick(next[l], b[l]);
    }
    // Element k's window is padded positions k .. k + size - 1: the end of
    // one block and the start of the next (or one whole block).
    for (size_t k = 0; k < length; ++k) {
        const float* b = backward + k * lanes;
        const float* f = forward + (k + size - 1) * lanes;
        float* out = v + k * pitch;
        for (size_t l = 0; l < lanes; ++l)
            out[l] = Op::Pick(b[l], f[l]);
    }
}

template <class Op>
void ExtremumAlong(CFloatImg& image, char axis, unsigned size, bool reachesRight)
{
    const AxisWalk walk = WalkAlong(image, axis);
    // A window wider than the line sees the same elements as one that just
    // covers it from every position.
    const size_t small = size / 2, large = size - size / 2 - 1;
    const Window window{std::min<size_t>(reachesRight ? large : small, walk.length - 1),
                        std::min<size_t>(reachesRight ? small : large, walk.length - 1)};
    const size_t padded = walk.length + window.before + window.after;
    ForEachLaneBatch(image.GetData(), walk, 2 * padded * kLanes, [&](float* v, size_t pitch, size_t lanes, float* scratch) {
        float* forward = scratch;
        float* backward = scratch + padded * kLanes;
        VsRunVectorised([&]() VS_INLINE_LAMBDA { ExtremumLanes<Op>(v, pitch, walk.length, lanes, window, forward, backward); });
    });
}

template <class Op>
void BoxExtremum(CFloatImg& image, unsigned sx, unsigned sy, unsigned sz, bool reachesRight)
{
    if (image.IsEmpty())
        return;
    if (sx > 1 && image.GetWidth() > 1)
        ExtremumAlong<Op>(image, 'x', sx, reachesRight);
    if (sy > 1 && image.GetHeight() > 1)
        ExtremumAlong<Op>(image, 'y', sy, reachesRight);
    if (sz > 1 && image.GetDepth() > 1)
        ExtremumAlong<Op>(image, 'z', sz, reachesRight);
}

} // namespace

CFloatImg& CFloatImg::Dilate(unsigned sx, unsigned sy, unsigned sz)
{
    BoxExtremum<Larger>(*this, sx, sy, sz, true);
    return *this;
}

CFloatImg& CFloatImg::Erode(unsigned sx, unsigned sy, unsigned sz)
{
    BoxExtremum<Smaller>(*this, sx, sy, sz, false);
    return *this;
}

} // namespace torvane
