/*
 * Reduces an image to a chosen number of colours by one of two quantizers. The octree works in
 * place on the output that CopyInput has filled; the other choice goes through a 24-bit copy of
 * the input and back.
 */
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/MyQuantize.h"
#include "engine/imaging/QuickBitmap24.h"
#include "engine/nodes/GraphSegmentNodes.h"
#include "engine/nodes/NodeParams.h"
#include "raster/OctreeQuantizer.h"

namespace torvane {

CGraphMorphoSegment::CGraphMorphoSegment()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Median and Morphological Color Reduction of image";
    AddParameter(u"Colors", 18, 2, 128, kParamSlider, 1);
    AddParameter(u"Filter Mask", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Binary Split |Recursive Octree (slow)", 0, 0, 1, kParamSelector, 0);
}

int CGraphMorphoSegment::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int colours = ItemWithin(*this, kColors, 2, 128);
    const int w = in->GetWidth(), h = in->GetHeight();
    if (ParamItem(*this, kMethod, 1) == kOctree) {
        OctreeQuantize(m_output.GetBits(), w, h, colours);
        return 1;
    }
    CQuickBitmap24 rgb;
    rgb.Create(w, h);
    in->ToRGB24(rgb.GetBits(), w, h);
    CMyQuantize().Quantize(rgb.GetBits(), w, h, colours);
    m_output.FromRGB24(rgb.GetBits(), w, h);
    // Comes after FromRGB24 and reads the input, since the 24-bit copy has no room for a fourth
    // channel.
    m_output.CopyExtraFrom(*in);
    return 1;
}

// A reset gives 6 colours, whereas the constructor starts with 18.
void CGraphMorphoSegment::ResetParams()
{
    SetParamValue(kColors, 6);
    SetParamValue(kMethod, 0);
}

} // namespace torvane
