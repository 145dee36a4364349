#pragma once
// Parameter values as node processes read them. A value read from an effect
// file may lie outside the range the node gave it, or be NaN; the formulas
// take it kept to the range (NaN as the low end), and list selectors as a
// whole index inside the list.

#include "engine/GraphNode.h"

namespace torvane {

inline double ParamIn(const CGraphNode& node, int index, double low, double high)
{
    const double v = node.GetParamValue(index);
    if (!(v >= low))
        return low;
    return v > high ? high : v;
}

// (int) of the kept value: truncation toward zero, as the formulas say.
inline int IntParamIn(const CGraphNode& node, int index, int low, int high)
{
    return static_cast<int>(ParamIn(node, index, low, high));
}

// A list selector as a whole index, truncated; -1 for NaN or a value no
// list can reach, which each node then treats as any other index past its items.
inline int ListIndex(const CGraphNode& node, int index)
{
    const double v = node.GetParamValue(index);
    return v > -1e6 && v < 1e6 ? static_cast<int>(v) : -1;
}

} // namespace torvane
