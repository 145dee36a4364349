#pragma once
// Private to the float image: the 3 × 3 neighbourhood of every element of a
// plane, and the eigen-decomposition of one 2 × 2 matrix.

#include <cmath>
#include <cstddef>

namespace torvane {
namespace floatimg {

// Ipp .. Inn: first letter the column (p x - 1, c x, n x + 1), second the
// row (p y - 1, c y, n y + 1).
struct Neighbours {
    float pp, cp, np;
    float pc, cc, nc;
    float pn, cn, nn;
};

// Calls visit(i, n) for every element i = x + y × width of a plane, the
// neighbours beyond the border replaced by the border element. Reads the
// three rows in place, no widened copy.
template <class Visit>
void ForEachNeighbourhood(const float* plane, size_t width, size_t height, Visit visit)
{
    for (size_t y = 0; y < height; ++y) {
        const float* rp = plane + (y > 0 ? y - 1 : 0) * width;
        const float* rc = plane + y * width;
        const float* rn = plane + (y + 1 < height ? y + 1 : y) * width;
        for (size_t x = 0; x < width; ++x) {
            const size_t xp = x > 0 ? x - 1 : 0, xn = x + 1 < width ? x + 1 : x;
            visit(y * width + x, Neighbours{rp[xp], rp[x], rp[xn], rc[xp], rc[x], rc[xn], rn[xp], rn[x], rn[xn]});
        }
    }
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
