// Box geometry, pin positions and the links to the source nodes.

#include "engine/GraphNode.h"

namespace torvane {

POINT CGraphNode::GetCenter() const
{
    return POINT{m_x + m_width / 2, m_y + m_height / 2};
}

POINT CGraphNode::GetOutputPinPos()
{
    // The collapsed layout leaves m_height out: both pins sit 10 below the top and 20 beyond the
    // sides. A node with m_isPin set keeps the full layout even when collapsed.
    if (m_collapsed && !m_isPin)
        return POINT{m_x + 20 + m_collapsedWidth, m_y + 10};
    return POINT{m_x + m_width, m_y + m_height / 2};
}

POINT CGraphNode::GetInputPinPos(int which)
{
    if (m_collapsed && !m_isPin)
        return POINT{m_x - 20, m_y + 10};
    // Two inputs sit near the thirds of the height, each moved 4 outward: with m_height 90 the
    // first is 26 below the top and the second 64.
    if (m_numInputs == 2) {
        if (which == 2)
            return POINT{m_x, m_y + 2 * (m_height / 3) + 4};
        return POINT{m_x, m_y + m_height / 3 - 4};
    }
    return POINT{m_x, m_y + m_height / 2};
}

int CGraphNode::GetInputId(int which) const
{
    // With one input, which is ignored; with two, anything but 2 means the first.
    if (m_numInputs == 1)
        return m_input1;
    if (m_numInputs == 2)
        return which == 2 ? m_input2 : m_input1;
    return 0;
}

// Picks the field by GetInputId's rule. A result of 0 can mean an empty link or that nothing was
// stored.
int CGraphNode::SetInputId(int id, int which)
{
    int* field = nullptr;
    if (m_numInputs == 1)
        field = &m_input1;
    else if (m_numInputs == 2)
        field = which == 2 ? &m_input2 : &m_input1;
    if (!field)
        return 0;
    const int previous = *field;
    *field = id;
    return previous;
}

int CGraphNode::IsSecondInputAtBottom()
{
    if (m_numInputs != 2 || (m_collapsed && !m_isPin))
        return 0;
    const POINT pin = GetInputPinPos(2);
    return pin.y == m_y + m_height && pin.x > m_x + 10 ? 1 : 0;
}

RECT CGraphNode::RectAroundPoint(POINT p, int halfWidth, int halfHeight)
{
    return RECT{p.x - halfWidth, p.y - halfHeight, p.x + halfWidth, p.y + halfHeight};
}

} // namespace torvane
