// Edge-preserving smoothing of the float image steered by a field of
// diffusion tensors: averaging along short streamlines in many directions,
// or explicit diffusion steps.

#include "engine/imaging/FloatImg.h"

#include "engine/imaging/FloatImgSmoothing.h"
#include "engine/imaging/FloatImgStencil.h"
#include "platform/framework/Constants.h"
#include "platform/framework/WorkerPool.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

// The step (Wx, Wy) along the current direction and the tensor norm n, one
// plane each, for one direction of the streamline method.
struct DirectionField {
    // One plane serves all slices and channels of the image; it is refilled for each direction and
    // only read while the streamlines run.
    std::vector<float> stepX, stepY, norm;
};

// Multiplies each tensor by the direction (vx, vy) and scales the result to length dl. For a
// tensor of 4, 0, 1 and direction (0.6, 0.8) the product is (2.4, 0.8), its norm about 2.53 and
// the step dl × (0.95, 0.32).
void FillDirectionField(const CFloatImg& tensors, float vx, float vy, float dl, DirectionField& field)
{
    const size_t plane = size_t(tensors.GetWidth()) * tensors.GetHeight();
    const float* g0 = tensors.GetData();
    // The tensor channels lie width × height × depth values apart; only the first slice of each is
    // read.
    const float* g1 = g0 + plane * tensors.GetDepth();
    const float* g2 = g1 + plane * tensors.GetDepth();
    floatimg::ForValueBands(plane, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            const float u = g0[i] * vx + g1[i] * vy, v = g1[i] * vx + g2[i] * vy;
            // The small term keeps n above 0, so a zero tensor gives a zero step and not 0 / 0.
            const float n = static_cast<float>(std::sqrt(double(u * u) + 0.00001 + double(v * v)));
            field.stepX[i] = dl * u / n;
            field.stepY[i] = dl * v / n;
            field.norm[i] = n;
        }
    });
}

// gaussPrec is the streamline length in multiples of its standard deviation, dl the distance
// between samples. fastApprox weights all samples alike.
struct StreamlineSettings {
    float amplitude, dl, gaussPrec;
    bool fastApprox;
};

// Bilinear read of a plane, the position clamped into it: the float image's
// own LinearAt on a borrowed view.
float Bilinear(const float* plane, unsigned width, unsigned height, float x, float y)
{
    return CFloatImg::Borrowing(const_cast<float*>(plane), int(width), int(height), 1, 1).LinearAt(x, y, 0, 0);
}

// Adds to `sums` the weighted samples along the streamline from pixel (x, y)
// of slice z; returns the sum of the weights.
template <int Interpolation>
float Streamline(const CFloatImg& image, unsigned z, unsigned x, unsigned y, const DirectionField& field,
                 const StreamlineSettings& settings, std::vector<float>& sums)
{
    const unsigned width = image.GetWidth(), height = image.GetHeight(), channels = image.GetChannels();
    const size_t at = x + size_t(width) * y;
    // A norm of 0.5 and amplitude 50 give s = 0.5 × 10 = 5. With gaussPrec 2 the length is 10, and
    // dl 0.8 takes 13 samples, at 0 to 9.6, if the line stays inside the image.
    const float s = field.norm[at] * std::sqrt(2 * settings.amplitude);
    const float length = settings.gaussPrec * s;
    const float maxX = float(width - 1), maxY = float(height - 1);
    // The buffer is reused from pixel to pixel, so it must be cleared.
    std::fill(sums.begin(), sums.end(), 0.0f);
    float weights = 0.0f, X = float(x), Y = float(y), l = 0.0f;
    // Leaving the image ends the line, as does a NaN position, which fails the comparisons. A
    // length of 0 takes no sample and returns weight 0.
    while (length > 0.0f && X >= 0.0f && X <= maxX && Y >= 0.0f && Y <= maxY) {
        const float weight = settings.fastApprox ? 1.0f : std::exp(-l * l / (2 * s * s));
        float stepX, stepY;
        if (Interpolation == 0) {
            // The loop condition bounds X and Y, so rounding to the nearest pixel stays inside the
            // plane.
            const unsigned xi = unsigned(int(X + 0.5f)), yi = unsigned(int(Y + 0.5f));
            for (unsigned c = 0; c < channels; ++c)
                sums[c] += weight * image.GetData()[image.Index(xi, yi, z, c)];
            const size_t i = xi + size_t(width) * yi;
            stepX = field.stepX[i];
            stepY = field.stepY[i];
        } else {
            for (unsigned c = 0; c < channels; ++c)
                sums[c] += weight * image.LinearAt(X, Y, z, c);
            stepX = Bilinear(field.stepX.data(), width, height, X, Y);
            stepY = Bilinear(field.stepY.data(), width, height, X, Y);
            if (Interpolation == 2) {
                // Midpoint rule: the step is read again half a step ahead, which follows curved
                // lines more closely. That point may lie outside, where Bilinear clamps it.
                const float midX = X + stepX / 2, midY = Y + stepY / 2;
                stepX = Bilinear(field.stepX.data(), width, height, midX, midY);
                stepY = Bilinear(field.stepY.data(), width, height, midX, midY);
            }
        }
        weights += weight;
        X += stepX;
        Y += stepY;
        l += settings.dl;
        if (l >= length)
            break;
    }
    return weights;
}

// Adds one direction's weighted mean for each pixel to result, which must start at zero. Returns
// false when stopped; result is then incomplete and has to be dropped.
template <int Interpolation>
bool AccumulateDirection(const CFloatImg& image, const DirectionField& field, const StreamlineSettings& settings,
                         CFloatImg& result, const std::atomic<bool>* stop)
{
    const unsigned channels = image.GetChannels();
    const unsigned width = image.GetWidth();
    const unsigned height = image.GetHeight();
    const float* in = image.GetData();
    float* out = result.GetData();
    // Every pixel's streamline reads the image alone and writes its own
    // values, so row bands run side by side with the same result.
    const size_t rows = std::max<size_t>(1, CWorkerPool::RowsPerBand(size_t(width) * 256));
    for (unsigned z = 0; z < image.GetDepth(); ++z) {
        const bool done = CWorkerPool::Shared().ForBands(height, rows, [&](size_t first, size_t last) {
            // Each band has its own buffer, as bands run at the same time.
            std::vector<float> sums;
            SizeWorkBuffer(sums, channels);
            for (unsigned y = unsigned(first); y < unsigned(last); ++y)
                for (unsigned x = 0; x < width; ++x) {
                    const float weights = Streamline<Interpolation>(image, z, x, y, field, settings, sums);
                    for (unsigned c = 0; c < channels; ++c) {
                        const size_t i = image.Index(x, y, z, c);
                        // Without any sample the pixel's own value counts for this direction, so
                        // each direction adds exactly one value and the caller can divide by their
                        // number.
                        out[i] += weights > 0.0f ? sums[c] / weights : in[i];
                    }
                }
        }, stop);
        if (!done)
            return false;
    }
    return true;
}

} // namespace

std::vector<float> floatimg::StreamlineAngles(float da)
{
    std::vector<float> angles;
    if (!(da > 0.0f))
        return angles;
    // Below one degree no whole degree divides the circle: one degree it is.
    const float step = std::max(da, 1.0f);
    // The remainder needs an integer, and the cap keeps the conversion in range. A step of 50
    // leaves 10, so the angles run 5, 55 .. 355, eight in all; a step above 720 leaves just 180.
    const int whole = step >= 1e6f ? 1000000 : int(step);
    for (float theta = float(360 % whole) / 2; theta < 360.0f; theta += step)
        angles.push_back(theta);
    return angles;
}

// Replaces the image by its tensor field of three channels: xx, xy and yy. The weights fall with
// edge strength, faster across an edge than along it.
CFloatImg& CFloatImg::DiffusionTensors(float sharpness, float anisotropy, float alpha, float sigma, bool isSqrt)
{
    if (IsEmpty())
        return *this;
    // Halving the exponent gives the square root of the tensor. The floor keeps it positive.
    const float p1 = (isSqrt ? 0.5f : 1.0f) * std::max(sharpness, 0.00001f);
    // Anisotropy 0 makes both exponents practically equal; towards 1 the second grows very large.
    // The constant just above 1 avoids a division by zero at 1 itself.
    const float p2 = p1 / (1.0000001f - anisotropy);
    // Scaling to a fixed range makes the weights independent of the image's own value range.
    Blur(alpha, true).Normalize(0.0f, 255.0f);
    if (m_depth > 1) {
        // A volume yields an empty field, which BlurAnisotropic refuses, so the image there stays
        // unsmoothed.
        Assign(0, 0, 0, 0);
        return *this;
    }
    CFloatImg field;
    StructureTensors(field, 2);
    const float s = sigma >= 0.0f ? sigma : -sigma * float(std::max({field.m_width, field.m_height, field.m_depth})) / 100;
    field.Blur(s, s, s, true);
    const size_t plane = size_t(m_width) * m_height;
    float* t0 = field.m_data;
    float* t1 = t0 + plane;
    float* t2 = t1 + plane;
    floatimg::ForValueBands(plane, [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            // Column 0 (vx, vy) points across the edge, column 1 (ux, uy) = (-vy, vx) along it.
            const floatimg::TensorEigen e = floatimg::SymmetricEigen2x2(t0[i], t1[i], t2[i]);
            const float vx = e.x, vy = e.y, ux = -e.y, uy = e.x;
            // Rounding can make an eigenvalue slightly negative; clamping keeps q at 1 or more and
            // both weights at 1 or less. A flat area has q = 1 and gets the identity tensor.
            const float q = 1.0f + std::max(e.l0, 0.0f) + std::max(e.l1, 0.0f);
            // With q = 10, p1 = 1 and p2 = 2 the weight is 0.1 along the edge and 0.01 across it.
            const float wu = std::pow(q, -p1), wv = std::pow(q, -p2);
            t0[i] = wu * ux * ux + wv * vx * vx;
            t1[i] = wu * ux * uy + wv * vx * vy;
            t2[i] = wu * uy * uy + wv * vy * vy;
        }
    });
    TakeValues(std::move(field));
    return *this;
}

void CFloatImg::GetDiffusionTensors(CFloatImg& out, float sharpness, float anisotropy, float alpha, float sigma,
                                    bool isSqrt) const
{
    CFloatImg copy;
    copy.AssignFrom(m_data, m_width, m_height, m_depth, m_channels);
    out = std::move(copy.DiffusionTensors(sharpness, anisotropy, alpha, sigma, isSqrt));
}

// A positive da averages along streamlines, any other runs explicit diffusion steps. A call with
// unusable arguments returns the image unchanged.
CFloatImg& CFloatImg::BlurAnisotropic(const CFloatImg& tensors, float amplitude, float dl, float da, float gaussPrec,
                                      int interpolation, bool fastApprox, const std::atomic<bool>* stop)
{
    // A step length of 0 would never move along a streamline, nor change
    // anything by diffusion. Fields of another size, or of 3-D tensors
    // (six channels), are not smoothed with.
    if (IsEmpty() || !(amplitude > 0.0f) || !(dl > 0.0f) || tensors.IsEmpty() || tensors.m_channels != 3 ||
        tensors.m_width != m_width || tensors.m_height != m_height)
        return *this;
    float m;
    // m and M are the input's smallest and largest values, taken before any change to limit the
    // averaged result.
    const float M = *MinMax(m);
    const size_t plane = size_t(m_width) * m_height;

    if (da > 0.0f) {
        CFloatImg result(m_width, m_height, m_depth, m_channels, 0.0f);
        DirectionField field;
        SizeWorkBuffer(field.stepX, plane);
        SizeWorkBuffer(field.stepY, plane);
        SizeWorkBuffer(field.norm, plane);
        const StreamlineSettings settings{amplitude, dl, gaussPrec, fastApprox};
        const std::vector<float> angles = floatimg::StreamlineAngles(da);
        for (const float theta : angles) {
            const float radians = theta * kPiFloat / 180.0f;
            FillDirectionField(tensors, std::cos(radians), std::sin(radians), dl, field);
            const bool done = interpolation == 0   ? AccumulateDirection<0>(*this, field, settings, result, stop)
                              : interpolation == 1 ? AccumulateDirection<1>(*this, field, settings, result, stop)
                                                   : AccumulateDirection<2>(*this, field, settings, result, stop);
            // A stopped smoothing leaves the image as it was.
            if (!done)
                return *this;
        }
        // Never 0 here: a positive da gives at least one angle.
        const float count = float(angles.size());
        float* const sums = result.m_data;
        floatimg::ForValueBands(GetCount(), [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i)
                sums[i] = std::min(std::max(sums[i] / count, m), M);
        });
        TakeValues(std::move(result));
        return *this;
    }

    // Explicit diffusion: floor(amplitude) steps, each scaled so that the
    // largest change is dl. The range is not kept.
    const double steps = std::min(double(amplitude), 2147483647.0);
    const float* g0 = tensors.m_data;
    const float* g1 = g0 + plane * tensors.m_depth;
    const float* g2 = g1 + plane * tensors.m_depth;
    // The change is gathered apart from the image, so within a step all neighbours are read before
    // any of them moves.
    CFloatImg velocity(m_width, m_height, m_depth, m_channels);
    for (long iteration = 0; iteration < long(steps); ++iteration) {
        const size_t planes = size_t(m_depth) * m_channels;
        for (size_t p = 0; p < planes; ++p) {
            float* v = velocity.m_data + p * plane;
            floatimg::ForEachNeighbourhood(m_data + p * plane, m_width, m_height,
                                           [&](size_t i, const floatimg::Neighbours& n) {
                                               // Second differences weighted by the tensor: xx,
                                               // twice the mixed one from the four corners, and yy.
                                               v[i] = g0[i] * (n.nc + n.pc - 2 * n.cc) +
                                                      2 * g1[i] * (n.nn + n.pp - n.np - n.pn) / 4 +
                                                      g2[i] * (n.cn + n.cp - 2 * n.cc);
                                           });
        }
        // One scale for all slices and channels keeps their changes in proportion: with dl 10 and
        // a largest change of 50, a change of 20 becomes 4.
        const float largest = floatimg::LargestMagnitude(velocity.m_data, GetCount());
        // A flat image has no change at all, and dividing by 0 would fill it with NaN.
        if (largest > 0.0f) {
            float* const data = m_data;
            const float* const step = velocity.m_data;
            floatimg::ForValueBands(GetCount(), [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i)
                    data[i] += step[i] * dl / largest;
            });
        }
    }
    return *this;
}

CFloatImg& CFloatImg::BlurAnisotropic(float amplitude, float sharpness, float anisotropy, float alpha, float sigma,
                                      float dl, float da, float gaussPrec, int interpolation, bool fastApprox,
                                      const std::atomic<bool>* stop)
{
    // Tested before the costly tensor field is built, though the other overload tests it again.
    if (IsEmpty() || !(amplitude > 0.0f) || !(dl > 0.0f))
        return *this;
    CFloatImg tensors;
    // Interpolation 3 asks for the full tensors, other values for their square roots. In
    // streamline mode 3 then steps like 2.
    GetDiffusionTensors(tensors, sharpness, anisotropy, alpha, sigma, interpolation != 3);
    return BlurAnisotropic(tensors, amplitude, dl, da, gaussPrec, interpolation, fastApprox, stop);
}

} // namespace torvane
