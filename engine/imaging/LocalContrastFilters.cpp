// The recursive filters of the local-contrast enhancer. Every pass costs a
// fixed amount per sample whatever the size, and column passes walk whole rows
// at a time so that they run along memory and vectorise.

#include "engine/imaging/LocalContrast.h"

#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace torvane {

namespace {

// Rows are walked in groups, one sample of each row in turn: a row's pass is
// a chain of dependent steps, and interleaving independent rows lets the
// processor overlap them (several times faster than one row at a time).
constexpr int kRowGroup = 8;

// Every pass runs on one thread and a whole picture's passes take seconds:
// a stop of the run is looked for every group of rows.
inline void StopPoint(int row)
{
    if (row % kRowGroup == 0)
        CWorkerPool::ThrowIfStopping();
}

template <class Walk>
void InRowGroups(int width, int height, Walk walk)
{
    int y = 0;
    for (; y + kRowGroup <= height; y += kRowGroup) {
        StopPoint(y);
        size_t bases[kRowGroup];
        for (int r = 0; r < kRowGroup; ++r)
            bases[r] = static_cast<size_t>(y + r) * width;
        walk(bases, kRowGroup);
    }
    for (; y < height; ++y) {
        const size_t base = static_cast<size_t>(y) * width;
        walk(&base, 1);
    }
}

// A step takes the already updated neighbour on the side the pass comes from,
// the sample's value and the sample's index, and returns the new value.
template <class Step>
void RowsLeftToRight(float* v, int width, int height, Step step)
{
    InRowGroups(width, height, [&](const size_t* bases, int rows) {
        for (int j = 1; j < width; ++j)
            for (int r = 0; r < rows; ++r) {
                const size_t i = bases[r] + j;
                v[i] = step(v[i - 1], v[i], i);
            }
    });
}

template <class Step>
void RowsRightToLeft(float* v, int width, int height, Step step)
{
    InRowGroups(width, height, [&](const size_t* bases, int rows) {
        for (int j = width - 2; j >= 0; --j)
            for (int r = 0; r < rows; ++r) {
                const size_t i = bases[r] + j;
                v[i] = step(v[i + 1], v[i], i);
            }
    });
}

// Row y from row `from`.
template <class Step>
void RowFromRow(float* v, int width, int y, int from, Step step)
{
    float* row = v + static_cast<size_t>(y) * width;
    const float* previous = v + static_cast<size_t>(from) * width;
    const size_t base = static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x)
        row[x] = step(previous[x], row[x], base + x);
}

template <class Step>
void ColumnsTopDown(float* v, int width, int height, Step step)
{
    for (int y = 1; y < height; ++y) {
        StopPoint(y);
        RowFromRow(v, width, y, y - 1, step);
    }
}

template <class Step>
void ColumnsBottomUp(float* v, int width, int height, Step step)
{
    for (int y = height - 2; y >= 0; --y) {
        StopPoint(y);
        RowFromRow(v, width, y, y + 1, step);
    }
}

// The forward and the backward pass in one sweep: step t updates sample t
// from the left and sample n - 1 - t from the right.
template <class Step>
void RowsInterleaved(float* v, int width, int height, Step step)
{
    InRowGroups(width, height, [&](const size_t* bases, int rows) {
        for (int t = 1; t < width; ++t) {
            const int u = width - 1 - t;
            for (int r = 0; r < rows; ++r) {
                const size_t i = bases[r] + t;
                v[i] = step(v[i - 1], v[i], i);
                const size_t k = bases[r] + u;
                v[k] = step(v[k + 1], v[k], k);
            }
        }
    });
}

template <class Step>
void ColumnsInterleaved(float* v, int width, int height, Step step)
{
    for (int t = 1; t < height; ++t) {
        StopPoint(t);
        RowFromRow(v, width, t, t - 1, step);
        RowFromRow(v, width, height - 1 - t, height - t, step);
    }
}

template <class Pick>
void Envelope(CPlanarBitmap& image, float size, const CPlanarBitmap* edgeWeight, Pick pick)
{
    float* v = image.GetData();
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (!v || image.GetChannels() != 1)
        return;
    const bool weighted = edgeWeight && edgeWeight->GetData() && edgeWeight->GetWidth() == width &&
                          edgeWeight->GetHeight() == height && edgeWeight->GetChannels() == 1;
    if (!weighted) {
        const float a = size * 0.25f;
        const float c = 1.0f / (a + 1.0f);
        auto step = [a, c, pick](float previous, float value, size_t) {
            return pick(value, (a * previous + value) * c);
        };
        for (int iteration = 0; iteration < 2; ++iteration) {
            RowsLeftToRight(v, width, height, step);
            RowsRightToLeft(v, width, height, step);
            ColumnsTopDown(v, width, height, step);
            ColumnsBottomUp(v, width, height, step);
        }
        return;
    }
    const float k = size * 0.05f;
    const float* w = edgeWeight->GetData();
    auto step = [k, w, pick](float previous, float value, size_t index) {
        const float kw = k * w[index];
        return pick(value, (kw * previous + value) / (kw + 1.0f));
    };
    for (int iteration = 0; iteration < 8; ++iteration) {
        RowsInterleaved(v, width, height, step);
        ColumnsInterleaved(v, width, height, step);
    }
}

} // namespace

void CLocalContrast::MaxEnvelope(CPlanarBitmap& image, float size, const CPlanarBitmap* edgeWeight)
{
    Envelope(image, size, edgeWeight, [](float a, float b) { return std::max(a, b); });
}

void CLocalContrast::MinEnvelope(CPlanarBitmap& image, float size, const CPlanarBitmap* edgeWeight)
{
    Envelope(image, size, edgeWeight, [](float a, float b) { return std::min(a, b); });
}

void CLocalContrast::ExponentialBlur(CPlanarBitmap& image, float size)
{
    float* v = image.GetData();
    if (!v || image.GetChannels() != 1 || size == 0.0f)
        return;
    const float a = size * 0.25f;
    const float c = 1.0f / (a + 1.0f);
    auto step = [a, c](float previous, float value, size_t) { return (a * previous + value) * c; };
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    RowsLeftToRight(v, width, height, step);
    RowsRightToLeft(v, width, height, step);
    ColumnsTopDown(v, width, height, step);
    ColumnsBottomUp(v, width, height, step);
}

void CLocalContrast::BuildEdgeWeight(const CPlanarBitmap& luminance, float halo, CPlanarBitmap& weight)
{
    const float* lum = luminance.GetData();
    const int width = luminance.GetWidth();
    const int height = luminance.GetHeight();
    if (!lum || luminance.GetChannels() != 1)
        return;
    // A light smoothing from each side: the two disagree where the luminance steps.
    const float x = 0.1f;
    const float c = 1.0f / (x + 1.0f);
    auto step = [x, c, lum](float previous, float, size_t index) { return (x * previous + lum[index]) * c; };

    // Two work images serve the rows, then the columns.
    CPlanarBitmap forward;
    CPlanarBitmap backward;
    forward.CopyFrom(&luminance);
    backward.CopyFrom(&luminance);
    weight.Create(width, height, 1);
    float* out = weight.GetData();
    const size_t count = static_cast<size_t>(width) * height;

    RowsLeftToRight(forward.GetData(), width, height, step);
    RowsRightToLeft(backward.GetData(), width, height, step);
    const float* f = forward.GetData();
    const float* b = backward.GetData();
    for (size_t i = 0; i < count; ++i) {
        if ((i & 0xFFFF) == 0)
            CWorkerPool::ThrowIfStopping();
        out[i] = std::fabs(f[i] - b[i]);
    }

    forward.CopyFrom(&luminance);
    backward.CopyFrom(&luminance);
    ColumnsTopDown(forward.GetData(), width, height, step);
    ColumnsBottomUp(backward.GetData(), width, height, step);
    f = forward.GetData();
    b = backward.GetData();
    for (size_t i = 0; i < count; ++i) {
        if ((i & 0xFFFF) == 0)
            CWorkerPool::ThrowIfStopping();
        const float difference = out[i] + std::fabs(f[i] - b[i]);
        out[i] = std::clamp(1.0f - halo * difference, 0.001f, 1.0f);
    }
}

} // namespace torvane
