#pragma once
// The handle numbering the on-canvas editors share: handles 1 to 8 sit at
// handleRects entries 1 to 8, handles 11 to 17 at entries 9 to 15.

#include "platform/framework/Rect.h"

#include <initializer_list>

inline constexpr int kEditorHandleHalf = 5;

// The handleRects entry of a handle number.
inline int HandleEntry(int handle) { return handle <= 8 ? handle : handle - 2; }

// The first of the handles, in the order given, whose rectangle holds the point; 0 for none.
inline int FirstHandleAt(const CRect* handleRects, CPoint p, std::initializer_list<int> handles)
{
    for (const int handle : handles)
        if (handleRects[HandleEntry(handle)].PtInRect(p)) return handle;
    return 0;
}

// An 11 x 11 handle centred on a point.
inline CRect HandleBox(int x, int y)
{
    return CRect(x - kEditorHandleHalf, y - kEditorHandleHalf, x + kEditorHandleHalf + 1, y + kEditorHandleHalf + 1);
}
