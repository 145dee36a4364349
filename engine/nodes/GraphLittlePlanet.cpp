/*
 * Bends a panorama into a round planet, or its inverse, by an inverse stereographic projection:
 * each output pixel becomes a direction on a sphere, which picks the point of the panorama to
 * sample. Process fills the output from the input, reads the parameters and, if asked, blends the
 * left and right edges in a separate bitmap so that the seam closes. The row loop then reads only
 * that source and writes only the output, so no sample sees a pixel already bent.
 */
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphRemapNodes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeResize.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Constants.h"
#include "platform/imaging/KitEffects.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

BYTE* PixelOf(BYTE* bits, int w, int x, int y)
{
    return bits + (static_cast<size_t>(y) * w + x) * 4;
}

// The right c columns fade into the mirror image of the left ones, so the
// last column equals the first.
void MirrorEdges(CQuickBitmap& image, int c)
{
    const int w = image.GetWidth();
    BYTE* bits = image.GetBits();
    ForEachStoredRow(image.GetHeight(), static_cast<size_t>(c) * 4, [&](int y) {
        for (int j = w - c; j < w; ++j) {
            // The old pixel's weight falls to 0 at the last column: with c = 4 it is 0.75, 0.5,
            // 0.25, 0. EdgeWidth keeps c within a third of the width, so the columns mirrored from
            // are not written here.
            const double f = static_cast<double>(w - 1 - j) / c;
            BYTE* p = PixelOf(bits, w, j, y);
            const BYTE* m = PixelOf(bits, w, w - 1 - j, y);
            for (int k = 0; k < 4; ++k)
                p[k] = static_cast<BYTE>(static_cast<int>(m[k] * (1 - f) + p[k] * f));
        }
    });
}

// The right c columns laid over the left ones, fading out to the right; then
// the picture without them, stretched back to its width.
void OverlapEdges(CGraphNode& node, CQuickBitmap& image, int c)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    BYTE* bits = image.GetBits();
    ForEachStoredRow(h, static_cast<size_t>(c) * 4, [&](int y) {
        for (int j = 0; j < c; ++j) {
            BYTE* p = PixelOf(bits, w, j, y);
            const BYTE* r = PixelOf(bits, w, w - c + j, y);
            // The strip is composited by its own alpha and fades with j: opaque and with c = 4 it
            // weighs 1, 0.75, 0.5, 0.25. Column 0 thus shows column w - c, which continues the
            // last column the cut keeps.
            const double hOpacity = (1 - static_cast<double>(j) / c) * r[3] / 255.0;
            const double l = p[3] / 255.0;
            const double o = (1 - hOpacity) * l + hOpacity;
            // Both pixels are transparent, and dividing by o would be dividing by zero.
            if (!(o > 0))
                continue;
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<BYTE>(std::min(255.0, (r[k] * hOpacity + p[k] * l * (1 - hOpacity)) / o));
            p[3] = static_cast<BYTE>(std::min(1.0, o) * 255);
        }
    });
    CQuickBitmap cut;
    cut.Create(w - c, h);
    for (int y = 0; y < h; ++y)
        std::copy_n(PixelOf(bits, w, 0, y), static_cast<size_t>(w - c) * 4, PixelOf(cut.GetBits(), w - c, 0, y));
    MakeResizedCopy(&node, &image, &cut, w, h);
}

// Clamped neighbour indices of the bicubic sample about v in 0 .. size - 1.
void CubicTaps(double v, int size, int taps[4])
{
    const int f = static_cast<int>(std::floor(v));
    taps[0] = v < 1 ? 0 : f - 1;
    taps[1] = f;
    // Near the far end the last index taken is repeated: with size 5, v = 1.5 gives 0, 1, 2, 3 and
    // v = 2.5 gives 1, 2, 3, 3.
    taps[2] = v < size - 2 ? f + 1 : taps[1];
    taps[3] = v < size - 3 ? f + 2 : taps[2];
}

void SampleBicubic(const BYTE* bits, int w, int h, double sx, double sy, BYTE* out)
{
    // NaN is caught first, since clamp lets it through and its conversion to an index is
    // undefined. The clamp then keeps the taps inside the picture.
    sx = std::isnan(sx) ? 0 : std::clamp(sx, 0.0, static_cast<double>(w - 1));
    sy = std::isnan(sy) ? 0 : std::clamp(sy, 0.0, static_cast<double>(h - 1));
    int xs[4], ys[4];
    CubicTaps(sx, w, xs);
    CubicTaps(sy, h, ys);
    double wx[4], wy[4];
    is6_CubicWeights(sx - std::floor(sx), wx);
    is6_CubicWeights(sy - std::floor(sy), wy);
    double sums[3] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const BYTE* p = bits + (static_cast<size_t>(ys[j]) * w + xs[i]) * 4;
            const double weight = wx[i] * wy[j];
            for (int k = 0; k < 3; ++k)
                sums[k] += p[k] * weight;
        }
    // The alpha byte is not written, so the output keeps the one it had before sampling.
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<BYTE>(std::clamp(static_cast<int>(sums[k] + 0.5), 0, 255));
}

} // namespace

CGraphLittlePlanet::CGraphLittlePlanet()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"The Little Planet effect. Please set the preview zoom to Fit to Screen. If Zoomed In the image "
                    u"will not correspond to the actual effect that will be exported";
    AddParameter(u"Little Planet|Inverse", 0, 0, 1, kParamSelector, 0);
    AddParameter(u"Zoom", 10, 10, 100, kParamSlider, 0);
    AddParameter(u"Compress Horizon", 0, 0, 1, kParamSlider, 0);
    AddParameter(u"Blend Edges", 30, 0, 100, kParamSlider, 0);
    AddParameter(u"Mirror Edges|Overlap Edges", 1, 0, 1, kParamSelector, 0);
    AddParameter(u"Rotation", 0, 0, 360, kParamSlider, 0);
    AddParameter(u"The effect correctly displays only if the Zoom is in Fit to Screen mode", 0, 0, 100,
                 kParamInfoText, 0);
}

// Distance from the centre to the horizon in picture heights: zoom 10 gives 0.11, 90 gives 1. From
// 100 on it is 10, as at 99, which avoids a division by zero.
double CGraphLittlePlanet::ZoomFactor(double zoom)
{
    return zoom >= 100 ? 10 : 10 / (100 - zoom);
}

// Whole percents of a third of the width: blend 30 at width 900 gives 90 columns. A blend below 1
// gives 0, so Process tests the width as well.
int CGraphLittlePlanet::EdgeWidth(double blend, int width)
{
    return std::min(width, static_cast<int>(std::trunc(blend) * (width / 3) * 0.01));
}

int CGraphLittlePlanet::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    m_mode = ParamItem(*this, kMode, 1);
    m_zoom = ParamWithin(*this, kZoom, 10, 100);
    m_compress = ParamWithin(*this, kCompressHorizon, 0, 1);
    m_blend = ParamWithin(*this, kBlendEdges, 0, 100);
    m_edgeMode = ParamItem(*this, kEdgeMode, 1);
    m_rotation = ParamWithin(*this, kRotation, 0, 360);
    m_inverse = m_mode == 1;

    const int W = in->GetWidth(), H = in->GetHeight();
    CQuickBitmap blended;
    const CQuickBitmap* source = in;
    const int c = EdgeWidth(m_blend, W);
    if (m_blend > 0 && c > 0) {
        blended.CopyFrom(*in);
        if (m_edgeMode == kMirrorEdges)
            MirrorEdges(blended, c);
        else
            OverlapEdges(*this, blended, c);
        source = &blended;
    }

    const double cx = (W - 1) / 2.0, cy = (H - 1) / 2.0;
    const double g = ZoomFactor(m_zoom);
    // The projection is centred on a pole: source row 0 gathers round the middle at -90 degrees,
    // the last row at +90.
    const double phi1 = m_inverse ? kPi / 2 : -kPi / 2;
    const double sinPhi1 = std::sin(phi1), cosPhi1 = std::cos(phi1);
    const double rotation = m_rotation * kPi / 180;
    const double K = m_compress;
    const BYTE* bits = source->GetBits();
    BYTE* out = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 128, [&](int y) {
        BYTE* row = out + static_cast<size_t>(y) * W * 4;
        const double dy = y - cy;
        for (int x = 0; x < W; ++x) {
            const double dx = x - cx;
            const double rho = std::sqrt(dx * dx + dy * dy);
            // At rho = (H - 1) * g the angle is 90 degrees, the horizon: with H = 1001 and zoom 90
            // that is 1000 pixels from the centre.
            const double angle = 2 * std::atan2(rho, (H - 1) * g);
            const double sinC = std::sin(angle), cosC = std::cos(angle);
            const double lambda = std::atan2(sinC * dx, cosPhi1 * rho * cosC - sinC * sinPhi1 * dy);
            // At the centre (rho 0) this is not a number: the sample falls on row 0.
            const double phi = std::asin(sinC * dy * cosPhi1 / rho + cosC * sinPhi1);
            // Rotation can pass the right edge, so the column wraps: with W = 1001, lambda 0 and
            // 270 degrees give 1250, hence column 250.
            const double sx = std::fmod((lambda + rotation) * cx / kPi + cx, W - 1);
            double v = phi * (2 / kPi) * cy;
            if (K > 0) {
                // Only rows past the middle are pushed outward, the farther the more: with H =
                // 1001 and K = 1, v = 50 becomes about 62. SampleBicubic clamps what overshoots.
                double q = ((v + cy) / H - 0.5) * K * 10;
                if (q < 0)
                    q = 0;
                v = v * (1 + q * q);
            }
            SampleBicubic(bits, W, H, sx, v + cy, row + x * 4);
        }
    });
    return 1;
}

void CGraphLittlePlanet::ResetParams()
{
    // Indexed in the order of the AddParameter calls; the info text at index 6 is left out.
    static constexpr double kDefaults[] = {0, 10, 0, 30, 1, 0};
    for (int i = 0; i < 6; ++i)
        SetParamValue(i, kDefaults[i]);
}

} // namespace torvane
