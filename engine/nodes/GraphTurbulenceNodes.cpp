/*
 * Both nodes warp a picture: for each output pixel, Perlin noise picks a displaced position, and
 * SampleBilinearClamped reads the input there. Colours come from the input and not from the output
 * being overwritten, so no row depends on another; alpha stays as CopyInput left it, because the
 * sampler writes three bytes per pixel. Lengths in pixels are multiplied by m_view.scale so that
 * the warp follows the preview size. One node turns noise into an angle through cached offset
 * tables, while the other uses two noise values directly as x and y offsets.
 */
#include "engine/nodes/GraphTurbulenceNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Constants.h"

#include <cmath>

namespace torvane {

void SampleBilinearClamped(const CQuickBitmap& in, double fx, double fy, BYTE* out)
{
    const int W = in.GetWidth(), H = in.GetHeight();
    const BYTE* bits = in.GetBits();
    // Far-off positions (a NaN included) land on the border like any other past it.
    fx = fx > -2 ? std::min(fx, W + 1.0) : -2;
    fy = fy > -2 ? std::min(fy, H + 1.0) : -2;
    // Floor rather than a plain cast keeps u and v in 0 to 1 left of and above the picture: fx =
    // -0.25 gives x0 = -1 and u = 0.75, and both neighbours then clamp to column 0.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double u = fx - x0, v = fy - y0;
    auto at = [&](int x, int y) {
        x = x < 0 ? 0 : x >= W ? W - 1 : x;
        y = y < 0 ? 0 : y >= H ? H - 1 : y;
        return bits + (static_cast<size_t>(y) * W + x) * 4;
    };
    const BYTE* p00 = at(x0, y0);
    const BYTE* p10 = at(x0 + 1, y0);
    const BYTE* p01 = at(x0, y0 + 1);
    const BYTE* p11 = at(x0 + 1, y0 + 1);
    // The four weights sum to 1, so the blend stays in byte range, and the cast drops the
    // fraction: halfway between 10 and 13 gives 11.
    for (int c = 0; c < 3; ++c)
        out[c] = static_cast<BYTE>((p01[c] * (1 - u) + p11[c] * u) * v + (p00[c] * (1 - u) + p10[c] * u) * (1 - v));
}

// Turbulence ----------------------------------------------------------------------------

CGraphTurbulence::CGraphTurbulence()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Add Turbulence to the image";
    // The order of these calls must match Param, whose values index the parameters.
    AddParameter(u"Scale", 35.625, 0, 100, kParamSlider, 0);
    AddParameter(u"Displacement Amount", 34.375, 0, 100, kParamSlider, 0);
    AddParameter(u"Turbulence", 100, 0, 200, kParamSlider, 0);
    AddParameter(u"Micro Adjustments", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Reset", 0, 0, 1, kParamButton, 0);
    InitPerlinTables(m_tables);
}

int CGraphTurbulence::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double s = m_view.scale;
    // One noise unit spans b pixels: the default Scale of 35.625 gives 71.25 at view scale 1. The
    // default Turbulence of 100 gives d = 2, two full turns over the table.
    double b = ParamWithin(*this, kScale, 0, 100) * 2 * s;
    double c = ParamWithin(*this, kDisplacement, 0, 100) * s;
    double d = ParamWithin(*this, kTurbulence, 0, 200) * 0.02;
    if (IsParamOn(kMicro)) {
        b *= 0.1;
        c *= 0.1;
        d *= 0.1;
    }
    // Written as a negated test so that a NaN is caught too. With d at 0 every angle would be 0
    // and the whole picture would merely shift by c rows, so the plain copy is returned.
    if (!(b >= 0.1) || d == 0)
        return 1;
    // c includes the view scale, so a change of preview size also rebuilds the tables. They must
    // be complete before the row loop, which just reads them.
    if (d != m_tableTurbulence || c != m_tableDisplacement) {
        for (int j = 0; j < 256; ++j) {
            // With d = 2, entry 64 has phi = pi, so its offset is about 0 in x and -c in y.
            const double phi = j * 2 * kPi * (1.0 / 256) * d;
            m_offsetX[j] = -(std::sin(phi) * c);
            m_offsetY[j] = std::cos(phi) * c;
        }
        m_tableTurbulence = d;
        m_tableDisplacement = c;
    }
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    BYTE* const bits = m_output.GetBits();
    const double inverse = 1 / b;
    ForEachStoredRow(H, static_cast<size_t>(W) * 64, [&](int y) {
        BYTE* row = bits + static_cast<size_t>(y) * W * 4;
        for (int x = 0; x < W; ++x, row += 4) {
            const double n = PerlinNoise2(m_tables, x * inverse, y * inverse);
            // Noise from -1 to 1 maps to 0 to 254, with 0 landing on 127; the clamp keeps values
            // beyond that range inside the 256 entries.
            int k = static_cast<int>((n + 1) * 127);
            k = k > 255 ? 255 : k < 0 ? 0 : k;
            SampleBilinearClamped(*in, x + m_offsetX[k], y + m_offsetY[k], row);
        }
    });
    return 1;
}

void CGraphTurbulence::ResetParams()
{
    SetParamValue(kScale, 35.625);
    SetParamValue(kDisplacement, 34.375);
    SetParamValue(kTurbulence, 100);
}

int CGraphTurbulence::OnButton(int index, int)
{
    if (index == kReset)
        ResetParams();
    return 1;
}

// Turbulence 2 -------------------------------------------------------------------------

CGraphTurbulence2::CGraphTurbulence2()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Add more complex Angular Turbulence to the image";
    AddParameter(u"Scale", 17.5, 0, 100, kParamSlider, 0);
    AddParameter(u"Amount", 46.25, 0, 100, kParamSlider, 0);
    AddParameter(u"Turbulence Seed", 18.125, 0, 100, kParamSlider, 0);
    AddParameter(u"Angle", 0, 0, 180, kParamSlider, 0);
    AddParameter(u"Ripples W / H Ratio", 1, 0, 1, kParamSlider, 0);
    AddParameter(u"Large Distortion", 0, 0, 1, kParamOnOff, 0);
    InitPerlinTables(m_tables);
}

int CGraphTurbulence2::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double s = m_view.scale;
    const float E = static_cast<float>(ParamWithin(*this, kScale, 0, 100) * 10 * s);
    if (!(E >= 0.1f))
        return 1;
    // The floor of 0.01 keeps the division by r * E below from reaching zero.
    const float r = std::max(static_cast<float>(ParamWithin(*this, kRatio, 0, 1)), 0.01f);
    // Seed 0 gives exactly 1, which selects the plain noise branch below; 100 gives 11.
    const float F = static_cast<float>(ParamWithin(*this, kSeed, 0, 100) * 0.01 * 10 + 1);
    const float theta = static_cast<float>(ParamWithin(*this, kAngle, 0, 180) * kPi * (1.0 / 180));
    const double reach = IsParamOn(kLarge) ? 500 : 100;
    // At view scale 1 the default Amount reaches 46.25 pixels per unit of noise, or 231.25 with
    // Large Distortion on.
    const float A = static_cast<float>(reach * ParamWithin(*this, kAmount, 0, 100) * 0.01 * s);
    const float ct = cosf(theta), st = sinf(theta);
    const float alongQ = 1 / (r * E), alongR = 1 / E;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    BYTE* const bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 128, [&](int y) {
        BYTE* row = bits + static_cast<size_t>(y) * W * 4;
        const float fy = static_cast<float>(y);
        for (int x = 0; x < W; ++x, row += 4) {
            const float fx = static_cast<float>(x);
            // R runs along the chosen angle and Q across it. A ratio below 1 shortens the noise
            // across the angle only: 0.5 halves its length there.
            const float Q = (fx * -st + fy * ct) * alongQ;
            const float R = (fx * ct + fy * st) * alongR;
            double nx, ny;
            // The two reads are half a noise unit apart on different axes, so that the x and y
            // offsets differ.
            if (F == 1) {
                nx = PerlinNoise3(m_tables, R + 0.5, Q, 1);
                ny = PerlinNoise3(m_tables, R, Q + 0.5, 1);
            } else {
                nx = PerlinTurbulence3(m_tables, R + 0.5, Q, F, 1);
                ny = PerlinTurbulence3(m_tables, R, Q + 0.5, F, 1);
            }
            SampleBilinearClamped(*in, x + A * nx, y + A * ny, row);
        }
    });
    return 1;
}

// The ratio and Large Distortion keep their values.
void CGraphTurbulence2::ResetParams()
{
    SetParamValue(kScale, 17.5);
    SetParamValue(kAmount, 46.25);
    SetParamValue(kSeed, 18.125);
    SetParamValue(kAngle, 0);
}

} // namespace torvane
