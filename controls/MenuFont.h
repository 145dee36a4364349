#pragma once
// The desktop's menu font (from the non-client metrics) as the self-drawn
// controls take it: scaled to a share of its height, or at a fixed height,
// at normal weight, optionally in another face.

#include "platform/windowing/Windowing.h"

// height 0: the menu font's own height times factor, truncated; otherwise
// that height. FALSE when no font could be made.
BOOL CreateMenuFont(CFont& font, double factor, int height = 0, LPCTSTR face = nullptr);
