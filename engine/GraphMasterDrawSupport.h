#pragma once
// Rectangle helpers the workspace drawing files share. Rectangles with no
// width or no height add nothing to a union, and a union of nothing is empty.

#include "engine/GraphNode.h"

namespace torvane {

RECT NodeBox(const CGraphNode& node);
void UnionInto(RECT& acc, const RECT& r);
RECT Inflated(RECT r, int by);
// Workspace units to view units.
RECT ToView(RECT r, int ox, int oy);
// Touching edges count.
bool IsVisible(const RECT& r, const RECT& clip);
// Strictly inside.
bool IsInside(POINT p, const RECT& clip);

} // namespace torvane
