#pragma once
// Per-pixel loops of node images in row bands on the shared worker pool. A
// body sees whole rows and must not depend on which thread or band runs it,
// so results are the same at any thread count.

#include "engine/GraphNode.h"
#include "engine/imaging/QuickBitmap.h"
#include "engine/nodes/NodeRowLoops.h"

#include <cstdint>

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
    ForEachStoredRow(bitmap.GetHeight(), rowBytes, [&](int y) { body(y, bits + y * rowBytes, width); });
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

// The process frame's copy and a per-pixel pass in one sweep over the
// pixels: after the frame's check the output takes in's size and tags, and
// body(source, target, width) writes every output row from the input row.
// 0 when the check fails.
template <class Body>
int MapInput(CGraphNode& node, const CQuickBitmap* in, Body body)
{
    if (!node.CheckInput(in))
        return 0;
    CQuickBitmap& out = node.m_output;
    PrepareOutput(out, *in);
    const BYTE* source = in->GetBits();
    BYTE* target = out.GetBits();
    ForEachRow(out, [&](BYTE* row, int width) { body(source + (row - target), row, width); });
    return 1;
}

// The frame's copy with the colour bytes through three tables (blue, green,
// red) on the way; alpha kept.
inline int MapInputColourBytes(CGraphNode& node, const CQuickBitmap* in, const BYTE* blue, const BYTE* green,
                               const BYTE* red)
{
    // Whole pixel words from three pre-shifted tables.
    uint32_t b32[256], g32[256], r32[256];
    for (int i = 0; i < 256; ++i) {
        b32[i] = blue[i];
        g32[i] = static_cast<uint32_t>(green[i]) << 8;
        r32[i] = static_cast<uint32_t>(red[i]) << 16;
    }
    return MapInput(node, in, [&](const BYTE* source, BYTE* target, int width) {
        const auto* from = reinterpret_cast<const uint32_t*>(source);
        auto* to = reinterpret_cast<uint32_t*>(target);
        for (int x = 0; x < width; ++x) {
            const uint32_t w = from[x];
            to[x] = (w & 0xFF000000u) | b32[w & 0xFF] | g32[(w >> 8) & 0xFF] | r32[(w >> 16) & 0xFF];
        }
    });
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
