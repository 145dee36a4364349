// One-axis recursive filters of the float image (Deriche, Young–van Vliet)
// and the Gaussian blur built on them.

#include "engine/imaging/FloatImg.h"

#include "engine/imaging/VectorClones.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

namespace {

// How a filter walks the image along one axis: lines of `length` values
// `stride` apart; `inner` lines start side by side (stride of them, each one
// value on), and `outer` such groups follow each other.
struct AxisWalk {
    size_t length = 0;
    size_t stride = 1;
    size_t inner = 1;
    size_t outer = 1;
};

AxisWalk WalkAlong(const CFloatImg& image, char axis)
{
    const size_t w = image.GetWidth(), h = image.GetHeight(), d = image.GetDepth(), c = image.GetChannels();
    switch (axis) {
    case 'x':
        return {w, 1, 1, h * d * c};
    case 'y':
        return {h, w, w, d * c};
    case 'z':
        return {d, w * h, w * h, c};
    default:
        return {c, w * h * d, w * h * d, 1};
    }
}

float EffectiveSigma(float sigma, size_t axisLength)
{
    return sigma >= 0.0f ? sigma : -sigma * static_cast<float>(axisLength) / 100.0f;
}

struct DericheCoefficients {
    float a0 = 0, a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0, cp = 0, cn = 0;
};

DericheCoefficients DericheFor(float sigma, int order)
{
    const float s = std::max(sigma, 0.1f);
    const float alpha = 1.695f / s, e1 = std::exp(-alpha), e2 = std::exp(-2 * alpha);
    DericheCoefficients k;
    k.b1 = -2 * e1;
    k.b2 = e2;
    switch (order) {
    case 0: {
        const float g = (1 - e1) * (1 - e1) / (1 + 2 * alpha * e1 - e2);
        k.a0 = g;
        k.a1 = g * (alpha - 1) * e1;
        k.a2 = g * (alpha + 1) * e1;
        k.a3 = -g * e2;
        break;
    }
    case 1:
        k.a0 = (1 - e1) * (1 - e1);
        k.a2 = -(1 - e1) * (1 - e1);
        break;
    case 2: {
        const float kn = -2 * (-1 + 3 * e1 - 3 * e1 * e1 + e1 * e1 * e1) / (1 + 3 * e1 + 3 * e1 * e1 + e1 * e1 * e1);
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
    k.cp = (k.a0 + k.a1) / (1 + k.b1 + k.b2);
    k.cn = (k.a2 + k.a3) / (1 + k.b1 + k.b2);
    return k;
}

// Lines filtered side by side: the recursion is serial along a line but the
// lanes are independent, so the lane loops vectorise. 32 lanes of a few
// thousand values keep the causal scratch in the second-level cache.
constexpr size_t kLanes = 32;

// Deriche over `lanes` lines whose value i of lane l is at v[i × pitch + l].
// causal holds length × lanes values.
template <size_t FixedLanes>
VS_VECTOR_CLONES void DericheLanes(float* __restrict v, size_t pitch, size_t length, size_t lanes,
                                   const DericheCoefficients& k, bool boundary, float* __restrict causal)
{
    const size_t L = FixedLanes ? FixedLanes : lanes;
    const float a0 = k.a0, a1 = k.a1, a2 = k.a2, a3 = k.a3, b1 = k.b1, b2 = k.b2;
    float xp[kLanes], yp[kLanes], yb[kLanes];
    for (size_t l = 0; l < L; ++l) {
        xp[l] = boundary ? v[l] : 0.0f;
        yp[l] = yb[l] = boundary ? k.cp * v[l] : 0.0f;
    }
    for (size_t i = 0; i < length; ++i) {
        const float* x = v + i * pitch;
        float* y = causal + i * L;
        for (size_t l = 0; l < L; ++l) {
            const float out = a0 * x[l] + a1 * xp[l] - b1 * yp[l] - b2 * yb[l];
            y[l] = out;
            xp[l] = x[l];
            yb[l] = yp[l];
            yp[l] = out;
        }
    }
    float* xn = xp; // the causal state is spent: its arrays serve again
    float* yn = yp;
    float xa[kLanes], ya[kLanes];
    const float* last = v + (length - 1) * pitch;
    for (size_t l = 0; l < L; ++l) {
        xn[l] = xa[l] = boundary ? last[l] : 0.0f;
        yn[l] = ya[l] = boundary ? k.cn * last[l] : 0.0f;
    }
    for (size_t i = length; i-- > 0;) {
        float* x = v + i * pitch;
        const float* y = causal + i * L;
        for (size_t l = 0; l < L; ++l) {
            const float c = a2 * xn[l] + a3 * xa[l] - b1 * yn[l] - b2 * ya[l];
            xa[l] = xn[l];
            xn[l] = x[l];
            ya[l] = yn[l];
            yn[l] = c;
            x[l] = y[l] + c;
        }
    }
}

void RunDericheLanes(float* v, size_t pitch, size_t length, size_t lanes, const DericheCoefficients& k,
                     bool boundary, float* causal)
{
    if (lanes == kLanes)
        DericheLanes<kLanes>(v, pitch, length, lanes, k, boundary, causal);
    else
        DericheLanes<0>(v, pitch, length, lanes, k, boundary, causal);
}

// to[c × toPitch + r] = from[r × fromPitch + c] for rows × columns values, in
// tiles that stay in the first-level cache on both sides.
void Transpose(const float* from, size_t fromPitch, float* to, size_t toPitch, size_t rows, size_t columns)
{
    constexpr size_t kTile = 16;
    for (size_t c0 = 0; c0 < columns; c0 += kTile) {
        const size_t c1 = std::min(columns, c0 + kTile);
        for (size_t r = 0; r < rows; ++r) {
            const float* in = from + r * fromPitch;
            for (size_t c = c0; c < c1; ++c)
                to[c * toPitch + r] = in[c];
        }
    }
}

void DericheAlong(float* data, const AxisWalk& walk, const DericheCoefficients& k, bool boundary)
{
    std::vector<float> causal;
    SizeWorkBuffer(causal, walk.length * kLanes);
    if (walk.stride == 1) {
        // Rows lie one after another: kLanes of them are turned into lanes,
        // filtered and turned back.
        std::vector<float> lines;
        SizeWorkBuffer(lines, walk.length * kLanes);
        for (size_t r0 = 0; r0 < walk.outer; r0 += kLanes) {
            const size_t lanes = std::min(kLanes, walk.outer - r0);
            float* rows = data + r0 * walk.length;
            Transpose(rows, walk.length, lines.data(), lanes, lanes, walk.length);
            RunDericheLanes(lines.data(), lanes, walk.length, lanes, k, boundary, causal.data());
            Transpose(lines.data(), lanes, rows, walk.length, walk.length, lanes);
        }
        return;
    }
    for (size_t o = 0; o < walk.outer; ++o) {
        float* group = data + o * walk.stride * walk.length;
        for (size_t s0 = 0; s0 < walk.inner; s0 += kLanes) {
            const size_t lanes = std::min(kLanes, walk.inner - s0);
            RunDericheLanes(group + s0, walk.stride, walk.length, lanes, k, boundary, causal.data());
        }
    }
}

// Rows of the Triggs–Sdika matrix that turns the last three forward outputs
// into the backward start.
struct TriggsMatrix {
    double m[3][3];

    TriggsMatrix(double a1, double a2, double a3)
    {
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

} // namespace

CFloatImg& CFloatImg::Deriche(float sigma, int order, char axis, bool boundary)
{
    if (IsEmpty())
        return *this;
    const AxisWalk walk = WalkAlong(*this, axis);
    const float s = EffectiveSigma(sigma, walk.length);
    if (order == 0 && double(s) < 0.1)
        return *this;
    DericheAlong(m_data, walk, DericheFor(s, order), boundary);
    return *this;
}

void CFloatImg::GetDeriche(CFloatImg& out, float sigma, int order, char axis, bool boundary) const
{
    CFloatImg copy;
    copy.AssignFrom(m_data, m_width, m_height, m_depth, m_channels);
    out = std::move(copy.Deriche(sigma, order, axis, boundary));
}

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
    if (s < 0.5f) {
        if (order == 0)
            return *this;
        s = 0.5f;
    }
    const double m0 = 1.1668, m1 = 1.10783, m2 = 1.40586;
    const double q = s >= 3.556f ? 2.5091 + 0.9804 * (s - 3.556) : 0.0561 * s * s + 0.5784 * s - 0.2568;
    const double scale = (m0 + q) * (m1 * m1 + m2 * m2 + 2 * m1 * q + q * q);
    const double B = m0 * (m1 * m1 + m2 * m2) / scale;
    const double a1 = q * (2 * m0 * m1 + m1 * m1 + m2 * m2 + (2 * m0 + 4 * m1) * q + 3 * q * q) / scale;
    const double a2 = -q * q * (m0 + 2 * m1 + 3 * q) / scale;
    const double a3 = q * q * q / scale;
    const unsigned length = static_cast<unsigned>(walk.length);
    for (size_t o = 0; o < walk.outer; ++o) {
        float* group = m_data + o * walk.stride * walk.length;
        for (size_t s0 = 0; s0 < walk.inner; ++s0)
            RecursiveApply(group + s0, length, walk.stride, order, boundary, B, a1, a2, a3);
    }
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
    if (!line || length == 0)
        return;
    auto v = [line, stride](size_t n) -> float& { return line[n * stride]; };
    const size_t N = length;
    const TriggsMatrix M(a1, a2, a3);
    const double B2 = B * B;
    double w1 = 0, w2 = 0, w3 = 0;
    if (order == 0) {
        const double iplus = boundary ? v(N - 1) : 0.0;
        if (boundary)
            w1 = w2 = w3 = v(0) / B;
        for (size_t n = 0; n < N; ++n) {
            const double w = v(n) + a1 * w1 + a2 * w2 + a3 * w3;
            v(n) = static_cast<float>(w);
            w3 = w2;
            w2 = w1;
            w1 = w;
        }
        const double uplus = iplus / (1 - a1 - a2 - a3), vplus = uplus / (1 - a1 - a2 - a3);
        const double d1 = w1 - uplus, d2 = w2 - uplus, d3 = w3 - uplus;
        double y1 = (M.Row(0, d1, d2, d3) + vplus) * B2;
        double y2 = (M.Row(1, d1, d2, d3) + vplus) * B2;
        double y3 = (M.Row(2, d1, d2, d3) + vplus) * B2;
        v(N - 1) = static_cast<float>(y1);
        for (size_t n = N - 1; n-- > 0;) {
            const double y = B2 * v(n) + a1 * y1 + a2 * y2 + a3 * y3;
            v(n) = static_cast<float>(y);
            y3 = y2;
            y2 = y1;
            y1 = y;
        }
        return;
    }

    // Derivatives: a window of three values slides along the line through
    // both passes.
    double front, centre, back;
    front = centre = back = boundary ? v(0) : 0.0;
    for (size_t n = 0; n + 1 < N; ++n) {
        front = v(n + 1);
        const double input = order == 1 ? 0.5 * (front - back) : order == 2 ? centre - back : front - 2 * centre + back;
        const double w = input + a1 * w1 + a2 * w2 + a3 * w3;
        v(n) = static_cast<float>(w);
        w3 = w2;
        w2 = w1;
        w1 = w;
        back = centre;
        centre = front;
    }
    v(N - 1) = 0.0f;
    double y1 = M.Row(0, w1, w2, w3) * B2;
    double y2 = M.Row(1, w1, w2, w3) * B2;
    double y3 = M.Row(2, w1, w2, w3) * B2;
    v(N - 1) = static_cast<float>(y1);
    for (size_t n = N - 2; n >= 1 && n < N; --n) {
        double input;
        if (order == 1) {
            input = B2 * v(n);
        } else {
            front = v(n - 1);
            input = order == 2 ? B2 * (back - centre) : B2 * 0.5 * (back - front);
            back = centre;
            centre = front;
        }
        const double y = input + a1 * y1 + a2 * y2 + a3 * y3;
        v(n) = static_cast<float>(y);
        y3 = y2;
        y2 = y1;
        y1 = y;
    }
    v(0) = 0.0f;
}

} // namespace torvane
