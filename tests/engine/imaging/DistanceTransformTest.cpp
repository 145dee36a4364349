#include "engine/imaging/CRC32fast.h"
#include "engine/imaging/DistanceTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace distance_transform_test {

using namespace torvane;

// The byte-at-a-time form of the table, as a reference for the sliced one.
uint32_t ReferenceCrc(const std::vector<unsigned char>& bytes)
{
    uint32_t h = 0;
    for (unsigned char b : bytes) {
        uint32_t c = (b ^ h) & 0xFF;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        h = (h >> 8) ^ c;
    }
    return h;
}

void MakeMask(CQuickBitmap8& mask, int w, int h, BYTE fill)
{
    mask.Create(w, h);
    std::fill(mask.GetBits(), mask.GetBits() + static_cast<size_t>(w) * h, fill);
}

BYTE Blue(const CQuickBitmap& bitmap, int x, int y)
{
    return bitmap.GetBits()[(static_cast<size_t>(y) * bitmap.GetWidth() + x) * 4];
}

void MakeTarget(CQuickBitmap& target, int w, int h, BYTE grey, BYTE alpha)
{
    target.Create(w, h);
    BYTE* p = target.GetBits();
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i, p += 4) {
        p[0] = p[1] = p[2] = grey;
        p[3] = alpha;
    }
}


TEST(CRC32fast, KeepsItsOwnFormAndMatchesTheTableAtEveryLength)
{
    EXPECT_EQ(CCRC32fast::Calculate(nullptr, 0), 0);
    EXPECT_EQ(CCRC32fast::Calculate("abc", 0), 0);
    EXPECT_EQ(static_cast<uint32_t>(CCRC32fast::Calculate("abc", 3)), 0xCA6598D0u);
    std::vector<unsigned char> bytes(67);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    // Every length across the eight-byte steps and their remainders.
    for (size_t n = 0; n <= bytes.size(); ++n) {
        const std::vector<unsigned char> part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n));
        ASSERT_EQ(static_cast<uint32_t>(CCRC32fast::Calculate(part.data(), n)), ReferenceCrc(part)) << n;
    }
    const uint32_t whole = static_cast<uint32_t>(CCRC32fast::Calculate(bytes.data(), bytes.size()));
    EXPECT_EQ(CCRC32fast::Continue(CCRC32fast::Continue(0, bytes.data(), 13), bytes.data() + 13, bytes.size() - 13),
              whole);
}

TEST(DistanceTransform, OneSeedRendersZeroAtItAndWhiteAtTheFarthestPixel)
{
    CQuickBitmap8 mask;
    MakeMask(mask, 9, 7, 255);
    mask.GetBits()[3 * 9 + 4] = 0; // (4, 3)
    DistanceTransform field;
    field.Init(&mask, 128);
    field.Compute(0);
    EXPECT_EQ(field.GetSeedCount(), 1);
    // The farthest interior pixels are (1, 1) .. (7, 5): sqrt(9 + 4).
    EXPECT_FLOAT_EQ(field.GetMaxDistance(), std::sqrt(13.0f));
    CQuickBitmap target;
    MakeTarget(target, 9, 7, 77, 99);
    field.Render(&target, DistanceTransform::kPlain);
    EXPECT_EQ(Blue(target, 4, 3), 0);
    EXPECT_EQ(Blue(target, 1, 1), 255);
    EXPECT_EQ(Blue(target, 7, 5), 255);
    // One step away: trunc(1 / sqrt(13) x 255).
    EXPECT_EQ(Blue(target, 5, 3), 70);
    // The border repeats its inner neighbours, corners included.
    EXPECT_EQ(Blue(target, 0, 3), Blue(target, 1, 3));
    EXPECT_EQ(Blue(target, 8, 3), Blue(target, 7, 3));
    EXPECT_EQ(Blue(target, 4, 0), Blue(target, 4, 1));
    EXPECT_EQ(Blue(target, 0, 6), Blue(target, 1, 5));
    EXPECT_EQ(target.GetBits()[3], 99) << "alpha is left";
}

TEST(DistanceTransform, NoSeedClearsEverySeedGivesZeroAndOtherSizesAreLeft)
{
    CQuickBitmap8 mask;
    MakeMask(mask, 6, 5, 255);
    // Seeds on the border only: the interior has none.
    mask.GetBits()[0] = 0;
    DistanceTransform field;
    field.Init(&mask, 128);
    field.Compute(0);
    CQuickBitmap target;
    MakeTarget(target, 6, 5, 50, 200);
    field.Render(&target, DistanceTransform::kPlain);
    for (int i = 0; i < 6 * 5 * 4; ++i)
        ASSERT_EQ(target.GetBits()[i], 0) << i;

    // Every interior pixel a seed: the largest distance is 0, every value 0
    // in modes 0 and 1 and the target kept in mode 2.
    field.Compute(1);
    EXPECT_EQ(field.GetSeedCount(), 4 * 3);
    EXPECT_EQ(field.GetMaxDistance(), 0.0f);
    for (int mode : {0, 1}) {
        MakeTarget(target, 6, 5, 50, 200);
        field.Render(&target, mode);
        EXPECT_EQ(Blue(target, 2, 2), 0) << mode;
    }
    MakeTarget(target, 6, 5, 50, 200);
    field.Render(&target, DistanceTransform::kSignedOutside);
    EXPECT_EQ(Blue(target, 2, 2), 50);

    CQuickBitmap other;
    MakeTarget(other, 7, 5, 50, 200);
    field.Render(&other, DistanceTransform::kPlain);
    EXPECT_EQ(Blue(other, 2, 2), 50);
    field.Render(nullptr, DistanceTransform::kPlain);
}

TEST(DistanceTransform, MasksUnderThreePixelsAndPastSixteenBitSides)
{
    // 70000 x 2 has no interior: no seed, a cleared target, no row read that is not there.
    CQuickBitmap8 thin;
    MakeMask(thin, 70000, 2, 0);
    DistanceTransform field;
    field.Init(&thin, 128);
    field.Compute(0);
    EXPECT_EQ(field.GetSeedCount(), 0);
    CQuickBitmap target;
    MakeTarget(target, 70000, 2, 9, 9);
    field.Render(&target, DistanceTransform::kPlain);
    EXPECT_EQ(target.GetBits()[0], 0);
    EXPECT_EQ(target.GetBits()[(70000 * 2 - 1) * 4 + 3], 0);

    // A column past 65535 keeps its place: the seed at column 69000.
    CQuickBitmap8 wide;
    MakeMask(wide, 70000, 3, 255);
    wide.GetBits()[70000 + 69000] = 0;
    field.Init(&wide, 128);
    field.Compute(0);
    EXPECT_EQ(field.GetSquaredDistance(69000, 1), 0.0f);
    EXPECT_EQ(field.GetSquaredDistance(68000, 1), 1000.0f * 1000.0f);
    EXPECT_EQ(field.GetSquaredDistance(1, 1), 68999.0f * 68999.0f);
    EXPECT_FLOAT_EQ(field.GetMaxDistance(), 68999.0f);
}

}  // namespace distance_transform_test
