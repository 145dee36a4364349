#pragma once
// The colours the Wayland tests' changing window shows in turn: the n-th
// of 216, every channel one of six levels 44 apart, so a picture's colour
// (after JPEG) names its step without doubt.

#include <cstdint>

constexpr int kWaylandColourCount = 216;
constexpr int kWaylandColourLevels[6] = {0x10, 0x3C, 0x68, 0x94, 0xC0, 0xEC};

// 0x00RRGGBB of step n.
inline uint32_t WaylandColour(int n)
{
    const int i = ((n % kWaylandColourCount) + kWaylandColourCount) % kWaylandColourCount;
    return uint32_t(kWaylandColourLevels[i / 36]) << 16 | uint32_t(kWaylandColourLevels[i / 6 % 6]) << 8 |
           uint32_t(kWaylandColourLevels[i % 6]);
}

// The step whose colour is nearest, each channel within `tolerance`; -1 when none is.
inline int WaylandColourStep(uint32_t rgb, int tolerance)
{
    int levels[3] = {};
    for (int c = 0; c < 3; ++c) {
        const int value = int(rgb >> (16 - 8 * c) & 0xFF);
        levels[c] = -1;
        for (int l = 0; l < 6; ++l) {
            const int d = value - kWaylandColourLevels[l];
            if (d >= -tolerance && d <= tolerance) levels[c] = l;
        }
        if (levels[c] < 0) return -1;
    }
    return levels[0] * 36 + levels[1] * 6 + levels[2];
}
