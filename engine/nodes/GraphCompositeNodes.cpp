/*
 * Works out two two-input pictures pixel by pixel: one swaps in a new alpha channel, the other
 * cross-fades by position. Both ProcessPair methods refuse inputs of different size, copy A into
 * m_output and then rewrite its bytes in place, reading B at the same byte offset, which is why
 * the sizes must match. The blend also keeps A's weight per pixel as a grey mask, which
 * MakeThumbnail shrinks into the node's preview. The constructors add parameters in the order of
 * the Param enums, since those values are the indexes used to read them.
 */
#include "engine/nodes/GraphCompositeNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/NodeInputs.h"
#include "engine/nodes/NodePixels.h"
#include "platform/framework/Constants.h"
#include "platform/imaging/KitOperations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

// Merge Alpha -------------------------------------------------------------------------------

CGraphAlphaMerge::CGraphAlphaMerge()
{
    ApplyNodeRow(*this, kTypeId);
    m_description =
        u"Merge Input RGB image A with an Alpha Channel that is obtained from the Image B by various methods.";
    AddParameter(u"Get Alpha Channel from:", 0, 0, 3, kParamLabel, 0);
    // The last item has never had a meaning of its own: the range ends at "Alpha Channel".
    AddParameter(u"Intensity |Red Channel |Green Channel |Blue Channel |Alpha Channel|Alpha + Alpha", 0, 0, 4,
                 kParamSelector, 0);
}

int CGraphAlphaMerge::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckSameSizeInputs(*this, a, b))
        return 0;
    m_output.CopyFrom(*a);
    const int source = ListIndex(*this, kSource);
    // An index outside the five sources leaves the plain copy of A and still counts as a
    // successful run.
    if (source < kIntensity || source > kAlpha)
        return 1;
    // Serves for B's rows as well as the output's, because the size check has made the widths
    // equal.
    const size_t rowBytes = static_cast<size_t>(m_output.GetWidth()) * 4;
    const BYTE* bBits = b->GetBits();
    ForEachIndexedRow(m_output, [&](int y, BYTE* out, int width) {
        const BYTE* p = bBits + y * rowBytes;
        for (int x = 0; x < width; ++x, p += 4, out += 4) {
            switch (source) {
            case kIntensity: {
                // Bytes run blue, green, red, so p[1] is green with the largest weight. The sum is
                // cut, not rounded: pure red 255 gives 54.2 and an alpha of 54.
                const double luma = (0.7152 * p[1] + 0.2126 * p[2]) + 0.0722 * p[0];
                out[3] = static_cast<BYTE>(luma > 255 ? 255 : static_cast<int>(luma));
                break;
            }
            case kRed: out[3] = p[2]; break;
            case kGreen: out[3] = p[1]; break;
            case kBlue: out[3] = p[0]; break;
            default: out[3] = p[3]; break;
            }
        }
    });
    return 1;
}

POINT CGraphAlphaMerge::GetInputPinPos(int which)
{
    return BottomInputPinPos(*this, which);
}

POINT CGraphAlphaMerge::GetOutputPinPos()
{
    return UpperOutputPinPos(*this);
}

// Gradient Blend ----------------------------------------------------------------------------

CGraphGradientBlend::CGraphGradientBlend()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Blend two images using gradient";
    // "Opacity" is stored and shown but has never taken part in the blend.
    AddParameter(u"Opacity", 0, 0, 100, kParamSlider, 0);
    AddParameter(u"Swap Layers", 0, 0, 1, kParamOnOff, 0);
    AddParameter(u"Gradient", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"Linear|Bi-Linear|Radial", 0, 0, 2, kParamSelector, 0);
    AddParameter(u"Center X", 0, -50, 50, kParamSlider, 0);
    AddParameter(u"Center Y", 0, -50, 50, kParamSlider, 0);
    AddParameter(u"Angle", 0, 0, 360, kParamSlider, 0);
    AddParameter(u"Gradient Length", 50, 0, 100, kParamSlider, 0);
    AddParameter(u"Non-Linearity", 0, -1, 1, kParamSlider, 0);
    AddParameter(u"You need to zoom to 1:1 to see the correct scale of the gradient.", 0, 0, 1, kParamInfoText, 0);
}

void CGraphGradientBlend::ResetParams()
{
    // The two label rows are left out because they carry only text. Length is set apart since its
    // default is 50, not 0.
    for (int index : {kOpacity, kSwap, kGradient, kCenterX, kCenterY, kAngle, kNonLinearity})
        SetParamValue(index, 0);
    SetParamValue(kLength, 50);
}

int CGraphGradientBlend::SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double,
                                        double, double, double, double)
{
    // The whole chain of tests is the condition, so a single zero dimension gives 0 and four
    // non-zero ones give 1; the view rectangle and scale play no part.
    return fullWidth == 0 || fullHeight == 0 || imageWidth == 0 || imageHeight == 0 ? 0 : 1;
}

namespace {

// The thumbnail's size: the image's aspect inside a square of kThumbnailSide.
SIZE ThumbnailSize(int width, int height)
{
    const int side = CGraphGradientBlend::kThumbnailSide;
    const double ratio = static_cast<double>(width) / height;
    // Height is tried at the full side first, then width if that overflows: 600 × 300 gives 80 ×
    // 40, which becomes 40 × 20, while 300 × 600 gives 20 × 40 at once.
    int pw = static_cast<int>(ratio * side);
    int ph = side;
    if (pw > side) {
        pw = side;
        ph = static_cast<int>(side / ratio);
    }
    // A very narrow or flat image would truncate to 0 pixels on one side, as 1 × 100 does, so both
    // sides are at least 1.
    return SIZE{std::max(pw, 1), std::max(ph, 1)};
}

} // namespace

void CGraphGradientBlend::MakeThumbnail(const BYTE* mask, int width, int height)
{
    const SIZE size = ThumbnailSize(width, height);
    const int pw = size.cx;
    const int ph = size.cy;
    CQuickBitmap8 small;
    small.Create(pw, ph);
    // The mask has one byte per pixel and no row padding, so each pitch equals its width.
    _is6_ResizeImage(mask, static_cast<UINT>(width), static_cast<UINT>(height), static_cast<UINT>(width),
                     small.GetBits(), static_cast<UINT>(pw), static_cast<UINT>(ph), static_cast<UINT>(pw), 1,
                     IS6_RESIZE_BICUBIC, 0);
    m_preview.FromGrey8(small.GetBits(), pw, ph);
    m_thumbnailStale = 0;
}

int CGraphGradientBlend::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckSameSizeInputs(*this, a, b))
        return 0;
    const int w = a->GetWidth();
    const int h = a->GetHeight();
    m_output.CopyFrom(*a);
    const bool swap = IsParamOn(kSwap) != 0;
    const int type = ListIndex(*this, kGradient);
    // Maps -50..50 to a fraction 0..1 of the image, so 0 is the middle.
    const double fx = GetClampedParam(*this, kCenterX) * 0.01 + 0.5;
    const double fy = GetClampedParam(*this, kCenterY) * 0.01 + 0.5;
    // Converts degrees to radians. A radial gradient drops the angle so that its vector lies flat
    // and L is simply the width times the length.
    const double angle = type == kRadial ? 0 : GetClampedParam(*this, kAngle) * kNodeAnglePi * 0.005555555555555556;
    double len = GetClampedParam(*this, kLength) * 0.01;
    // The linear formula divides by L, so its length may not reach 0; the other two types handle a
    // zero L further down.
    if (type == kLinear && len < 0.001)
        len = 0.001;
    const double nl = GetClampedParam(*this, kNonLinearity);
    const double W = w, H = h;

    const double cx = W * fx;
    // Rows are counted against Center Y: a value of 50 gives fy = 1 and cy = 0, the first stored
    // row.
    const double cy = (1 - fy) * H;
    // The gradient vector is scaled by width and height separately, so it follows the image's
    // aspect. At 400 × 200, 45 degrees and length 50 it is about (141, -71), and L is about 158.
    const double dx = W * (std::cos(angle) * len + fx) - cx;
    const double dy = (1 - (std::sin(angle) * len + fy)) * H - cy;
    const double L = std::sqrt(dx * dx + dy * dy);

    const bool thumbnail = w < kThumbnailMaxWidth;
    // With no length each pixel would already lie past the end of the gradient, and dividing by L
    // would fail. The result is therefore B whole, or A when swapped, with a plain thumbnail to
    // match: black for B, white for A.
    if (L == 0 && (type == kBiLinear || type == kRadial)) {
        if (!swap)
            m_output.CopyFrom(*b);
        const SIZE size = ThumbnailSize(w, h);
        m_preview.Create(size.cx, size.cy);
        m_preview.Fill(swap ? 0xFFFFFF : 0, 255);
        m_thumbnailStale = 0;
        return 1;
    }

    const double Du = (1 / L) * dx;
    const double Dv = (1 / L) * dy;
    // A stored type outside the list blends nothing and leaves a black thumbnail.
    std::vector<BYTE> mask(thumbnail ? static_cast<size_t>(w) * h : 0, 0);
    const bool known = type >= kLinear && type <= kRadial;
    if (known) {
        const size_t rowBytes = static_cast<size_t>(w) * 4;
        const BYTE* bBits = b->GetBits();
        BYTE* maskBits = mask.empty() ? nullptr : mask.data();
        ForEachIndexedRow(m_output, [&](int y, BYTE* out, int width) {
            const BYTE* p = bBits + y * rowBytes;
            BYTE* m = maskBits ? maskBits + static_cast<size_t>(y) * width : nullptr;
            for (int x = 0; x < width; ++x, p += 4, out += 4) {
                double t;
                if (type == kLinear) {
                    // The distance from the centre along the gradient, as a share of L: with L =
                    // 200, a pixel 50 along it gets 0.25. Pixels behind the centre clamp to 0 and
                    // stay pure A.
                    t = std::clamp((1 / L) * ((x - cx) * Du + (y - cy) * Dv), 0.0, 1.0);
                } else if (type == kBiLinear) {
                    // The absolute value makes both sides of the centre line fade alike, so -50
                    // and 50 both give 0.25 at L = 200.
                    t = std::min(std::fabs(((y - cy) * Dv + (x - cx) * Du) / L), 1.0);
                } else {
                    const int ix = static_cast<int>(x - cx);
                    const int iy = static_cast<int>(y - cy);
                    // Scaling the vertical radius by H / W turns the circle into an ellipse with
                    // the image's proportions: at 400 × 200 and L = 200, t reaches 1 at 200 pixels
                    // sideways but 100 up or down.
                    const double u = iy / ((H / W) * L);
                    const double v = ix / L;
                    t = std::min(std::sqrt(u * u + v * v), 1.0);
                }
                // Bends the fade but keeps its ends at 0 and 1. At t = 0.5, a setting of 0.5 gives
                // 0.25 and -0.5 gives 0.75.
                if (nl > 0) {
                    const double k = 2 * nl;
                    t = t * t * k + (1 - k) * t;
                } else if (nl < 0) {
                    const double k = -2 * nl;
                    t = (1 - (1 - t) * (1 - t)) * k + (1 - k) * t;
                }
                // Settings beyond half way overshoot: with nl = 1, t = 0.25 becomes -0.125, which
                // would give a weight outside 0..1.
                t = std::clamp(t, 0.0, 1.0);
                if (swap)
                    t = 1 - t;
                const double keep = 1 - t;
                // Three channels only, so the alpha copied from A stays. With t = 0.25, A = 200
                // and B = 100 mix to 175.
                for (int c = 0; c < 3; ++c) {
                    const double v = out[c] * keep + p[c] * (1 - keep);
                    out[c] = static_cast<BYTE>(v > 255 ? 255 : v > 0 ? static_cast<int>(v) : 0);
                }
                if (m)
                    m[x] = static_cast<BYTE>(static_cast<int>(keep * 255));
            }
        });
    }
    // Wider images leave the earlier preview and m_thumbnailStale as they were.
    if (thumbnail)
        MakeThumbnail(mask.data(), w, h);
    return 1;
}

} // namespace torvane
