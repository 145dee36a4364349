#include "engine/GraphPin.h"

#include "engine/GraphParamKinds.h"

namespace torvane {

namespace {

constexpr COLORREF kPinColor = 0x404040;
constexpr COLORREF kTextColor = 0x010101;
constexpr COLORREF kMinTextColor = 0xBEBEBE;
constexpr double kAnyColor = 16777215;

} // namespace

CGraphPin::CGraphPin()
{
    m_name = u"Bridge Pin";
    m_description = u"Important helper object to create self contained groups.<br>A bridge pin object will appear on "
                    u"the boundaries of Devices and Minimized groups allowing for easy connection without opening the "
                    u"group.<br>You can also change the name and color of the pin.";
    m_icon = u"pin";
    m_width = 40;
    m_height = 15;
    SetNumInputs(1);
    SetNumOutputs(1);
    m_color = kPinColor;
    SetOptionFlag(1);
    SetUtilityFlag();
    SetPinFlag();

    AddParameter(u"Pin", 0, 0, 0, kParamEdit, 0);
    AddParameter(u"Pin Color", kPinColor, 0, kAnyColor, kParamColor, kPinColor);
    AddParameter(u"Text Color", kTextColor, 0, kAnyColor, kParamColor, kTextColor);
    AddParameter(u"Min. Text Color", kMinTextColor, 0, kAnyColor, kParamColor, kMinTextColor);
    AddParameter(u"Bridge Pin can be used to put input and output connectors into Groups so they can become fully "
                 u"autonomous.",
                 0, 0, 4, kParamInfoText, 0);
}

int CGraphPin::Process(const CQuickBitmap*)
{
    return 1;
}

POINT CGraphPin::GetOutputPinPos()
{
    return POINT{m_x + m_width - 1, m_y + m_height / 2};
}

POINT CGraphPin::GetInputPinPos(int which)
{
    if (m_numInputs == 1)
        return POINT{m_x + 1, m_y + m_height / 2};
    if (m_numInputs == 2)
        return CGraphNode::GetInputPinPos(which);
    return POINT{m_x, m_y + m_height / 2};
}

} // namespace torvane
