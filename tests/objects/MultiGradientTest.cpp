#include "objects/MultiGradient.h"

#include "common/ArchiveBytes.h"
#include "common/Throws.h"
#include "objects/UniformImage.h"
#include "engine/imaging/GaussianRecBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace multi_gradient_test {

void Append(Bytes& out, std::initializer_list<unsigned char> bytes) { out.insert(out.end(), bytes); }

CMultiGradientItem Stop(double x, double y, BYTE r, BYTE g, BYTE b) { return {x, y, r, g, b}; }

// A busy picture, so a blend or blur that does nothing shows.
Bytes Noise(int width, int height)
{
    Bytes p(size_t(width) * height * 4);
    for (size_t k = 0; k < p.size(); ++k)
        p[k] = static_cast<BYTE>((k * 2654435761u) >> 24);
    return p;
}

TEST(CMultiGradientRecordTest, EmptyGradientIs20GoldenBytes)
{
    CMultiGradient gradient;
    const Bytes expected = {0, 0, 0, 0, /*mode*/ 1, 0, 0, 0, /*strength 1.0*/ 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                            0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(StoredBytes(gradient), expected);
}

TEST(CMultiGradientRecordTest, StopsGoldenBytesAndRoundTrip)
{
    CMultiGradient gradient;
    gradient.stops = {Stop(0.25, 0.5, 10, 20, 30), Stop(1.0, 0.75, 255, 0, 128)};
    gradient.falloffMode = 5;
    gradient.strength = 0.5;

    Bytes expected = {2, 0, 0, 0};
    Append(expected, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 10, 20, 30});
    Append(expected, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0xE8, 0x3F, 255, 0, 128});
    Append(expected, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0xFF, 0xFF, 0xFF, 0xFF});
    const Bytes stored = StoredBytes(gradient);
    ASSERT_EQ(stored.size(), 20u + 2 * 19);
    EXPECT_EQ(stored, expected);

    // Reading replaces the stops.
    CMultiGradient loaded;
    loaded.stops = {Stop(9, 9, 9, 9, 9), Stop(8, 8, 8, 8, 8), Stop(7, 7, 7, 7, 7)};
    LoadFromBytes(loaded, stored);
    EXPECT_TRUE(loaded.IsEqual(&gradient));

    // No stops reads as an empty gradient with the stored mode and strength.
    CMultiGradient none;
    none.falloffMode = 3;
    none.strength = 0.25;
    LoadFromBytes(loaded, StoredBytes(none));
    EXPECT_TRUE(loaded.stops.empty());
    EXPECT_EQ(loaded.falloffMode, 3);
    EXPECT_EQ(loaded.strength, 0.25);
}

TEST(CMultiGradientRecordTest, DamagedCountsAreRefusedBeforeReading)
{
    CMultiGradient gradient;
    gradient.stops = {Stop(0.1, 0.2, 1, 2, 3), Stop(0.3, 0.4, 4, 5, 6)};
    const Bytes good = StoredBytes(gradient);

    const unsigned char counts[][4] = {
        {0xFF, 0xFF, 0xFF, 0x7F},  // 2^31 - 1 stops
        {0xFF, 0xFF, 0xFF, 0xFF},  // -1
        {0x00, 0x00, 0x00, 0x80},  // most negative
        {0x03, 0x00, 0x00, 0x00},  // 3 stops: 57 bytes, 54 remain
    };
    for (const auto& count : counts) {
        Bytes damaged = good;
        std::copy(count, count + 4, damaged.begin());
        CMultiGradient loaded;
        loaded.stops = {Stop(9, 9, 9, 9, 9)};
        int cause = -1;
        EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>(
            [&] { LoadFromBytes(loaded, damaged); }, [&](CArchiveException* e) { cause = e->m_cause; }));
        EXPECT_EQ(cause, CArchiveException::badSchema);
        EXPECT_TRUE(loaded.stops.empty());
    }

    // Cut inside the strength: end of file, the stops read stay.
    const Bytes cut(good.begin(), good.end() - 8);
    CMultiGradient loaded;
    int cause = -1;
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>(
        [&] { LoadFromBytes(loaded, cut); }, [&](CArchiveException* e) { cause = e->m_cause; }));
    EXPECT_EQ(cause, CArchiveException::endOfFile);
    EXPECT_EQ(loaded.stops, gradient.stops);
}

TEST(CMultiGradientModelTest, CopyAndComparison)
{
    CMultiGradient source;
    source.stops = {Stop(0.1, 0.2, 1, 2, 3), Stop(0.3, 0.4, 4, 5, 6)};
    source.falloffMode = 4;
    source.strength = 0.3;

    CMultiGradient copy;
    copy.stops = {Stop(1, 1, 1, 1, 1)};
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.IsEqual(&source));
    EXPECT_FALSE(copy.IsEqual(nullptr));

    // A copy by value is independent of its source.
    CMultiGradient held = source;
    source.stops[0].red = 99;
    EXPECT_EQ(held.stops[0].red, 1);

    const std::function<void(CMultiGradient&)> changes[] = {
        [](CMultiGradient& g) { g.falloffMode = 1; },
        [](CMultiGradient& g) { g.strength = 0.30000000000000004; },
        [](CMultiGradient& g) { g.stops.pop_back(); },
        [](CMultiGradient& g) { g.stops[1].x = 0.31; },
        [](CMultiGradient& g) { g.stops[1].y = 0.41; },
        [](CMultiGradient& g) { g.stops[1].blue = 7; },
    };
    for (const auto& change : changes) {
        CMultiGradient other = copy;
        change(other);
        EXPECT_FALSE(other.IsEqual(&copy));
    }
}

TEST(CMultiGradientColorTest, FalloffModesWeighByDistance)
{
    // Red stop on pixel (0, 0), blue stop at x = 1, one pixel right of a
    // ten-pixel row; pixel 6 lies 6 and 4 pixels away.
    CMultiGradient gradient;
    gradient.stops = {Stop(0, 0, 255, 0, 0), Stop(1.0, 0, 0, 0, 255)};
    struct Case {
        int mode;
        COLORREF expected;
    } const cases[] = {
        {0, RGB(101, 0, 153)},  // the fast square root; exact 1/d would give red 102
        {1, RGB(78, 0, 176)},
        {2, RGB(42, 0, 212)},
        {3, RGB(20, 0, 234)},
        {4, RGB(0, 0, 254)},
        {5, RGB(78, 0, 176)},
        {-7, RGB(78, 0, 176)},
    };
    for (const Case& c : cases) {
        gradient.falloffMode = c.mode;
        EXPECT_EQ(gradient.GetColorAt(6, 0, 10, 1, 0), c.expected) << "mode " << c.mode;
    }
}

TEST(CMultiGradientColorTest, StopsOnThePixelAndFallback)
{
    CMultiGradient gradient;
    EXPECT_EQ(gradient.GetColorAt(3, 4, 10, 10, 0x123456), 0x123456u);

    // Positions truncate to whole pixels; the first stop on a pixel wins.
    gradient.stops = {Stop(0.39, 0.59, 10, 20, 30), Stop(0.3, 0.5, 40, 50, 60), Stop(0.9, 0.9, 1, 1, 1)};
    EXPECT_EQ(gradient.GetColorAt(3, 5, 10, 10, 0), RGB(10, 20, 30));
    gradient.stops.erase(gradient.stops.begin());
    EXPECT_EQ(gradient.GetColorAt(3, 5, 10, 10, 0), RGB(40, 50, 60));
}

TEST(CMultiGradientApplyTest, BlendsByStrengthTopRowFirst)
{
    // One stop colours the whole image; alpha is left alone.
    struct Case {
        double strength;
        BYTE expected[3];  // blue, green, red over a pixel of 50, 100, 150
    } const cases[] = {
        {1.0, {30, 20, 200}},
        {0.0, {50, 100, 150}},
        {0.5, {40, 60, 175}},
        {2.0, {10, 196, 250}},   // 10, -60 and 250 kept to their low 8 bits
        {-1.0, {70, 180, 100}},  // 70, 180, 100
    };
    for (const Case& c : cases) {
        CMultiGradient gradient;
        gradient.stops = {Stop(0.5, 0.5, 200, 20, 30)};
        gradient.strength = c.strength;
        Bytes image = UniformImage(7, 5, 50, 100, 150, 77);
        gradient.Apply(image.data(), 7, 5);
        for (size_t k = 0; k < image.size(); k += 4) {
            ASSERT_EQ(image[k], c.expected[0]) << c.strength;
            ASSERT_EQ(image[k + 1], c.expected[1]) << c.strength;
            ASSERT_EQ(image[k + 2], c.expected[2]) << c.strength;
            ASSERT_EQ(image[k + 3], 77);
        }
    }

    // Row 0 is the top row, the last row in memory.
    CMultiGradient gradient;
    gradient.stops = {Stop(0, 0, 255, 0, 0), Stop(0, 0.75, 0, 0, 255)};
    Bytes image = UniformImage(1, 4, 0, 0, 0, 0);
    gradient.Apply(image.data(), 1, 4);
    EXPECT_EQ(image[3 * 4 + 2], 255);  // top: the red stop
    EXPECT_EQ(image[0 * 4 + 0], 255);  // bottom: the blue stop
}

TEST(CMultiGradientApplyTest, NoStopsLeavesTheImageAlone)
{
    for (int mode : {1, 5}) {
        CMultiGradient gradient;
        gradient.falloffMode = mode;
        const Bytes before = Noise(40, 30);
        Bytes image = before;
        gradient.Apply(image.data(), 40, 30);
        EXPECT_EQ(image, before);
    }
}

TEST(CMultiGradientApplyTest, BlurredModeUsesASixthOfTheDiagonal)
{
    // 600 × 400: sqrt(520000) / 6 = 120.19, radius 120. Mode 5 weighs like
    // mode 1, then blurs.
    CMultiGradient gradient;
    gradient.stops = {Stop(0.1, 0.1, 255, 0, 0), Stop(0.9, 0.2, 0, 255, 0), Stop(0.5, 0.9, 0, 0, 255)};
    gradient.falloffMode = 1;
    const Bytes source = Noise(600, 400);
    Bytes sharp = source;
    gradient.Apply(sharp.data(), 600, 400);

    gradient.falloffMode = 5;
    Bytes blurred = source;
    gradient.Apply(blurred.data(), 600, 400);
    Bytes expected = sharp;
    CGaussianRecBlur().StackBlurBGRA(expected.data(), 600, 400, 120, 120);
    EXPECT_EQ(blurred, expected);
    Bytes other = sharp;
    CGaussianRecBlur().StackBlurBGRA(other.data(), 600, 400, 119, 119);
    EXPECT_NE(blurred, other);

    // Strength 0 keeps the colours but still blurs.
    gradient.strength = 0;
    blurred = source;
    gradient.Apply(blurred.data(), 600, 400);
    expected = source;
    CGaussianRecBlur().StackBlurBGRA(expected.data(), 600, 400, 120, 120);
    EXPECT_EQ(blurred, expected);
}

TEST(CMultiGradientApplyTest, StopsFromDamagedFilesStayHarmless)
{
    // Huge, infinite and undefined positions weigh next to nothing against
    // an ordinary stop.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int mode : {0, 1, 2, 3, 4}) {
        CMultiGradient gradient;
        gradient.falloffMode = mode;
        gradient.stops = {Stop(1e300, -1e300, 0, 0, 255), Stop(inf, nan, 0, 0, 255), Stop(-inf, 2e9, 0, 255, 0),
                          Stop(0.5, 0.5, 255, 0, 0)};
        Bytes image = UniformImage(8, 6, 1, 2, 3, 4);
        gradient.Apply(image.data(), 8, 6);
        // A stop 2^29 pixels off still weighs a trace (about 1e-8 of a near
        // one under 1/d), enough to take the red below an exact 255.
        for (size_t k = 0; k < image.size(); k += 4) {
            ASSERT_EQ(image[k], 0) << mode;
            ASSERT_EQ(image[k + 1], 0) << mode;
            ASSERT_GE(image[k + 2], 254) << mode;
        }
    }
    // A stop alone far off still colours the image it is alone on.
    CMultiGradient gradient;
    gradient.stops = {Stop(nan, 1e300, 9, 8, 7)};
    EXPECT_EQ(gradient.GetColorAt(0, 0, 100, 100, 0), RGB(9, 8, 7));
}

}  // namespace multi_gradient_test
