/*
 * Computes two kinds of gradient pixel by pixel. The first node replaces the colour bytes with a
 * blend of two colours and leaves alpha alone; the second leaves the colours and writes its
 * gradient into alpha. Both turn a pixel's place into a position that runs from 0 to 1, bend or
 * stretch it by the non-linearity, and then write bytes. Each ends by scaling the finished output
 * down into the node's preview, so that step must follow the pixel loop.
 */
#include "engine/nodes/GraphGradientNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeResize.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

} // namespace

// Fits the picture into 64 by 40 with its proportions kept. A square gives 40 by 40; at 2000 by
// 1000 the width would be 80, so it becomes 64 by 32. The output must have a height above zero.
void MakeGradientPreview(CGraphNode& node, const CQuickBitmap& output)
{
    const double aspect = static_cast<double>(output.GetWidth()) / output.GetHeight();
    int w = static_cast<int>(aspect * 40), h = 40;
    if (w > 64) {
        w = 64;
        h = static_cast<int>(64 / aspect);
    }
    MakeResizedCopy(&node, &node.m_preview, &output, w, h);
}

// Gradient -------------------------------------------------------------------------------

CGraphGradient::CGraphGradient()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"This is a sample";
    AddParameter(u"Linear|Radial|Square|Cone", 0, 0, 3, kParamSelector, 0);
    AddParameter(u"Angle", 0, 0, 180, kParamSlider, 0);
    AddParameter(u"Non-Linearity", 0, 0, 0.5, kParamSlider, 0);
    AddParameter(u"Color 1", 16777215, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Color 2", 0, 0, 16777215, kParamColor, 9868167);
    AddParameter(u"Swap Colors", 0, 0, 1, kParamOnOff, 0);
}

int CGraphGradient::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    const int shape = ItemWithin(*this, kShape, 0, 3);
    double a = ParamWithin(*this, kAngle, 0, 180);
    double d = ParamWithin(*this, kNonLinearity, 0, 0.5);
    // At 0.5 the slope 1 / (1 - 2d) would divide by zero: a nearly hard edge instead.
    if (d == 0.5)
        d = 0.4999;
    COLORREF c1 = ColourParam(*this, kColour1), c2 = ColourParam(*this, kColour2);
    if (IsParamOn(kSwap))
        std::swap(c1, c2);
    // Linear angles above 90 are worked out as their mirror image, which keeps sine and cosine
    // positive and the table index from going negative. Replacing d by 1 - d also reverses the
    // colours: at 135 degrees with d = 0, a is 45, d is 1 and k is -1, so t runs as 1 - i / L.
    const bool mirrored = shape == kLinear && a > 90;
    if (mirrored) {
        a = 180 - a;
        d = 1 - d;
    }
    const double theta = a * kPi * (1.0 / 180);
    // Squeezes the whole change into the stretch from d to 1 - d. With d = 0.25, k is 2, so
    // position 0.25 gives t = 0 and 0.75 gives t = 1.
    const double k = 1 / (1 - 2 * d);
    const double tanTheta = std::tan(theta);
    // The picture's extent along the gradient, equal to W * sin + H * cos for angles up to 90. At
    // 400 by 300 it is 300 for angle 0 and 400 for 90, where the tangent is unusable and the width
    // is taken directly.
    const double L = a != 90 ? std::fabs(W * tanTheta + (tanTheta >= 0 ? H : -H)) / std::sqrt(tanTheta * tanTheta + 1)
                             : static_cast<double>(W);
    // Half the longer side, so radial and unrotated square gradients reach position 1 at the
    // longer side's edges and go beyond it in the corners of a radial one.
    const double R0 = std::max(W / 2.0, H / 2.0);
    const double cx = W / 2.0, cy = H / 2.0;
    const double sinT = std::sin(theta), cosT = std::cos(theta);
    const PixelColour from(c1);
    const PixelColour to(c2);

    // t = 0 gives the first colour and t = 1 the second. Alpha is not written.
    auto blend = [&](double t, BYTE* p) {
        for (int c = 0; c < 3; ++c)
            p[c] = ByteOf((1 - t) * from.c[c] + t * to.c[c]);
    };
    // Linear and square gradients depend on a whole number of pixels per
    // pixel (the projection, or the larger of the two distances), so their
    // colours come from a table over that number.
    std::vector<BYTE> table;
    // The divisor turns the whole number into a position, using the same formula as the direct
    // blends below.
    auto colours = [&](long count, double divisor) {
        table.resize(static_cast<size_t>(count) * 3);
        for (long i = 0; i < count; ++i)
            blend((i / divisor - d) * k, &table[static_cast<size_t>(i) * 3]);
    };
    // The linear table reaches the projection of the far corner. The square one reaches the full
    // diagonal, more than the half diagonal that a pixel can lie from the centre.
    if (shape == kLinear)
        colours(static_cast<long>((W - 1) * sinT + (H - 1) * cosT) + 2, L);
    else if (shape == kSquare)
        colours(static_cast<long>(std::hypot(W, H)) + 2, R0);
    // Usable only for linear and square shapes; for the others the table is empty and there is no
    // entry to clamp to.
    auto fromTable = [&](long i, BYTE* p) {
        const long last = static_cast<long>(table.size() / 3) - 1;
        const BYTE* c = &table[static_cast<size_t>(std::clamp<long>(i, 0, last)) * 3];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
    };

    BYTE* const bits = m_output.GetBits();
    // Rows share only values that are fixed by now, the table included, and each writes its own
    // pixels, so their order does not matter.
    ForEachStoredRow(H, static_cast<size_t>(W) * 16, [&](int y) {
        BYTE* p = bits + static_cast<size_t>(y) * W * 4;
        for (int x = 0; x < W; ++x, p += 4) {
            switch (shape) {
            case kLinear: {
                const int xm = mirrored ? W - 1 - x : x;
                fromTable(static_cast<int>(xm * sinT + y * cosT), p);
                break;
            }
            case kRadial:
                blend((std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / R0 - d) * k, p);
                break;
            case kSquare: {
                // Turns the offset from the centre by the angle; the larger of the two distances
                // then makes the lines of equal colour squares.
                const int u = static_cast<int>(std::fabs((x - cx) * cosT - (y - cy) * sinT));
                const int v = static_cast<int>(std::fabs((x - cx) * sinT + (y - cy) * cosT));
                fromTable(std::max(u, v), p);
                break;
            }
            default: {
                const double dx = x - cx, dy = y - cy;
                double phi;
                if (dx != 0) {
                    // atan covers only half a turn, so the sign of dx picks the half. An offset of
                    // (1, 1) gives 45 + 180 = 225, and (-1, 1) gives -45 + 360 = 315; directly
                    // between them dx is 0 and the angle is 270.
                    phi = std::atan(dy / dx) * (180 / kPi);
                    if (dx > 0)
                        phi += 180;
                    while (phi < 0)
                        phi += 360;
                } else {
                    phi = dy > 0 ? 270 : 90;
                }
                phi += a;
                while (phi > 360)
                    phi -= 360;
                // Folds the turn in half, so 270 counts as 90 and gives position 0.5. Both sides
                // of the cone meet in the same colour, without a seam.
                blend(((phi > 180 ? 360 - phi : phi) / 180 - d) * k, p);
            }
            }
        }
    });
    MakeGradientPreview(*this, m_output);
    m_notYetRun = 0;
    return 1;
}

void CGraphGradient::ResetParams()
{
    const double values[] = {0, 0, 0, 0, 16777215, 1};
    for (int i = 0; i < 6; ++i)
        SetParamValue(i, values[i]);
}

// Gradient Mask -------------------------------------------------------------------------

CGraphGradient2::CGraphGradient2()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Add Gradient Mask to Alpha Channel";
    AddParameter(u"Linear|Bi-Linear|Radial", 1, 0, 2, kParamSelector, 0);
    AddParameter(u"Center X", 0, -50, 50, kParamSlider, 0);
    AddParameter(u"Center Y", 0, -50, 50, kParamSlider, 0);
    AddParameter(u"Angle", 0, 0, 360, kParamSlider, 0);
    AddParameter(u"Gradient Length", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Non-Linearity", 0, -1, 1, kParamSlider, 0);
    AddParameter(u"Negative", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"You need to zoom to 1:1 to see the correct scale of the gradient.", 0, 0, 1, kParamInfoText, 0);
}

// Only alpha changes. It is full where the position q is 0 and fades to 0 where q reaches 1;
// Negative swaps the two.
int CGraphGradient2::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int W = m_output.GetWidth(), H = m_output.GetHeight();
    const int shape = ItemWithin(*this, kShape, 0, 2);
    // The sliders are percentages away from the middle: -50 gives 0, 0 gives 0.5 and 50 gives 1.
    const double fx = ParamWithin(*this, kCentreX, -50, 50) * 0.01 + 0.5;
    const double fy = ParamWithin(*this, kCentreY, -50, 50) * 0.01 + 0.5;
    const double alpha = shape == kRadial ? 0 : ParamWithin(*this, kAngle, 0, 360) * kNodeAnglePi * (1.0 / 180);
    double r = ParamWithin(*this, kLength, 0, 100) * 0.01;
    // The zero-length exit below leaves linear gradients out, so they get a tiny length here to
    // keep G above zero.
    if (shape == kLinear && r < 0.001)
        r = 0.001;
    const double v = ParamWithin(*this, kNonLinearity, -1, 1);
    const bool negative = IsParamOn(kNegative);

    const double Cx = W * fx, Cy = (1 - fy) * H;
    // V points from the centre to where the gradient ends, scaled by width and height separately.
    // At angle 0, a width of 400 and half length, it is (200, 0) and G is 200.
    const double Vx = (std::cos(alpha) * r + fx) * W - Cx;
    const double Vy = (1 - (std::sin(alpha) * r + fy)) * H - Cy;
    const double G = std::sqrt(Vx * Vx + Vy * Vy);
    // With no length each pixel counts as past the end, the same alpha that q = 1 would give, and
    // the divisions by G are avoided.
    if (G == 0 && shape != kLinear) {
        m_preview.Fill(negative ? 0xFFFFFF : 0, 255);
        m_output.SetAlpha(negative ? 255 : 0);
        m_notYetRun = 0;
        return 1;
    }
    const double aspect = static_cast<double>(H) / W;

    BYTE* const bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 8, [&](int y) {
        BYTE* p = bits + static_cast<size_t>(y) * W * 4;
        for (int x = 0; x < W; ++x, p += 4) {
            double q = 0;
            if (shape == kRadial) {
                // Dividing by the aspect makes an ellipse that follows the picture's shape: at 400
                // by 200 and half length, G is 200 across but the vertical radius is 100.
                const double ly = static_cast<int>(y - Cy) / (aspect * G);
                const double lx = static_cast<int>(x - Cx) / G;
                q = std::sqrt(lx * lx + ly * ly);
            } else if (G != 0) {
                // Projects the offset from the centre onto V in units of its length. Pixels behind
                // the centre come out negative: linear gradients clamp them to 0, bi-linear ones
                // mirror them.
                q = ((y - Cy) * Vy / G + (x - Cx) * Vx / G) / G;
                if (shape == kBiLinear)
                    q = std::fabs(q);
            }
            q = std::clamp(q, 0.0, 1.0);
            // Positive values hold the gradient back near the centre: at v = 0.5 the curve is q *
            // q, so 0.5 becomes 0.25. Negative values do the opposite, and at v = -0.5 the same
            // 0.5 becomes 0.75. Both curves keep 0 and 1 in place.
            if (v > 0) {
                q = q * q * 2 * v + (1 - 2 * v) * q;
            } else if (v < 0) {
                const double e = -2 * v;
                q = (1 - (1 - q) * (1 - q)) * e + (1 - e) * q;
            }
            // Needed again because a strong curve overshoots: with v = 1, q = 0.25 becomes -0.125.
            q = std::clamp(q, 0.0, 1.0);
            p[3] = static_cast<BYTE>(negative ? static_cast<int>(q * 255) : static_cast<int>((1 - q) * 255));
        }
    });
    MakeGradientPreview(*this, m_output);
    // The gradient exists only in alpha, so the preview, once scaled, is turned into a grey
    // picture of it.
    m_preview.AlphaToGrey();
    m_notYetRun = 0;
    return 1;
}

void CGraphGradient2::ResetParams()
{
    SetParamValue(kShape, 0);
    SetParamValue(kCentreX, 50);
    SetParamValue(kCentreY, 50);
    SetParamValue(kAngle, 0);
    SetParamValue(kLength, 50);
    SetParamValue(kNegative, 0);
}

} // namespace torvane
