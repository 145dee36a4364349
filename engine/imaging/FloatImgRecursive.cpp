// One-axis recursive filters of the float image (Deriche, Young–van Vliet)
// and the Gaussian blur built on them.

#include "engine/imaging/FloatImg.h"

#include "engine/imaging/FloatImgLanes.h"
#include "platform/framework/VectorClones.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

using namespace floatimg;

// Filters a float image in place along one axis at a time, with recursions whose cost per value
// does not grow with sigma. The public methods resolve sigma, derive one set of coefficients and
// pass the lines in batches of at most kLanes to a kernel that runs forward, then backward. The
// Deriche kernel adds the outputs of its two passes, while the Young–van Vliet kernel feeds the
// first into the second. A negative sigma is a percentage of the axis length: -5 on 200 values
// gives 10.
float EffectiveSigma(float sigma, size_t axisLength)
{
    return sigma >= 0.0f ? sigma : -sigma * static_cast<float>(axisLength) / 100.0f;
}

// The causal pass uses a0, a1 on the current and previous input, the backward pass a2, a3 on the
// next two; both share the feedback b1, b2. cp and cn are what each pass settles at for a constant
// input of 1.
struct DericheCoefficients {
    float a0 = 0, a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0, cp = 0, cn = 0;
};

DericheCoefficients DericheFor(float sigma, int order)
{
    // Derivatives arrive here with any sigma, even 0, so the floor keeps alpha finite: 0.1 gives
    // 16.95.
    const float s = std::max(sigma, 0.1f);
    const float alpha = 1.695f / s, e1 = std::exp(-alpha), e2 = std::exp(-2 * alpha);
    DericheCoefficients k;
    k.b1 = -2 * e1;
    k.b2 = e2;
    switch (order) {
    case 0: {
        // g scales the two passes so that cp + cn = 1, which leaves the mean level of a line
        // unchanged.
        const float g = (1 - e1) * (1 - e1) / (1 + 2 * alpha * e1 - e2);
        k.a0 = g;
        k.a1 = g * (alpha - 1) * e1;
        k.a2 = g * (alpha + 1) * e1;
        k.a3 = -g * e2;
        break;
    }
    case 1:
        // Here cp = 1 and cn = -1, so the passes cancel on a constant line and the derivative is
        // 0.
        k.a0 = (1 - e1) * (1 - e1);
        k.a2 = -(1 - e1) * (1 - e1);
        break;
    case 2: {
        const float kn = -2 * (-1 + 3 * e1 - 3 * e1 * e1 + e1 * e1 * e1) / (1 + 3 * e1 + 3 * e1 * e1 + e1 * e1 * e1);
        // This g makes the four a coefficients add up to 0, so a constant line has no second
        // derivative.
        const float g = -(e2 - 1) / (2 * alpha * e1);
        k.a0 = kn;
        k.a1 = -kn * (1 + g * alpha) * e1;
        k.a2 = kn * (1 - g * alpha) * e1;
        k.a3 = -kn * e2;
        break;
    }
    default:
        break; // every coefficient 0: the filter writes zeros
    }
    // For constant input x the recursion settles where y × (1 + b1 + b2) = (a0 + a1) × x; the
    // backward pass does likewise with a2 and a3.
    k.cp = (k.a0 + k.a1) / (1 + k.b1 + k.b2);
    k.cn = (k.a2 + k.a3) / (1 + k.b1 + k.b2);
    return k;
}

// Deriche over `lanes` lines whose value i of lane l is at v[i × pitch + l].
// causal holds length × lanes values.
template <size_t FixedLanes>
VS_VECTOR_INLINE void DericheLanes(float* __restrict v, size_t pitch, size_t length, size_t lanes,
                                   const DericheCoefficients& k, bool boundary, float* __restrict causal)
{
    // A nonzero FixedLanes makes the inner loop count a compile-time constant; 0 takes it from
    // lanes. Either way it must not exceed kLanes, the size of the state arrays.
    const size_t L = FixedLanes ? FixedLanes : lanes;
    const float a0 = k.a0, a1 = k.a1, a2 = k.a2, a3 = k.a3, b1 = k.b1, b2 = k.b2;
    float xp[kLanes], yp[kLanes], yb[kLanes];
    for (size_t l = 0; l < L; ++l) {
        // With boundary the line acts as if its first value had gone on forever before it, so the
        // state starts settled; otherwise zeros precede it.
        xp[l] = boundary ? v[l] : 0.0f;
        yp[l] = yb[l] = boundary ? k.cp * v[l] : 0.0f;
    }
    for (size_t i = 0; i < length; ++i) {
        const float* x = v + i * pitch;
        float* y = causal + i * L;
        for (size_t l = 0; l < L; ++l) {
            const float out = a0 * x[l] + a1 * xp[l] - b1 * yp[l] - b2 * yb[l];
            // The output goes to causal and not to v, because the backward pass still needs the
            // original samples.
            y[l] = out;
            xp[l] = x[l];
            yb[l] = yp[l];
            yp[l] = out;
        }
    }
    float* xn = xp; // the causal state is spent: its arrays serve again
    float* yn = yp;
    float xa[kLanes], ya[kLanes];
    // length must be at least 1, or length - 1 wraps round.
    const float* last = v + (length - 1) * pitch;
    for (size_t l = 0; l < L; ++l) {
        xn[l] = xa[l] = boundary ? last[l] : 0.0f;
        yn[l] = ya[l] = boundary ? k.cn * last[l] : 0.0f;
    }
    for (size_t i = length; i-- > 0;) {
        float* x = v + i * pitch;
        const float* y = causal + i * L;
        for (size_t l = 0; l < L; ++l) {
            // Uses only samples to the right of i; the sample at i was already counted by a0 in
            // the causal pass.
            const float c = a2 * xn[l] + a3 * xa[l] - b1 * yn[l] - b2 * ya[l];
            xa[l] = xn[l];
            // Keep the original sample before the sum below overwrites it, as the next steps to
            // the left read it.
            xn[l] = x[l];
            ya[l] = yn[l];
            yn[l] = c;
            x[l] = y[l] + c;
        }
    }
}

// Full batches take the kernel with the fixed lane count, narrower ones the kernel with the
// run-time count.
void RunDericheLanes(float* v, size_t pitch, size_t length, size_t lanes, const DericheCoefficients& k,
                     bool boundary, float* causal)
{
    VsRunVectorised([&]() VS_INLINE_LAMBDA {
        if (lanes == kLanes)
            DericheLanes<kLanes>(v, pitch, length, lanes, k, boundary, causal);
        else
            DericheLanes<0>(v, pitch, length, lanes, k, boundary, causal);
    });
}

// Rows of the Triggs–Sdika matrix that turns the last three forward outputs
// into the backward start.
struct TriggsMatrix {
    double m[3][3];

    TriggsMatrix(double a1, double a2, double a3)
    {
        // Depends on the feedback coefficients alone, so one matrix serves all lanes of a batch.
        const double c = 1.0 / ((1 + a1 - a2 + a3) * (1 - a1 - a2 - a3) * (1 + a2 + (a1 - a3) * a3));
        m[0][0] = c * (1 - a1 * a3 - a3 * a3 - a2);
        m[0][1] = c * ((a1 + a3) * (a2 + a1 * a3));
        m[0][2] = c * (a3 * (a1 + a2 * a3));
        m[1][0] = c * (a1 + a2 * a3);
        m[1][1] = c * (-(a2 - 1) * (a2 + a1 * a3));
        m[1][2] = c * (-a3 * (a1 * a3 + a3 * a3 + a2 - 1));
        m[2][0] = c * (a1 * a3 + a2 + a1 * a1 - a2 * a2);
        m[2][1] = c * (a1 * a2 + a3 * a2 * a2 - a1 * a3 * a3 - a3 * a3 * a3 - a2 * a3 + a3);
        m[2][2] = c * (a3 * (a1 + a2 * a3));
    }

    double Row(int r, double d1, double d2, double d3) const { return m[r][0] * d1 + m[r][1] * d2 + m[r][2] * d3; }
};

struct VanVlietCoefficients {
    double B, a1, a2, a3;
};

// Young–van Vliet over `lanes` lines laid out as for DericheLanes: a forward
// and a backward third-order recursion in double precision, the backward one
// started by the Triggs–Sdika matrix. Orders 1 to 3 differentiate through a
// window of three values that slides along the line through both passes.
template <size_t FixedLanes>
VS_VECTOR_INLINE void VanVlietLanes(float* __restrict v, size_t pitch, size_t length, size_t lanes, int order,
                                    bool boundary, const VanVlietCoefficients& k)
{
    const size_t L = FixedLanes ? FixedLanes : lanes;
    const size_t N = length;
    // The forward pass is left unscaled; the gain of both passes is made good at once by B2 in the
    // backward pass.
    const double B = k.B, a1 = k.a1, a2 = k.a2, a3 = k.a3, B2 = B * B;
    const TriggsMatrix M(a1, a2, a3);
    float* first = v;
    float* last = v + (N - 1) * pitch;
    double w1[kLanes], w2[kLanes], w3[kLanes];
    double front[kLanes], centre[kLanes], back[kLanes];
    for (size_t l = 0; l < L; ++l)
        w1[l] = w2[l] = w3[l] = 0.0;
    // One step of either pass; the backward state y1, y2, y3 reuses the
    // forward arrays.
    auto step = [&](size_t l, double input, float* out) {
        // The input comes by value, so out may be the very place it was read from. The shifts
        // below run from oldest to newest, or a state value would be lost.
        const double w = input + a1 * w1[l] + a2 * w2[l] + a3 * w3[l];
        out[l] = static_cast<float>(w);
        w3[l] = w2[l];
        w2[l] = w1[l];
        w1[l] = w;
    };

    if (order == 0) {
        double iplus[kLanes];
        for (size_t l = 0; l < L; ++l) {
            // Read the end value now: the forward pass overwrites it.
            iplus[l] = boundary ? last[l] : 0.0;
            if (boundary)
                w1[l] = w2[l] = w3[l] = first[l] / B;
        }
        for (size_t n = 0; n < N; ++n) {
            float* x = v + n * pitch;
            for (size_t l = 0; l < L; ++l)
                step(l, x[l], x);
        }
        for (size_t l = 0; l < L; ++l) {
            // uplus and vplus are the settled forward and backward levels for the repeated end
            // value. The matrix sees only the deviations from uplus, so on a constant line they
            // are 0 and the start is vplus × B2, the constant itself.
            const double uplus = iplus[l] / (1 - a1 - a2 - a3), vplus = uplus / (1 - a1 - a2 - a3);
            const double d1 = w1[l] - uplus, d2 = w2[l] - uplus, d3 = w3[l] - uplus;
            w1[l] = (M.Row(0, d1, d2, d3) + vplus) * B2;
            w2[l] = (M.Row(1, d1, d2, d3) + vplus) * B2;
            w3[l] = (M.Row(2, d1, d2, d3) + vplus) * B2;
            last[l] = static_cast<float>(w1[l]);
        }
        // The last value was written with the start state, so this begins at N - 2 and does
        // nothing for a line of one value.
        for (size_t n = N - 1; n-- > 0;) {
            float* x = v + n * pitch;
            for (size_t l = 0; l < L; ++l)
                step(l, B2 * x[l], x);
        }
        return;
    }

    // The window holds original inputs, since x[n] is overwritten before the next position needs
    // it as its left neighbour.
    for (size_t l = 0; l < L; ++l)
        front[l] = centre[l] = back[l] = boundary ? first[l] : 0.0;
    // Stops one short because each step reads the value after it; the last place is filled by the
    // backward start.
    for (size_t n = 0; n + 1 < N; ++n) {
        float* x = v + n * pitch;
        const float* next = x + pitch;
        for (size_t l = 0; l < L; ++l) {
            front[l] = next[l];
            // Order 1 takes the central difference: 3, 5, 9 gives 0.5 × (9 - 3) = 3 at the middle.
            // Any order but 0, 1 and 2 takes the last form.
            const double input = order == 1   ? 0.5 * (front[l] - back[l])
                                 : order == 2 ? centre[l] - back[l]
                                              : front[l] - 2 * centre[l] + back[l];
            step(l, input, x);
            back[l] = centre[l];
            centre[l] = front[l];
        }
    }
    for (size_t l = 0; l < L; ++l) {
        // No settled levels are subtracted here, since the differences of a repeated end value are
        // 0.
        const double d1 = w1[l], d2 = w2[l], d3 = w3[l];
        w1[l] = M.Row(0, d1, d2, d3) * B2;
        w2[l] = M.Row(1, d1, d2, d3) * B2;
        w3[l] = M.Row(2, d1, d2, d3) * B2;
        last[l] = static_cast<float>(w1[l]);
    }
    // Runs from N - 2 down to 1. Going downwards, previous still holds the forward output when it
    // is read.
    for (size_t n = N - 1; n-- > 1;) {
        float* x = v + n * pitch;
        const float* previous = x - pitch;
        for (size_t l = 0; l < L; ++l) {
            double input;
            if (order == 1) {
                input = B2 * x[l];
            } else {
                front[l] = previous[l];
                input = order == 2 ? B2 * (back[l] - centre[l]) : B2 * 0.5 * (back[l] - front[l]);
                back[l] = centre[l];
                centre[l] = front[l];
            }
            step(l, input, x);
        }
    }
    // The first place has no left neighbour and the loop above leaves it out, so a derivative is
    // set to 0 there.
    for (size_t l = 0; l < L; ++l)
        first[l] = 0.0f;
}

void RunVanVlietLanes(float* v, size_t pitch, size_t length, size_t lanes, int order, bool boundary,
                      const VanVlietCoefficients& k)
{
    VsRunVectorised([&]() VS_INLINE_LAMBDA {
        if (lanes == kLanes)
            VanVlietLanes<kLanes>(v, pitch, length, lanes, order, boundary, k);
        else
            VanVlietLanes<0>(v, pitch, length, lanes, order, boundary, k);
    });
}

} // namespace

CFloatImg& CFloatImg::Deriche(float sigma, int order, char axis, bool boundary)
{
    if (IsEmpty())
        return *this;
    const AxisWalk walk = WalkAlong(*this, axis);
    const float s = EffectiveSigma(sigma, walk.length);
    // Only smoothing is skipped for a tiny sigma; a derivative goes on with the floor in
    // DericheFor.
    if (order == 0 && double(s) < 0.1)
        return *this;
    const DericheCoefficients k = DericheFor(s, order);
    // Smoothing a constant line with its ends repeated gives that constant;
    // the recursion would leave ripples of rounding on it, which later
    // passes (a gradient, a range-relative threshold) would take for detail.
    const bool keepConstants = order == 0 && boundary;
    ForEachLaneBatch(m_data, walk, walk.length * kLanes, [&](float* v, size_t pitch, size_t lanes, float* causal) {
        bool constant[kLanes];
        float first[kLanes];
        for (size_t l = 0; l < lanes; ++l) {
            constant[l] = keepConstants;
            first[l] = v[l];
        }
        // Must run before the filter overwrites the line. The comparison is exact, so one
        // differing value or a NaN in a longer line clears the flag, while a line of one value
        // keeps it.
        if (keepConstants)
            for (size_t i = 1; i < walk.length; ++i)
                for (size_t l = 0; l < lanes; ++l)
                    constant[l] &= v[i * pitch + l] == first[l];
        RunDericheLanes(v, pitch, walk.length, lanes, k, boundary, causal);
        for (size_t l = 0; l < lanes; ++l)
            if (constant[l])
                for (size_t i = 0; i < walk.length; ++i)
                    v[i * pitch + l] = first[l];
    });
    return *this;
}

// The filter works on a temporary, and out is replaced only at the end.
void CFloatImg::GetDeriche(CFloatImg& out, float sigma, int order, char axis, bool boundary) const
{
    CFloatImg copy;
    copy.AssignFrom(m_data, m_width, m_height, m_depth, m_channels);
    out = std::move(copy.Deriche(sigma, order, axis, boundary));
}

// A Gaussian separates into one pass per axis. Axes of one value are skipped, and a negative sigma
// is a percentage of its own axis.
CFloatImg& CFloatImg::Blur(float sigmaX, float sigmaY, float sigmaZ, bool boundary)
{
    if (IsEmpty())
        return *this;
    if (m_width > 1)
        Deriche(sigmaX, 0, 'x', boundary);
    if (m_height > 1)
        Deriche(sigmaY, 0, 'y', boundary);
    if (m_depth > 1)
        Deriche(sigmaZ, 0, 'z', boundary);
    return *this;
}

CFloatImg& CFloatImg::Blur(float sigma, bool boundary)
{
    if (IsEmpty())
        return *this;
    // Resolved once against the longest side so that all axes get the same blur: -2 on 400 × 100
    // gives 8 for both, where the overload above would give 8 and 2.
    const float s = EffectiveSigma(sigma, std::max({m_width, m_height, m_depth}));
    return Blur(s, s, s, boundary);
}

void CFloatImg::GetBlurred(CFloatImg& out, float sigma, bool boundary) const
{
    CFloatImg copy;
    copy.AssignFrom(m_data, m_width, m_height, m_depth, m_channels);
    out = std::move(copy.Blur(sigma, boundary));
}

CFloatImg& CFloatImg::VanVliet(float sigma, int order, char axis, bool boundary)
{
    if (IsEmpty())
        return *this;
    const AxisWalk walk = WalkAlong(*this, axis);
    float s = EffectiveSigma(sigma, walk.length);
    // The floor keeps q positive for derivatives: the formula below gives about 0.046 at 0.5 but
    // is already negative at 0.4.
    if (s < 0.5f) {
        if (order == 0)
            return *this;
        s = 0.5f;
    }
    const double m0 = 1.1668, m1 = 1.10783, m2 = 1.40586;
    // The two branches meet at 3.556, where both give about 2.509, so the blur has no visible jump
    // there.
    const double q = s >= 3.556f ? 2.5091 + 0.9804 * (s - 3.556) : 0.0561 * s * s + 0.5784 * s - 0.2568;
    const double scale = (m0 + q) * (m1 * m1 + m2 * m2 + 2 * m1 * q + q * q);
    // Dividing all four by scale makes B = 1 - a1 - a2 - a3, on which the kernel's start states
    // and its B2 gain rely.
    const double B = m0 * (m1 * m1 + m2 * m2) / scale;
    const double a1 = q * (2 * m0 * m1 + m1 * m1 + m2 * m2 + (2 * m0 + 4 * m1) * q + 3 * q * q) / scale;
    const double a2 = -q * q * (m0 + 2 * m1 + 3 * q) / scale;
    const double a3 = q * q * q / scale;
    const VanVlietCoefficients k{B, a1, a2, a3};
    ForEachLaneBatch(m_data, walk, 0, [&](float* v, size_t pitch, size_t lanes, float*) {
        RunVanVlietLanes(v, pitch, walk.length, lanes, order, boundary, k);
    });
    return *this;
}

void CFloatImg::GetVanVliet(CFloatImg& out, float sigma, int order, char axis, bool boundary) const
{
    CFloatImg copy;
    copy.AssignFrom(m_data, m_width, m_height, m_depth, m_channels);
    out = std::move(copy.VanVliet(sigma, order, axis, boundary));
}

void CFloatImg::RecursiveApply(float* line, unsigned length, size_t stride, int order, bool boundary, double B,
                               double a1, double a2, double a3)
{
    // Filters a single line with the caller's coefficients as given. The length test matters
    // because the kernel computes length - 1.
    if (line && length > 0)
        VsRunVectorised([&]() VS_INLINE_LAMBDA {
            VanVlietLanes<0>(line, stride, length, 1, order, boundary, VanVlietCoefficients{B, a1, a2, a3});
        });
}

} // namespace torvane
