/*
 * Tests the recursive Gaussian-like filters Deriche and VanVliet, and Blur, which is compared with
 * Deriche. Some checks demand identical bits, for instance between axes or between one line and
 * many, so the order of floating-point operations must not depend on how lines are grouped. Others
 * measure the filter itself: constants, impulses and ramps go in, and gain, spread, symmetry and
 * derivatives are judged within tolerances. The boundary flag decides whether a constant keeps its
 * level up to the ends of a line.
 */
#include "engine/imaging/FloatImg.h"
#include "FloatImgTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace float_img_recursive_test {

using torvane::CFloatImg;
using namespace floatimgtest;

// Mean and variance of a response's weights around their centre.
void Spread(const CFloatImg& line, double& sum, double& variance)
{
    // Takes two passes, as the mean must be known before the variance. Both are divided by the
    // sum, so this suits smoothing responses and not derivatives, whose weights cancel out to
    // about zero.
    double mean = 0;
    sum = variance = 0;
    for (unsigned i = 0; i < line.GetCount(); ++i) {
        sum += line.GetData()[i];
        mean += i * double(line.GetData()[i]);
    }
    mean /= sum;
    for (unsigned i = 0; i < line.GetCount(); ++i)
        variance += (i - mean) * (i - mean) * line.GetData()[i];
    variance /= sum;
}

// Lines filtered side by side give the same bits along every axis as the
// same lines filtered along x, at lane counts that fill no batch evenly, and
// as one line filtered alone.
TEST(FloatImgRecursive, EveryAxisMatchesTheRowsBitForBit)
{
    struct Filter {
        const char* name;
        int order;
        bool vanVliet;
    };
    const Filter filters[] = {{"Deriche", 0, false}, {"Deriche", 1, false}, {"Deriche", 2, false},
                              {"VanVliet", 0, true}, {"VanVliet", 1, true}, {"VanVliet", 2, true},
                              {"VanVliet", 3, true}};
    const CFloatImg image = Noise(37, 45, 2, 3);
    for (const Filter& f : filters) {
        for (const bool boundary : {false, true}) {
            // Sends the same sigma, order and boundary to either filter, so the axis is the one
            // thing that differs between two runs.
            auto run = [&](CFloatImg& target, char axis) {
                if (f.vanVliet)
                    target.VanVliet(4.5f, f.order, axis, boundary);
                else
                    target.Deriche(4.5f, f.order, axis, boundary);
            };
            // Filtering along y must equal transposing, filtering along x and transposing back.
            CFloatImg alongY = image, alongX = Transposed(image, false);
            run(alongY, 'y');
            run(alongX, 'x');
            EXPECT_TRUE(SameBits(alongY, Transposed(alongX, false))) << f.name << f.order << boundary;

            // The same comparison for the channel axis, with 40 channels as the line to be
            // filtered.
            CFloatImg alongC = Noise(3, 5, 1, 40), alongRows = Transposed(alongC, true);
            run(alongC, 'c');
            run(alongRows, 'x');
            EXPECT_TRUE(SameBits(alongC, Transposed(alongRows, true))) << f.name << f.order << boundary;

            // One row alone against the same row among 270.
            CFloatImg row;
            // Row 20 of the first plane starts at 37 × 20 = 740 values. The 270 rows are 45 in
            // height times 2 in depth times 3 channels.
            row.AssignFrom(image.GetData() + 37 * 20, 37, 1, 1, 1);
            CFloatImg rows = image;
            run(row, 'x');
            run(rows, 'x');
            // Comparing bytes is stricter than ==, which would let 0.0f pass for -0.0f.
            EXPECT_EQ(std::memcmp(row.GetData(), rows.GetData() + 37 * 20, 37 * sizeof(float)), 0)
                << f.name << f.order << boundary;
        }
    }
    // Depth slices: a 1 × 1 × d × c image along z is its transposed rows.
    CFloatImg alongZ = Noise(2, 3, 50, 1);
    // One row for each of the 2 × 3 positions in a slice. Value p of slice z sits at p + 6 × z and
    // moves to z + 50 × p, so p = 1, z = 2 goes from 13 to 52.
    CFloatImg reference(50, 6, 1, 1);
    for (unsigned z = 0; z < 50; ++z)
        for (unsigned p = 0; p < 6; ++p)
            reference.GetData()[z + 50 * p] = alongZ.GetData()[p + 6 * z];
    alongZ.Deriche(3, 0, 'z', true);
    reference.Deriche(3, 0, 'x', true);
    for (unsigned z = 0; z < 50; ++z)
        for (unsigned p = 0; p < 6; ++p)
            ASSERT_EQ(reference.GetData()[z + 50 * p], alongZ.GetData()[p + 6 * z]);
}

TEST(FloatImgRecursive, DericheSmoothingKeepsConstantsWithBoundary)
{
    CFloatImg line(200, 1, 1, 1, 100.0f);
    line.Deriche(10, 0, 'x', true);
    for (unsigned i = 0; i < 200; ++i)
        ASSERT_NEAR(line.GetData()[i], 100.0f, 0.01f) << i;
    // Exactly, across every lane of a batch: no ripple of rounding is left
    // for a gradient to find.
    CFloatImg flat(24, 40, 1, 3, 100.0f);
    // A single odd value in the third channel keeps the image from being uniform, while the first
    // channel must still come out as exactly 100.
    flat.GetData()[flat.Index(5, 7, 0, 2)] = 3.0f;
    flat.Blur(5.625f, true);
    for (unsigned y = 0; y < 40; ++y)
        for (unsigned x = 0; x < 24; ++x)
            ASSERT_EQ(flat.GetData()[flat.Index(x, y, 0, 0)], 100.0f) << x << "," << y;
    // The neighbour below the odd value has changed, which proves that the blur ran and did not
    // just return its input.
    EXPECT_NE(flat.GetData()[flat.Index(5, 8, 0, 2)], 100.0f);
    CFloatImg open(200, 1, 1, 1, 100.0f);
    open.Deriche(10, 0, 'x', false);
    // Without the boundary handling, an end sample gets little more than half of its usual weight,
    // so it drops well below 100, whereas sample 100 lies ten sigmas from the start and keeps its
    // level.
    EXPECT_LT(open.GetData()[0], 70.0f);
    EXPECT_LT(open.GetData()[199], 70.0f);
    EXPECT_NEAR(open.GetData()[100], 100.0f, 0.01f);
}

TEST(FloatImgRecursive, ImpulsesSpreadSymmetricallyAsGaussians)
{
    for (const float sigma : {3.0f, 8.0f}) {
        // With 150 samples on either side, more than 18 sigmas at sigma 8, next to nothing of the
        // response is cut off by the ends.
        CFloatImg deriche(301, 1, 1, 1, 0.0f);
        deriche.GetData()[150] = 1.0f;
        CFloatImg vanVliet = deriche;
        deriche.Deriche(sigma, 0, 'x', false);
        vanVliet.VanVliet(sigma, 0, 'x', false);
        // Deriche's (α|x| + 1)·e^(−α|x|) with α = 1.695 / σ spreads by 2 / α;
        // Young–van Vliet's mapping of σ to its pole radius q approximates the
        // Gaussian to within about a tenth.
        const struct {
            // For sigma 3 the first filter is expected to spread by 2 × 3 / 1.695, about 3.54,
            // within 2 %, and the second by 3 within 12 %.
            const CFloatImg* response;
            double spread, tolerance;
        } filters[] = {{&deriche, 2 * sigma / 1.695, 0.02}, {&vanVliet, sigma, 0.12}};
        for (const auto& filter : filters) {
            for (unsigned k = 1; k < 100; ++k)
                ASSERT_NEAR(filter.response->GetData()[150 - k], filter.response->GetData()[150 + k], 1e-6f)
                    << sigma << k;
            double sum, variance;
            Spread(*filter.response, sum, variance);
            // A sum near 1 means that smoothing keeps the overall brightness.
            EXPECT_NEAR(sum, 1.0, 0.01) << sigma;
            EXPECT_NEAR(std::sqrt(variance), filter.spread, filter.tolerance * filter.spread) << sigma;
        }
    }
}

TEST(FloatImgRecursive, BlurNeverMixesChannelsAndSkipsSingleAxes)
{
    CFloatImg image(20, 10, 1, 3, 0.0f);
    image.GetData()[image.Index(10, 5, 0, 1)] = 255.0f;
    image.Blur(2, false);
    for (unsigned x = 0; x < 20; ++x)
        for (unsigned y = 0; y < 10; ++y) {
            // Exact zeros are required, because even a trace of the 255 in the middle channel
            // would mean that planes are mixed.
            ASSERT_EQ(image.GetData()[image.Index(x, y, 0, 0)], 0.0f);
            ASSERT_EQ(image.GetData()[image.Index(x, y, 0, 2)], 0.0f);
        }
    EXPECT_GT(image.GetData()[image.Index(12, 6, 0, 1)], 0.0f);

    // One column wide: only along y.
    CFloatImg column = Noise(1, 30, 1, 3), expected = column;
    column.Blur(3, true);
    expected.Deriche(3, 0, 'y', true);
    EXPECT_TRUE(SameBits(column, expected));
}

TEST(FloatImgRecursive, BlurSigmas)
{
    const CFloatImg image = Noise(200, 100, 1, 3);
    CFloatImg tiny = image;
    // A sigma this small must leave the bits alone, not merely come close.
    tiny.Blur(0.05f, true);
    EXPECT_TRUE(SameBits(tiny, image));

    CFloatImg percent, absolute = image;
    // A negative sigma is a percentage: 10 % of 200 is the 20 used for the absolute blur.
    image.GetBlurred(percent, -10, true); // 10 % of the wider side
    absolute.Blur(20, 20, 20, true);
    EXPECT_TRUE(SameBits(percent, absolute));
    // Rules out that both forms agree just because neither did anything.
    EXPECT_FALSE(SameBits(percent, image));

    CFloatImg empty;
    empty.Blur(5, true).Deriche(5, 1, 'y', true).VanVliet(5, 2, 'x', false);
    // Gives the output real content first, so the next call from an empty image has something to
    // clear.
    image.GetBlurred(empty, 3, true);
    CFloatImg nothing;
    nothing.GetBlurred(empty, 3, true);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(FloatImgRecursive, DericheDerivativesAndUnknownOrders)
{
    // A ramp: the first derivative is flat inside, the second about 0.
    CFloatImg ramp(100, 1, 1, 1), second;
    for (unsigned i = 0; i < 100; ++i)
        ramp.GetData()[i] = 2.0f * i;
    // The second derivative must be taken first, because the in-place call on the next line
    // overwrites the ramp.
    ramp.GetDeriche(second, 3, 2, 'x', true);
    ramp.Deriche(3, 1, 'x', true);
    // Compares two inner samples with each other and asks for a clearly nonzero value, leaving
    // sign and scale of the derivative open.
    EXPECT_NEAR(ramp.GetData()[40], ramp.GetData()[60], 1e-3f);
    EXPECT_GT(std::fabs(ramp.GetData()[50]), 0.1f);
    EXPECT_NEAR(second.GetData()[50], 0.0f, 1e-3f);

    CFloatImg image = Noise(10, 4, 1, 2);
    // Order 3 is not one that Deriche knows, and the result is zero throughout: 10 × 4 × 2 = 80
    // values.
    image.Deriche(2, 3, 'y', true);
    EXPECT_EQ(std::vector<float>(image.GetData(), image.GetData() + image.GetCount()),
              std::vector<float>(80, 0.0f));
}

TEST(FloatImgRecursive, VanVlietSmallSigmasAndDerivativeEnds)
{
    const CFloatImg image = Noise(12, 9, 1, 2);
    CFloatImg same;
    // At order 0 a sigma of 0.3 returns the input unchanged, but for a derivative it acts as 0.5,
    // as the next comparison shows.
    image.GetVanVliet(same, 0.3f, 0, 'x', true);
    EXPECT_TRUE(SameBits(same, image));

    CFloatImg small, half;
    image.GetVanVliet(small, 0.3f, 1, 'x', true);
    image.GetVanVliet(half, 0.5f, 1, 'x', true);
    EXPECT_TRUE(SameBits(small, half));

    for (const int order : {1, 2, 3}) {
        for (const char axis : {'x', 'y'}) {
            CFloatImg out;
            image.GetVanVliet(out, 4, order, axis, true);
            const unsigned lines = axis == 'x' ? 9 * 2 : 12 * 2;
            for (unsigned line = 0; line < lines; ++line) {
                const size_t first = axis == 'x' ? line * 12 : (line % 12) + (line / 12) * 12 * 9;
                // With the boundary on, a derivative starts at exactly zero, as if the line went
                // on unchanged before its first sample.
                ASSERT_EQ(out.GetData()[first], 0.0f) << order << axis << line;
            }
        }
    }

    CFloatImg constant(150, 1, 1, 1, 50.0f);
    constant.VanVliet(6, 0, 'x', true);
    for (unsigned i = 0; i < 150; ++i)
        ASSERT_NEAR(constant.GetData()[i], 50.0f, 0.01f) << i;
}

}  // namespace float_img_recursive_test
