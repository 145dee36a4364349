#pragma once
// What the arrow keys do to the shape picked on the canvas, with the grid at
// 8: plain arrows move it a pixel, Ctrl moves it by the grid, Shift resizes.

#include "platform/framework/Rect.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/MessageIds.h"

struct NudgeCase {
    const char* what;
    UINT key;
    UINT modifiers;
    CPoint moved;
    CSize grown;
};

inline const NudgeCase kNudgeCases[] = {
    {"Left", VK_LEFT, 0, CPoint(-1, 0), CSize(0, 0)},
    {"Down", VK_DOWN, 0, CPoint(0, 1), CSize(0, 0)},
    {"Ctrl+Right", VK_RIGHT, kXTestControl, CPoint(8, 0), CSize(0, 0)},
    {"Ctrl+Up", VK_UP, kXTestControl, CPoint(0, -8), CSize(0, 0)},
    {"Shift+Right", VK_RIGHT, kXTestShift, CPoint(0, 0), CSize(1, 0)},
};

// Where the shape's outer rectangle is after the nudge.
inline CRect Nudged(const CRect& before, const NudgeCase& c)
{
    return CRect(before.TopLeft() + c.moved, before.Size() + c.grown);
}
