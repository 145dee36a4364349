// The node's parameters, its control value and the delivery of button presses.

#include "engine/GraphNode.h"

#include "engine/GraphParamKinds.h"

#include <cmath>

namespace torvane {

namespace {

constexpr int kBridgePinType = 8;

} // namespace

// Control value -----------------------------------------------------------------

void CGraphNode::SetValue(double v)
{
    if (!(v >= 0))
        v = 0;
    if (v > 1)
        v = 1;
    m_value = v;
}

double CGraphNode::GetLogValue() const
{
    return (std::log10(m_value * 9.9 + 0.1) + 1) * 0.5;
}

double CGraphNode::SetLogValue(double x)
{
    // 10^(2x - 1) rounded to two decimals, then mapped back through the
    // inverse of GetLogValue's 9.9 v + 0.1.
    const double r = std::floor(100 * std::pow(10.0, 2 * (x - 0.5)) + 0.5);
    SetValue((r * 0.01 - 0.1) * 0.10101010101010101);
    return m_value;
}

// Parameters ----------------------------------------------------------------------

void CGraphNode::AddParameter(const CString& text, double value, double min, double max, int kind, double extra)
{
    m_params.AddEntry(text, value, min, max, kind, extra, 0, 0);
}

void CGraphNode::AppendParamText(int index, const CString& text)
{
    m_params.AppendText(index, text);
}

void CGraphNode::SetParameter(int index, const CString& text, double value, double min, double max, int kind)
{
    m_params.SetEntry(index, text, value, min, max, kind, 0, 0);
}

void CGraphNode::SetParamValue(int index, double v)
{
    m_params.SetValue(index, v);
}

void CGraphNode::SetParamValue01(int index, double f)
{
    m_params.SetValue01(index, f);
}

double CGraphNode::GetParamValue(int index) const
{
    return m_params.GetValue(index);
}

double CGraphNode::GetParamValue01(int index) const
{
    return m_params.GetValue01(index);
}

double CGraphNode::GetParamExtra(int index) const
{
    return m_params.GetExtra(index);
}

int CGraphNode::GetParamKind(int index) const
{
    return m_params.GetKind(index);
}

CString CGraphNode::GetParamText(int index) const
{
    return m_params.GetLabel(index);
}

CString CGraphNode::GetParamListItem(int index, int n) const
{
    return m_params.GetListItem(index, n);
}

CGraphParamItem* CGraphNode::GetParamEntry(int index)
{
    return m_params.GetEntry(index);
}

int CGraphNode::GetParamCount() const
{
    return m_params.GetCount();
}

int CGraphNode::IsParamOn(int index) const
{
    return m_params.IsOn(index);
}

CString CGraphNode::GetParamNames() const
{
    return m_params.GetNames();
}

int CGraphNode::FireButtons()
{
    int delivered = 0;
    // No lock is held across OnButton, and the count is read again on every
    // step: a node may rebuild its list when a button is pressed.
    for (int i = 0; i < m_params.GetCount(); ++i) {
        const double press = m_params.TakeButtonPress(i);
        if (press > 0) {
            OnButton(i, static_cast<int>(press));
            delivered = 1;
        }
    }
    return delivered;
}

void CGraphNode::ClearPublishedMarks()
{
    if (m_typeId != kBridgePinType)
        m_params.ClearPublished();
}

void CGraphNode::MarkParamPublished(int index)
{
    m_params.MarkPublished(index);
}

} // namespace torvane
