/*
 * Keeps a hand-drawn mask in two forms: one byte per pixel for use and a GIF for storage. An edit
 * goes from the pixels to the GIF in OnMaskEdited, a load from the GIF to the pixels in
 * DecodeMask, and the stored width and height must always describe the GIF. Loading also drops the
 * scaled copy and rebuilds the brush from the parameters. The node owns its editor window as well.
 */
#include "engine/nodes/GraphMask.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/RecordCount.h"
#include "platform/framework/Archive.h"
#include "platform/imaging/DataBounds.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/windowing/Wnd.h"

#include <algorithm>

#include <cstdint>
#include <cstring>

namespace torvane {

namespace {

// The stored area is an int32 product, as the writer computes it.
int StoredArea(int width, int height)
{
    // Multiplying as unsigned makes the wrap well defined: 50000 x 50000 gives -1794967296.
    return static_cast<int>(static_cast<uint32_t>(width) * static_cast<uint32_t>(height));
}

// Throws and does not return, so the code after a failed check can rely on the check.
void Refuse()
{
    AfxThrowArchiveException(CArchiveException::badSchema);
}

} // namespace

CGraphMask::CGraphMask()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Allows you to draw a mask. You can use it as a Mask for Groups with Mask or an alpha channel "
                    u"using Merge Alpha Object.";
    AddParameter(u"Edit Mask", 0, 0, 1, kParamButton, 0);
    AddParameter(u"Brush Size", 100, 4, 200, kParamSlider, 0);
    AddParameter(u"Brush Softness", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Brush Opacity", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Main Image", 0, 0, 0, kParamDropDown, 0);
    for (int i = kBrushSize; i <= kSource; ++i)
        GetParams().ShowEntry(i, 0);
    for (int i = 0; i < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        // Palette index and grey level are the same, so a mask byte passes through the GIF as its
        // own value.
        m_palette[i] = RGBQUAD{v, v, v, v};
    }
    m_brush.SetSoftness(0);
    m_brush.SetStrength(100);
    m_brush.SetRadius(100);
    m_brush.Build();
}

CGraphMask::~CGraphMask()
{
    SetMaskEditor(nullptr);
}

// Takes ownership of the editor, which must come from new and must not delete itself when its
// window is destroyed. Passing the current editor again leaves it alone; null closes it.
void CGraphMask::SetMaskEditor(CWnd* editor)
{
    if (m_maskEditor && m_maskEditor != editor) {
        m_maskEditor->DestroyWindow();
        delete m_maskEditor;
    }
    m_maskEditor = editor;
}

// Called after each load so that the brush follows the loaded parameters.
void CGraphMask::RenewBrush()
{
    m_brush.SetSoftness(GetParamValue(kBrushSoftness));
    const double strength = GetParamValue(kBrushOpacity);
    const double radius = GetParamValue(kBrushSize);
    // Stored values past the sliders' ranges (or NaN) meet the sliders' ends.
    m_brush.SetStrength(strength >= 0 ? static_cast<int>(std::min(strength, 100.0)) : 0);
    m_brush.SetRadius(radius >= 4 ? static_cast<int>(std::min(radius, 200.0)) : 4);
    m_brush.Build();
}

void CGraphMask::OnMaskEdited()
{
    // The scaled copy was made from the old mask and must not outlive it.
    m_scaledMask.Free();
    m_viewChanged = true;
    if (!m_mask.IsValid()) {
        m_gif.clear();
        m_maskWidth = m_maskHeight = 0;
        return;
    }
    // The mask rows go into the GIF in the mask's own order, as stored masks have them.
    const UINT width = static_cast<UINT>(m_mask.GetWidth());
    const UINT height = static_cast<UINT>(m_mask.GetHeight());
    HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
    if (!dest)
        AfxThrowMemoryException();
    const UINT written = _is6_WriteGIF(dest, m_mask.GetBits(), width, height, width, 256, -1, 8, m_palette, 0);
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    std::vector<BYTE> gif;
    // The bytes are copied while the destination is still open, since they belong to it.
    if (written && data)
        gif.assign(data, data + length);
    _is6_CloseDest(dest);
    if (gif.empty())
        AfxThrowMemoryException();
    // Replaced only after encoding succeeded; a failure throws above and leaves the former GIF and
    // its size in place.
    m_gif = std::move(gif);
    m_maskWidth = static_cast<int>(width);
    m_maskHeight = static_cast<int>(height);
}

void CGraphMask::DecodeMask()
{
    // Needs the GIF and its size to be set beforehand. With no GIF or an empty size the mask stays
    // freed.
    m_mask.Free();
    if (m_gif.empty() || m_maskWidth < 1 || m_maskHeight < 1)
        return;
    m_mask.Create(m_maskWidth, m_maskHeight);
    // White is what remains if the GIF cannot be read or its size differs from the stored one.
    m_mask.FillWhite();
    HISSRC source = _is6_OpenMemorySource(m_gif.data(), static_cast<UINT>(m_gif.size()));
    if (!source)
        return;
    UINT width = 0;
    UINT height = 0;
    UINT bits = 0;
    HGLOBAL pixels = _is6_ReadGIF(source, &width, &height, &bits, m_palette, 0);
    _is6_CloseSource(source);
    if (!pixels)
        return;
    if (width == static_cast<UINT>(m_maskWidth) && height == static_cast<UINT>(m_maskHeight))
        std::memcpy(m_mask.GetBits(), GlobalLock(pixels), static_cast<size_t>(width) * height);
    GlobalFree(pixels);
}

void CGraphMask::SerializeExtra(CArchive& ar, int mode)
{
    // Modes other than 0 have no mask record; loading in them only refreshes what depends on the
    // parameters.
    if (mode != 0) {
        if (ar.IsLoading()) {
            RenewBrush();
            m_scaledMask.Free();
        }
        return;
    }
    if (ar.IsStoring()) {
        if (!HasMask()) {
            // A single 0 in place of the version marks a node without a mask.
            ar << 0;
            return;
        }
        ar << kRecordVersion << m_sourceId << m_maskWidth << m_maskHeight << StoredArea(m_maskWidth, m_maskHeight)
           << static_cast<int>(m_gif.size());
        ar.Write(m_gif.data(), static_cast<UINT>(m_gif.size()));
        return;
    }

    m_scaledMask.Free();
    int version = 0;
    ar >> version;
    if (version == 0) {
        m_gif.clear();
        m_mask.Free();
        m_maskWidth = m_maskHeight = 0;
        RenewBrush();
        return;
    }
    // Version 1 has no source id, so the main image is assumed for it.
    if (version != 1 && version != kRecordVersion)
        Refuse();
    int source = kMainImageSource;
    if (version == kRecordVersion)
        ar >> source;
    int width = 0;
    int height = 0;
    int area = 0;
    ar >> width >> height >> area;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide || area != StoredArea(width, height))
        Refuse();
    // Counted in 64 bits because the stored area may have wrapped, and matching it does not prove
    // the mask is small.
    const int64_t pixels = int64_t{width} * height;
    const int length = ReadRecordCount(ar, 1);
    // A mask is made at the stored size whatever the GIF holds: the GIF must
    // be able to fill it, so that a few bytes cannot ask for gigabytes.
    if (pixels > kMaxMaskBytes || !kit::DataCanHold(static_cast<uint64_t>(pixels), static_cast<uint64_t>(length),
                                                    kit::kLzw12))
        Refuse();
    std::vector<BYTE> gif(static_cast<size_t>(length));
    if (length > 0)
        ar.ReadExact(gif.data(), gif.size());
    // Members change only after the checks and the read, so a refused record leaves the former
    // mask in place. DecodeMask works from these members and therefore comes after them.
    m_sourceId = source;
    m_maskWidth = width;
    m_maskHeight = height;
    m_gif = std::move(gif);
    DecodeMask();
    RenewBrush();
}

} // namespace torvane
