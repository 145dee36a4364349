#pragma once
// Private to the float image: how its one-axis operations walk the image,
// several lines side by side so that the loops across them vectorise.

#include "engine/imaging/FloatImg.h"

#include "platform/framework/WorkerPool.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <vector>

namespace torvane {
namespace floatimg {

// How a filter walks the image along one axis: lines of `length` values
// `stride` apart; `inner` lines start side by side (stride of them, each one
// value on), and `outer` such groups follow each other.
struct AxisWalk {
    size_t length = 0;
    size_t stride = 1;
    size_t inner = 1;
    size_t outer = 1;
};

inline AxisWalk WalkAlong(const CFloatImg& image, char axis)
{
    const size_t w = image.GetWidth(), h = image.GetHeight(), d = image.GetDepth(), c = image.GetChannels();
    switch (axis) {
    case 'x':
        return {w, 1, 1, h * d * c};
    case 'y':
        return {h, w, w, d * c};
    case 'z':
        return {d, w * h, w * h, c};
    default:
        return {c, w * h * d, w * h * d, 1};
    }
}

// Lines filtered side by side: the recursion is serial along a line but the
// lanes are independent, so the lane loops vectorise. 32 lanes of a few
// thousand values keep the causal scratch in the second-level cache.
constexpr size_t kLanes = 32;

// to[c × toPitch + r] = from[r × fromPitch + c] for rows × columns values, in
// tiles that stay in the first-level cache on both sides.
inline void Transpose(const float* from, size_t fromPitch, float* to, size_t toPitch, size_t rows, size_t columns)
{
    constexpr size_t kTile = 16;
    for (size_t c0 = 0; c0 < columns; c0 += kTile) {
        const size_t c1 = std::min(columns, c0 + kTile);
        for (size_t r = 0; r < rows; ++r) {
            const float* in = from + r * fromPitch;
            for (size_t c = c0; c < c1; ++c)
                to[c * toPitch + r] = in[c];
        }
    }
}

// Runs run(v, pitch, lanes, scratch) over every line along the walk, kLanes
// lines at a time, value i of lane l at v[i × pitch + l]; scratch holds
// scratchValues floats for the batch's own use. Batches are independent and
// always made of the same lines, so they run in bands on the worker pool and
// the values do not depend on the number of threads; each band has its own
// scratch (and its own rows turned into lanes).
template <class Run>
void ForEachLaneBatch(float* data, const AxisWalk& walk, size_t scratchValues, Run run)
{
    const bool rows = walk.stride == 1;
    const size_t groups = rows ? 1 : walk.outer;
    const size_t perGroup = ((rows ? walk.outer : walk.inner) + kLanes - 1) / kLanes;
    const size_t batches = groups * perGroup;
    const size_t batchBytes = walk.length * kLanes * sizeof(float);
    CWorkerPool::Shared().ForBands(batches, CWorkerPool::RowsPerBand(batchBytes), [&](size_t first, size_t last) {
        std::vector<float> lines, scratch;
        if (rows)
            SizeWorkBuffer(lines, walk.length * kLanes);
        SizeWorkBuffer(scratch, std::max<size_t>(scratchValues, 1));
        for (size_t batch = first; batch < last; ++batch) {
            if (rows) {
                // Rows lie one after another: kLanes of them are turned into
                // lanes, filtered and turned back.
                const size_t r0 = batch * kLanes;
                const size_t lanes = std::min(kLanes, walk.outer - r0);
                float* row = data + r0 * walk.length;
                Transpose(row, walk.length, lines.data(), lanes, lanes, walk.length);
                run(lines.data(), lanes, lanes, scratch.data());
                Transpose(lines.data(), lanes, row, walk.length, walk.length, lanes);
                continue;
            }
            const size_t o = batch / perGroup, s0 = (batch % perGroup) * kLanes;
            float* group = data + o * walk.stride * walk.length;
            run(group + s0, walk.stride, std::min(kLanes, walk.inner - s0), scratch.data());
        }
    });
}

} // namespace floatimg
} // namespace torvane
