/*
 * Makes smooth gradient noise in two and three dimensions from tables of random directions.
 * FillPerlinTables must fill the tables first; the noise functions then only read them. They find
 * the lattice cell around a point, pick a gradient for each corner through the permutation and
 * blend the corner values with an S-shaped weight.
 */
#include "platform/imaging/KitPerlin.h"

#include "platform/framework/Random.h"

#include <cmath>
#include <utility>

namespace kit {

namespace {

using T = PerlinNoiseTables;

double Draw()
{
    return static_cast<double>(VsRand() % (2 * T::kBase) - T::kBase) / T::kBase;
}

// Lattice cell, the fraction inside it and the fraction less one.
struct Axis {
    int b0, b1;
    double r0, r1;
    explicit Axis(double v)
    {
        // The cast cuts towards zero, which equals rounding down only while t isn't negative, so
        // coordinates must not lie below -kOffset. For 2.25 the fractions are r0 = 0.25 and r1 =
        // -0.75.
        const double t = v + T::kOffset;
        const int whole = static_cast<int>(t);
        b0 = whole & T::kMask;
        b1 = (b0 + 1) & T::kMask;
        r0 = t - whole;
        r1 = r0 - 1.0;
    }
};

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so neighbouring cells join
// without a crease.
inline double SCurve(double t) { return t * t * (3.0 - 2.0 * t); }
inline double Lerp(double t, double a, double b) { return a + t * (b - a); }

} // namespace

// The order of the draws decides which tables a given random sequence yields, so reordering them
// changes the noise.
void FillPerlinTables(PerlinNoiseTables& t, int lastShuffled)
{
    for (int i = 0; i < T::kBase; ++i) {
        t.permutation[i] = i;
        t.g1[i] = Draw();
        for (double& c : t.g2[i])
            c = Draw();
        const double l2 = std::sqrt(t.g2[i][0] * t.g2[i][0] + t.g2[i][1] * t.g2[i][1]);
        // A vector of zeros has no direction and is left alone rather than divided by zero.
        if (l2 > 0)
            for (double& c : t.g2[i])
                c /= l2;
        for (double& c : t.g3[i])
            c = Draw();
        const double l3 = std::sqrt(t.g3[i][0] * t.g3[i][0] + t.g3[i][1] * t.g3[i][1] + t.g3[i][2] * t.g3[i][2]);
        if (l3 > 0)
            for (double& c : t.g3[i])
                c *= 1.0 / l3;
    }
    // Entries below lastShuffled get no turn of their own but can still be swapped as partners.
    // lastShuffled must not be negative.
    for (int i = T::kBase - 1; i >= lastShuffled; --i)
        std::swap(t.permutation[i], t.permutation[VsRand() % T::kBase]);
    // Repeats the tables so that sums such as i + ay.b0 need no wrapping. The last two steps copy
    // entries written by the first two, so the loop must run upwards.
    for (int i = 0; i < T::kBase + 2; ++i) {
        t.permutation[T::kBase + i] = t.permutation[i];
        t.g1[T::kBase + i] = t.g1[i];
        t.g2[T::kBase + i][0] = t.g2[i][0];
        t.g2[T::kBase + i][1] = t.g2[i][1];
        for (int k = 0; k < 3; ++k)
            t.g3[T::kBase + i][k] = t.g3[i][k];
    }
}

// At a lattice point the fractions and weights are 0, so the result there is 0.
double PerlinGradientNoise2(const PerlinNoiseTables& t, double x, double y)
{
    const Axis ax(x), ay(y);
    const int* p = t.permutation;
    const int i = p[ax.b0], j = p[ax.b1];
    const int b00 = p[i + ay.b0], b10 = p[j + ay.b0], b01 = p[i + ay.b1], b11 = p[j + ay.b1];
    const double sx = SCurve(ax.r0), sy = SCurve(ay.r0);
    auto dot = [&](int g, double u, double v) { return u * t.g2[g][0] + v * t.g2[g][1]; };
    const double a = Lerp(sx, dot(b00, ax.r0, ay.r0), dot(b10, ax.r1, ay.r0));
    const double b = Lerp(sx, dot(b01, ax.r0, ay.r1), dot(b11, ax.r1, ay.r1));
    return Lerp(sy, a, b);
}

double PerlinGradientNoise3(const PerlinNoiseTables& t, double x, double y, double z)
{
    const Axis ax(x), ay(y), az(z);
    const int* p = t.permutation;
    const int i = p[ax.b0], j = p[ax.b1];
    const int b00 = p[i + ay.b0], b10 = p[j + ay.b0], b01 = p[i + ay.b1], b11 = p[j + ay.b1];
    const double sx = SCurve(ax.r0), sy = SCurve(ay.r0), sz = SCurve(az.r0);
    auto dot = [&](int g, double u, double v, double w) {
        return u * t.g3[g][0] + v * t.g3[g][1] + w * t.g3[g][2];
    };
    // Blends the four corners of one z layer; the two layers are then blended by sz.
    auto plane = [&](int bz, double rz) {
        const double a = Lerp(sx, dot(b00 + bz, ax.r0, ay.r0, rz), dot(b10 + bz, ax.r1, ay.r0, rz));
        const double b = Lerp(sx, dot(b01 + bz, ax.r0, ay.r1, rz), dot(b11 + bz, ax.r1, ay.r1, rz));
        return Lerp(sy, a, b);
    };
    return Lerp(sz, plane(az.b0, az.r0), plane(az.b1, az.r1));
}

} // namespace kit
