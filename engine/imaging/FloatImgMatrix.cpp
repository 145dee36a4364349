// The float image as a small dense matrix: builders, sorting with a
// permutation, eigen-decompositions and the singular value decomposition.
//
// The builders fill local matrices: several graph evaluations may build
// tensors at the same time.

#include "engine/imaging/FloatImg.h"

#include "engine/imaging/FloatImgStencil.h"
#include "raster/WorkBuffer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace torvane {

namespace {

// Row-major view of a matrix image: element (column i, row j).
class MatrixView {
public:
    // The view keeps a bare pointer and the width, so the image must have its final size before
    // the view is made and must outlive it.
    explicit MatrixView(CFloatImg& m) : m_values(m.GetData()), m_width(m.GetWidth()) {}
    float& operator()(size_t i, size_t j) { return m_values[i + j * m_width]; }

private:
    float* m_values;
    size_t m_width;
};

// Givens rotation of columns p and q over their first `rows` rows.
void Rotate(MatrixView& matrix, int p, int q, int rows, float c, float s)
{
    for (int j = 0; j < rows; ++j) {
        // Both old values are read first, since each new one needs both. With c = 0 and s = 1
        // column p takes q's values and q takes p's negated.
        const float x = matrix(p, j), z = matrix(q, j);
        matrix(p, j) = x * c + z * s;
        matrix(q, j) = z * c - x * s;
    }
}

// √(a² + b²) through the larger of the two, so that neither square overflows.
float Hypot(float a, float b)
{
    // The ratio of smaller to larger is at most 1, so its square stays small: for 3 and 4 it is
    // 0.75, and 4 × √1.5625 gives 5.
    const float absA = std::fabs(a), absB = std::fabs(b);
    if (absA > absB) {
        const float r = absB / absA;
        return absA * std::sqrt(1.0f + r * r);
    }
    // Reached with a zero only when both are zero, where the ratio would be 0 / 0.
    if (absB == 0.0f)
        return 0.0f;
    const float r = absA / absB;
    return absB * std::sqrt(1.0f + r * r);
}

// Reorders the first `columns` columns of every row of matrix by the
// permutation: new column k is old column permutation[k].
void PermuteColumns(CFloatImg& matrix, const CFloatImg& permutation, size_t columns)
{
    if (matrix.IsEmpty())
        return;
    const size_t width = matrix.GetWidth();
    std::vector<float> row;
    SizeWorkBuffer(row, columns);
    float* values = matrix.GetData();
    const float* order = permutation.GetData();
    // Each row is gathered into a scratch row and copied back, because moving values in place
    // would overwrite ones still needed. The order 2, 0, 1 turns a, b, c into c, a, b.
    for (size_t j = 0; j < matrix.GetHeight(); ++j) {
        float* r = values + j * width;
        for (size_t k = 0; k < columns; ++k)
            row[k] = r[static_cast<size_t>(order[k])];
        std::copy(row.begin(), row.end(), r);
    }
}

} // namespace

// The values come row by row: a1 is the second column of the first row.
CFloatImg CFloatImg::Matrix3x3(float a0, float a1, float a2, float a3, float a4, float a5, float a6, float a7,
                               float a8)
{
    const float values[9] = {a0, a1, a2, a3, a4, a5, a6, a7, a8};
    CFloatImg m;
    m.AssignFrom(values, 3, 3, 1, 1);
    return m;
}

CFloatImg CFloatImg::Matrix2x2(float a0, float a1, float a2, float a3)
{
    const float values[4] = {a0, a1, a2, a3};
    CFloatImg m;
    m.AssignFrom(values, 2, 2, 1, 1);
    return m;
}

CFloatImg CFloatImg::Matrix1x1(float a0)
{
    return CFloatImg(1, 1, 1, 1, a0);
}

// The arguments are the upper triangle row by row, giving the rows a b c, b d e and c e f.
CFloatImg CFloatImg::SymmetricMatrix3x3(float a, float b, float c, float d, float e, float f)
{
    return Matrix3x3(a, b, c, b, d, e, c, e, f);
}

CFloatImg CFloatImg::SymmetricMatrix2x2(float a, float b, float c)
{
    return Matrix2x2(a, b, b, c);
}

CFloatImg CFloatImg::ScalarMatrix(float a)
{
    return Matrix1x1(a);
}

// The channel count decides the shape: six channels make a 3×3 matrix, three a 2×2 one, and any
// other number uses channel 0 alone. A position outside the image gives an empty matrix.
CFloatImg CFloatImg::TensorAt(unsigned x, unsigned y, unsigned z) const
{
    if (IsEmpty() || x >= m_width || y >= m_height || z >= m_depth)
        return CFloatImg();
    auto channel = [&](unsigned c) { return m_data[Index(x, y, z, c)]; };
    if (m_channels == 6)
        return SymmetricMatrix3x3(channel(0), channel(1), channel(2), channel(3), channel(4), channel(5));
    if (m_channels == 3)
        return SymmetricMatrix2x2(channel(0), channel(1), channel(2));
    return ScalarMatrix(channel(0));
}

// Afterwards entry k of the permutation is the old index of the value now at k: sorting 10, 30, 20
// in decreasing order gives 30, 20, 10 and 1, 2, 0. The indices are stored as floats, which are
// exact up to 2^24. An empty image leaves the permutation untouched.
CFloatImg& CFloatImg::Sort(CFloatImg& permutation, bool increasing)
{
    if (IsEmpty())
        return *this;
    permutation.Assign(m_width, m_height, m_depth, m_channels);
    const size_t n = GetCount();
    for (size_t k = 0; k < n; ++k)
        permutation.m_data[k] = static_cast<float>(k);
    QuickSort(0, static_cast<ptrdiff_t>(n) - 1, permutation, increasing, true);
    return *this;
}

// Both bounds are inclusive. Equal values may change their relative order, so the sort is not
// stable.
void CFloatImg::QuickSort(ptrdiff_t first, ptrdiff_t last, CFloatImg& permutation, bool increasing,
                          bool withPermutation)
{
    float* v = m_data;
    float* p = permutation.m_data;
    auto outOfOrder = [increasing](float a, float b) { return increasing ? a > b : a < b; };
    auto swap = [&](ptrdiff_t a, ptrdiff_t b) {
        std::swap(v[a], v[b]);
        if (withPermutation)
            std::swap(p[a], p[b]);
    };
    // The smaller part recurses, the larger one loops: the depth stays
    // logarithmic whatever the values. The parts are disjoint, so the order
    // in which they are sorted changes nothing.
    while (first < last) {
        const ptrdiff_t mid = first + (last - first) / 2;
        // These three comparisons put the first, middle and last values in order, which already
        // sorts a range of up to three and otherwise makes the middle one a median pivot.
        if (outOfOrder(v[first], v[mid]))
            swap(first, mid);
        if (outOfOrder(v[mid], v[last]))
            swap(mid, last);
        if (outOfOrder(v[first], v[mid]))
            swap(first, mid);
        if (last - first < 3)
            return;
        // Held by value, because the swaps below can move the pivot to another place.
        const float pivot = v[mid];
        ptrdiff_t i = first, j = last;
        // Values equal to the pivot stop both scans and are swapped, which splits long runs of
        // duplicates evenly. The increasing range 5, 1, 4, 2, 3 becomes 3, 1, 4, 2, 5 with pivot
        // 4, then 3, 1, 2 | 4, 5, leaving j = 2 and i = 3.
        do {
            // The bounds never stop a scan of ordered values; they keep NaNs
            // from leading one out of the range.
            while (i < last && outOfOrder(pivot, v[i]))
                ++i;
            while (j > first && outOfOrder(v[j], pivot))
                --j;
            if (i <= j)
                swap(i++, j--);
        } while (i <= j);
        if (j - first < last - i) {
            if (first < j)
                QuickSort(first, j, permutation, increasing, withPermutation);
            first = i;
        } else {
            if (i < last)
                QuickSort(i, last, permutation, increasing, withPermutation);
            last = j;
        }
    }
}

// Solves widths 1 and 2 directly; SymmetricEigen sends wider matrices to SVD instead. The vectors
// are stored as columns, so elements 0 and 2 form the first one.
const CFloatImg& CFloatImg::Eigen(CFloatImg& values, CFloatImg& vectors) const
{
    if (IsEmpty()) {
        values.Assign(0, 0, 0, 0);
        vectors.Assign(0, 0, 0, 0);
        return *this;
    }
    // An output that already holds enough values keeps its shape and is filled from the start.
    if (values.IsEmpty() || values.GetCount() < m_width)
        values.Assign(1, m_width, 1, 1);
    if (vectors.IsEmpty() || vectors.GetCount() < size_t(m_width) * m_width)
        vectors.Assign(m_width, m_width, 1, 1);
    if (m_width == 1 && m_height >= 1) {
        values.m_data[0] = m_data[0];
        vectors.m_data[0] = 1.0f;
    } else if (m_width == 2 && m_height >= 2) {
        const double a = m_data[0], b = m_data[1], c = m_data[2], d = m_data[3];
        double l0, l1;
        floatimg::EigenValues2x2(a, b, c, d, l0, l1);
        // The first row of (A - l)x = 0 is solved by (b, l - a), whose angle gives a unit vector
        // without a division. For the rows 2 1 and 1 2, the eigenvalue 3 gives 45° and 1 gives
        // -45°. With b = 0 and l = a the angle is 0.
        const double t0 = std::atan2(l0 - a, b), t1 = std::atan2(l1 - a, b);
        values.m_data[0] = static_cast<float>(l0);
        values.m_data[1] = static_cast<float>(l1);
        vectors.m_data[0] = static_cast<float>(std::cos(t0));
        vectors.m_data[2] = static_cast<float>(std::sin(t0));
        vectors.m_data[1] = static_cast<float>(std::cos(t1));
        vectors.m_data[3] = static_cast<float>(std::sin(t1));
    }
    return *this;
}

// Expects a symmetric matrix. For widths above 2 it takes the eigenvalues' sizes from SVD,
// recovers their signs by comparing U with V, and sorts values and vector columns together in
// decreasing order.
const CFloatImg& CFloatImg::SymmetricEigen(CFloatImg& values, CFloatImg& vectors) const
{
    if (IsEmpty()) {
        values.Assign(0, 0, 0, 0);
        vectors.Assign(0, 0, 0, 0);
        return *this;
    }
    values.Assign(1, m_width, 1, 1);
    if (!vectors.IsEmpty())
        vectors.Assign(m_width, m_width, 1, 1);
    if (m_width <= 2) {
        Eigen(values, vectors);
        if (m_width == 2) {
            // The second vector turned from the first keeps the pair orthonormal.
            vectors.m_data[1] = -vectors.m_data[2];
            vectors.m_data[3] = vectors.m_data[0];
        }
        return *this;
    }
    CFloatImg V;
    // Singular values of a symmetric matrix are the absolute eigenvalues. Sorting is left off
    // because the signs are still to come and change the order.
    SVD(vectors, values, V, false, 40, 0.0f);
    const size_t n = m_width;
    const size_t rows = vectors.GetHeight();
    bool ambiguous = false;
    float largest = 0.0f;
    for (size_t p = 0; p < n; ++p) {
        largest = std::max(largest, values.m_data[p]);
        float dot = 0.0f;
        // Matching columns of U and V are equal for a positive eigenvalue and opposite for a
        // negative one, so their dot product is close to 1 or -1.
        for (size_t j = 0; j < rows; ++j)
            dot += vectors.m_data[p + j * vectors.m_width] * V.m_data[p + j * V.m_width];
        // Eigenvalues such as 2 and -2 share one singular value, so their vectors may come out
        // mixed and the dot product no longer tells the sign.
        if (std::fabs(dot) < 0.9f)
            ambiguous = true;
        if (dot < 0.0f)
            values.m_data[p] = -values.m_data[p];
    }
    if (ambiguous) {
        // The shift makes every eigenvalue positive, so singular values and eigenvalues coincide.
        // With a largest value of 2 it is 5: -2 and 2 become 3 and 7, and subtracting 5 restores
        // them. The second run overwrites the signs set above.
        const float shift = 2 * largest + 1;
        SVD(vectors, values, V, false, 40, shift);
        values.SubtractScalar(shift);
    }
    CFloatImg permutation;
    // Only now are the signs final, so the order found here is the one the vector columns must
    // follow.
    values.Sort(permutation, false);
    PermuteColumns(vectors, permutation, n);
    return *this;
}

// Golub–Kahan–Reinsch in the arrangement of the published svdcmp routine:
// Householder reduction to bidiagonal form, accumulation of both sides,
// then implicit-shift QR on the bidiagonal, all in single precision.
const CFloatImg& CFloatImg::SVD(CFloatImg& U, CFloatImg& S, CFloatImg& V, bool sort, unsigned maxIterations,
                                float lambda) const
{
    if (IsEmpty()) {
        U.Assign(0, 0, 0, 0);
        S.Assign(0, 0, 0, 0);
        V.Assign(0, 0, 0, 0);
        return *this;
    }
    const int n = static_cast<int>(m_width), m = static_cast<int>(m_height);
    // The work happens on a copy that ends up in U, so the phases below overwrite U and leave this
    // image's values alone.
    CFloatImg a;
    a.AssignFrom(m_data, m_width, m_height, 1, 1);
    if (lambda != 0.0f)
        for (int i = 0; i < std::min(n, m); ++i)
            a.m_data[i + i * n] += lambda;
    U = std::move(a);
    // Outputs of another size are made to fit: values and columns beyond the
    // matrix would be read and written past them otherwise.
    if (S.IsEmpty() || S.GetCount() != size_t(n))
        S.Assign(1, n, 1, 1);
    if (V.IsEmpty() || V.GetWidth() != m_width || V.GetHeight() != m_width)
        V.Assign(n, n, 1, 1);
    MatrixView u(U), v(V);
    float* w = S.m_data;
    std::vector<float> super;
    SizeWorkBuffer(super, n);
    float* rv1 = super.data();

    float anorm = 0, c, f, g = 0, h, s, scale = 0;
    int l = 0;
    // Each pass clears column i below the diagonal, then row i right of the superdiagonal. The
    // reflection vectors stay in the cleared places of U for the two accumulation loops; the
    // diagonal goes to w and the superdiagonal to rv1.
    for (int i = 0; i < n; ++i) {
        l = i + 1;
        // Stores what the previous pass's row step left, so rv1[i] is the element above w[i], and
        // rv1[0] is 0.
        rv1[i] = scale * g;
        g = s = scale = 0;
        if (i < m) {
            // Dividing by the sum of magnitudes keeps the squares from overflowing or vanishing; a
            // column of zeros needs no reflection and is skipped.
            for (int k = i; k < m; ++k)
                scale += std::fabs(u(i, k));
            if (scale != 0) {
                for (int k = i; k < m; ++k) {
                    u(i, k) /= scale;
                    s += u(i, k) * u(i, k);
                }
                f = u(i, i);
                // Taking the sign opposite to f makes f - g an addition of magnitudes, so no
                // digits cancel. A column 3, 4 has scale 7 and g = -5/7, so w becomes -5; negative
                // entries are turned positive at the end.
                g = f >= 0 ? -std::sqrt(s) : std::sqrt(s);
                // This h is minus half the squared length of the reflection vector, which is why
                // adding s / h times that vector to a column reflects it.
                h = f * g - s;
                u(i, i) = f - g;
                for (int j = l; j < n; ++j) {
                    s = 0;
                    for (int k = i; k < m; ++k)
                        s += u(i, k) * u(j, k);
                    f = s / h;
                    for (int k = i; k < m; ++k)
                        u(j, k) += f * u(i, k);
                }
                for (int k = i; k < m; ++k)
                    u(i, k) *= scale;
            }
        }
        w[i] = scale * g;
        g = s = scale = 0;
        if (i < m && i != n - 1) {
            for (int k = l; k < n; ++k)
                scale += std::fabs(u(k, i));
            if (scale != 0) {
                for (int k = l; k < n; ++k) {
                    u(k, i) /= scale;
                    s += u(k, i) * u(k, i);
                }
                f = u(l, i);
                g = f >= 0 ? -std::sqrt(s) : std::sqrt(s);
                h = f * g - s;
                u(l, i) = f - g;
                // From l on, rv1 serves as scratch for the row step; later passes overwrite these
                // entries with the real superdiagonal.
                for (int k = l; k < n; ++k)
                    rv1[k] = u(k, i) / h;
                for (int j = l; j < m; ++j) {
                    s = 0;
                    for (int k = l; k < n; ++k)
                        s += u(k, j) * u(k, i);
                    for (int k = l; k < n; ++k)
                        u(k, j) += s * rv1[k];
                }
                for (int k = l; k < n; ++k)
                    u(k, i) *= scale;
            }
        }
        // The largest sum of a diagonal and superdiagonal magnitude is the yardstick for calling
        // an element negligible later.
        anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
    }

    // Right-hand transformations into V.
    for (int i = n - 1; i >= 0; --i) {
        // Runs backwards, with l and g still holding i + 1 and rv1[i + 1] from the previous turn.
        // It must come before the U loop, which clears the row vectors read here.
        if (i < n - 1) {
            if (g != 0) {
                // Two divisions in turn avoid forming the product of the divisors, which could
                // underflow.
                for (int j = l; j < n; ++j)
                    v(i, j) = (u(j, i) / u(l, i)) / g;
                for (int j = l; j < n; ++j) {
                    s = 0;
                    for (int k = l; k < n; ++k)
                        s += u(k, i) * v(j, k);
                    for (int k = l; k < n; ++k)
                        v(j, k) += s * v(i, k);
                }
            }
            for (int j = l; j < n; ++j)
                v(j, i) = v(i, j) = 0;
        }
        v(i, i) = 1;
        g = rv1[i];
        l = i;
    }

    // Left-hand transformations into U.
    for (int i = std::min(n, m) - 1; i >= 0; --i) {
        l = i + 1;
        g = w[i];
        for (int j = l; j < n; ++j)
            u(j, i) = 0;
        if (g != 0) {
            g = 1 / g;
            for (int j = l; j < n; ++j) {
                s = 0;
                for (int k = l; k < m; ++k)
                    s += u(i, k) * u(j, k);
                f = (s / u(i, i)) * g;
                for (int k = i; k < m; ++k)
                    u(j, k) += f * u(i, k);
            }
            for (int j = i; j < m; ++j)
                u(i, j) *= g;
        } else {
            // A zero diagonal has no usable reflection; the column is cleared, and the 1 added
            // below makes it a unit vector.
            for (int j = i; j < m; ++j)
                u(i, j) = 0;
        }
        u(i, i) += 1;
    }

    // Diagonalisation of the bidiagonal form.
    const float tiny = 1e-25f;
    // Singular values settle from the last to the first. Each round looks for a negligible element
    // that splits off a block l..k and, unless that block is a single value, does one QR sweep
    // over it.
    for (int k = n - 1; k >= 0; --k) {
        for (unsigned its = 0; its < maxIterations; ++its) {
            bool cancel = true;
            int nm = 0;
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                // An element is negligible when adding it to anorm changes nothing in single
                // precision. Since rv1[0] is 0, a scan that finds no split ends at l = 0 and takes
                // the whole leading block.
                if (std::fabs(rv1[l]) + anorm == anorm) {
                    cancel = false;
                    break;
                }
                if (std::fabs(w[nm]) + anorm == anorm)
                    break;
            }
            // Here w[l - 1] is negligible but rv1[l] is not; rotations of column l - 1 with the
            // following ones drive rv1[l] out, and U takes part in each of them.
            if (cancel && l >= 1) {
                c = 0;
                s = 1;
                for (int i = l; i <= k; ++i) {
                    f = s * rv1[i];
                    rv1[i] = c * rv1[i];
                    if (std::fabs(f) + anorm == anorm)
                        break;
                    g = w[i];
                    h = Hypot(f, g);
                    w[i] = h;
                    h = 1 / h;
                    c = g * h;
                    s = -f * h;
                    Rotate(u, nm, i, m, c, s);
                }
            }
            const float z = w[k];
            // A block of one value has converged. Negating it together with its column of V leaves
            // the product of the three factors unchanged and makes the value non-negative.
            if (l == k) {
                if (z < 0) {
                    w[k] = -z;
                    for (int j = 0; j < n; ++j)
                        v(k, j) = -v(k, j);
                }
                break;
            }
            nm = k - 1;
            float x = w[l], y = w[nm];
            g = rv1[nm];
            h = rv1[k];
            f = ((y - z) * (y + z) + (g - h) * (g + h)) / std::max(tiny, 2 * h * y);
            g = Hypot(f, 1.0f);
            f = ((x - z) * (x + z) + h * ((y / (f + (f >= 0 ? g : -g))) - h)) / std::max(tiny, x);
            c = s = 1;
            // Each step applies one rotation from the right, gathered in V over its n rows, and
            // one from the left, gathered in U over its m rows. Together they push the unwanted
            // element down the block until it leaves at k.
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = rv1[i];
                y = w[i];
                h = s * g;
                g = c * g;
                float zz = Hypot(f, h);
                rv1[j] = zz;
                c = f / std::max(tiny, zz);
                s = h / std::max(tiny, zz);
                f = x * c + g * s;
                g = g * c - x * s;
                h = y * s;
                y *= c;
                Rotate(v, j, i, n, c, s);
                zz = Hypot(f, h);
                w[j] = zz;
                // With a zero length any rotation will do, so c and s keep their values from the
                // right-hand step and nothing is divided by zero.
                if (zz != 0) {
                    zz = 1 / std::max(tiny, zz);
                    c = f * zz;
                    s = h * zz;
                }
                f = c * g + s * y;
                x = c * y - s * g;
                Rotate(u, j, i, m, c, s);
            }
            // The sweep's leftovers are stored for the next round: rv1[k] shrinks from sweep to
            // sweep until the negligible test accepts it.
            rv1[l] = 0;
            rv1[k] = f;
            w[k] = x;
        }
    }

    // U and V follow the same permutation as S, so column k of each still belongs to value k: 1,
    // 3, 2 becomes 3, 2, 1, and old column 1 moves to the front.
    if (sort) {
        CFloatImg permutation;
        S.Sort(permutation, false);
        PermuteColumns(U, permutation, n);
        PermuteColumns(V, permutation, n);
    }
    return *this;
}

} // namespace torvane
