/*
 * Tests edge-aware smoothing: DiffusionTensors turns an image into a field of 2 × 2 tensors, and
 * BlurAnisotropic smooths along that field. A positive angle step da averages along streamlines in
 * several directions, while zero or less switches to repeated diffusion steps. Since exact pixel
 * values are hard to predict, most results are judged by properties such as roughness, value range
 * and unchanged bits. Hand-made identity fields separate the smoothing from the tensor
 * computation.
 */
#include "engine/imaging/FloatImg.h"
#include "FloatImgTestSupport.h"
#include "engine/imaging/FloatImgSmoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace float_img_smoothing_test {

using torvane::CFloatImg;
using namespace floatimgtest;

// Mean squared difference between neighbours along x or y: smoothing lowers it.
double Roughness(const CFloatImg& image, bool alongY = false)
{
    // Looks at the first depth slice only. The loops start at dx and dy so that the earlier
    // neighbour exists; an image one pixel wide along the chosen axis has no pairs and would give
    // 0 / 0.
    double sum = 0;
    size_t count = 0;
    const unsigned dx = alongY ? 0 : 1, dy = alongY ? 1 : 0;
    for (unsigned c = 0; c < image.GetChannels(); ++c)
        for (unsigned y = dy; y < image.GetHeight(); ++y)
            for (unsigned x = dx; x < image.GetWidth(); ++x) {
                const double d =
                    image.GetData()[image.Index(x, y, 0, c)] - image.GetData()[image.Index(x - dx, y - dy, 0, c)];
                sum += d * d;
                ++count;
            }
    return sum / double(count);
}

// The field that smooths alike in every direction.
CFloatImg IdentityField(int w, int h)
{
    // Channels 0 and 2 are the diagonal and stay 1, while the plane between them, starting at w ×
    // h, is cleared.
    CFloatImg field(w, h, 1, 3, 1.0f);
    std::fill_n(field.GetData() + size_t(w) * h, size_t(w) * h, 0.0f);
    return field;
}

bool WithinRangeOf(const CFloatImg& image, const CFloatImg& original)
{
    // An average cannot leave the range of its inputs, so a value outside the original one points
    // to wrong weights or to reads beyond the image. MinMax returns the maximum by pointer and the
    // minimum through its argument.
    float lo, loOriginal;
    const float hi = *image.MinMax(lo), hiOriginal = *original.MinMax(loOriginal);
    return lo >= loOriginal && hi <= hiOriginal;
}


TEST(FloatImgSmoothing, StreamlineDirections)
{
    using torvane::floatimg::StreamlineAngles;
    std::vector<float> expected;
    for (int a = 0; a < 360; a += 30)
        expected.push_back(float(a));
    EXPECT_EQ(StreamlineAngles(30.0f), expected);
    expected.clear();
    for (int a = 0; a < 360; a += 45)
        expected.push_back(float(a));
    EXPECT_EQ(StreamlineAngles(45.0f), expected);
    expected.clear();
    // The angles start at half of what is left over: 360 mod 50 is 10, so they run 5, 55 up to
    // 355. Steps that divide 360 leave nothing and start at 0.
    for (int a = 5; a < 360; a += 50)
        expected.push_back(float(a));
    EXPECT_EQ(StreamlineAngles(50.0f), expected);
    EXPECT_EQ(expected.size(), 8u);
    // Below one degree counts as one; nothing for da <= 0.
    EXPECT_EQ(StreamlineAngles(0.5f).size(), 360u);
    EXPECT_TRUE(StreamlineAngles(0.0f).empty());
    // With a step beyond the full circle the whole 360 is left over, so a single angle remains at
    // 180.
    EXPECT_EQ(StreamlineAngles(1e9f), std::vector<float>{180.0f});
}

TEST(FloatImgSmoothing, DiffusionTensorsOfAConstantImageAreTheIdentity)
{
    // Without gradients no direction stands out, and the identity is its own square root, so both
    // settings must agree.
    for (bool isSqrt : {false, true}) {
        CFloatImg image(6, 5, 1, 3, 77.0f);
        image.DiffusionTensors(0.6f, 0.3f, 0.5f, 1.0f, isSqrt);
        ASSERT_EQ(image.GetChannels(), 3u);
        ASSERT_EQ(image.GetWidth(), 6u);
        for (unsigned y = 0; y < 5; ++y)
            for (unsigned x = 0; x < 6; ++x) {
                EXPECT_EQ(image.GetData()[image.Index(x, y, 0, 0)], 1.0f);
                EXPECT_EQ(image.GetData()[image.Index(x, y, 0, 1)], 0.0f);
                EXPECT_EQ(image.GetData()[image.Index(x, y, 0, 2)], 1.0f);
            }
    }
    // Two slices deep, which tensors of this kind do not cover: the in-place call empties the
    // image.
    CFloatImg deep = Noise(4, 4, 2, 3);
    EXPECT_TRUE(deep.DiffusionTensors(0.6f, 0.3f, 0.5f, 1.0f, true).IsEmpty());
}

TEST(FloatImgSmoothing, DiffusionTensorsFollowTheEdge)
{
    // A vertical edge: across it (x) the tensor smooths less than along it (y).
    CFloatImg edge(12, 10, 1, 3);
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned y = 0; y < 10; ++y)
            for (unsigned x = 0; x < 12; ++x)
                edge.GetData()[edge.Index(x, y, 0, c)] = x < 6 ? 20.0f : 220.0f;
    CFloatImg tensors;
    edge.GetDiffusionTensors(tensors, 0.6f, 0.7f, 0.0f, 0.5f, true);
    EXPECT_EQ(edge.GetData()[0], 20.0f); // the copying form leaves the image alone
    // Pixel (6, 5) is the first bright one beside the edge. Channel 0 is the smoothing strength
    // across the edge and channel 2 the strength along it.
    const float t0 = tensors.GetData()[tensors.Index(6, 5, 0, 0)], t2 = tensors.GetData()[tensors.Index(6, 5, 0, 2)];
    EXPECT_LT(t0, t2);
    EXPECT_GT(t2, 0.0f);
}

TEST(FloatImgSmoothing, StreamlinesSmoothWithinTheRange)
{
    const CFloatImg noise = Noise(24, 18, 1, 3);
    const CFloatImg field = IdentityField(24, 18);
    for (int interpolation : {0, 1, 2})
        for (bool fast : {true, false}) {
            CFloatImg image = noise;
            image.BlurAnisotropic(field, 3.0f, 0.8f, 30.0f, 1.45f, interpolation, fast);
            EXPECT_TRUE(WithinRangeOf(image, noise)) << interpolation << fast;
            // Halving the roughness shows real smoothing, which the range check alone would not,
            // since an untouched image passes that too.
            EXPECT_LT(Roughness(image), Roughness(noise) / 2) << interpolation << fast;
        }
}

TEST(FloatImgSmoothing, SmoothsAlongEdgesMoreThanAcross)
{
    // A ramp in x with noise: the tensors steer the streamlines along y.
    CFloatImg image(24, 18, 1, 3);
    // The unsigned product wraps and its top four bits are kept, so noise of 0 to 15 lies on a
    // ramp that climbs 8 per column.
    for (unsigned c = 0; c < 3; ++c)
        for (unsigned y = 0; y < 18; ++y)
            for (unsigned x = 0; x < 24; ++x)
                image.GetData()[image.Index(x, y, 0, c)] = 8.0f * x + float((x * 7 + y * 13 + c * 5) * 2654435761u >> 28);
    for (int interpolation : {0, 3}) {
        CFloatImg smoothed = image;
        // This overload takes no field, just the tensor settings ahead of those for the smoothing.
        smoothed.BlurAnisotropic(60.0f, 0.3f, 0.6f, 0.6f, 1.1f, 0.8f, 30.0f, 1.45f, interpolation, true);
        EXPECT_TRUE(WithinRangeOf(smoothed, image)) << interpolation;
        // Along y there is nothing but noise, so roughness must fall by half. Along x a clean ramp
        // alone gives 8 × 8 = 64, and more than half of that has to remain.
        EXPECT_LT(Roughness(smoothed, true), Roughness(image, true) / 2) << interpolation;
        // The ramp itself survives.
        EXPECT_GT(Roughness(smoothed), 0.5 * 64) << interpolation;
    }
}

TEST(FloatImgSmoothing, FlatImagesStayFlat)
{
    const CFloatImg flat(9, 7, 1, 3, 64.0f);
    // The two steps select the two methods, streamlines for 30 and diffusion for 0, and neither
    // may disturb a flat image even by rounding.
    for (float da : {30.0f, 0.0f}) {
        CFloatImg image = flat;
        image.BlurAnisotropic(2.0f, 0.6f, 0.3f, 0.6f, 1.1f, 0.8f, da, 1.45f, 0, true);
        EXPECT_TRUE(SameBits(image, flat)) << da;
    }
}

TEST(FloatImgSmoothing, DiffusionSteps)
{
    const CFloatImg noise = Noise(16, 12, 1, 3);
    CFloatImg tensors;
    noise.GetDiffusionTensors(tensors, 0.6f, 0.3f, 0.6f, 1.1f, true);

    CFloatImg image = noise;
    image.BlurAnisotropic(tensors, 0.7f, 0.8f, 0.0f, 1.45f, 0, true); // floor(0.7) = 0 steps
    EXPECT_TRUE(SameBits(image, noise));

    // The amplitude is the number of steps here, so three steps of at most 0.8 allow a change of
    // 2.4, plus a little for rounding.
    image.BlurAnisotropic(tensors, 3.0f, 0.8f, -1.0f, 1.45f, 0, true);
    EXPECT_FALSE(SameBits(image, noise));
    // Each step moves a value by at most dl.
    for (size_t i = 0; i < image.GetCount(); ++i)
        EXPECT_LE(std::fabs(image.GetData()[i] - noise.GetData()[i]), 3 * 0.8f + 1e-3f);
}

TEST(FloatImgSmoothing, WhatChangesNothing)
{
    const CFloatImg noise = Noise(10, 8, 1, 3);
    CFloatImg tensors;
    noise.GetDiffusionTensors(tensors, 0.6f, 0.3f, 0.6f, 1.1f, true);
    struct Case {
        const char* what;
        float amplitude, dl;
        CFloatImg field;
    };
    // Settings or fields that cannot be used must leave the image as it is, with no exception. A
    // usable field needs the size of the image and three channels, so six channels are turned down
    // as well.
    Case cases[] = {
        {"amplitude 0", 0.0f, 0.8f, tensors},
        {"negative dl", 2.0f, -0.5f, tensors},
        {"dl 0 would never move", 2.0f, 0.0f, tensors},
        {"3-D tensors", 2.0f, 0.8f, CFloatImg(10, 8, 1, 6, 1.0f)},
        {"field of another size", 2.0f, 0.8f, CFloatImg(5, 8, 1, 3, 1.0f)},
        {"no field", 2.0f, 0.8f, CFloatImg()},
    };
    for (const Case& c : cases)
        for (float da : {30.0f, 0.0f}) {
            CFloatImg image = noise;
            image.BlurAnisotropic(c.field, c.amplitude, c.dl, da, 1.45f, 0, true);
            EXPECT_TRUE(SameBits(image, noise)) << c.what << " da " << da;
        }
}

TEST(FloatImgSmoothing, AngleStepsBelowOneDegreeRun)
{
    const CFloatImg noise = Noise(8, 6, 1, 3);
    CFloatImg image = noise;
    // Half a degree is raised to one, giving 360 directions, and the range check still holds after
    // that many contributions are averaged.
    image.BlurAnisotropic(IdentityField(8, 6), 1.0f, 0.8f, 0.5f, 1.45f, 0, true);
    EXPECT_TRUE(WithinRangeOf(image, noise));
    EXPECT_FALSE(SameBits(image, noise));
}

}  // namespace float_img_smoothing_test
