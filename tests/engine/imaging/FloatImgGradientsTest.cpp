/*
 * Checks the derivative operations of the float image, starting with GradientAxis, which takes an
 * axis (1 to 3 for x to z) and a scheme number, and going on to magnitude, structure tensors, edge
 * mask and shock filter. Expected values come from short lines and ramps worked out by hand, or
 * from a second route to the same result, such as a transposed image. GradientAxis and
 * StructureTensors write to a separate output, while the other three overwrite the image they are
 * called on. Constant input and volumes deeper than one slice are covered as special cases.
 */
#include "engine/imaging/FloatImg.h"
#include "FloatImgTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace float_img_gradients_test {

using torvane::CFloatImg;
using namespace floatimgtest;

// Makes a one-row, one-channel image, so that neighbours in y are nothing but the repeated border.
CFloatImg Line(const std::vector<float>& values)
{
    CFloatImg image;
    image.AssignFrom(values.data(), int(values.size()), 1, 1, 1);
    return image;
}

// Compares exactly, without tolerance. An empty image also counts as all zero, so a test that
// cares about the size must check it separately.
bool AllZero(const CFloatImg& image)
{
    for (size_t i = 0; i < image.GetCount(); ++i)
        if (image.GetData()[i] != 0.0f)
            return false;
    return true;
}


// At the second value the neighbours are 1 and 9: centred gives (9 - 1) / 2 = 4, while Sobel does
// not halve and weighs the repeated row 1 + 2 + 1 times, giving 8 × 4 = 32. At the ends the
// missing neighbour repeats the border value, hence (4 - 1) / 2 = 1.5. These values are exact in
// float, so they are compared with ==.
TEST(FloatImgGradients, SchemesAlongALine)
{
    const CFloatImg line = Line({1, 4, 9, 16});
    struct Case {
        int scheme;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {-1, {0, 3, 5, 7}},      // backward: 0 in the first column
        {1, {3, 5, 7, 0}},       // forward: 0 in the last column
        {0, {1.5f, 4, 6, 3.5f}}, // centred
        {7, {1.5f, 4, 6, 3.5f}}, // unknown schemes are centred
        {2, {12, 32, 48, 28}},   // Sobel: one row counts four times
    };
    for (const Case& c : cases) {
        CFloatImg out;
        line.GradientAxis(out, 1, c.scheme);
        EXPECT_EQ(ValuesOf(out), c.expected) << "scheme " << c.scheme;
    }
    // Rotation invariant on one row: (2a + b) × the centred difference × 2.
    CFloatImg out;
    line.GradientAxis(out, 1, 3);
    // The three row weights add up to one half, so on a single row this scheme agrees with the
    // centred one: 0.5 × 8 = 4.
    const float weight = 2 * ((2.0f - std::sqrt(2.0f)) / 4.0f) + (std::sqrt(2.0f) - 1.0f) / 2.0f;
    EXPECT_NEAR(out.GetData()[1], weight * 8, 1e-5);
}

TEST(FloatImgGradients, ForwardAndBackwardBordersOnNoise)
{
    const CFloatImg image = Noise(7, 5, 1, 2);
    CFloatImg forward, backward;
    image.GradientAxis(forward, 1, 1);
    image.GradientAxis(backward, 1, -1);
    for (unsigned c = 0; c < 2; ++c)
        for (unsigned y = 0; y < 5; ++y) {
            EXPECT_EQ(forward.GetData()[forward.Index(6, y, 0, c)], 0.0f);
            EXPECT_EQ(backward.GetData()[backward.Index(0, y, 0, c)], 0.0f);
            // Forward at column 2 and backward at column 3 are the same subtraction, column 3
            // minus column 2, so they must agree exactly.
            EXPECT_EQ(forward.GetData()[forward.Index(2, y, 0, c)], backward.GetData()[backward.Index(3, y, 0, c)]);
        }
}

// Schemes 2 and 3 also weigh the neighbouring rows, so this catches swapped weights as well as
// swapped axes.
TEST(FloatImgGradients, AlongYIsAlongXOfTheTransposedImage)
{
    const CFloatImg image = Noise(9, 6, 1, 3);
    const CFloatImg transposed = Transposed(image);
    for (int scheme : {-1, 0, 1, 2, 3}) {
        CFloatImg alongY, alongX;
        image.GradientAxis(alongY, 2, scheme);
        transposed.GradientAxis(alongX, 1, scheme);
        EXPECT_TRUE(SameBits(Transposed(alongY), alongX)) << "scheme " << scheme;
    }
}

// Schemes 4 and 5 must give the same result as direct calls of the Deriche and Van Vliet filters,
// with axes 1, 2 and 3 standing for 'x', 'y' and 'z'. The image is three slices deep so that z has
// neighbours too.
TEST(FloatImgGradients, RecursiveSchemesAreTheRecursiveFilters)
{
    const CFloatImg image = Noise(11, 7, 3, 2);
    CFloatImg out, expected;
    image.GradientAxis(out, 1, 4);
    image.GetDeriche(expected, 0.0f, 1, 'x', true);
    EXPECT_TRUE(SameBits(out, expected));
    image.GradientAxis(out, 2, 5);
    image.GetVanVliet(expected, 0.0f, 1, 'y', true);
    EXPECT_TRUE(SameBits(out, expected));
    image.GradientAxis(out, 3, 4);
    image.GetDeriche(expected, 0.0f, 1, 'z', true);
    EXPECT_TRUE(SameBits(out, expected));
}

TEST(FloatImgGradients, AlongZ)
{
    CFloatImg image(1, 1, 4, 1);
    const float values[] = {1, 4, 9, 16};
    // With one column, one row and one channel, the four slices lie next to each other in memory
    // and can be copied in one go.
    std::memcpy(image.GetData(), values, sizeof values);
    CFloatImg out;
    image.GradientAxis(out, 3, -1);
    EXPECT_EQ(ValuesOf(out), (std::vector<float>{0, 3, 5, 7}));
    image.GradientAxis(out, 3, 1);
    EXPECT_EQ(ValuesOf(out), (std::vector<float>{3, 5, 7, 0}));
    image.GradientAxis(out, 3, 2); // along z Sobel is centred
    EXPECT_EQ(ValuesOf(out), (std::vector<float>{1.5f, 4, 6, 3.5f}));
}

TEST(FloatImgGradients, ConstantImagesAndUnknownAxesGiveZeros)
{
    const CFloatImg flat(6, 5, 3, 3, 42.0f);
    for (int axis : {1, 2, 3})
        for (int scheme : {-1, 0, 1, 2, 3, 4, 5}) {
            CFloatImg out;
            flat.GradientAxis(out, axis, scheme);
            EXPECT_TRUE(AllZero(out)) << "axis " << axis << " scheme " << scheme;
        }
    const CFloatImg noise = Noise(6, 5, 1, 3);
    // An unknown axis is no error: the output still takes the source's size and channels,
    // replacing its old 2 × 2 content, and is filled with zeros.
    for (int axis : {0, 4, -1}) {
        CFloatImg out(2, 2, 1, 1, 7.0f);
        noise.GradientAxis(out, axis, 0);
        EXPECT_EQ(out.GetWidth(), 6u);
        EXPECT_EQ(out.GetChannels(), 3u);
        EXPECT_TRUE(AllZero(out)) << "axis " << axis;
    }
    CFloatImg out(2, 2, 1, 1, 7.0f);
    // An empty source empties the output rather than leaving the old 7s in it.
    CFloatImg().GradientAxis(out, 1, 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(FloatImgGradients, OutputMayBeTheImageItself)
{
    CFloatImg image = Line({1, 4, 9, 16});
    // Source and output are one object here, so the values must match the forward row that a
    // separate output gets in SchemesAlongALine.
    image.GradientAxis(image, 1, 1);
    EXPECT_EQ(ValuesOf(image), (std::vector<float>{3, 5, 7, 0}));
}

// The squared derivatives are summed over the channels, and the root is written to each of them.
// The call changes the image and also returns it, which is why ramp is read directly afterwards.
TEST(FloatImgGradients, GradientMagnitude)
{
    CFloatImg flat(5, 4, 1, 3, 9.0f);
    EXPECT_TRUE(AllZero(flat.GradientMagnitude()));

    // A ramp of slope 2 in every channel: the rotation-invariant scheme gives
    // 2 inside, so the magnitude is sqrt(3 × 4) in all three channels.
    CFloatImg ramp(6, 5, 1, 3);
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned y = 0; y < 5; ++y)
            for (unsigned x = 0; x < 6; ++x)
                ramp.GetData()[ramp.Index(x, y, 0, c)] = 2.0f * x;
    ramp.GradientMagnitude();
    for (unsigned c = 0; c < 3; ++c)
        EXPECT_NEAR(ramp.GetData()[ramp.Index(2, 2, 0, c)], std::sqrt(12.0f), 1e-5);

    // Fewer channels: the ones present.
    CFloatImg grey(6, 5, 1, 1);
    for (unsigned y = 0; y < 5; ++y)
        for (unsigned x = 0; x < 6; ++x)
            grey.GetData()[grey.Index(x, y, 0, 0)] = 2.0f * x;
    grey.GradientMagnitude();
    EXPECT_NEAR(grey.GetData()[grey.Index(3, 1, 0, 0)], 2.0f, 1e-5);

    // A borrowed image is written in place.
    std::vector<float> values(6 * 5 * 3, 1.0f);
    values[7] = 50.0f;
    // The image works on the vector's own memory, so values must outlive it, and the call may not
    // move the result to a new buffer.
    CFloatImg borrowed = CFloatImg::Borrowing(values.data(), 6, 5, 1, 3);
    borrowed.GradientMagnitude();
    EXPECT_EQ(borrowed.GetData(), values.data());
    EXPECT_GT(values[8], 0.0f);
}

TEST(FloatImgGradients, StructureTensors)
{
    // The output starts non-empty, so the check below proves that an image of two slices clears
    // it.
    CFloatImg deep = Noise(4, 4, 2, 3), out(1, 1, 1, 1, 1.0f);
    deep.StructureTensors(out, 0);
    EXPECT_TRUE(out.IsEmpty());

    CFloatImg flat(5, 4, 1, 3, 3.0f);
    flat.StructureTensors(out, 2);
    EXPECT_EQ(out.GetChannels(), 3u);
    EXPECT_TRUE(AllZero(out));

    // A ramp of slope 3 in x in each of three channels: T0 = 3 × 9 inside.
    CFloatImg ramp(6, 5, 1, 3);
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned y = 0; y < 5; ++y)
            for (unsigned x = 0; x < 6; ++x)
                ramp.GetData()[ramp.Index(x, y, 0, c)] = 3.0f * x + 10.0f * c;
    // T0 sums the squared x derivative over the channels; the other two stay 0 because nothing
    // changes along y. Inside the ramp the forward, backward and centred differences are all 3, so
    // the schemes agree there. The offset of 10 per channel must not matter.
    for (int scheme : {0, 1, 2}) {
        ramp.StructureTensors(out, scheme);
        EXPECT_FLOAT_EQ(out.GetData()[out.Index(2, 2, 0, 0)], 27.0f) << scheme;
        EXPECT_FLOAT_EQ(out.GetData()[out.Index(2, 2, 0, 1)], 0.0f) << scheme;
        EXPECT_FLOAT_EQ(out.GetData()[out.Index(2, 2, 0, 2)], 0.0f) << scheme;
    }
    // At the left border the backward difference is 0: scheme 1 sees
    // (3 + 0)² / 4 per channel, scheme 2 (9 + 0) / 2, centred (1.5)².
    const float borderT0[] = {3 * 2.25f, 3 * 2.25f, 3 * 4.5f};
    for (int scheme : {0, 1, 2}) {
        ramp.StructureTensors(out, scheme);
        EXPECT_FLOAT_EQ(out.GetData()[out.Index(0, 2, 0, 0)], borderT0[scheme]) << scheme;
    }
}

TEST(FloatImgGradients, EdgeMask)
{
    // An image with no gradient at all gives 0 everywhere, although flat areas beside an edge give
    // 1 in the case below.
    CFloatImg flat(8, 6, 1, 3, 100.0f);
    EXPECT_TRUE(AllZero(flat.EdgeMask(30.0f)));

    // A vertical step: 0 along it, 1 away from it.
    CFloatImg step(16, 8, 1, 3);
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned y = 0; y < 8; ++y)
            for (unsigned x = 0; x < 16; ++x)
                step.GetData()[step.Index(x, y, 0, c)] = x < 8 ? 0.0f : 200.0f;
    step.EdgeMask(30.0f);
    for (unsigned c = 0; c < 3; ++c) {
        // The step lies between columns 7 and 8, so both of them see a difference across it;
        // columns 1 and 14 are far enough away to count as flat.
        EXPECT_EQ(step.GetData()[step.Index(7, 4, 0, c)], 0.0f);
        EXPECT_EQ(step.GetData()[step.Index(8, 4, 0, c)], 0.0f);
        EXPECT_EQ(step.GetData()[step.Index(1, 4, 0, c)], 1.0f);
        EXPECT_EQ(step.GetData()[step.Index(14, 4, 0, c)], 1.0f);
    }
    for (size_t i = 0; i < step.GetCount(); ++i)
        EXPECT_TRUE(step.GetData()[i] == 0.0f || step.GetData()[i] == 1.0f);
}

TEST(FloatImgGradients, ShockFilter)
{
    for (bool shock : {false, true}) {
        CFloatImg flat(7, 6, 1, 3, 12.0f);
        flat.ShockFilter(5.0f, shock, 0.8f, 0.5f, 1.0f);
        EXPECT_TRUE(SameBits(flat, CFloatImg(7, 6, 1, 3, 12.0f))) << shock;

        // A soft edge gets sharper and stays within the input's range.
        CFloatImg soft(16, 8, 1, 3);
        for (unsigned c = 0; c < 3; ++c)
            for (unsigned y = 0; y < 8; ++y)
                for (unsigned x = 0; x < 16; ++x)
                    soft.GetData()[soft.Index(x, y, 0, c)] = 255.0f / (1.0f + std::exp(-(float(x) - 7.5f)));
        // The filter overwrites its image, so the input is copied first for the comparisons below.
        const CFloatImg before = soft;
        soft.ShockFilter(20.0f, shock, 0.8f, 0.0f, 0.0f);
        EXPECT_FALSE(SameBits(soft, before)) << shock;
        float lo, loBefore;
        // MinMax gives a pointer to the largest value and writes the smallest to its argument.
        const float hi = *soft.MinMax(lo), hiBefore = *before.MinMax(loBefore);
        EXPECT_GE(lo, loBefore);
        EXPECT_LE(hi, hiBefore);
        // Sharper: the values next to the middle move away from it.
        EXPECT_LE(soft.GetData()[soft.Index(6, 4, 0, 0)], before.GetData()[before.Index(6, 4, 0, 0)]) << shock;
        EXPECT_GE(soft.GetData()[soft.Index(9, 4, 0, 0)], before.GetData()[before.Index(9, 4, 0, 0)]) << shock;
    }
    // An image of two slices is left bit for bit as it was, unlike StructureTensors, which empties
    // its output for such input.
    CFloatImg deep = Noise(5, 5, 2, 3);
    const CFloatImg copy = deep;
    deep.ShockFilter(5.0f, true, 0.8f, 0.0f, 0.0f);
    EXPECT_TRUE(SameBits(deep, copy));
}

}  // namespace float_img_gradients_test
