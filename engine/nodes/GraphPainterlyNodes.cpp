/*
 * Repaints or scatters the pixels of a copy of the input. The paint effect goes through two packed
 * 24-bit pictures, because the kit filter takes and returns three bytes per pixel, and then brings
 * back what that format cannot hold. The scatter effect draws a random direction and distance per
 * pixel and samples the input there, using a table of offsets kept in the node between runs. Its
 * result depends on the state of VsRand and on the order in which pixels are visited.
 */
#include "engine/nodes/GraphPainterlyNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/QuickBitmap24.h"
#include "engine/nodes/NodeDrawNames.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeSampling.h"
#include "platform/framework/Constants.h"
#include "platform/framework/Random.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitEffects.h"

#include <algorithm>
#include <cmath>

namespace torvane {

// Paintery Effect ------------------------------------------------------------------------------

CGraphScribble::CGraphScribble()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Simple paint-like effect. Creates painted look.";
    AddParameter(u"Brush Width", 29, 1, 50, kParamSlider, 1);
    AddParameter(u"Color Density", 42, 10, 128, kParamSlider, 0);
    AddParameter(u"Blend Edges", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Increase Contrast", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"You need to zoom to 1:1 to see the exact effect of this filter.", 0, 0, 1, kParamInfoText, 0);
}

int CGraphScribble::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double width = ParamWithin(*this, kBrushWidth, 1, 50) * m_view.scale;
    // The brush shrinks with the view but stays at least one pixel wide.
    const UINT radius = static_cast<UINT>(WholePixels(std::max(width, 1.0)));
    const UINT levels = static_cast<UINT>(ParamWithin(*this, kColorDensity, 10, 128));
    const int w = in->GetWidth(), h = in->GetHeight();
    CQuickBitmap24 source, painted;
    source.Create(w, h);
    painted.Create(w, h);
    in->ToRGB24(source.GetBits(), w, h);
    const UINT rowBytes = static_cast<UINT>(w) * 3;
    if (!_is6_PaintFilter(source.GetBits(), static_cast<UINT>(w), static_cast<UINT>(h), rowBytes, painted.GetBits(),
                          rowBytes, radius, levels, ParamOn(*this, kBlendEdges), ParamOn(*this, kIncreaseContrast)))
        return 1; // the copy stands
    m_output.FromRGB24(painted.GetBits(), w, h);
    // The 24-bit round trip carries no alpha, so this and the next call restore the input's data
    // after the colours are in place.
    m_output.CopyExtraFrom(*in);
    m_output.CopyAlphaFrom(*in);
    return 1;
}

int CGraphScribble::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Paintery", dc, offsetX, offsetY, currentId, zoom);
}

// Pixel Disperse --------------------------------------------------------------------------------

CGraphDiffuse::CGraphDiffuse() : m_sin(kDirections), m_cos(kDirections)
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Randomly scatter pixels around the radius. Good effect to break down edges or lines or to loose "
                    u"details before smoothing.";
    AddParameter(u"Radius", 12.5, 0, 100, kParamSlider, 0);
    // No scale until the first view context: such a run copies its input.
    m_view.scale = 0;
}

int CGraphDiffuse::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    float radius = static_cast<float>(ParamWithin(*this, kRadius, 0, 100) * m_view.scale);
    // A damaged scale must not throw samples past what an int holds.
    radius = radius >= 0 ? std::min(radius, 1e6f) : 0.0f;
    // The offsets already include the radius, so a new radius means a new table. The stored radius
    // starts at -100, which no clamped radius equals, so the first run builds it.
    if (radius != m_tableRadius) {
        for (int i = 0; i < kDirections; ++i) {
            // Steps of 1/256 of a turn: i = 64 is a quarter turn, with the sine offset equal to
            // the radius and the cosine offset about 0.
            const float angle = static_cast<float>(i) * (2 * kPiFloat) / kDirections;
            m_sin[static_cast<size_t>(i)] = std::sin(angle) * radius;
            m_cos[static_cast<size_t>(i)] = std::cos(angle) * radius;
        }
        m_tableRadius = radius;
    }
    const int w = in->GetWidth(), h = in->GetHeight();
    const BYTE* bits = in->GetBits();
    BYTE* out = m_output.GetBits();
    // The generator's order is part of the result: one thread, buffer order,
    // so a stop is looked for row by row.
    for (int y = 0; y < h; ++y) {
        CWorkerPool::ThrowIfStopping();
        for (int x = 0; x < w; ++x, out += 4) {
            // Two draws per pixel, direction first and distance second; swapping them or skipping
            // one would change every later pixel.
            const int a = VsRand();
            const int b = VsRand();
            // Maps 0 to 32767 onto table indices 0 to 255: 16384 gives 127, and only 32767 itself
            // reaches 255.
            const int i = static_cast<int>(a / 32767.0f * 255);
            // The distance is uniform along the radius, not over the disc, so samples gather near
            // the pixel: about half fall within half the radius.
            const float f = b / 32767.0f;
            const float sx = static_cast<float>(x) + f * m_sin[static_cast<size_t>(i)];
            const float sy = static_cast<float>(y) + f * m_cos[static_cast<size_t>(i)];
            // Reads the input rather than the output, so pixels already scattered are not picked
            // up again.
            SampleBilinearClamped(bits, w, h, sx, sy, out);
        }
    }
    return 1;
}

int CGraphDiffuse::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawRenamed(*this, u"Diffuse", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphDiffuse::ResetParams()
{
    SetParamValue(kRadius, 12.5);
}

} // namespace torvane
