#pragma once
// Per-pixel loops of node images in row bands on the shared worker pool. A
// body sees whole rows and must not depend on which thread or band runs it,
// so results are the same at any thread count.

#include "engine/imaging/QuickBitmap.h"
#include "platform/framework/WorkerPool.h"

namespace torvane {

// A result into a byte: limited to 0..255 (NaN as 0), then truncated.
inline BYTE StoreByte(double v)
{
    return static_cast<BYTE>(v > 255 ? 255 : v >= 0 ? static_cast<int>(v) : 0);
}

// body(y, row, width) for every row of bitmap: y is the stored row's index
// (0 the bottom row), row points at its width B, G, R, A pixels.
template <class Body>
void ForEachIndexedRow(CQuickBitmap& bitmap, Body body)
{
    if (!bitmap.IsValid())
        return;
    const int width = bitmap.GetWidth();
    BYTE* bits = bitmap.GetBits();
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    CWorkerPool::Shared().ForBands(static_cast<size_t>(bitmap.GetHeight()), CWorkerPool::RowsPerBand(rowBytes),
                                   [&](size_t first, size_t last) {
                                       for (size_t y = first; y < last; ++y)
                                           body(static_cast<int>(y), bits + y * rowBytes, width);
                                   });
}

// body(row, width) for every row of bitmap: row points at width B, G, R, A pixels.
template <class Body>
void ForEachRow(CQuickBitmap& bitmap, Body body)
{
    ForEachIndexedRow(bitmap, [&](int, BYTE* row, int width) { body(row, width); });
}

// Gives out the size and tags of like for a loop that writes every byte: the
// pixels are kept when the size already matches (their content is then the
// last run's), so no serial clear or copy precedes the banded loop.
inline void PrepareOutput(CQuickBitmap& out, const CQuickBitmap& like)
{
    if (out.GetWidth() != like.GetWidth() || out.GetHeight() != like.GetHeight() || !out.IsValid())
        out.Create(like.GetWidth(), like.GetHeight());
    out.CopyExtraFrom(like);
}

// Colour bytes through three tables (blue, green, red); alpha kept.
inline void MapColourBytes(CQuickBitmap& bitmap, const BYTE* blue, const BYTE* green, const BYTE* red)
{
    ForEachRow(bitmap, [&](BYTE* row, int width) {
        for (int x = 0; x < width; ++x, row += 4) {
            row[0] = blue[row[0]];
            row[1] = green[row[1]];
            row[2] = red[row[2]];
        }
    });
}

} // namespace torvane
