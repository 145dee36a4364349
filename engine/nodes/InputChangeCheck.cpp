/*
 * Decides whether a node's existing output can be kept, by comparing a CRC of the input pixels,
 * the output's size and, on request, the parameter values with those stored by the previous call.
 * The CRC is stored before the caller computes, so a run that does not finish must be followed by
 * Forget.
 */
#include "engine/nodes/InputChangeCheck.h"

#include "engine/imaging/CRC32fast.h"

#include <cmath>

namespace torvane {

namespace {

bool SameValues(const CGraphParameter& a, const CGraphParameter& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
        // A damaged file's NaN equals itself here, or the node would never rest.
        if (a.GetValue(i) != b.GetValue(i) && !(std::isnan(a.GetValue(i)) && std::isnan(b.GetValue(i))))
            return false;
    return true;
}

} // namespace

bool InputChangeCheck::NeedsRecalc(const CGraphNode& node, const CQuickBitmap& in, bool withParams)
{
    const int crc =
        CCRC32fast::Calculate(in.GetBits(), static_cast<size_t>(in.GetWidth()) * static_cast<size_t>(in.GetHeight()) * 4);
    bool changed = false;
    if (withParams) {
        // Compare before copying: after the copy the two sets would match and a change would go
        // unnoticed.
        changed = !SameValues(m_params, node.GetParams());
        m_params.CopyFrom(node.GetParams());
    }
    const CQuickBitmap& out = node.m_output;
    const bool needed = changed || !m_known || !out.IsValid() || out.GetWidth() != in.GetWidth() ||
                        out.GetHeight() != in.GetHeight() || crc != m_crc || node.m_wasBypassed;
    m_crc = crc;
    m_known = true;
    return needed;
}

void InputChangeCheck::Forget()
{
    m_known = false;
}

} // namespace torvane
