/*
 * Carries one value at a time between a published entry and a node parameter, or between a control
 * node and the parameter it is bound to. The published side works from a copy of the entry and
 * does nothing unless that entry is bound to the node passed in. The control side takes the
 * parameter index from the control's parameter 0 and exchanges fractions of a range, so the two
 * parameters may have different limits. Finding the nodes and passing changes further along is
 * left to the caller.
 */
#include "engine/GraphBindings.h"

#include "engine/GraphParamKinds.h"

namespace torvane {

namespace {

constexpr int kMaskNodeType = 78;

} // namespace

int ApplyPublishedEntry(const CGraphParameter& published, int i, CGraphNode& node)
{
    CGraphParamItem entry;
    if (!published.GetEntryCopy(i, &entry) || entry.boundNode == 0 || entry.boundNode != node.GetID())
        return -1;
    const int index = entry.boundIndex;
    if (index < 0 || index >= node.GetParamCount())
        return -1;
    CGraphParameter& params = node.GetParams();
    params.SetValue(index, entry.value);
    if (ParamKindIs(entry.kind, kKindText))
        params.SetText(index, entry.text);
    if (ParamKindIs(entry.kind, kKindExtraTravels))
        params.SetExtra(index, entry.extra);
    return index;
}

int PressPublishedButton(const CGraphParameter& published, int i, CGraphNode& node, CWnd* wnd)
{
    CGraphParamItem entry;
    if (!published.GetEntryCopy(i, &entry) || entry.boundNode == 0 || entry.boundNode != node.GetID())
        return 0;
    const int index = entry.boundIndex;
    // Both ends must be buttons, so an entry whose bound parameter now has another kind presses
    // nothing.
    if (entry.kind != kParamButton || node.GetParamKind(index) != kParamButton)
        return 0;
    const int press = static_cast<int>(entry.value);
    if (node.m_typeId == kMaskNodeType && index == 0 && wnd)
        node.OnButtonNotify(0, press, wnd);
    else
        node.OnButton(index, press);
    // Reset only after the handler returns, so the press does not stay behind as the parameter's
    // value.
    node.SetParamValue(index, 0);
    return 1;
}

bool IsBindableKind(int kind, int isSwitch)
{
    return ParamKindIs(kind, isSwitch ? kKindSwitchBindable : kKindKnobBindable);
}

int GetControlBoundIndex(const CGraphNode& control)
{
    // A damaged file's NaN or huge selector binds nothing.
    const double v = control.GetParamValue(0);
    // Tested before the cast, because converting an out-of-range double to int is undefined. NaN
    // fails both comparisons and gives -1; 3.7 gives 3.
    return v > -2147483648.0 && v < 2147483648.0 ? static_cast<int>(v) : -1;
}

int GetControlGroupLink(const CGraphNode& control)
{
    if (control.m_syncParam < 0)
        return 0;
    const int group = static_cast<int>(control.GetParamValue(control.m_syncParam));
    return group > 0 ? group : 0;
}

void DriveBoundParameter(const CGraphNode& control, CGraphNode& target)
{
    const int index = GetControlBoundIndex(control);
    target.SetParamValue01(index, control.GetValue());
    // Comes after the value is stored, so the target's handler finds the new one.
    target.OnParamChanged(index);
}

void FollowBoundParameter(CGraphNode& control, const CGraphNode& target)
{
    const int index = GetControlBoundIndex(control);
    const double fraction = target.GetParamValue01(index);
    control.SetValue(fraction);
    const int own = control.m_valueParam;
    // Parameter 0 is the selector, so an index of 0 or less means there is no value parameter to
    // update.
    if (own <= 0)
        return;
    CGraphParameter& params = control.GetParams();
    params.SetIntegerFlag(own, target.GetParams().IsIntegerValued(index));
    double min = 0;
    double max = 100;
    target.GetParams().GetRange(index, &min, &max);
    params.SetRange(own, min, max);
    // The range must be in place first, since the fraction is scaled by it: 0.5 is 50 on 0..100
    // but 0 on -10..10.
    params.SetValue01(own, fraction);
}

void TakeGroupLinkValue(CGraphNode& control, double value)
{
    if (control.m_valueParam > 0)
        control.SetParamValue01(control.m_valueParam, value);
    control.SetValue(value);
}

} // namespace torvane
