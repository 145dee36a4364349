/*
 * Two clickable switches. The plain one keeps a 0 or 1 in the control's value, which a click flips
 * and the wheel sets. The bypass one keeps its state in a parameter and pushes it into m_bypass of
 * the linked node or that node's group. A click, a state change, a graph load and each Process all
 * run ApplyBypassAndGroup, which reads the parameter afresh, so the state must be stored before it
 * is called.
 */
#include "engine/nodes/GraphSwitch.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/nodes/ControlMaths.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

namespace {

constexpr double kSwitchColour = 14653526; // 0xDF9856
constexpr double kBypassColour = 15308886; // 0xE99856
constexpr double kResetColour = 16776960;  // 0xFFFF00
// The track lies below the caption band.
constexpr int kTrackTop = 18;

} // namespace

CGraphSwitch::CGraphSwitch()
{
    InitControl(kTypeId, u"Simple Binding Switch for controlling On/Off values of other objects.", -1);
    SetValueParamIndex(kValueParam);
    // The order of these calls fixes the parameter indices; kColourParam (1) and kCaptionParam (4)
    // count on it.
    AddParameter(u"No Link", 0, 0, 0, kParamSelector, 0);
    AddParameter(u"Switch Color", kSwitchColour, 0, 16777215, kParamColor, kSwitchColour);
    AddParameter(u"Switch Value", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Custom Label", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"", 0, 0, 1, kParamEdit, 0);
}

void CGraphSwitch::ResetParams()
{
    SetParamValue(0, 0);
    SetParamValue(kColourParam, kResetColour);
    SetParamValue(kValueParam, 0);
}

CString CGraphSwitch::GetCaption() const
{
    const CString custom = GetParamText(kCaptionParam);
    return custom.IsEmpty() ? SwitchCaption(GetBoundItem()) : custom;
}

int CGraphSwitch::OnLButtonDown(CPoint point, UINT)
{
    m_lastPoint = CPoint(point.x - m_x, point.y - m_y);
    if (!InBand(point, kTrackTop, 0))
        return 0;
    m_dragging = 1;
    SetValue(GetValue() >= 0.5 ? 0 : 1);
    SetParamValue01(kValueParam, GetValue());
    SaveValue();
    return 1;
}

int CGraphSwitch::OnMouseMove(CPoint, UINT)
{
    return m_dragging ? 1 : 0;
}

int CGraphSwitch::OnMouseWheel(CPoint, UINT, int delta)
{
    if (delta == 0)
        return 0;
    // The wheel sets a state instead of toggling, so further notches the same way change nothing:
    // a negative delta is on, a positive one off.
    SetValue(delta < 0 ? 1 : 0);
    return 1;
}

CGraphSwitchBypass::CGraphSwitchBypass()
{
    InitControl(kTypeId,
                u"This switch control Bypass of any object or group it links to. With Bypass you can switch whole "
                u"sections of flow On/Off",
                kBypassGroupParam);
    AddParameter(u"Controls Bypass", 0, 0, 0, kParamLabel, 0);
    AddParameter(u"Bypass Linked Object", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Switch Color", kBypassColour, 0, 16777215, kParamColor, kBypassColour);
    AddParameter(u"All objects in the Group", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Bypass", 0, 0, 0, kParamEdit, 0);
    AddParameter(u"Invert on/off label", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Bypass Group Link", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"No Bypass Linked Group |Link with Bypass Group B1 |Link with Bypass Group B2|Link with Bypass "
                 u"Group B3|Link with Bypass Group B4",
                 0, 0, 4, kParamDropDown, 0);
}

// The image is ignored; running on each pass brings a newly linked node into line with the state.
int CGraphSwitchBypass::Process(const CQuickBitmap*)
{
    ApplyBypassAndGroup();
    return 1;
}

void CGraphSwitchBypass::OnGraphLoaded()
{
    ApplyBypassAndGroup();
}

int CGraphSwitchBypass::OnParamChanged(int index)
{
    // Only the state acts at once; a change to another parameter takes effect at the next click,
    // load or Process.
    if (index == kStateParam)
        ApplyBypassAndGroup();
    return 1;
}

int CGraphSwitchBypass::OnLButtonDown(CPoint point, UINT)
{
    m_lastPoint = CPoint(point.x - m_x, point.y - m_y);
    if (!InBand(point, kTrackTop, 0))
        return 0;
    m_dragging = 1;
    SetParamValue01(kStateParam, ItemWithin(*this, kStateParam, 0, 1) == 0 ? 1 : 0);
    ApplyBypassAndGroup();
    SaveValue();
    return 1;
}

int CGraphSwitchBypass::OnMouseMove(CPoint, UINT)
{
    return m_dragging ? 1 : 0;
}

void CGraphSwitchBypass::ApplyBypass()
{
    const int state = ItemWithin(*this, kStateParam, 0, 1);
    const int wholeGroup = ItemWithin(*this, kWholeGroupParam, 0, 1);
    const int id = GetInputId(1);
    CGraphNode* linked = m_master && id ? m_master->FindNode(id) : nullptr;
    if (!linked)
        return;
    linked->m_bypass = state;
    if (wholeGroup != 0 && linked->m_groupId != 0) {
        m_master->SetGroupBypass(linked->m_groupId, state);
        // The group may contain this switch, so its own flag is cleared after the group call.
        m_bypass = 0;
    }
}

void CGraphSwitchBypass::ApplyBypassAndGroup()
{
    ApplyBypass();
    const int group = GetBypassGroup();
    if (!group || !m_master)
        return;
    const int state = ItemWithin(*this, kStateParam, 0, 1);
    for (int i = 0; i < m_master->GetNodeCount(); ++i) {
        auto* other = dynamic_cast<CGraphSwitchBypass*>(m_master->GetNodeAt(i));
        // The cast also admits derived classes, so the type id is compared as well.
        if (!other || other == this || other->m_typeId != kTypeId || other->GetBypassGroup() != group)
            continue;
        other->SetParamValue01(kStateParam, state);
        // Calls ApplyBypass, not ApplyBypassAndGroup: two switches of one group would otherwise
        // call each other without end.
        other->ApplyBypass();
    }
}

bool CGraphSwitchBypass::IsShownOn() const
{
    const bool on = ItemWithin(*this, kStateParam, 0, 1) == 1;
    // Inversion touches the face only: state 1 with the option on shows as off, yet the link is
    // still bypassed.
    return ParamOn(*this, kInvertParam) ? !on : on;
}

int CGraphSwitchBypass::GetBypassGroup() const
{
    const int group = ListIndex(*this, kBypassGroupParam);
    // Entry 0 and anything beyond 4 mean no group, so a stored 5 links to nothing.
    return group >= 1 && group <= 4 ? group : 0;
}

} // namespace torvane
