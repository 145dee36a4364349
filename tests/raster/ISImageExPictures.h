#pragma once
// Small test pictures for CISImageEx: flat blocks of 8 x 8 pixels (so JPEG
// blocks stay flat), a pattern that shows flips and shifts, and a comparison
// that tolerates a given difference per byte.

#include "raster/ISImageEx.h"

#include <cstdlib>
#include <string>

namespace ispic {

enum class Kind { Colours, Grey, BlackWhite, Rgba };

inline void BlockColour(Kind kind, UINT bx, UINT by, BYTE out[4])
{
    static const BYTE colours[5][4] = {
        {200, 30, 40, 255}, {20, 180, 60, 128}, {10, 40, 220, 0}, {250, 240, 10, 64}, {90, 90, 90, 200}};
    const UINT i = (bx * 3 + by * 5 + bx * by) % 5;
    const BYTE grey = BYTE(30 + 45 * i);
    const BYTE bw = ((bx + by) & 1) || (bx == 0 && by == 0) ? 255 : 0;
    switch (kind) {
    case Kind::Colours:
    case Kind::Rgba:
        for (int c = 0; c < 4; ++c) out[c] = colours[i][c];
        break;
    case Kind::Grey: out[0] = out[1] = out[2] = grey, out[3] = 255; break;
    case Kind::BlackWhite: out[0] = out[1] = out[2] = bw, out[3] = 255; break;
    }
}

// A 24-bit picture (32-bit for Rgba) of w x h pixels.
inline void Make(CISImageEx& image, Kind kind, UINT w = 40, UINT h = 24)
{
    const UINT bytes = kind == Kind::Rgba ? 4 : 3;
    image.Create(w, h, bytes * 8);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x) {
            BYTE c[4] = {};
            BlockColour(kind, x / 8, y / 8, c);
            for (UINT k = 0; k < bytes; ++k) image.GetBits()[(size_t(y) * w + x) * bytes + k] = c[k];
        }
}

// Empty when equal; else where the first difference beyond `tolerance` lies.
inline std::string Difference(const CISImageEx& a, const CISImageEx& b, int tolerance = 0)
{
    if (a.width != b.width || a.height != b.height || a.bitCount != b.bitCount)
        return "shape " + std::to_string(a.width) + "x" + std::to_string(a.height) + "x" +
               std::to_string(a.bitCount) + " vs " + std::to_string(b.width) + "x" + std::to_string(b.height) +
               "x" + std::to_string(b.bitCount);
    const size_t n = a.ByteCount();
    for (size_t i = 0; i < n; ++i)
        if (std::abs(int(a.GetBits()[i]) - int(b.GetBits()[i])) > tolerance)
            return "byte " + std::to_string(i) + ": " + std::to_string(a.GetBits()[i]) + " vs " +
                   std::to_string(b.GetBits()[i]);
    return {};
}

} // namespace ispic
