/*
 * Sets up, places and paints a small pass-through node that does no image work of its own. The
 * constructor fixes the order of the parameters, and Draw reads label and colours back by index.
 * Painting goes from the body to the label, the selection frame and last the connection circles,
 * so the circles lie on top. m_pinSide, m_collapsed and m_collapsedSide choose both the part of
 * the body that shows and the circles drawn, so the two sets of tests must stay in step.
 */
#include "engine/GraphPin.h"

#include "engine/GraphParamKinds.h"
#include "engine/WorkspacePaint.h"

namespace torvane {

namespace {

constexpr COLORREF kPinColor = 0x404040;
constexpr COLORREF kTextColor = 0x010101;
constexpr COLORREF kMinTextColor = 0xBEBEBE;
// Equals 0xFFFFFF, the largest 24-bit colour, and so the upper end of the colour parameters.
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

    // The order of these calls must match the parameter enum: Draw looks up label and colours by
    // index, so an entry inserted in between would shift them.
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
    // A pin at 100, 100 of 40 by 15 units has its single input at 101, 107, one unit inside the
    // left edge. Two inputs need separate places, which the base class gives.
    if (m_numInputs == 1)
        return POINT{m_x + 1, m_y + m_height / 2};
    if (m_numInputs == 2)
        return CGraphNode::GetInputPinPos(which);
    return POINT{m_x, m_y + m_height / 2};
}

int CGraphPin::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float z)
{
    if (!dc)
        return 0;
    constexpr COLORREF kOutline = 0x202020;
    RECT body = GetScreenRect(offsetX, offsetY, z);
    // Collapsed, a body of 40 by 15 units shrinks to 22 by 11, at the right end when
    // m_collapsedSide is set and otherwise at the left. Only this local rectangle is trimmed; the
    // circles keep their places.
    if (m_collapsed) {
        body.top += ZoomPx(2, z);
        body.bottom -= ZoomPx(2, z);
        if (m_collapsedSide)
            body.left += ZoomPx(18, z);
        else
            body.right -= ZoomPx(18, z);
    } else if (m_pinSide == 2) {
        body.right -= ZoomPx(20, z);
    } else if (m_pinSide == 1) {
        body.left += ZoomPx(20, z);
    }
    {
        // The block ends this painter's life before the frame is drawn and the second painter
        // starts.
        WorkspacePainter paint(dc);
        paint.Brush(static_cast<COLORREF>(GetParamValue(kPinColorParam)));
        paint.Pen(PS_SOLID, ZoomPx(2.5f, z), kOutline);
        paint.RoundRect(body, ZoomPx(12, z));
        if (m_showCaption) {
            // The label box, in workspace units, above the pin.
            RECT label;
            UINT align = DT_CENTER;
            if (m_collapsed) {
                label.top = m_y - 12;
                if (m_collapsedSide) {
                    label.left = m_x + m_width - 5;
                    label.right = label.left + 70;
                    align = DT_LEFT;
                } else {
                    label.right = m_x + 5;
                    label.left = label.right - 70;
                    align = DT_RIGHT;
                }
            } else {
                label.top = m_y - 18;
                label.left = m_x - 40;
                label.right = m_x + m_width + 40;
                if (m_pinSide == 1) {
                    label.right = m_x + m_width - 5;
                    align = DT_RIGHT;
                } else if (m_pinSide == 2) {
                    label.left = m_x + 5;
                    align = DT_LEFT;
                }
            }
            label.bottom = label.top + 16;
            paint.Font(ZoomPx(m_collapsed ? 10 : 12, z), paint::kSystemWeight);
            paint.TextColour(static_cast<COLORREF>(
                GetParamValue(m_collapsed ? kMinTextColorParam : kTextColorParam)));
            paint.Text(GetParamText(kLabelParam), ScaleRect(label, offsetX, offsetY, z),
                       align | DT_SINGLELINE | DT_VCENTER);
        }
    }
    if (currentId == m_id && !m_collapsed)
        DrawDottedFrame(dc, offsetX, offsetY, RGB(255, 255, 255), z);

    WorkspacePainter paint(dc);
    paint.Brush(0x828282);
    paint.Pen(PS_SOLID, ZoomPx(2.5f, z), kOutline);
    auto circle = [&](POINT p) {
        dc->Ellipse(ViewPx(p.x - 3, offsetX, z), ViewPx(p.y - 3, offsetY, z), ViewPx(p.x + 3, offsetX, z),
                    ViewPx(p.y + 3, offsetY, z));
    };
    // While collapsed, side 0 leaves only the input circle and side 1 only the output circle. The
    // m_pinSide test still applies then, so side 2 of the one with side 1 of the other draws
    // neither.
    if (m_pinSide != 2 && (!m_collapsed || m_collapsedSide))
        circle(GetOutputPinPos());
    if (m_pinSide != 1 && (!m_collapsed || m_collapsedSide != 1))
        circle(GetInputPinPos(1));
    return 1;
}

} // namespace torvane
