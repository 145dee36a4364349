#pragma once
// Layers and big-endian reads for the PSD writer tests.

#include "exchange/PsdLayer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace psdtest {

// A layer of w × h whose pixel (x, y from the top) is (r, g, b, a) =
// (x × 40, y × 60, 200, x < w / 2 ? 255 : 128).
inline PsdLayer GradientLayer(int w, int h, int left, int top, const CString& name, int blend = 0)
{
    PsdLayer layer;
    layer.image = std::make_unique<CDIBSection>();
    layer.image->Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* p = layer.image->GetBits() + (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
            p[0] = 200, p[1] = BYTE(y * 60), p[2] = BYTE(x * 40), p[3] = x < w / 2 ? 255 : 128;
        }
    layer.left = left;
    layer.top = top;
    layer.name = name;
    layer.blend = blend;
    return layer;
}

inline uint32_t BE32(const std::string& b, size_t at)
{
    return uint32_t(uint8_t(b.at(at))) << 24 | uint32_t(uint8_t(b.at(at + 1))) << 16 |
           uint32_t(uint8_t(b.at(at + 2))) << 8 | uint8_t(b.at(at + 3));
}

inline unsigned BE16(const std::string& b, size_t at) { return unsigned(uint8_t(b.at(at))) << 8 | uint8_t(b.at(at + 1)); }

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values) s += char(v);
    return s;
}

}  // namespace psdtest
