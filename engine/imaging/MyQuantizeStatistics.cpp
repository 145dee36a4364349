// Weighted statistics of colour sets and their principal axis.

#include "engine/imaging/MyQuantize.h"

#include "engine/imaging/MyQuantizeMath.h"

#include <algorithm>
#include <cmath>

namespace torvane {

void CMyQuantize::Moments::Add(const Colour& colour)
{
    const double n = colour.count;
    const double* c = colour.luv;
    weight += n;
    for (int i = 0; i < 3; ++i)
        sum[i] += n * c[i];
    products[0] += n * c[0] * c[0];
    products[1] += n * c[1] * c[1];
    products[2] += n * c[2] * c[2];
    products[3] += n * c[0] * c[1];
    products[4] += n * c[0] * c[2];
    products[5] += n * c[1] * c[2];
}

void CMyQuantize::Moments::Add(const Moments& other, double sign)
{
    weight += sign * other.weight;
    for (int i = 0; i < 3; ++i)
        sum[i] += sign * other.sum[i];
    for (int i = 0; i < 6; ++i)
        products[i] += sign * other.products[i];
}

CMyQuantize::Moments CMyQuantize::MomentsOf(int first, int count) const
{
    Moments moments;
    for (int i = first; i < first + count; ++i)
        moments.Add(m_colours[i]);
    return moments;
}

namespace {

// Below this many colours std::sort is as quick as the radix passes.
constexpr int kRadixSortFrom = 2048;

} // namespace

// The colours are sorted through small keys of projection and place:
// std::sort moves whatever it sorts by the same comparisons, so equal
// projections end in the very order that sorting the colours themselves
// gives, at a fraction of the bytes moved.
void CMyQuantize::SortByProjection(int first, int count, const double axis[3])
{
    Colour* const colours = m_colours.data() + first;
    m_sortKeys.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Colour& colour = colours[i];
        colour.projection = colour.luv[0] * axis[0] + colour.luv[1] * axis[1] + colour.luv[2] * axis[2];
        m_sortKeys[i] = SortKey{colour.projection, i};
    }
    // A large box is sorted by radix; the rare box with equal projections
    // again by std::sort from the colours' own order, whose order among equals
    // the result keeps.
    if (count < kRadixSortFrom || !quantize::RadixSortStrictlyIncreasing(m_sortKeys, m_radixScratch)) {
        for (int i = 0; i < count; ++i)
            m_sortKeys[i] = SortKey{colours[i].projection, i};
        std::sort(m_sortKeys.begin(), m_sortKeys.end(),
                  [](const SortKey& a, const SortKey& b) { return a.projection < b.projection; });
    }
    m_sorted.resize(static_cast<size_t>(count));
    // The colours are read in sorted order, all over the box: each is asked
    // for a few steps before it is needed.
    constexpr int kAhead = 16;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(&colours[m_sortKeys[i + kAhead].index]);
        m_sorted[i] = colours[m_sortKeys[i].index];
    }
    std::copy(m_sorted.begin(), m_sorted.end(), colours);
}

// Eigenvalues and eigenvectors of a symmetric 3 x 3 matrix by Jacobi
// rotations: the diagonal of a ends as the eigenvalues, the columns of v as
// their vectors.
void CMyQuantize::Jacobi(double a[3][3], double v[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            v[r][c] = r == c ? 1.0 : 0.0;
    static const int pairs[3][2] = {{0, 1}, {2, 0}, {1, 2}};
    for (int sweep = 0; sweep < 25; ++sweep) {
        if (a[0][1] == 0.0 && a[0][2] == 0.0 && a[1][2] == 0.0)
            return;
        for (const auto& pair : pairs) {
            const int p = pair[0], q = pair[1], r = 3 - p - q;
            const double apq = a[p][q];
            if (apq == 0.0)
                continue;
            const double h = a[q][q] - a[p][p];
            double t;
            if (std::fabs(h) + 100.0 * std::fabs(apq) != std::fabs(h)) {
                const double theta = h / (2.0 * apq);
                t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                if (theta < 0.0)
                    t = -t;
            } else {
                t = apq / h;
            }
            const double c = 1.0 / std::sqrt(t * t + 1.0);
            const double s = t * c;
            const double tau = s / (1.0 + c);
            a[p][p] -= t * apq;
            a[q][q] += t * apq;
            a[p][q] = a[q][p] = 0.0;
            const double g = a[r][p], hh = a[r][q];
            a[r][p] = a[p][r] = g - s * (hh + g * tau);
            a[r][q] = a[q][r] = hh + s * (g - hh * tau);
            for (int j = 0; j < 3; ++j) {
                const double vp = v[j][p], vq = v[j][q];
                v[j][p] = vp - s * (vq + vp * tau);
                v[j][q] = vq + s * (vp - vq * tau);
            }
        }
    }
}

CMyQuantize::Statistics CMyQuantize::Describe(const Moments& moments)
{
    Statistics stats;
    stats.weight = moments.weight;
    if (!(moments.weight > 0.0))
        return stats;
    for (int i = 0; i < 3; ++i)
        stats.mean[i] = moments.sum[i] / moments.weight;
    const double* m = stats.mean;
    const double* p = moments.products;
    const double w = moments.weight;
    double a[3][3];
    a[0][0] = p[0] / w - m[0] * m[0];
    a[1][1] = p[1] / w - m[1] * m[1];
    a[2][2] = p[2] / w - m[2] * m[2];
    a[0][1] = a[1][0] = p[3] / w - m[0] * m[1];
    a[0][2] = a[2][0] = p[4] / w - m[0] * m[2];
    a[1][2] = a[2][1] = p[5] / w - m[1] * m[2];
    double v[3][3];
    Jacobi(a, v);
    const double e[3] = {std::fabs(a[0][0]), std::fabs(a[1][1]), std::fabs(a[2][2])};
    int largest = 0;
    if (e[2] > e[0] && e[2] > e[1])
        largest = 2;
    else if (e[0] < e[1])
        largest = 1;
    for (int i = 0; i < 3; ++i)
        stats.axis[i] = v[i][largest];
    const double others = std::max(e[(largest + 1) % 3], e[(largest + 2) % 3]);
    stats.elongation = others == 0.0 ? 1e20 : e[largest] / others;
    return stats;
}

} // namespace torvane
