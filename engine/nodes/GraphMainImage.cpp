/*
 * Sets up the parameters that describe the main image and links two of them to the running
 * program. SetViewContext writes the size and zoom into the info text and, on its first call,
 * switches on the crop button; pressing that button sends a request through the graph's master. No
 * pixels are handled here.
 */
#include "engine/nodes/GraphMainImage.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/TorvaneApi.h"

namespace torvane {

CGraphMainImage::CGraphMainImage()
{
    // AddParameter calls must keep the order of the Param enum, because the other methods address
    // parameters by those indices.
    ApplyNodeRow(*this, kTypeId);
    m_description = u"This is a required object. It can be either a file or an empty canvas.<br>Double-Clicking on "
                    u"the item will open file browser. If you need more images in your project, drag them either "
                    u"from the Quick folder access on the bottom or drag Image object from \"Building Blocks\".";
    AddParameter(u"Resize Input:", 0, 0, 1, kParamOnOff, 2);
    AddParameter(u"Resize Input %", 100, 10, 100, kParamSlider, 0);
    AddParameter(u"-no image- ", 0, 0, 1, kParamInfoText, 0);
    AddParameter(u"Create Empty Image", 0, 0, 1, kParamSectionSwitch, 8);
    AddParameter(u"Width ", 1500, 10, 6000, kParamInteger, 0);
    AddParameter(u"Height ", 1200, 10, 4000, kParamInteger, 0);
    AddParameter(u"Background", 0, 0, 16777215, kParamColor, 0x969387);
    AddParameter(u"Transparent", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Quick Rotation ", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"None|Clockwise|Counter Clockwise", 0, 0, 2, kParamSelector, 0);
    // Greyed until the first run tells the node there is an image to crop.
    AddParameter(u"Edit Crop and Rotation", 0, 0, 0, kParamButton + kParamHiddenOffset, 0);
}

void CGraphMainImage::ResetParams()
{
    // Only the switches and the rotation go back; canvas size, percentage, background and
    // transparency keep their values.
    SetParamValue(kResizeInput, 0);
    SetParamValue(kCreateEmpty, 0);
    SetParamValue(kRotation, 0);
}

int CGraphMainImage::OnButton(int index, int)
{
    // Without a master there is nobody to ask, and the press is still reported as handled.
    if (index == kEditCrop && m_master)
        m_master->SendNodeRequest(this, kTorvaneRequestEditCrop);
    return 1;
}

int CGraphMainImage::SetViewContext(int fullWidth, int fullHeight, int, int, double, double, double, double,
                                    double scale)
{
    CString text;
    // Rewritten on each call, for example "Input Size 1500 x 1200, Zoom: 0.50".
    text.Format(u"Input Size %d x %d, Zoom: %.2f", fullWidth, fullHeight, scale);
    GetParams().SetText(kSizeText, text);
    if (!m_cropShown) {
        GetParams().ShowEntry(kEditCrop, 1);
        m_cropShown = true;
    }
    return 0;
}

} // namespace torvane
