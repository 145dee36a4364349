#pragma once
// Node images for the node tests: a varied picture with varied alpha, flat
// pictures, byte-exact comparison, and a node's view scale.

#include "engine/GraphNode.h"
#include "engine/imaging/QuickBitmap.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace nodetest {

inline void FillPicture(torvane::CQuickBitmap& bitmap, int width, int height, unsigned seed = 1)
{
    bitmap.Create(width, height);
    BYTE* p = bitmap.GetBits();
    unsigned x = seed;
    for (int y = 0; y < height; ++y)
        for (int k = 0; k < width; ++k, p += 4) {
            x = x * 1103515245u + 12345u;
            // Smooth gradients plus some noise, so filters have edges and flats.
            p[0] = static_cast<BYTE>((k * 255) / (width > 1 ? width - 1 : 1) + ((x >> 16) & 15));
            p[1] = static_cast<BYTE>((y * 255) / (height > 1 ? height - 1 : 1));
            p[2] = static_cast<BYTE>(((k / 5 + y / 5) % 2) * 200 + ((x >> 20) & 31));
            p[3] = static_cast<BYTE>(128 + ((k + y) % 64) + ((x >> 24) & 63));
        }
}

// Every pixel the same B, G, R and A.
inline void FillFlat(torvane::CQuickBitmap& bitmap, int width, int height, BYTE b, BYTE g, BYTE r, BYTE a)
{
    bitmap.Create(width, height);
    BYTE* p = bitmap.GetBits();
    for (int i = 0; i < width * height; ++i, p += 4) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = a;
    }
}

// B, G and R of one pixel set to a grey; alpha kept.
inline void SetGrey(torvane::CQuickBitmap& bitmap, int x, int y, BYTE v)
{
    BYTE* p = bitmap.GetBits() + (static_cast<size_t>(y) * bitmap.GetWidth() + x) * 4;
    p[0] = p[1] = p[2] = v;
}

// A view context of a 1000 × 1000 picture shown whole at `scale`.
inline void SetViewScale(torvane::CGraphNode& node, double scale)
{
    node.SetViewContext(1000, 1000, 1000, 1000, 0, 0, 1, 1, scale);
}

// common/ArchiveBytes.h names a type Bytes at file scope, which reaches the
// later sources of a batch: a source that calls this one says so with
// `using nodetest::Bytes;` in its own namespace.
inline std::vector<BYTE> Bytes(const torvane::CQuickBitmap& bitmap)
{
    const BYTE* p = bitmap.GetBits();
    return p ? std::vector<BYTE>(p, p + static_cast<size_t>(bitmap.GetWidth()) * bitmap.GetHeight() * 4)
             : std::vector<BYTE>();
}

inline const BYTE* PixelAt(const torvane::CQuickBitmap& bitmap, int x, int y)
{
    return bitmap.GetBits() + (static_cast<size_t>(y) * bitmap.GetWidth() + x) * 4;
}

// One row of the given B, G, R, A pixels.
inline void FillRow(torvane::CQuickBitmap& bitmap, std::initializer_list<std::array<BYTE, 4>> pixels)
{
    bitmap.Create(static_cast<int>(pixels.size()), 1);
    BYTE* p = bitmap.GetBits();
    for (const auto& pixel : pixels) {
        std::memcpy(p, pixel.data(), 4);
        p += 4;
    }
}

inline std::array<BYTE, 4> PixelOf(const torvane::CQuickBitmap& bitmap, int x, int y = 0)
{
    const BYTE* p = PixelAt(bitmap, x, y);
    return {p[0], p[1], p[2], p[3]};
}

} // namespace nodetest
