// Curve points and table, and the fixed texts and colours of colour spaces.

#include "engine/GraphNode.h"

#include <cstring>

namespace torvane {

// An index out of range gives (0, 0), which a caller cannot tell from a real point stored at the
// origin.
POINT CGraphNode::GetCurvePoint(int i) const
{
    if (i < 0 || i >= kCurvePoints)
        return POINT{0, 0};
    return POINT{m_curveX[i], m_curveY[i]};
}

// Coordinates are kept as bytes, so only the low eight bits survive: 255 stays 255, 256 becomes 0.
// The curve table is not recomputed here; SetCurveTable fills it separately.
void CGraphNode::SetCurvePoint(int i, int x, int y)
{
    if (i < 0 || i >= kCurvePoints)
        return;
    m_curveX[i] = static_cast<BYTE>(x);
    m_curveY[i] = static_cast<BYTE>(y);
}

// A null table leaves the previous one in place.
void CGraphNode::SetCurveTable(const BYTE table[256])
{
    if (table)
        std::memcpy(m_curveTable, table, sizeof m_curveTable);
}

namespace {

struct ColorSpaceTexts {
    const char16_t* name;
    const char16_t* composite; // the first item of the channel list
    const char16_t* channels;  // the list without it
    const char16_t* letters[4];
};

// The row position is the space number that FindSpace indexes by, so rows must not be reordered,
// and kCmykSpace must stay the index of the CMYK row.
const ColorSpaceTexts kSpaces[] = {
    {u"RGB", u"RGB", u"Red Channel|Green Channel|Blue Channel", {u"R", u"G", u"B", u"A"}},
    {u"HSL", u"HSL", u"H (Hue)|S (Saturation)|L (Lightness)", {u"H", u"S", u"L", u"A"}},
    {u"HSV", u"HSV", u"H (Hue)|S (Saturation)|V (Value)", {u"H", u"S", u"V", u"A"}},
    {u"Lab", u"Lab", u"L Channel|a Channel|b Channel", {u"L", u"a", u"b", u"A"}},
    {u"CMYK", u"CMYK", u"C (Cyan) Channel|M (Magenta) Channel|Y (Yellow) Channel", {u"C", u"M", u"Y", u"K"}},
};
constexpr int kCmykSpace = 4;

const ColorSpaceTexts* FindSpace(int space)
{
    if (space < 0 || space >= static_cast<int>(sizeof kSpaces / sizeof kSpaces[0]))
        return nullptr;
    return &kSpaces[space];
}

} // namespace

// Items are joined with a bar. Space 0 with both flags set gives "RGB|Red Channel|Green
// Channel|Blue Channel|Alpha Channel"; an unknown space gives an empty string.
CString CGraphNode::GetChannelList(int space, int withComposite, int withExtra)
{
    const ColorSpaceTexts* texts = FindSpace(space);
    if (!texts)
        return CString();
    CString list;
    if (withComposite)
        list = CString(texts->composite) + u"|";
    list += texts->channels;
    if (withExtra)
        list += space == kCmykSpace ? u"|K (Black) Channel" : u"|Alpha Channel";
    return list;
}

// Channels 1 to 4 give a letter, so space 4 with channel 4 gives "K"; other channel values, 0
// included, give the name of the space.
CString CGraphNode::GetColorSpaceName(int space, int channel)
{
    const ColorSpaceTexts* texts = FindSpace(space);
    if (!texts)
        return CString();
    if (channel >= 1 && channel <= 4)
        return texts->letters[channel - 1];
    return texts->name;
}

// COLORREF holds blue in the high byte and red in the low one, so 0x087375 is red 0x75, green
// 0x73, blue 0x08. The selected flag matters only for spaces 1 and 2.
COLORREF CGraphNode::GetCategoryColor(int space, int selected)
{
    switch (space) {
    case 1: return selected ? 0x087375 : 0x28A6A8;
    case 2: return selected ? 0x426819 : 0x6AA828;
    case 3: return 0x945F14;
    case 4: return 0x945FFF;
    default: return 0x483D38;
    }
}

} // namespace torvane
