/*
 * Builds the two knobs and turns mouse input into a control value. Pointer and wheel act on the
 * dial position, which SetDialPosition converts to the value: directly for the plain knob, through
 * the log scale for the other. The texts are then made from the value, not from the dial position.
 */
#include "engine/nodes/GraphRotary.h"

#include "engine/GraphParamKinds.h"
#include "engine/nodes/ControlMaths.h"

namespace torvane {

namespace {

const char16_t kHelp[] = u"This object can bind to other objects and change value of its parameters. Once you "
                         u"connect it, you will see list of all binding parameters above. ";
const char16_t kGroupLinks[] =
    u"No Linked Group |Link with Group A |Link with Group B|Link with Group C|Link with Group D";

} // namespace

CGraphRotary::CGraphRotary()
    : CGraphRotary(kTypeId,
                   u"Knob will bind to any parameter of an linked object and then allows you to control its value "
                   u"from the workspace.<br>It can be also placed inside the groups and use in the Group Device "
                   u"mode where all the connections and objects will be hidden except the knobs and sliders.",
                   kGroupLinkParam)
{
    AddParameter(u"No Link", 0, 0, 0, kParamSelector, 0);
    AddParameter(u"Knob", 0, 0, 0, kParamEdit, 0);
    AddParameter(u"Value", 0, 0, 100, kParamSlider, 0);
    AddParameter(kHelp, 0, 0, 4, kParamInfoText, 0);
    AddParameter(u"Group Link", 0, 0, 1, kParamLabel, 0);
    AddParameter(kGroupLinks, 0, 0, 4, kParamDropDown, 0);
}

// Runs before the public constructors' bodies add their parameters, so kValueParam is registered
// ahead of the slider it refers to. Both bodies must therefore keep that slider in the same place.
CGraphRotary::CGraphRotary(int type, const char16_t* description, int groupLinkParam)
{
    InitControl(type, description, groupLinkParam);
    SetValueParamIndex(kValueParam);
}

// This knob adds no group list, so it passes -1 where the plain knob passes index 5.
CGraphRotaryLog::CGraphRotaryLog()
    : CGraphRotary(kTypeId,
                   u"Logarithmic Knob can bind to and control other objects values. Simillar to Knob, but on "
                   u"Logarithmic scale (useful for parameters such as blur)",
                   -1)
{
    AddParameter(u"No Link", 0, 0, 0, kParamSelector, 0);
    AddParameter(u"Knob (log)", 0, 0, 0, kParamEdit, 0);
    AddParameter(u"Value (Logarithmic Scale)", 0, 0, 100, kParamLogSlider, 0);
    AddParameter(kHelp, 0, 0, 4, kParamInfoText, 0);
}

int CGraphRotary::OnLButtonDown(CPoint point, UINT)
{
    m_lastPoint = point;
    if (!InBand(point, 20, 4))
        return 0;
    m_dragging = 1;
    // OnMouseMove measures the first move against this position; without it, that move would be
    // compared with the end of an earlier drag.
    m_dragPosition = GetDialPosition();
    SaveValue();
    return 1;
}

int CGraphRotary::OnMouseMove(CPoint point, UINT)
{
    if (!m_dragging)
        return 0;
    const double e = RefuseGapJump(m_dragPosition, DialFromPointer(point.x, point.y, m_x, m_y, m_width));
    SetDialPosition(e);
    m_dragPosition = e;
    // Uses GetValue, read after the dial is set, rather than e: on the log knob the two differ,
    // and the parameter holds the value.
    SetParamValue01(kValueParam, GetValue());
    return 1;
}

int CGraphRotary::OnMouseWheel(CPoint, UINT, int delta)
{
    // Steps the dial, not the value, so a notch on the log knob follows its log scale.
    SetDialPosition(GetDialPosition() + WheelStep(delta));
    return 1;
}

CString CGraphRotary::GetValueText() const
{
    double min = 0, max = 100;
    bool integerStep = false;
    GetValueRange(&min, &max, &integerStep);
    return KnobValueText(min, max, integerStep, GetValue());
}

CString CGraphRotaryLog::GetValueText() const
{
    // integerStep is filled only because GetValueRange takes it; the log text does not use it.
    double min = 0, max = 100;
    bool integerStep = false;
    GetValueRange(&min, &max, &integerStep);
    return LogKnobValueText(min, max, GetValue());
}

CString CGraphRotary::GetTagText() const
{
    return BoundParamTag(GetBoundItem(), GetValue());
}

} // namespace torvane
