#pragma once
// The view's stroke points (a list of Bézier items the curve, poly-line and
// pencil tools build) read as a vector and as whole canvas points, and the
// reach of a path's start that closes it.

#include "objects/Bezier.h"
#include "platform/framework/Collections.h"
#include "platform/framework/Rect.h"

#include <cmath>
#include <cstdlib>
#include <vector>

inline std::vector<CBezierItem*> StrokeItems(const CPtrList& list)
{
    std::vector<CBezierItem*> items;
    items.reserve(static_cast<size_t>(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(static_cast<CBezierItem*>(list.GetNext(pos)));
    return items;
}

inline CPoint ItemPoint(const CBezierItem& item)
{
    return CPoint(static_cast<int>(std::lround(item.X)), static_cast<int>(std::lround(item.Y)));
}

// A press or release this close to the start point (in both x and y,
// strictly) closes the path.
inline bool NearStart(CPoint p, CPoint start)
{
    constexpr int kCloseReach = 4;
    return std::abs(p.x - start.x) < kCloseReach && std::abs(p.y - start.y) < kCloseReach;
}
