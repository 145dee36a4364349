#pragma once
// Checks and readings shared by node processes: two inputs that must both be
// there and of one size, and parameter values made safe to turn into whole
// numbers (a stored file may hold any double, NaN included).

#include "engine/GraphNode.h"
#include "engine/nodes/NodeParams.h"


namespace torvane {

// The two-input frame: each input present ("Serious Error") and valid ("No
// Valid Input"), A first, and both of one size ("No Valid Input"); 1 when usable.
inline int CheckSameSizeInputs(CGraphNode& node, const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!node.CheckInputs(a, b))
        return 0;
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight()) {
        node.m_status = u"No Valid Input";
        return 0;
    }
    return 1;
}

// A value limited to its parameter's range (NaN gives the minimum).
inline double GetClampedParam(const CGraphNode& node, int index)
{
    double min = 0;
    double max = 0;
    node.GetParams().GetRange(index, &min, &max);
    return ParamWithin(node, index, min, max);
}

} // namespace torvane

namespace torvane {

// Pins of the merging nodes whose second input comes from below: input A at
// the left edge a third down, input B in the middle of the bottom edge, the
// output level with A. A collapsed box keeps the usual pins.
inline POINT BottomInputPinPos(CGraphNode& node, int which)
{
    if (node.m_collapsed && !node.m_isPin)
        return node.CGraphNode::GetInputPinPos(which);
    if (which == 2)
        return POINT{node.m_x + node.m_width / 2, node.m_y + node.m_height};
    return POINT{node.m_x, node.m_y + node.m_height / 3};
}

inline POINT UpperOutputPinPos(CGraphNode& node)
{
    if (node.m_collapsed && !node.m_isPin)
        return node.CGraphNode::GetOutputPinPos();
    return POINT{node.m_x + node.m_width, node.m_y + node.m_height / 3};
}

} // namespace torvane
