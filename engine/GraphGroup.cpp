/*
 * Builds a group's parameter list and derives its label colour and socket point from its fields.
 * The entries are addressed by position, so the order in which the constructor adds them is fixed.
 * The name is held twice, in the name field and in entry 0, and SetName writes both. The last two
 * entries stay hidden until ShowMaskEntries finds the mask flag set, which loading a record does
 * at its end.
 */
#include "engine/GraphGroup.h"

#include "engine/GraphParamKinds.h"

namespace torvane {

namespace {

// A COLORREF keeps red in the low byte, so this is red 0x35, green 0x3E, blue 0x46.
constexpr COLORREF kBodyColor = 0x463E35;

const COLORREF kLabelPalette[14] = {0xE4A88A, 0x75DBFF, 0x9FCDBD, 0x9F9EF0, 0xE1A6BA, 0xB4BF9A, 0x83B6F7,
                                    0xC0ABD8, 0x83F7BB, 0x8AC1E4, 0x8AE492, 0xC38AE4, 0xF7F183, 0x8398F7};

} // namespace

CGraphGroup::CGraphGroup()
    : m_labelRect{0, 0, 0, 0}, m_outerRect{0, 0, 0, 0}, m_minimised(0), m_deviceBox(0), m_bodyColor(kBodyColor),
      m_reservedA(0), m_maskChannel(0), m_maskNodeId(0), m_isMask(0), m_maskState(0), m_reservedB(0), m_id(0)
{
    m_params.AddEntry(u"Group", 0, 0, 0, kParamEdit, 0, 0, 0);
    m_params.AddEntry(u"Minimize to Black Box", 0, 0, 1, kParamOnOff, 0, 0, 0);
    m_params.AddEntry(u"Enclose to Device Box ", 0, 0, 1, kParamSectionSwitch, 9, 0, 0);
    m_params.AddEntry(u"Device Box hide and lock all wires and objects", 0, 0, 1, kParamInfoText, 0, 0, 0);
    m_params.AddEntry(u"Device Box Face Plate", 0, 0, 1, kParamLabel, 0, 0, 0);
    m_params.AddEntry(u"Solid Color|Metal Faceplate|Scratched Metal|Blueprint|Wooden Box|Hazard|Soft Grunge|"
                      u"Perforated Metal|Custom (Load Face Plate)",
                      0, 0, 8, kParamDropDown, 0, 0, 0);
    m_params.AddEntry(u"Custom Front Plate file", 0, 0, 1, kParamLabel, 0, 0, 0);
    m_params.AddEntry(u"<file>", 0, 0, 1, kParamFile, 0, 0, 0);
    m_params.AddEntry(u"Solid Color", kBodyColor, 0, 16777215, kParamColor, kBodyColor, 0, 0);
    m_params.AddEntry(u"Double-Click Go Inside Group", 0, 0, 1, kParamOnOff, 0, 0, 0);
    m_params.AddEntry(u"Mask Channel", 1, 0, 1, kParamLabel, 1, 0, 0);
    m_params.AddEntry(u"Default (Intensity)|Alpha Channel", 0, 0, 2, kParamDropDown, 0, 0, 0);
    // The twelve entries above have indices 0 to 11; a limit of 9 ends at the double-click switch
    // and hides the mask channel label and its drop-down.
    m_params.SetLastShown(kLastShown);
}

CGraphGroup::~CGraphGroup() = default;

void CGraphGroup::SetName(const CString& name)
{
    m_name = name;
    m_params.SetEntry(0, name, 0, 0, 0, kParamEdit, 0, 0);
}

POINT CGraphGroup::GetSocketPoint() const
{
    return POINT{m_outerRect.left + (m_outerRect.right - m_outerRect.left) / 2, m_outerRect.bottom};
}

COLORREF CGraphGroup::GetLabelColor(int selected) const
{
    // Ids 1 to 14 take colours 0 to 13 and id 15 starts again at 0; an id of 0 or less takes
    // colour 0.
    const int index = m_id - 1 < 0 ? 0 : (m_id - 1) % 14;
    const COLORREF colour = kLabelPalette[index];
    const int lift = selected ? 51500 : 500;
    // Fixed-point arithmetic in thousandths: 80 % of the channel, plus 0.5 for rounding or 51.5
    // when selected. A channel of 138 gives 110, or 161 selected; 255 gives 204 or 255, so the
    // result fits a byte.
    auto channel = [lift](int c) { return static_cast<BYTE>((800 * c + lift) / 1000); };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

void CGraphGroup::ShowMaskEntries()
{
    if (m_isMask == 1)
        m_params.SetLastShown(kLastShownMask);
}

} // namespace torvane
