/*
 * Warps image A by a grey map averaged from image B, at a strength the user sets; the result has
 * the size of A.
 */
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/NodeParams.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitEffects.h"

namespace torvane {

CGraphDisplacement::CGraphDisplacement()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Apply Displacement map to the image";
    AddParameter(u"Strength", 20, 0, 100, kParamSlider, 0);
}

int CGraphDisplacement::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInputs(a, b))
        return 0;
    m_view.TakeSizeWhileUnknown(a->GetWidth(), a->GetHeight());
    // Must come before the transform, which writes into this buffer and needs it already at A's
    // size.
    m_output.CopyFrom(*a);
    // The map tiles, so a map of another size still covers the picture.
    CQuickBitmap8 map;
    map.FromBGRAMean(b->GetBits(), b->GetWidth(), b->GetHeight());
    // Rows of A and of the output are four bytes per pixel without padding, so w * 4 is the step
    // for both; the grey map steps by its own width.
    const UINT w = static_cast<UINT>(a->GetWidth()), h = static_cast<UINT>(a->GetHeight());
    // A failed transform leaves the copy of A.
    _is6_DisplaceImage(a->GetBits(), w, h, 4, w * 4, m_output.GetBits(), w * 4, map.GetBits(),
                       static_cast<UINT>(map.GetWidth()), static_cast<UINT>(map.GetHeight()),
                       static_cast<UINT>(map.GetWidth()), ParamWithin(*this, kStrength, 0, 100));
    return 1;
}

void CGraphDisplacement::ResetParams()
{
    // Reset goes to 0, not to the 20 a new node starts with.
    SetParamValue(kStrength, 0);
}

} // namespace torvane
