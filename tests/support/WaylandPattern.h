#pragma once
// The pattern the Wayland tests' native program paints: 0x00RRGGBB at a
// pixel, every channel changing along both axes so a shifted or scaled
// picture cannot match it.

#include <cstdint>

inline uint32_t WaylandPattern(int x, int y)
{
    return (uint32_t((x * 9 + y) & 0xFF) << 16) | (uint32_t((y * 7 + x * 3) & 0xFF) << 8) |
           uint32_t(((x + y) * 5) & 0xFF);
}
