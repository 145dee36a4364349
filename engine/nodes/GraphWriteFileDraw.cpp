// Write File shows the name part its next write will use; Set DPI is a
// setting the evaluation passes by, drawn in its normal look all the same.

#include "engine/nodes/GraphWriteFile.h"

namespace torvane {

CString CGraphWriteFile::GetNextNamePart() const
{
    const bool nameOn = IsParamOn(kNameOn) != 0;
    const bool suffixOn = IsParamOn(kSuffixOn) != 0;
    const bool numberOn = IsParamOn(kNumberOn) != 0;
    CString text;
    if (nameOn)
        text += CleanName(GetParamText(kName));
    if (suffixOn)
        text += CleanName(GetParamText(kSuffix));
    if (numberOn) {
        CString number;
        number.Format(u"%04d", static_cast<int>(GetParamValue(kStart)));
        text += number;
    } else if (!nameOn && !suffixOn) {
        text.Format(u"_ID%d", m_id);
    }
    return text;
}

int CGraphWriteFile::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    if (!dc)
        return 0;
    DrawWithIcon(dc, ox, oy, currentId, z);
    // Above the box, lowered by a tenth of its height.
    DrawTag(dc, GetNextNamePart(), ox, oy - m_height + m_height / 10, 0x00AFE3, RGB(0, 0, 0),
            z);
    return 1;
}

int CGraphSetDPI::Draw(CDC* dc, int ox, int oy, int currentId, float z)
{
    // Bypassed for the evaluation, shown as the node it is.
    m_bypass = 1;
    m_settingShown = 1;
    return DrawWithIcon(dc, ox, oy, currentId, z);
}

} // namespace torvane
