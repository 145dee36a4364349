/*
 * Paints grey kernel pictures of the kind CGraphFFT takes as its second input: a rotated,
 * Gaussian-like ellipse and a filled regular polygon. Each Process takes the kernel's size from
 * its input, fills m_output row by row and makes the m_preview that Draw shows. The ellipse keeps
 * its last result while size and parameters stay the same; the polygon is painted on each run.
 */
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/GraphFFTNodes.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodeResize.h"
#include "engine/nodes/NodeRowLoops.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

constexpr int kBicubicFilter = 17;

// exp(q) by its Taylor polynomial about 0 of the given degree.
double TaylorExp(double q, int degree)
{
    // Both degrees in use are odd: such a polynomial rises steadily with q and crosses zero once,
    // near -1.6 for degree 3 and -3.33 for degree 9. The caller cuts the negative part to black;
    // an even degree would grow again far from the centre.
    double term = 1, sum = 1;
    for (int k = 1; k <= degree; ++k) {
        term *= q / k;
        sum += term;
    }
    return sum;
}

} // namespace

// FFT Kernel (Ellipse) ------------------------------------------------------------------------

CGraphEllipse::CGraphEllipse()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Elliptical Kernel for FFT Convolution. When combined with the FFT it will blur image in the "
                    u"direction of the kernel";
    AddParameter(u"Angle", 45, 0, 180, kParamSlider, 0);
    AddParameter(u"Length", 70, 0, 100, kParamSlider, 0);
    AddParameter(u"Width", 2, 0, 100, kParamSlider, 0);
    AddParameter(u"Exponential", 1, 0, 1, kParamOnOff, 0);
    AddParameter(u"Opacity", 100, 0, 100, kParamSlider, 0);
}

int CGraphEllipse::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const double theta = ParamWithin(*this, kAngle, 0, 180);
    const double l = ParamWithin(*this, kLength, 0, 100) * 0.01;
    const double w = ParamWithin(*this, kWidth, 0, 100) * 0.01;
    const double o = ParamWithin(*this, kOpacity, 0, 100) * 0.01;
    const int exponential = static_cast<int>(ParamWithin(*this, kExponential, 0, 1) + 0.5);
    const int W = in->GetWidth(), H = in->GetHeight();
    // Must run before the m_last fields are overwritten. Input pixels are not compared, since only
    // the size shapes the kernel.
    const bool same = m_output.IsValid() && m_output.GetWidth() == W && m_output.GetHeight() == H &&
                      theta == m_lastAngle && l == m_lastLength && w == m_lastWidth && o == m_lastOpacity &&
                      exponential == m_lastExponential;
    m_lastAngle = theta;
    m_lastLength = l;
    m_lastWidth = w;
    m_lastOpacity = o;
    m_lastExponential = exponential;
    if (same)
        return 1;

    // Painted square and stretched to W × H at the end; CGraphFFT resizes its kernel to a square,
    // which undoes the stretch and keeps the angle true.
    const int S = std::max(W, H);
    m_output.Create(S, S);
    m_output.CopyExtraFrom(*in);
    // The floor of a third of a pixel keeps a and b finite when Length or Width is 0. With S =
    // 1000 and Length 70, sigmaL is about 223 pixels.
    const double sigmaL = std::max(S * l / kPi, 1.0 / 3), sigmaW = std::max(S * w / kPi, 1.0 / 3);
    const double a = 1 / (2 * sigmaL * sigmaL), b = 1 / (2 * sigmaW * sigmaW);
    const double c = std::cos(theta * kPi / 180), n = std::sin(theta * kPi / 180);
    // Rotates the ellipse's axes: at angle 0, A = a, C = b and D = 0, so Length runs along x.
    const double A = b * n * n + a * c * c, C = a * n * n + b * c * c, D = (a - b) * c * n;
    const int degree = exponential ? 9 : 3;
    BYTE* bits = m_output.GetBits();
    ForEachStoredRow(S, static_cast<size_t>(S) * 16, [&](int i) {
        const double y = i - static_cast<int>(S * 0.5);
        BYTE* p = bits + static_cast<size_t>(i) * S * 4;
        for (int j = 0; j < S; ++j, p += 4) {
            const double x = j - S / 2;
            const double e = TaylorExp(-(A * x * x + 2 * D * x * y + C * y * y), degree);
            p[0] = p[1] = p[2] = ByteOf(std::max(0.0, e * o) * 255);
            p[3] = 255;
        }
    });
    // Taken before the stretch, so the preview shows the true ellipse.
    MakeResizedCopy(this, &m_preview, &m_output, 100, 100);
    ResizeBitmapWithFilter(this, &m_output, W, H, kBicubicFilter);
    return 1;
}

void CGraphEllipse::ResetParams()
{
    SetParamValue(kAngle, 0);
    SetParamValue(kLength, 0);
    SetParamValue(kWidth, 0);
}

// FFT Kernel (Hexagon) --------------------------------------------------------------------------

CGraphHexagon::CGraphHexagon()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"A kernel for FFT Convolution using hexagon. When combined with FFT Convolution it will defocus "
                    u"image same way the aperture blades on camera will, producing bokeh effect";
    AddParameter(u"Sides", 6, 3, 20, kParamSlider, 1);
    AddParameter(u"Radius", 50, 0, 100, kParamSlider, 0);
}

int CGraphHexagon::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    const int n = ItemWithin(*this, kSides, 3, 20);
    const int W = in->GetWidth(), H = in->GetHeight();
    const double rho = ParamWithin(*this, kRadius, 0, 100) * 0.01 * 0.5 * std::min(W, H);
    m_output.Create(W, H);
    m_output.CopyExtraFrom(*in);
    const double sector = 2 * kPi / n;
    const double edge = std::cos(kPi / n);
    BYTE* bits = m_output.GetBits();
    ForEachStoredRow(H, static_cast<size_t>(W) * 16, [&](int i) {
        BYTE* p = bits + static_cast<size_t>(i) * W * 4;
        const double dy = i - H * 0.5;
        for (int j = 0; j < W; ++j, p += 4) {
            const double dx = j - W * 0.5;
            const double d2 = dx * dx + dy * dy;
            double alpha = std::atan2(dy, dx);
            // Folds the angle into one sector that starts at a corner. With six sides, -90°
            // becomes -30° here and 30° after the correction below.
            alpha -= std::trunc(alpha / sector) * sector;
            if (alpha < 0)
                alpha += sector;
            // The distance along the side's normal must stay below rho × edge, 43.3 for rho = 50
            // and six sides. The circle test spares pixels outside it the root and cosine.
            const bool inside = d2 < rho * rho && rho > std::sqrt(d2) * std::cos(alpha - kPi / n) / edge;
            p[0] = p[1] = p[2] = inside ? 255 : 0;
            p[3] = 255;
        }
    });
    // A very wide picture would make a preview as wide as itself.
    const int previewWidth = static_cast<int>(std::min(static_cast<double>(W) / H * 100, 1000.0));
    MakeResizedCopy(this, &m_preview, &m_output, std::max(previewWidth, 1), 100);
    m_preview.PadToAspect(1.0);
    return 1;
}

void CGraphHexagon::ResetParams()
{
    SetParamValue(kSides, 0);
    // At radius 0 no pixel is inside, and CGraphFFT leaves its picture unblurred for a black
    // kernel.
    SetParamValue(kRadius, 0);
}

} // namespace torvane
