/*
 * Exercises the matrix operations of CFloatImg, where width counts columns, height counts rows and
 * cells lie row by row in one buffer. Small helpers build matrices, read single cells and copy the
 * buffer out, so that results compare as plain vectors. Builders, sorting and the small closed
 * cases are held to exact numbers, while larger decompositions are checked by multiplying the
 * factors back together. Eigenvectors and singular vectors are read as columns, column k belonging
 * to value k.
 */
#include "engine/imaging/FloatImg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace float_img_matrix_test {

using torvane::CFloatImg;

// Values are given row by row, and the list must hold at least columns × rows of them because
// AssignFrom receives a bare pointer without a length.
CFloatImg Matrix(int columns, int rows, const std::vector<float>& values)
{
    CFloatImg m;
    m.AssignFrom(values.data(), columns, rows, 1, 1);
    return m;
}

std::vector<float> Contents(const CFloatImg& image)
{
    return {image.GetData(), image.GetData() + image.GetCount()};
}

// Takes the column first, so CellAt(vectors, p, k) is component k of vector p; swapping the
// arguments reads the transpose.
float CellAt(const CFloatImg& m, unsigned column, unsigned row)
{
    return m.GetData()[column + row * m.GetWidth()];
}

// The same seed yields the same matrix on each run. Unsigned arithmetic wraps by definition, and
// the 15 bits kept, 0 to 32767, map to -1 up to just below 1.
CFloatImg Random(int columns, int rows, unsigned seed)
{
    CFloatImg m(columns, rows, 1, 1);
    for (size_t i = 0; i < m.GetCount(); ++i) {
        seed = seed * 214013u + 2531011u;
        m.GetData()[i] = static_cast<float>((seed >> 16) & 0x7FFF) / 16384.0f - 1.0f;
    }
    return m;
}

TEST(FloatImgMatrix, BuildersAndTensorLookup)
{
    EXPECT_EQ(Contents(CFloatImg::Matrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9)), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The six arguments are the upper triangle row by row, 1 2 3, then 4 5, then 6, mirrored below
    // the diagonal.
    EXPECT_EQ(Contents(CFloatImg::SymmetricMatrix3x3(1, 2, 3, 4, 5, 6)),
              (std::vector<float>{1, 2, 3, 2, 4, 5, 3, 5, 6}));
    EXPECT_EQ(Contents(CFloatImg::SymmetricMatrix2x2(1, 2, 3)), (std::vector<float>{1, 2, 2, 3}));
    const CFloatImg scalar = CFloatImg::ScalarMatrix(5);
    EXPECT_EQ(scalar.GetWidth(), 1u);
    EXPECT_EQ(Contents(scalar), std::vector<float>{5});

    // Three channels hold a 2 × 2 tensor as its upper triangle. Pixel 0 stays zero, so reading the
    // wrong pixel would show.
    CFloatImg tensors(2, 1, 1, 3, 0.0f);
    tensors.GetData()[tensors.Index(1, 0, 0, 0)] = 4;
    tensors.GetData()[tensors.Index(1, 0, 0, 1)] = 1;
    tensors.GetData()[tensors.Index(1, 0, 0, 2)] = 2;
    const CFloatImg t = tensors.TensorAt(1, 0, 0);
    EXPECT_EQ(t.GetWidth(), 2u);
    EXPECT_EQ(Contents(t), (std::vector<float>{4, 1, 1, 2}));
    // The width is 2, so x = 2 lies just outside and yields an empty matrix.
    EXPECT_TRUE(tensors.TensorAt(2, 0, 0).IsEmpty());

    CFloatImg six(1, 1, 1, 6);
    for (int c = 0; c < 6; ++c)
        six.GetData()[c] = static_cast<float>(c + 1);
    EXPECT_EQ(Contents(six.TensorAt(0, 0, 0)), (std::vector<float>{1, 2, 3, 2, 4, 5, 3, 5, 6}));
    // Two channels form neither a 2 × 2 nor a 3 × 3 tensor, and the result is the first channel's
    // value as a single cell.
    EXPECT_EQ(Contents(CFloatImg(1, 1, 1, 2, 7.0f).TensorAt(0, 0, 0)), std::vector<float>{7});
}

TEST(FloatImgMatrix, SortWithPermutation)
{
    struct Case {
        bool increasing;
        std::vector<float> sorted, permutation;
    };
    // Entry k of the permutation is the index that sorted value k came from: in {3, 1, 2}
    // ascending, 1 was at 1, 2 at 2 and 3 at 0, giving {1, 2, 0}.
    for (const Case& c : {Case{true, {1, 2, 3}, {1, 2, 0}}, Case{false, {3, 2, 1}, {0, 2, 1}}}) {
        CFloatImg values = Matrix(3, 1, {3, 1, 2}), permutation;
        values.Sort(permutation, c.increasing);
        EXPECT_EQ(Contents(values), c.sorted);
        EXPECT_EQ(Contents(permutation), c.permutation);
    }

    // Random values, runs of equal ones and an organ pipe, in a 2-D shape.
    std::vector<float> original;
    // 1013 is prime and 3000 is more than twice as much, so each remainder turns up at least twice
    // and ties are frequent.
    for (int i = 0; i < 3000; ++i)
        original.push_back(static_cast<float>((i * 7919) % 1013));
    for (int i = 0; i < 500; ++i)
        original.push_back(5.0f);
    for (int i = 0; i < 500; ++i)
        original.push_back(static_cast<float>(i < 250 ? i : 500 - i));
    for (const bool increasing : {true, false}) {
        CFloatImg values = Matrix(80, 50, original), permutation;
        values.Sort(permutation, increasing);
        EXPECT_EQ(permutation.GetWidth(), 80u);
        std::vector<float> expected = original;
        if (increasing)
            std::sort(expected.begin(), expected.end());
        else
            std::sort(expected.begin(), expected.end(), [](float a, float b) { return a > b; });
        EXPECT_EQ(Contents(values), expected);
        // How ties are ordered is left open. It is enough that no index repeats, which over 4000
        // entries makes it a true permutation, and that each index leads back to the value now in
        // its place. Floats hold indices of this size exactly.
        std::vector<bool> seen(original.size(), false);
        for (size_t k = 0; k < original.size(); ++k) {
            const size_t from = static_cast<size_t>(permutation.GetData()[k]);
            ASSERT_FALSE(seen[from]);
            seen[from] = true;
            ASSERT_EQ(original[from], values.GetData()[k]);
        }
    }
}

TEST(FloatImgMatrix, ClosedFormEigenOfTwoByTwo)
{
    CFloatImg values, vectors;
    Matrix(2, 2, {2, 0, 0, 1}).SymmetricEigen(values, vectors);
    EXPECT_EQ(Contents(values), (std::vector<float>{2, 1}));
    EXPECT_EQ(Contents(vectors), (std::vector<float>{1, -0.0f, 0, 1}));
    // -0.0f equals 0.0f, so the comparison above cannot see the sign, and it has to be tested by
    // itself.
    EXPECT_TRUE(std::signbit(vectors.GetData()[1]));

    // The larger eigenvalue now belongs to the second axis, so the first vector must become (0,
    // ±1), here with a positive sign.
    Matrix(2, 2, {1, 0, 0, 2}).SymmetricEigen(values, vectors);
    EXPECT_EQ(Contents(values), (std::vector<float>{2, 1}));
    EXPECT_NEAR(CellAt(vectors, 0, 0), 0, 1e-7);
    EXPECT_EQ(CellAt(vectors, 0, 1), 1);

    Matrix(1, 1, {-4}).Eigen(values, vectors);
    EXPECT_EQ(values.GetData()[0], -4);
    EXPECT_EQ(vectors.GetData()[0], 1);

    // 3 × 3: only the outputs' sizes.
    CFloatImg sized, sizedVectors;
    CFloatImg::Matrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9).Eigen(sized, sizedVectors);
    EXPECT_EQ(sized.GetCount(), 3u);
    EXPECT_EQ(sizedVectors.GetCount(), 9u);

    // Both outputs still hold the 3 × 3 results, so this also shows that an empty input clears
    // them.
    CFloatImg().Eigen(sized, sizedVectors);
    EXPECT_TRUE(sized.IsEmpty());
    EXPECT_TRUE(sizedVectors.IsEmpty());
}

// A = U · diag(S) · Vᵀ, with orthonormal columns in V.
void ExpectDecomposes(const CFloatImg& a, const CFloatImg& U, const CFloatImg& S, const CFloatImg& V)
{
    // U is read as n columns by m rows, S as n values and V as n × n. A failed ASSERT leaves just
    // this helper, and the calling test goes on.
    const unsigned n = a.GetWidth(), m = a.GetHeight();
    for (unsigned j = 0; j < m; ++j)
        for (unsigned i = 0; i < n; ++i) {
            float sum = 0;
            for (unsigned k = 0; k < n; ++k)
                sum += CellAt(U, k, j) * S.GetData()[k] * CellAt(V, k, i);
            ASSERT_NEAR(sum, CellAt(a, i, j), 1e-4f) << i << "," << j;
        }
    for (unsigned p = 0; p < n; ++p)
        for (unsigned q = 0; q < n; ++q) {
            // Orthonormality is asked of V alone: with 6 columns and 4 rows, U cannot have six
            // orthonormal columns, since they have four components each.
            float dot = 0;
            for (unsigned k = 0; k < n; ++k)
                dot += CellAt(V, p, k) * CellAt(V, q, k);
            ASSERT_NEAR(dot, p == q ? 1.0f : 0.0f, 1e-5f);
        }
}

TEST(FloatImgMatrix, SingularValueDecomposition)
{
    CFloatImg U, S, V;
    const CFloatImg diagonal = Matrix(3, 3, {-3, 0, 0, 0, 5, 0, 0, 0, 1});
    diagonal.SVD(U, S, V, true, 40, 0);
    // Singular values are magnitudes in falling order, so -3 appears as 3 behind 5, and its sign
    // must end up in U or V.
    EXPECT_EQ(Contents(S), (std::vector<float>{5, 3, 1}));
    ExpectDecomposes(diagonal, U, S, V);

    // Sizes are columns, then rows, covering tall, square, wide and single-column input. The wide
    // one has rank 4 at most, so at least two of its six singular values are zero up to rounding.
    for (const auto& size : {std::pair<int, int>{4, 6}, {5, 5}, {6, 4}, {1, 3}}) {
        const CFloatImg a = Random(size.first, size.second, 7u * size.first + size.second);
        CFloatImg u, s, v(9, 9, 1, 1, 0.0f); // an output of the wrong size is fitted
        a.SVD(u, s, v, true, 40, 0);
        ASSERT_EQ(s.GetCount(), static_cast<size_t>(size.first));
        for (unsigned k = 1; k < s.GetCount(); ++k)
            EXPECT_GE(s.GetData()[k - 1], s.GetData()[k]);
        ExpectDecomposes(a, u, s, v);
    }

    CFloatImg().SVD(U, S, V, true, 40, 0);
    EXPECT_TRUE(U.IsEmpty() && S.IsEmpty() && V.IsEmpty());
}

TEST(FloatImgMatrix, SymmetricEigenOfLargerMatrices)
{
    // Eigenvalues of mixed signs send it through the shifted decomposition.
    const std::vector<CFloatImg> matrices = {CFloatImg::SymmetricMatrix3x3(4, 1, 0, 3, 1, 2),
                                             CFloatImg::SymmetricMatrix3x3(1, 2, 0, -3, 1, 0.5f),
                                             Matrix(3, 3, {0, 0, 0, 0, -2, 0, 0, 0, 0})};
    for (const CFloatImg& a : matrices) {
        CFloatImg values, vectors;
        a.SymmetricEigen(values, vectors);
        ASSERT_EQ(values.GetCount(), 3u);
        // Order goes by signed value, not magnitude: the last matrix must give 0, 0, -2, although
        // its singular values are 2, 0, 0.
        EXPECT_GE(values.GetData()[0], values.GetData()[1]);
        EXPECT_GE(values.GetData()[1], values.GetData()[2]);
        for (unsigned p = 0; p < 3; ++p)
            for (unsigned row = 0; row < 3; ++row) {
                // Tests A · v = λ · v one row at a time, which accepts either sign of a vector and
                // any choice of basis for the repeated zero eigenvalue.
                float product = 0;
                for (unsigned k = 0; k < 3; ++k)
                    product += CellAt(a, k, row) * CellAt(vectors, p, k);
                EXPECT_NEAR(product, values.GetData()[p] * CellAt(vectors, p, row), 1e-4f) << p << row;
            }
    }
}

}  // namespace float_img_matrix_test
