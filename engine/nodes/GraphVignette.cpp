/*
 * Each colour channel is multiplied by a factor that falls with the squared distance from the
 * picture's centre, while a tint share of its original value is kept out of that falloff. Process
 * edits the copy in m_output pixel by pixel and leaves alpha alone. A second, lopsided falloff can
 * replace part of the first in the channel with the largest tint. Distances are relative to the
 * picture's own size, so the view scale is not needed.
 */
#include "engine/nodes/GraphVignette.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeRowLoops.h"

namespace torvane {

CGraphVignette::CGraphVignette()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Add Vignette Effect";
    AddParameter(u"Vignette Amount", 100, 0, 100, kParamSlider, 0);
    AddParameter(u"Edge Tint", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Red", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Green", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Blue", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Diagonal Colorize", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Black", 0, 0, 1, kParamButton, 0);
}

int CGraphVignette::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const double A = ParamWithin(*this, kAmount, 0, 100) * 0.01;
    if (A <= 0)
        return 1;
    const double tR = ParamWithin(*this, kRed, 0, 100) * 0.01;
    const double tG = ParamWithin(*this, kGreen, 0, 100) * 0.01;
    const double tB = ParamWithin(*this, kBlue, 0, 100) * 0.01;
    const double g = ParamWithin(*this, kDiagonal, 0, 100) * 0.01;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    const int l = H / 2, m = W / 2;
    // Squared half diagonal, in 64 bits so that large sides do not overflow. For 400 x 300 it is
    // 62500, so at full Amount the factor is 1 in the centre and 0 at pixel (0, 0).
    const long long o = static_cast<long long>(l) * l + static_cast<long long>(m) * m;
    // A 1 x 1 picture has no distance to its edges: it keeps its colour.
    const double perDistance = o > 0 ? 1.0 / o * A : 0;
    // The channel whose tint is strictly the largest: 0 red, 1 green, 2 blue, -1 none.
    int largest = -1;
    // Strict comparisons leave ties at -1, and the diagonal setting then changes nothing, as when
    // all tints are 0.
    if (tR > tG && tR > tB)
        largest = 0;
    else if (tG > tR && tG > tB)
        largest = 1;
    else if (tB > tR && tB > tG)
        largest = 2;

    BYTE* const bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 4, [&](int y) {
        BYTE* p = bits + static_cast<size_t>(y) * W * 4;
        const long long u = y - l;
        for (int x = 0; x < W; ++x, p += 4) {
            const long long v = x - m;
            const double f = 1 - static_cast<double>(u * u + v * v) * perDistance;
            double fR = f, fG = f, fB = f;
            if (g > 0) {
                // D is 1 at stored pixel (0, 0) and falls to about 1 - 2 * A at the opposite
                // corner, so it can be negative before ByteOf.
                const double D = 1 - static_cast<double>(u * (u + l) + v * (v + m)) * perDistance;
                const double e = f * (1 - g);
                if (largest == 0) {
                    fR = D * g + e;
                    if (tG > tB)
                        fG = f * g + e;
                    else
                        fB = f * g + e;
                } else if (largest == 1) {
                    fG = D * g + e;
                    if (tR > tB)
                        fR = fB * g + e;
                    else
                        fB = fB * g + e;
                } else if (largest == 2) {
                    fB = D * g + e;
                    if (tR > tG)
                        fR = fB * g + e;
                    else
                        fG = fB * g + e;
                }
            }
            // With a tint of 0.4 and a factor of 0, a red of 200 keeps 80.
            p[2] = ByteOf(p[2] * (1 - tR) * fR + p[2] * tR);
            p[1] = ByteOf(p[1] * (1 - tG) * fG + p[1] * tG);
            p[0] = ByteOf(p[0] * (1 - tB) * fB + p[0] * tB);
        }
    });
    return 1;
}

void CGraphVignette::ResetParams()
{
    // Relies on the tints and the diagonal being consecutive in Param; Amount is kept.
    for (int i = kRed; i <= kDiagonal; ++i)
        SetParamValue(i, 0);
}

int CGraphVignette::OnButton(int index, int)
{
    if (index == kBlack)
        ResetParams();
    return 1;
}

} // namespace torvane
