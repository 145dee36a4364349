// MixByAlpha: the vector path gives every byte the product table gives, at
// every alpha, including the products the table takes one below the exact
// quotient, over rows of one alpha and rows of mixed ones.

#include "platform/framework/VectorClones.h"
#include "raster/AlphaMix.h"
#include "raster/ProductTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace alpha_mix_test {

struct Rows {
    std::vector<BYTE> weights, colours, target;
};

// What the table makes of one row.
std::vector<BYTE> Expected(const Rows& rows)
{
    std::vector<BYTE> out = rows.target;
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        const int a = rows.weights[i + 3];
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<BYTE>(ProductTable[out[i + c]][255 - a] + ProductTable[rows.colours[i + c]][a]);
    }
    return out;
}

std::vector<BYTE> Mixed(const Rows& rows, bool baseline)
{
    std::vector<BYTE> out = rows.target;
    vsvector::g_forceBaseline = baseline;
    MixByAlpha(rows.weights.data(), rows.colours.data(), out.data(), out.size() / 4);
    vsvector::g_forceBaseline = false;
    return out;
}

// 259 pixels (not a whole number of vector steps): target colours run
// through every byte, source colours another way.
Rows RowOf(int alphaSeed, bool oneAlpha)
{
    constexpr size_t kPixels = 259;
    Rows r;
    r.weights.resize(kPixels * 4);
    r.colours.resize(kPixels * 4);
    r.target.resize(kPixels * 4);
    for (size_t i = 0; i < kPixels; ++i) {
        for (int c = 0; c < 3; ++c) {
            r.target[i * 4 + c] = static_cast<BYTE>(i + 85 * c);
            r.colours[i * 4 + c] = static_cast<BYTE>(i * 51 + c * 17 + alphaSeed);
            r.weights[i * 4 + c] = static_cast<BYTE>(i * 7 + c);
        }
        r.target[i * 4 + 3] = static_cast<BYTE>(i * 3);
        r.colours[i * 4 + 3] = 0;
        r.weights[i * 4 + 3] = static_cast<BYTE>(oneAlpha ? alphaSeed : alphaSeed + (i % 5) * 61);
    }
    return r;
}

TEST(AlphaMix, EveryAlphaGivesTheTablesBytesOnBothPaths)
{
    for (bool oneAlpha : {true, false}) {
        for (int alpha = 0; alpha < 256; ++alpha) {
            Rows rows = RowOf(alpha, oneAlpha);
            const std::vector<BYTE> expected = Expected(rows);
            EXPECT_EQ(Mixed(rows, true), expected) << "baseline, alpha " << alpha << (oneAlpha ? "" : " mixed");
            EXPECT_EQ(Mixed(rows, false), expected) << "vector, alpha " << alpha << (oneAlpha ? "" : " mixed");
            // The source's own colours, as a plain blend reads them.
            rows.colours = rows.weights;
            EXPECT_EQ(Mixed(rows, false), Expected(rows)) << "own colours, alpha " << alpha;
        }
    }
}

// The products the table takes below the exact quotient (51 × 155 is 31 ×
// 255, yet the table holds 30) under a target weight and a source weight.
TEST(AlphaMix, TheTablesShortProductsStayShort)
{
    ASSERT_EQ(ProductTable[51][155], 30);
    for (int alpha : {100, 155}) {
        Rows rows;
        for (int i = 0; i < 16; ++i) {
            const BYTE pixel[4] = {51, 102, 204, 7};
            rows.target.insert(rows.target.end(), pixel, pixel + 4);
            rows.colours.insert(rows.colours.end(), pixel, pixel + 4);
            const BYTE weight[4] = {0, 0, 0, static_cast<BYTE>(alpha)};
            rows.weights.insert(rows.weights.end(), weight, weight + 4);
        }
        EXPECT_EQ(Mixed(rows, false), Expected(rows)) << "alpha " << alpha;
    }
}

}  // namespace alpha_mix_test
