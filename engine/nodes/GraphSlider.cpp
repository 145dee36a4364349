/*
 * Sets up the slider's parameters and turns mouse input into a value. Presses and drags go through
 * TakePointer, which sets the control's value and copies it to the value parameter; the wheel
 * steps the value directly. A drag has to begin with a press inside the band, because moves are
 * ignored until m_dragging is set. The text getters feed the drawing code.
 */
#include "engine/nodes/GraphSlider.h"

#include "engine/GraphParamKinds.h"
#include "engine/nodes/ControlMaths.h"
#include "engine/nodes/NodeParams.h"

namespace torvane {

namespace {

// As a COLORREF this is red 86, green 152, blue 223.
constexpr double kDefaultColour = 14653526; // 0xDF9856

} // namespace

CGraphSlider::CGraphSlider()
{
    InitControl(kTypeId,
                u"Simple Binding Slider.It can bind to and control values of other objects right from the workspce. "
                u"Just connect it to any object that has changeable parameters.",
                kGroupLinkParam);
    SetValueParamIndex(kValueParam);
    // The order has to match the header's indices: colour 1, hue 3, caption 5, group link 7.
    AddParameter(u"No Link", 0, 0, 0, kParamSelector, 0);
    AddParameter(u"Slider Color", kDefaultColour, 0, 16777215, kParamColor, kDefaultColour);
    AddParameter(u"Value", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Hue Spectrum Slider", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Custom Label", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"", 0, 0, 1, kParamEdit, 0);
    AddParameter(u"Group Link", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"No Linked Group |Link with Group A |Link with Group B|Link with Group C|Link with Group D", 0, 0,
                 4, kParamDropDown, 0);
}

void CGraphSlider::ResetParams()
{
    // Colour, hue mode, caption and group link survive a reset.
    SetParamValue(0, 0);
    SetParamValue(kValueParam, 0);
}

void CGraphSlider::TakePointer(CPoint point)
{
    SetValue(SliderFraction(point.x, m_x, m_width));
    // Reads the value back, so the parameter follows what the control holds.
    SetParamValue01(kValueParam, GetValue());
}

int CGraphSlider::OnLButtonDown(CPoint point, UINT)
{
    m_lastPoint = CPoint(point.x - m_x, point.y - m_y);
    if (!InBand(point, 17, 0))
        return 0;
    m_dragging = 1;
    TakePointer(point);
    SaveValue();
    return 1;
}

int CGraphSlider::OnMouseMove(CPoint point, UINT)
{
    if (!m_dragging)
        return 0;
    TakePointer(point);
    return 1;
}

int CGraphSlider::OnMouseWheel(CPoint, UINT, int delta)
{
    if (delta == 0)
        return 0;
    SetValue(GetValue() + WheelStep(delta));
    return 1;
}

CString CGraphSlider::GetValueText() const
{
    if (ParamOn(*this, kHueParam))
        return CString();
    // These stand unless GetValueRange overwrites them.
    double min = 0, max = 100;
    bool integerStep = false;
    GetValueRange(&min, &max, &integerStep);
    return SliderValueText(min, max, integerStep, GetValue());
}

CString CGraphSlider::GetCaption() const
{
    const CString custom = GetParamText(kCaptionParam);
    return custom.IsEmpty() ? BoundParamTag(GetBoundItem(), GetValue()) : custom;
}

} // namespace torvane
