/*
 * Bends a picture into a disc around its centre, or unrolls such a disc into a strip. Process
 * works backwards from each output pixel: one of two mapping functions names the source position,
 * and a bilinear sample is taken there, so the output has no holes. Both functions share the
 * centre and the radius R, and measure angles the same way, which is what makes one direction undo
 * the other apart from sampling loss.
 */
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "engine/nodes/NodeSampling.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// Where a pixel of the polar picture comes from in the rectangular one: the
// angle runs from straight below the centre (0) through its right (pi/2).
void ToPolarSource(int x, int y, float cx, float cy, float R, int w, int h, float* sx, float* sy)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float dx = fx - cx, dy = fy - cy;
    float theta, rho;
    // Each quadrant takes the arctangent of a non-negative ratio and adds its own offset, so theta
    // covers 0 up to 2 pi. The rows level with the centre are handled apart because the ratio
    // would divide by zero there.
    if (fx >= cx) {
        if (fy < cy) {
            theta = std::atan(dx / (cy - fy));
            rho = std::sqrt(dx * dx + dy * dy);
        } else if (fy == cy) {
            theta = kPiFloat / 2;
            rho = dx;
        } else {
            theta = kPiFloat - std::atan(dx / dy);
            rho = std::sqrt(dx * dx + dy * dy);
        }
    } else {
        if (fy < cy) {
            theta = 2 * kPiFloat - std::atan((cx - fx) / (cy - fy));
            rho = std::sqrt(dx * dx + dy * dy);
        } else if (fy == cy) {
            theta = 3 * kPiFloat / 2;
            rho = cx - fx;
        } else {
            theta = kPiFloat + std::atan((cx - fx) / dy);
            rho = std::sqrt(dx * dx + dy * dy);
        }
    }
    // Columns run against the angle: theta 0 reads the last column. With w = h = 101 and centre
    // 50, pixel (75, 50) has theta pi/2 and rho 25, giving sx = 75 and sy = 50.5. Corners lie
    // farther out than R, so sy can exceed h and relies on the clamped sampler.
    const float last = static_cast<float>(w - 1);
    *sx = last - last * theta / (2 * kPiFloat);
    *sy = static_cast<float>(h) * rho / R;
}

// The reverse mapping: the column gives the angle and the row the distance. With w = h = 100,
// pixel (25, 50) has theta pi/2 and rho 25, so it reads (25, 50). Subtracting the sine matches the
// reversed columns of the other direction.
void ToRectangularSource(int x, int y, float cx, float cy, float R, int w, int h, float* sx, float* sy)
{
    const float theta = 2 * kPiFloat * static_cast<float>(x) / static_cast<float>(w);
    const float rho = static_cast<float>(y) / static_cast<float>(h) * R;
    *sx = cx - std::sin(theta) * rho;
    *sy = cy - std::cos(theta) * rho;
}

} // namespace

CGraphPolar::CGraphPolar()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Converts between polar and Rectangular coordinates. The conversion is not fully reciprocal "
                    u"because of the loss of data during conversion";
    AddParameter(u"Rectangular to Polar|Polar to Rectangular", 0, 0, 1, kParamSelector, 0);
}

int CGraphPolar::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth(), h = in->GetHeight();
    const float cx = static_cast<float>(w / 2), cy = static_cast<float>(h / 2);
    // A one-pixel picture has no radius; 1 keeps its sample in place.
    const float R = std::max(std::max(cx, cy), 1.0f);
    // The direction is settled once, before the loop, since both functions take the same
    // arguments.
    const auto source = ParamItem(*this, kDirection, 1) == kToPolar ? &ToPolarSource : &ToRectangularSource;
    const BYTE* bits = in->GetBits();
    BYTE* out = m_output.GetBits();
    ForEachStoredRow(h, static_cast<size_t>(w) * 64, [&](int y) {
        // Each call writes its own output row and only reads the input, so the order of rows does
        // not matter.
        BYTE* row = out + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            float sx, sy;
            source(x, y, cx, cy, R, w, h, &sx, &sy);
            SampleBilinearClamped(bits, w, h, sx, sy, row + x * 4);
        }
    });
    return 1;
}

int CGraphPolar::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    // The caption follows the selected direction, so the graph shows which way the node converts.
    const char16_t* caption = ParamItem(*this, kDirection, 1) == kToPolar ? u"Polar" : u"Rectang";
    return DrawUnderName(*this, caption, dc, offsetX, offsetY, currentId, zoom);
}

void CGraphPolar::ResetParams()
{
    SetParamValue(kDirection, 0);
}

} // namespace torvane
