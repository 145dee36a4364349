// Neighbour differences of the float image: gradients along one axis, the
// colour gradient magnitude, structure tensors, the edge mask and the
// sharpening step.

#include "engine/imaging/FloatImg.h"

#include "engine/imaging/FloatImgStencil.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace torvane {

using floatimg::ForEachNeighbourhood;
using floatimg::ForValueBands;
using floatimg::Neighbours;

namespace {

// Weights of the rotation-invariant scheme, rounded to single precision.
const float kDiagonalWeight = (2.0f - std::sqrt(2.0f)) / 4.0f;
// Two diagonal weights and one axis weight add up to 0.5 (2 × 0.1464 + 0.2071). On a ramp rising
// by 1 per pixel, opposite neighbours differ by 2, so scheme 3 gives 2 × 0.5 = 1.
const float kAxisWeight = (std::sqrt(2.0f) - 1.0f) / 2.0f;

// One in-plane derivative from a neighbourhood, along x; the y form is the
// same on the neighbourhood with rows and columns swapped.
float AlongX(const Neighbours& n, int scheme)
{
    // The first letter of a neighbour's name is its x position, the second its y. Scheme 2 is left
    // unscaled: a ramp of 1 per pixel gives 8 there and 1 in the other schemes.
    switch (scheme) {
    case -1:
        return n.cc - n.pc;
    case 1:
        return n.nc - n.cc;
    case 2:
        return (n.np + 2 * n.nc + n.nn) - (n.pp + 2 * n.pc + n.pn);
    case 3:
        return kDiagonalWeight * (n.np + n.nn - n.pp - n.pn) + kAxisWeight * (n.nc - n.pc);
    default:
        return (n.nc - n.pc) / 2;
    }
}

Neighbours Swapped(const Neighbours& n)
{
    // The braces fill the result in the member order of Neighbours, so this list has to change
    // together with that struct.
    return {n.pp, n.pc, n.pn, n.cp, n.cc, n.cn, n.np, n.nc, n.nn};
}

// Every (slice, channel) plane of the image with the matching plane of out.
template <class PerPlane>
void ForEachPlane(const CFloatImg& image, PerPlane perPlane)
{
    // Slices of one channel lie together, then the next channel follows. The planes run one after
    // another, which lets StructureTensors add all channels into the same three planes.
    const size_t plane = size_t(image.GetWidth()) * image.GetHeight();
    const size_t planes = size_t(image.GetDepth()) * image.GetChannels();
    for (size_t p = 0; p < planes; ++p)
        perPlane(p * plane);
}

// The output must already have the image's size and a buffer of its own, because slices are still
// read after their neighbours' results are written. Schemes other than -1 and 1 become the centred
// difference here.
void GradientAlongZ(const CFloatImg& image, CFloatImg& out, int scheme)
{
    const size_t plane = size_t(image.GetWidth()) * image.GetHeight();
    const unsigned depth = image.GetDepth();
    const float* in = image.GetData();
    float* to = out.GetData();
    for (unsigned c = 0; c < image.GetChannels(); ++c)
        for (unsigned z = 0; z < depth; ++z) {
            const float* cur = in + (size_t(c) * depth + z) * plane;
            // At either end the missing neighbour is the slice itself: the backward difference is
            // 0 on the first slice, the forward one 0 on the last, and the centred one half the
            // one-sided step. A single slice gives zeros.
            const float* prev = z > 0 ? cur - plane : cur;
            const float* next = z + 1 < depth ? cur + plane : cur;
            float* o = to + (size_t(c) * depth + z) * plane;
            ForValueBands(plane, [&](size_t first, size_t last) {
                for (size_t i = first; i < last; ++i)
                    o[i] = scheme == -1 ? cur[i] - prev[i] : scheme == 1 ? next[i] - cur[i] : (next[i] - prev[i]) / 2;
            });
        }
}

float Minmod(float p, float q)
{
    // Slopes of opposite sign, or a zero slope, mean a local extremum and give 0; otherwise the
    // slope nearer zero wins. Minmod(3, 1) is 1, Minmod(-3, -1) is -1 and Minmod(2, -1) is 0.
    if (p * q <= 0.0f)
        return 0.0f;
    return p > 0.0f ? std::min(p, q) : std::max(p, q);
}

float Sign(float v)
{
    return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
}

} // namespace

CFloatImg& CFloatImg::GradientAxis(CFloatImg& out, int axis, int scheme) const
{
    if (IsEmpty()) {
        out.Assign(0, 0, 0, 0);
        return out;
    }
    const char axisName = axis == 1 ? 'x' : axis == 2 ? 'y' : 'z';
    // The recursive filters write straight into the output and return early. Scheme 4 serves all
    // three axes, scheme 5 only x and y; along z scheme 5 falls through to the centred difference.
    if (axis >= 1 && axis <= 3 && scheme == 4) {
        GetDeriche(out, 0.0f, 1, axisName, true);
        return out;
    }
    if ((axis == 1 || axis == 2) && scheme == 5) {
        GetVanVliet(out, 0.0f, 1, axisName, true);
        return out;
    }
    // Differences go to a separate image, so the neighbours read are unchanged input even when the
    // output is this image.
    CFloatImg result(m_width, m_height, m_depth, m_channels, 0.0f);
    if (axis == 3) {
        GradientAlongZ(*this, result, scheme);
    } else if (axis == 1 || axis == 2) {
        ForEachPlane(*this, [&](size_t offset) {
            float* o = result.m_data + offset;
            ForEachNeighbourhood(m_data + offset, m_width, m_height, [&](size_t i, const Neighbours& n) {
                o[i] = axis == 1 ? AlongX(n, scheme) : AlongX(Swapped(n), scheme);
            });
        });
    }
    // Any other axis leaves the zeros: there is no such direction to differentiate along.
    out = std::move(result);
    return out;
}

// Combines x and y only, with the rotation-invariant scheme 3, so that an edge's strength depends
// little on its angle. The squares are summed over the channels before the root is taken.
CFloatImg& CFloatImg::GradientMagnitude()
{
    if (IsEmpty())
        return *this;
    CFloatImg gx, gy;
    GradientAxis(gx, 1, 3).Square();
    GradientAxis(gy, 2, 3).Square();
    gy.Add(gx).SumChannels().Sqrt();
    TakeValues(std::move(gy));
    return *this;
}

// The three output channels hold the sums over all colour channels of xx, xy and yy, the order
// TensorAt and ShockFilter read them in. An image with several slices gives an empty result.
CFloatImg& CFloatImg::StructureTensors(CFloatImg& out, int scheme) const
{
    if (IsEmpty() || m_depth > 1) {
        out.Assign(0, 0, 0, 0);
        return out;
    }
    CFloatImg result(m_width, m_height, 1, 3, 0.0f);
    const size_t plane = size_t(m_width) * m_height;
    float* t0 = result.m_data;
    float* t1 = t0 + plane;
    float* t2 = t1 + plane;
    ForEachPlane(*this, [&](size_t offset) {
        ForEachNeighbourhood(m_data + offset, m_width, m_height, [&](size_t i, const Neighbours& n) {
            if (scheme <= 0) {
                const float ix = (n.nc - n.pc) / 2, iy = (n.cn - n.cp) / 2;
                t0[i] += ix * ix;
                t1[i] += ix * iy;
                t2[i] += iy * iy;
                return;
            }
            const float ixf = n.nc - n.cc, ixb = n.cc - n.pc, iyf = n.cn - n.cc, iyb = n.cc - n.cp;
            // The four products factor into (ixf + ixb)(iyf + iyb) / 4, which is the product of
            // the centred differences.
            t1[i] += (ixf * iyf + ixf * iyb + ixb * iyf + ixb * iyb) / 4;
            if (scheme == 1) {
                const float sx = ixf + ixb, sy = iyf + iyb;
                t0[i] += sx * sx / 4;
                t2[i] += sy * sy / 4;
            } else {
                // Averaging the squares of both one-sided differences keeps thin lines visible:
                // for the values 0, 1, 0 the centred difference is 0, while this gives (1 + 1) / 2
                // = 1.
                t0[i] += (ixf * ixf + ixb * ixb) / 2;
                t2[i] += (iyf * iyf + iyb * iyb) / 2;
            }
        });
    });
    out = std::move(result);
    return out;
}

CFloatImg& CFloatImg::EdgeMask(float percent)
{
    if (IsEmpty())
        return *this;
    GradientMagnitude().Blur(0.5f, true);
    float m;
    float M = *MinMax(m);
    // The percentage is taken of the range above the minimum: with values from 10 to 60 and 20
    // percent the threshold is 20. A value equal to it counts as an edge.
    const float threshold = (M - m) * percent * 0.01f + m;
    // Fetched only after the gradient and the blur, since GradientMagnitude replaces the image's
    // values.
    float* const data = m_data;
    ForValueBands(GetCount(), [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i)
            data[i] = threshold > data[i] ? 0.0f : 1.0f;
    });
    // Thresholding changed the values, so the range is measured again for the equalisation.
    M = *MinMax(m);
    return Equalize(256, m, M).InvertFromMax().Normalize(0.0f, 1.0f);
}

CFloatImg& CFloatImg::ShockFilter(float amplitude, bool shock, float edge, float alpha, float sigma)
{
    if (IsEmpty() || m_depth > 1)
        return *this;
    float m;
    // The range is taken before any change, because the last step clamps to it.
    const float M = *MinMax(m);
    CFloatImg velocity(m_width, m_height, m_depth, m_channels, 0.0f);
    const size_t plane = size_t(m_width) * m_height;
    if (!shock) {
        ForEachPlane(*this, [&](size_t offset) {
            float* v = velocity.m_data + offset;
            ForEachNeighbourhood(m_data + offset, m_width, m_height, [&](size_t i, const Neighbours& n) {
                // This is the negated Laplacian: a centre of 10 among neighbours of 8 gives 40 -
                // 32 = 8 and is pushed further up.
                v[i] = 4 * n.cc - n.pc - n.nc - n.cp - n.cn;
            });
        });
    } else {
        CFloatImg field;
        // The first blur calms the image the tensors are taken from, the second one the tensors
        // themselves. The image being sharpened is not blurred.
        if (alpha > 0.0f) {
            CFloatImg blurred;
            GetBlurred(blurred, alpha, true);
            blurred.StructureTensors(field, 2);
        } else {
            StructureTensors(field, 2);
        }
        if (sigma > 0.0f)
            field.Blur(sigma, sigma, sigma, true);
        // The field's three channels become the direction across the edge
        // (u, v) and the step's weight there.
        float* u = field.m_data;
        float* v = u + plane;
        float* amp = v + plane;
        ForValueBands(plane, [&](size_t first, size_t last) {
            for (size_t i = first; i < last; ++i) {
                // All three tensor values are read here before the same places are overwritten
                // below.
                const floatimg::TensorEigen e = floatimg::SymmetricEigen2x2(u[i], v[i], amp[i]);
                const float l0 = std::max(e.l0, 0.0f), l1 = std::max(e.l1, 0.0f);
                u[i] = e.x;
                v[i] = e.y;
                // The weight is 0 where the image is flat and nears 1 on strong edges if edge is
                // positive: eigenvalues adding up to 3 with edge 2 give 1 - 1/4 = 0.75.
                amp[i] = 1.0f - std::pow(1.0f + l0 + l1, -edge / 2);
            }
        });
        ForEachPlane(*this, [&](size_t offset) {
            float* out = velocity.m_data + offset;
            ForEachNeighbourhood(m_data + offset, m_width, m_height, [&](size_t i, const Neighbours& n) {
                const float ixx = n.nc + n.pc - 2 * n.cc, iyy = n.cn + n.cp - 2 * n.cc;
                const float ixy = (n.nn + n.pp - n.np - n.pn) / 4;
                const float itt = u[i] * u[i] * ixx + v[i] * v[i] * iyy + 2 * u[i] * v[i] * ixy;
                const float it = u[i] * Minmod(n.nc - n.cc, n.cc - n.pc) + v[i] * Minmod(n.cn - n.cc, n.cc - n.cp);
                // The sign of the second derivative across the edge tells its side: the dark,
                // convex side is lowered and the bright, concave side raised, so the slope between
                // them steepens.
                out[i] = -amp[i] * Sign(itt) * std::fabs(it);
            });
        });
    }
    const float largest = floatimg::LargestMagnitude(velocity.m_data, GetCount());
    // Written as a negation so that NaN also leaves here; a zero maximum would divide by zero
    // below.
    if (!(largest > 0.0f))
        return *this;
    float* const data = m_data;
    const float* const step = velocity.m_data;
    ForValueBands(GetCount(), [&](size_t first, size_t last) {
        for (size_t i = first; i < last; ++i) {
            // Scaling makes the largest step equal to the amplitude: with amplitude 20 and a
            // largest velocity of 50, a velocity of 25 moves the value by 10.
            const float value = data[i] + step[i] * amplitude / largest;
            data[i] = std::min(std::max(value, m), M);
        }
    });
    return *this;
}

} // namespace torvane
