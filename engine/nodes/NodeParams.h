#pragma once
// Parameter values as a process may use them. Effect-graph records bring
// values back exactly as stored, so a damaged file's NaN or huge value
// reaches a process unchecked; these readers hold it in the parameter's
// range first.

#include "engine/GraphNode.h"

namespace torvane {

// The value within [lo, hi]; NaN gives lo.
inline double ParamWithin(const CGraphNode& node, int index, double lo, double hi)
{
    const double v = node.GetParamValue(index);
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

// An on/off parameter: on at 1 (values past 1 count as 1, NaN as 0).
inline bool ParamOn(const CGraphNode& node, int index)
{
    return ParamWithin(node, index, 0, 1) == 1;
}

// A selector's item within 0..last.
inline int ParamItem(const CGraphNode& node, int index, int last)
{
    return static_cast<int>(ParamWithin(node, index, 0, last));
}

// A length in whole pixels: 0 below 1, at most a million.
inline int WholePixels(double v)
{
    return v >= 1 ? static_cast<int>(v < 1e6 ? v : 1e6) : 0;
}

} // namespace torvane
