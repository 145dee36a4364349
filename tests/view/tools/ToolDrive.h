#pragma once
// Mouse input for a canvas tool driven directly, without the view's
// messages: a canvas point (the window's point is the same) and whole drags.

#include "view/tools/CanvasTool.h"

namespace tooldrive {

inline ToolInput At(CPoint p, UINT flags = MK_LBUTTON) { return ToolInput{flags, p, p}; }

// Press, moves through each point in turn, release at the last.
inline void Drag(CanvasTool& tool, CPoint from, std::initializer_list<CPoint> through)
{
    tool.Press(At(from));
    CPoint last = from;
    for (const CPoint p : through) {
        tool.Move(At(p));
        last = p;
    }
    tool.Release(At(last, 0));
}

}  // namespace tooldrive
