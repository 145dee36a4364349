#pragma once
// Colour lookup through a Hald image: an L^3 × L^3 picture whose pixel
// r + N g + N^2 b (reading order, N = L^2) holds the output colour for the
// input (r, g, b) / (N - 1). Inputs between entries are interpolated
// trilinearly in double precision and mixed with the input by a strength.

#include "engine/imaging/QuickBitmap.h"

#include <cstdint>
#include <vector>

namespace torvane {

struct HaldClut {
    // 3 bytes or 3 16-bit words a pixel, rows packed, top row first.
    const void* pixels = nullptr;
    int level = 0;
    bool sixteenBits = false;
};

// Levels above this make pictures beyond 4096 × 4096; levels below 2 have
// too few entries to interpolate between.
constexpr int kHaldMinLevel = 2;
constexpr int kHaldMaxLevel = 16;

// The Hald level of a side × side picture: 1 for a side of 1, else the
// smallest L >= 2 with L^3 >= side. A side that is not L^3 is no Hald image.
int HaldLevelOfSide(int side);

// A Hald table made ready for mapping once, applied to any number of images.
class HaldLookup {
public:
    // The picture behind clut must stay alive while the lookup is used; an
    // unusable clut (no pixels, a level outside 2..16) makes no lookup.
    void Prepare(const HaldClut& clut);
    void Clear();
    bool IsReady() const { return m_clut.pixels != nullptr; }

    // Target becomes source (pixels and tags) with the colour bytes of
    // every pixel (B, G, R, A) mapped through the table, mixed with the
    // input by strength (0 .. 1, 1 the pure lookup); alpha stays. Without a
    // table target is a plain copy. Rows in bands on the worker pool.
    void Apply(const CQuickBitmap& source, CQuickBitmap& target, double strength) const;

private:
    HaldClut m_clut;
    // Up to level 8, each entry as four doubles (R, G, B, 0): 8 MB at level
    // 8, so a pixel's three channels interpolate side by side as one vector.
    std::vector<double> m_spread;
};

} // namespace torvane
