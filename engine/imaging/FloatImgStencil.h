#pragma once
// Private to the float image: passes over its values in bands on the worker
// pool, the 3 × 3 neighbourhood of every element of a plane, and the
// eigen-decomposition of one 2 × 2 matrix.

#include "platform/framework/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace torvane {
namespace floatimg {

// Ipp .. Inn: first letter the column (p x - 1, c x, n x + 1), second the
// row (p y - 1, c y, n y + 1).
struct Neighbours {
    float pp, cp, np;
    float pc, cc, nc;
    float pn, cn, nn;
};

constexpr size_t kValuesPerBand = size_t(32) << 10;

// Runs body(first, last) over values 0 .. count - 1 in bands of 128 KiB of
// floats on the worker pool. Every value must be computed alone, so the
// bands give the same values at any thread count.
template <class Body>
void ForValueBands(size_t count, Body body)
{
    CWorkerPool::Shared().ForBands(count, kValuesPerBand, [&](size_t first, size_t last) { body(first, last); });
}

// The largest |values[i]|, 0 for none; a NaN is passed over wherever it stands.
inline float LargestMagnitude(const float* values, size_t count)
{
    std::vector<float> perBand((count + kValuesPerBand - 1) / kValuesPerBand, 0.0f);
    ForValueBands(count, [&](size_t first, size_t last) {
        float largest = 0.0f;
        for (size_t i = first; i < last; ++i)
            largest = std::fabs(values[i]) > largest ? std::fabs(values[i]) : largest;
        perBand[first / kValuesPerBand] = largest;
    });
    float largest = 0.0f;
    for (const float band : perBand)
        largest = std::max(largest, band);
    return largest;
}

// Calls visit(i, n) for every element i = x + y × width of a plane, the
// neighbours beyond the border replaced by the border element. Reads the
// three rows in place, no widened copy. Rows run in bands on the worker pool:
// visit must write element i alone.
template <class Visit>
void ForEachNeighbourhood(const float* plane, size_t width, size_t height, Visit visit)
{
    const size_t rowsPerBand = CWorkerPool::RowsPerBand(width * sizeof(float));
    CWorkerPool::Shared().ForBands(height, rowsPerBand, [&](size_t first, size_t last) {
        for (size_t y = first; y < last; ++y) {
            const float* rp = plane + (y > 0 ? y - 1 : 0) * width;
            const float* rc = plane + y * width;
            const float* rn = plane + (y + 1 < height ? y + 1 : y) * width;
            for (size_t x = 0; x < width; ++x) {
                const size_t xp = x > 0 ? x - 1 : 0, xn = x + 1 < width ? x + 1 : x;
                visit(y * width + x, Neighbours{rp[xp], rp[x], rp[xn], rc[xp], rc[x], rc[xn], rn[xp], rn[x], rn[xn]});
            }
        }
    });
}

// Eigenvalues l0 >= l1 of [[a, b], [c, d]] in double precision; the
// eigenvector of l has the angle atan2(l - a, b).
inline void EigenValues2x2(double a, double b, double c, double d, double& l0, double& l1)
{
    const double e = a + d, f = std::sqrt(e * e - 4 * (a * d - b * c));
    l0 = (e + f) / 2;
    l1 = (e - f) / 2;
}

// What the float image's SymmetricEigen gives for the symmetric tensor
// [[t0, t1], [t1, t2]], without building matrices: the eigenvalues as
// floats and column 0 of the vectors (x, y); column 1 is (-y, x).
struct TensorEigen {
    float l0, l1, x, y;
};

inline TensorEigen SymmetricEigen2x2(float t0, float t1, float t2)
{
    double l0, l1;
    EigenValues2x2(t0, t1, t1, t2, l0, l1);
    const double angle = std::atan2(l0 - t0, double(t1));
    return {static_cast<float>(l0), static_cast<float>(l1), static_cast<float>(std::cos(angle)),
            static_cast<float>(std::sin(angle))};
}

} // namespace floatimg
} // namespace torvane
