/*
 * Turns a picture into edge, relief or colour-length images. Each Process first copies the input
 * into the node's output and returns 0 if that fails; the colours are then replaced, either in
 * place or by reading the untouched input. Operations that look at neighbouring pixels need a
 * source that does not change while they run, so they read the input or a grey plane built
 * beforehand, and the row bands write only their own rows. Sizes given in pixels are multiplied by
 * the view's scale, so a reduced view resembles the full picture.
 */
#include "engine/nodes/GraphEdgeNodes.h"

#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/imaging/AnisotropicSmoothing.h"
#include "engine/imaging/QuickBitmap8.h"
#include "engine/nodes/NodeDrawNames.h"
#include "engine/nodes/NodeParams.h"
#include "engine/nodes/NodePixels.h"
#include "platform/framework/Constants.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/KitOperations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

// Drops the fraction rather than rounding, so 254.9 becomes 254. Negative values and values that
// are not numbers give 0.
BYTE ClampTruncated(double v)
{
    return static_cast<BYTE>(v >= 255 ? 255 : v > 0 ? static_cast<int>(v) : 0);
}

// Rows y - 1, y, y + 1 of a buffer, a row outside standing for row y.
template <class T>
void NeighbourRows(const T* base, size_t stride, size_t y, size_t height, const T* (&rows)[3])
{
    // At the top and bottom two of the three rows are the same, so the vertical difference there
    // spans one row step instead of two.
    rows[0] = base + (y > 0 ? y - 1 : y) * stride;
    rows[1] = base + y * stride;
    rows[2] = base + (y + 1 < height ? y + 1 : y) * stride;
}

// The byte count only sets the size of a band; callers pass a multiple of the real row size to
// account for the work per pixel.
void ForRowBands(int height, size_t rowBytes, const CWorkerPool::BandBody& body)
{
    CWorkerPool::Shared().ForBands(static_cast<size_t>(height), CWorkerPool::RowsPerBand(rowBytes), body);
}

// Canny on the mean grey with the kit, white edges on black.
void CannyEdges(CQuickBitmap& output, double low, double high)
{
    const int w = output.GetWidth();
    const int h = output.GetHeight();
    CQuickBitmap8 grey;
    // The picture to examine is taken from the output itself, so the caller must have copied the
    // input there first.
    grey.FromBGRAMean(output.GetBits(), w, h);
    CQuickBitmap8 edges;
    edges.CopyFrom(&grey);
    // When the kit gives up, the copy of the grey plane stands in for its result.
    is6_CannyEdgeDetector(grey.GetBits(), static_cast<UINT>(w), static_cast<UINT>(h), static_cast<UINT>(w),
                          edges.GetBits(), static_cast<UINT>(w), 3.5, low, high, 0);
    // The whole plane is inverted, so when the grey copy stands in for the kit's result, the
    // output is the negative of the grey picture.
    edges.Invert();
    edges.ToBGRAGrey(output.GetBits(), w, h);
}

// The squared gradient of the mean brightness, measured along the dominant
// direction of the (unsmoothed) structure tensor.
void EigenEdges(CQuickBitmap& output)
{
    const int w = output.GetWidth();
    const int h = output.GetHeight();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The grey plane is complete before the bands start, so they can overwrite the picture in
    // place without disturbing a neighbour's gradient.
    std::vector<float> grey(count);
    BYTE* bits = output.GetBits();
    for (size_t i = 0; i < count; ++i) {
        const BYTE* p = bits + i * 4;
        grey[i] = (static_cast<float>(p[1] / 255.0) + static_cast<float>(p[2] / 255.0) +
                   static_cast<float>(p[0] / 255.0)) *
                  (1.0f / 3.0f);
    }
    const double tiny = std::ldexp(1.0, -23);
    const double tinier = std::ldexp(1.0, -52);
    ForRowBands(h, static_cast<size_t>(w) * 64, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const float* rows[3];
            NeighbourRows(grey.data(), static_cast<size_t>(w), y, static_cast<size_t>(h), rows);
            for (int x = 0; x < w; ++x) {
                // Columns outside the image stand for the border column, matching what
                // NeighbourRows does for rows.
                const int l = std::max(x - 1, 0), r = std::min(x + 1, w - 1);
                const float gx = (rows[0][r] - rows[0][l]) + 2 * (rows[1][r] - rows[1][l]) + (rows[2][r] - rows[2][l]);
                const float gy = (rows[2][l] + 2 * rows[2][x] + rows[2][r]) - (rows[0][l] + 2 * rows[0][x] + rows[0][r]);
                const float a = gy * gy, b = gx * gy, c = gx * gx;
                // The larger eigenvalue of the matrix with rows (a, b) and (b, c). Since the
                // tensor comes from a single gradient, it equals gx * gx + gy * gy apart from
                // rounding.
                const double lambda = std::sqrt(double(a - c) * (a - c) / 4 + double(b) * b) + (double(a) + c) / 2;
                double vx = b, vy = lambda - a;
                // The vector (b, lambda - a) vanishes when gx is near zero, that is, on a purely
                // vertical gradient. The other form of the same eigenvector, (lambda - c, b), is
                // still usable there.
                if (std::fabs(lambda - a) + std::fabs(b) < 1e-4) {
                    vx = lambda - c;
                    vy = b;
                    const double size = std::fabs(lambda - c) + std::fabs(b);
                    // In a flat area both forms vanish; the small addend keeps this division
                    // finite.
                    if (size < 1e-4) {
                        vx /= size + tiny;
                        vy /= size + tiny;
                    }
                }
                // The tiny term keeps the root above zero, so a zero gradient yields the direction
                // (0, 0) and a black pixel.
                const double norm = std::sqrt(vx * vx + vy * vy + tinier);
                const float u = static_cast<float>(vx / norm), v = static_cast<float>(vy / norm);
                // The first component belongs to gy and the second to gx. With gx 0.5 and gy 0 the
                // direction is (0, 1) and the value 255 * 0.25, stored as 63. From a gradient
                // length of 1 on, a quarter of a full black-to-white step, the result is clamped
                // to 255.
                const double value = 255.0 * (double(u) * u * a + 2.0 * u * v * b + double(v) * v * c);
                BYTE* p = bits + (y * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                p[0] = p[1] = p[2] = ClampTruncated(value);
            }
        }
    });
}

} // namespace

// Both buffers hold rows of width * 4 bytes without padding, and they must be different ones
// because neighbours are read while the target is written. A null buffer or an empty size leaves
// the target untouched.
void EdgeMagnitude3x3(const BYTE* source, BYTE* target, int width, int height, bool prewitt)
{
    if (!source || !target || width < 1 || height < 1)
        return;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The weight of the middle row or column: 1, 2, 1 for Sobel and 1, 1, 1 for Prewitt.
    const int side = prewitt ? 1 : 2;
    ForRowBands(height, rowBytes * 4, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const BYTE* rows[3];
            NeighbourRows(source, rowBytes, y, static_cast<size_t>(height), rows);
            BYTE* out = target + y * rowBytes;
            for (int x = 0; x < width; ++x) {
                const size_t l = static_cast<size_t>(std::max(x - 1, 0)) * 4, c = static_cast<size_t>(x) * 4,
                             r = static_cast<size_t>(std::min(x + 1, width - 1)) * 4;
                for (int k = 0; k < 3; ++k) {
                    const int gx = (rows[0][r + k] - rows[0][l + k]) + side * (rows[1][r + k] - rows[1][l + k]) +
                                   (rows[2][r + k] - rows[2][l + k]);
                    const int gy = (rows[2][l + k] + side * rows[2][c + k] + rows[2][r + k]) -
                                   (rows[0][l + k] + side * rows[0][c + k] + rows[0][r + k]);
                    // Each gradient is at most 1020 in size, so the sum of squares fits an int.
                    const float magnitude = std::sqrt(static_cast<float>(gx * gx + gy * gy));
                    // A vertical step from 0 to 100 gives 400 with Sobel, stored as 222, and 300
                    // with Prewitt, stored as 166.
                    out[c + k] = ClampTruncated(magnitude * 0.5555555555555556);
                }
                // The fourth byte is carried over from the source pixel, so the target needs no
                // earlier content.
                out[c + 3] = rows[1][c + 3];
            }
        }
    });
}

// Edges -----------------------------------------------------------------------------------------

CGraphEdges::CGraphEdges()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Edge detection";
    AddParameter(u"Edge Width", 5.625, 0, 10, kParamSlider, 0);
    AddParameter(u"Density", 15, 0, 30, kParamSlider, 0);
}

int CGraphEdges::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const float sigma = static_cast<float>(ParamWithin(*this, kEdgeWidth, 0, 10) * m_view.scale);
    // The slider runs against the percentage: a density of 25 passes 5 and a density of 0 passes
    // 30.
    const float percent = static_cast<float>(30 - ParamWithin(*this, kDensity, 0, 30));
    CAnisotropicSmoothing().EdgeMap(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight(), sigma, percent);
    return 1;
}

void CGraphEdges::ResetParams()
{
    SetParamValue(kEdgeWidth, 5.625);
    // The reset density is higher than the 15 a new node starts with.
    SetParamValue(kDensity, 25);
}

// Simple Edge Detection ----------------------------------------------------------------------------

CGraphSobel::CGraphSobel()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Couple of basic Edge Detection algorithms";
    AddParameter(u"Sobel|Prewitt|Canny Low|Canny Medium|Canny High|Eigen", 0, 0, 5, kParamSelector, 0);
    AddParameter(u"Zoom in to see the exact effect on the image", 0, 0, 1, kParamInfoText, 0);
}

int CGraphSobel::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    // Prewitt has no case of its own and takes the default branch.
    switch (ParamItem(*this, kMode, kEigen)) {
    case kSobel:
        // The input is the source here because the filter cannot work in place, unlike the Canny
        // and Eigen branches, which start from the copy in the output.
        EdgeMagnitude3x3(in->GetBits(), m_output.GetBits(), w, h, false);
        break;
    case kCannyLow:
        // The names describe how much is found: from Low to High both thresholds fall, so more
        // edges pass.
        CannyEdges(m_output, 0.5, 0.9);
        break;
    case kCannyMedium:
        CannyEdges(m_output, 0.4, 0.8);
        break;
    case kCannyHigh:
        CannyEdges(m_output, 0.2, 0.6);
        break;
    case kEigen:
        EigenEdges(m_output);
        break;
    default:
        EdgeMagnitude3x3(in->GetBits(), m_output.GetBits(), w, h, true);
        break;
    }
    return 1;
}

int CGraphSobel::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    const int mode = ParamItem(*this, kMode, kEigen);
    const char16_t* caption = mode == kSobel                          ? u"Sobel"
                              : mode == kPrewitt                      ? u"Prewitt"
                              : mode >= kCannyLow && mode <= kCannyHigh ? u"Canny"
                              : mode == kEigen                        ? u"Eigen"
                                                                      : u"Edge";
    return DrawUnderName(*this, caption, dc, offsetX, offsetY, currentId, zoom);
}

void CGraphSobel::ResetParams()
{
    SetParamValue(kMode, 0);
}

// Emboss ---------------------------------------------------------------------------------------------

CGraphEmboss::CGraphEmboss()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Emboss image";
    AddParameter(u"Height", 30, 0, 100, kParamSlider, 0);
    AddParameter(u"Light Angle", 225, 0, 360, kParamSlider, 0);
    AddParameter(u"Light Elevation", 30, 0, 90, kParamSlider, 0);
    AddParameter(u"Emboss Only|Multiply with Image|Soft Light with Image|Only Higher|Only Lower", 0, 0, 4,
                 kParamSelector, 0);
    AddParameter(u"Set Elevation to Middle Gray", 0, 0, 1, kParamButton, 0);
}

int CGraphEmboss::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const int w = in->GetWidth();
    const int h = in->GetHeight();
    // A height below one pixel counts as 1, which also keeps it usable as a divisor for nz.
    const double t = std::max(1.0, ParamWithin(*this, kHeight, 0, 100) * m_view.scale);
    const float azimuth = static_cast<float>(ParamWithin(*this, kLightAngle, 0, 360) * kNodeLightPi / 180);
    const float elevation = static_cast<float>(ParamWithin(*this, kLightElevation, 0, 90) * kNodeLightPi / 180);
    const int mode = ParamItem(*this, kMode, 4);
    // The direction of the light as an integer vector about 255 long, so its product with a
    // surface normal of length one is already a grey level.
    const int lx = static_cast<int>(std::cos(azimuth) * std::cos(elevation) * 255.9f);
    const int ly = static_cast<int>(std::sin(azimuth) * std::cos(elevation) * 255.9f);
    const int lz = static_cast<int>(std::sin(elevation) * 255.9f);
    // The fixed upward part of the surface normal. A greater height makes it smaller, so the same
    // brightness step tilts the surface more: height 30 at scale 1 gives 51.
    const int nz = static_cast<int>(1530.0f / static_cast<float>(t));
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<int> grey(count);
    const BYTE* source = in->GetBits();
    for (size_t i = 0; i < count; ++i)
        grey[i] = (source[i * 4] + source[i * 4 + 1] + source[i * 4 + 2]) / 3;
    const float inverse255 = 0.0039215688f;
    // A shade of 128 is neutral: 100 gives 256 * 100 / 255, stored as 100, and 200 gives 255 - 254
    // * 55 / 255, stored as 200. Higher shades lighten and lower ones darken. The shift drops the
    // shade's lowest bit.
    auto softLight = [&](int shade, int c) {
        const int s = 2 * (shade >> 1);
        if (c < 128)
            return static_cast<BYTE>(static_cast<int>(static_cast<float>(s + 128) * (static_cast<float>(c) * inverse255)));
        return static_cast<BYTE>(static_cast<int>(
            255.0f - static_cast<float>(382 - s) * static_cast<float>(255 - c) * inverse255));
    };
    BYTE* out = m_output.GetBits();
    ForRowBands(h, static_cast<size_t>(w) * 16, [&](size_t first, size_t last) {
        for (size_t yy = first; yy < last; ++yy) {
            const int y = static_cast<int>(yy);
            for (int x = 0; x < w; ++x) {
                // Flat areas and the pixels whose window would leave the image keep this value,
                // the shade of a level surface under the light.
                int shade = lz;
                // The window covers rows y .. y + 2, not centred on the pixel's row.
                if (y >= 1 && y <= h - 3 && x >= 1 && x <= w - 3) {
                    auto g = [&](int gx, int gy) { return grey[static_cast<size_t>(gy) * w + gx]; };
                    // Left minus right, and below it lower minus upper rows, so the normal leans
                    // away from the brighter side.
                    const int nx = (g(x - 1, y) + g(x - 1, y + 1) + g(x - 1, y + 2)) -
                                   (g(x + 1, y) + g(x + 1, y + 1) + g(x + 1, y + 2));
                    const int ny = (g(x - 1, y + 2) + g(x, y + 2) + g(x + 1, y + 2)) - (g(x - 1, y) + g(x, y) + g(x + 1, y));
                    // Without a slope the formula would reduce to lz anyway; skipping it also
                    // avoids dividing by zero when nz is 0.
                    if (nx != 0 || ny != 0) {
                        const long long d = static_cast<long long>(nx) * lx + static_cast<long long>(ny) * ly +
                                            static_cast<long long>(nz) * lz;
                        // The product is divided by the normal's length only, as the light already
                        // carries the scale of 255. A surface turned away from the light is black.
                        shade = d < 0 ? 0
                                      : static_cast<int>(static_cast<double>(d) /
                                                         std::sqrt(static_cast<double>(nx) * nx +
                                                                   static_cast<double>(ny) * ny +
                                                                   static_cast<double>(nz) * nz));
                    }
                }
                // The pixel still holds the copied input, which the modes from 1 on combine with
                // the shade.
                BYTE* p = out + (yy * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                switch (mode) {
                case 0:
                    p[0] = p[1] = p[2] = static_cast<BYTE>(std::clamp(shade, 0, 255));
                    break;
                case 1:
                    // Shades end at 255 and the shift divides by 256, so multiplying darkens: 200
                    // under a shade of 127 becomes 99.
                    for (int k = 0; k < 3; ++k)
                        p[k] = static_cast<BYTE>((p[k] * shade) >> 8);
                    break;
                case 2:
                case 3:
                case 4: {
                    // Mode 3 keeps only what is brighter than level ground, counted from the
                    // neutral 128: with lz 127 a shade of 187 becomes 188 and a shade of 90
                    // becomes 128. Mode 4 caps the shade at lz, so its level ground is near
                    // neutral only at an elevation of about 30.
                    const int s = mode == 2 ? shade : mode == 3 ? std::max(0, shade - lz) + 128 : std::min(shade, lz);
                    for (int k = 0; k < 3; ++k)
                        p[k] = softLight(s, p[k]);
                    break;
                }
                default:
                    break;
                }
            }
        }
    });
    return 1;
}

void CGraphEmboss::ResetParams()
{
    SetParamValue(kHeight, 1);
    SetParamValue(kLightAngle, 135);
    SetParamValue(kLightElevation, 30);
    SetParamValue(kMode, 0);
}

int CGraphEmboss::OnButton(int, int)
{
    // The sine of 30 degrees is one half, which puts lz, and so all level ground, at about 127.
    // The arguments are ignored, as the node adds a single button.
    SetParamValue(kLightElevation, 30);
    return 1;
}

// Normalized Gradient -----------------------------------------------------------------------------

CGraphGradientNorm::CGraphGradientNorm()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Gradient Normalization is normally used for feature extraction and object recognition but its "
                    u"edge detecting properties can be greatly utilized in image processing.";
    AddParameter(u"Gaussian Blur", 4.5, 0, 20, kParamSlider, 0);
    AddParameter(u"Hard Clip Position", 73, 0, 255, kParamSlider, 0);
    AddParameter(u"Hard Clip Width", 80, 0, 255, kParamSlider, 0);
}

int CGraphGradientNorm::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    const float sigma = static_cast<float>(ParamWithin(*this, kBlur, 0, 20) * m_view.scale);
    const int p = static_cast<int>(ParamWithin(*this, kClipPosition, 0, 255));
    // The width is added to the position and the end held at 255. Position 73 and width 80 give
    // 153, passed on as the percentages 28.6 and 60.
    const int q = std::min(255, p + static_cast<int>(ParamWithin(*this, kClipWidth, 0, 255)));
    const double low = p / 255.0 * 100;
    const double high = std::min(100.0, q / 255.0 * 100);
    CAnisotropicSmoothing().GradientNorm(m_output.GetBits(), m_output.GetWidth(), m_output.GetHeight(), 0.5f, sigma,
                                         static_cast<float>(low), static_cast<float>(high));
    return 1;
}

int CGraphGradientNorm::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawUnderName(*this, u"Norm Grad", dc, offsetX, offsetY, currentId, zoom);
}

void CGraphGradientNorm::ResetParams()
{
    // The two clip settings keep their values.
    SetParamValue(kBlur, 0.5);
}

// Norm Euclidean --------------------------------------------------------------------------------------

CGraphEucliNorm::CGraphEucliNorm()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"Euclidean norm of the image. The effect is like a contrast desaturation";
}

int CGraphEucliNorm::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    // The length of a colour vector by its sum of squares (at most 441 before the clamp).
    static const std::vector<BYTE> table = [] {
        // The largest sum of squares, 3 * 255 * 255, must itself be a valid index, hence the extra
        // entry. The table is built on the first call and shared by all nodes of this type; C++
        // guarantees that a local static is initialised once even when threads arrive together.
        std::vector<BYTE> lengths(3 * 255 * 255 + 1);
        for (size_t sum = 0; sum < lengths.size(); ++sum)
            lengths[sum] = ClampTruncated(std::sqrt(static_cast<double>(static_cast<float>(sum))));
        return lengths;
    }();
    // The sum is formed from all three old bytes before any is overwritten. A grey of 100 has the
    // sum 30000 and becomes 173, and sums from 65025 up give 255.
    ForEachRow(m_output, [&](BYTE* row, int width) {
        for (int x = 0; x < width; ++x, row += 4)
            row[0] = row[1] = row[2] = table[row[0] * row[0] + row[1] * row[1] + row[2] * row[2]];
    });
    return 1;
}

int CGraphEucliNorm::Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom)
{
    return DrawRenamed(*this, u"Norm", dc, offsetX, offsetY, currentId, zoom);
}

} // namespace torvane
