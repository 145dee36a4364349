/*
 * Checks rotation built from quarter turns and three shears, by output size, by marker or
 * background pixels and by exact blended values. Rotate reports the new size through its reference
 * argument and returns a pixel buffer that the caller must release, which the Result pointer does.
 * It returns null when there is no source or the progress callback stops the work. HorizSkew, the
 * step that shifts one row, is also tested alone.
 */
#include "raster/RotateByShear.h"

#include "platform/framework/PixelMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace rotate_by_shear_test {

// Rotate's buffers must go back through VsFreePixels rather than delete. unique_ptr skips the
// deleter for null, so an aborted result needs no special case.
struct Freed {
    void operator()(DWORD* p) const { VsFreePixels(p); }
};
using Result = std::unique_ptr<DWORD, Freed>;

std::vector<DWORD> Picture(uint32_t w, uint32_t h)
{
    std::vector<DWORD> p(size_t(w) * h, 0xFF102030u);
    p[0] = 0xFFAABBCCu; // top-left marker
    return p;
}

TEST(RotateByShearTest, QuarterTurnsMoveTheMarker)
{
    const uint32_t w = 5, h = 3;
    const std::vector<DWORD> src = Picture(w, h);
    CRotateByShearRGB rotator;
    struct Case {
        double degrees;
        // For the 5 × 3 picture, 90 degrees gives a 3 × 5 result with the marker at (0, 4), while
        // 270 and -90 both put it at (2, 0). Full turns in either direction must equal no turn.
        uint32_t outW, outH, markerX, markerY;
    } const cases[] = {
        {90, h, w, 0, w - 1},         // counter-clockwise: top-left goes to bottom-left
        {180, w, h, w - 1, h - 1},
        {270, h, w, h - 1, 0},
        {-90, h, w, h - 1, 0},
        {360, w, h, 0, 0},
        {-360, w, h, 0, 0},
        {0, w, h, 0, 0},
    };
    for (const Case& c : cases) {
        CRotateSize out;
        Result r(rotator.Rotate(src.data(), {w, h}, c.degrees, out, 0));
        ASSERT_TRUE(r) << c.degrees;
        EXPECT_EQ(out.width, c.outW) << c.degrees;
        EXPECT_EQ(out.height, c.outH) << c.degrees;
        EXPECT_EQ(r.get()[size_t(c.markerY) * out.width + c.markerX], 0xFFAABBCCu) << c.degrees;
    }
}

TEST(RotateByShearTest, ThirtyDegreesThroughThreeShears)
{
    const uint32_t w = 40, h = 20;
    const std::vector<DWORD> src(size_t(w) * h, 0xFF204060u);
    CRotateByShearRGB rotator;
    CRotateSize out;
    const DWORD background = 0x00112233u;
    Result r(rotator.Rotate(src.data(), {w, h}, 30, out, background));
    ASSERT_TRUE(r);
    const double a = 30 * 3.141592653589793 / 180;
    // The box is the rotated extent cut to an integer plus one: 40 * 0.866 + 20 * 0.5 = 44.64
    // gives 45, and the height 37.32 gives 38.
    EXPECT_EQ(out.width, static_cast<uint32_t>(w * std::cos(a) + h * std::sin(a)) + 1);
    EXPECT_EQ(out.height, static_cast<uint32_t>(w * std::sin(a) + h * std::cos(a)) + 1);
    // Corners are background; the middle is the picture.
    EXPECT_EQ(r.get()[0], background);
    EXPECT_EQ(r.get()[size_t(out.height) * out.width - 1], background);
    EXPECT_EQ(r.get()[size_t(out.height / 2) * out.width + out.width / 2], 0xFF204060u);
}

TEST(RotateByShearTest, AngleRangesAndAbort)
{
    const uint32_t w = 8, h = 6;
    const std::vector<DWORD> src(size_t(w) * h, 0xFFFFFFFFu);
    CRotateByShearRGB rotator;
    CRotateSize out315, out316;
    Result r315(rotator.Rotate(src.data(), {w, h}, 315, out315, 0));
    Result r316(rotator.Rotate(src.data(), {w, h}, 316, out316, 0));
    ASSERT_TRUE(r315 && r316);
    // 315 turns a quarter first (the box is h wide before shearing by 45), 316 shears directly.
    const double a45 = 45 * 3.141592653589793 / 180;
    // The quarter turn swaps the sides, so h goes with the cosine: (6 + 8) * 0.7071 = 9.9 gives
    // 10.
    EXPECT_EQ(out315.width, static_cast<uint32_t>(h * std::cos(a45) + w * std::sin(a45)) + 1);
    const double a316 = 316 * 3.141592653589793 / 180;
    // The sine of 316 degrees is negative, so its size is taken; otherwise the height would shrink
    // the box.
    EXPECT_EQ(out316.width, static_cast<uint32_t>(w * std::cos(a316) + h * std::fabs(std::sin(a316))) + 1);

    EXPECT_EQ(rotator.Rotate(nullptr, {w, h}, 10, out315, 0), nullptr);
    // Returning 0 stops the rotation, here from 40 percent on. The work done so far is dropped and
    // the caller gets null.
    CRotateByShearRGB aborting([](int percent) { return percent < 40 ? 1 : 0; });
    EXPECT_EQ(aborting.Rotate(src.data(), {w, h}, 20, out315, 0), nullptr);
    EXPECT_EQ(aborting.Rotate(src.data(), {w, h}, 100, out315, 0), nullptr);
}

TEST(RotateByShearTest, SkewBlendsEdgesTowardsTheBackground)
{
    CRotateByShearRGB rotator;
    const DWORD row[2] = {0xFF646464u, 0xFF646464u}; // grey 100, alpha 255
    DWORD out[5];
    // Shifts the two pixels by 1 with a fraction of 0.5, so each passes half of itself to its
    // right neighbour. The two edge pixels share one pixel's alpha: 0x80 + 0x7F = 0xFF.
    rotator.HorizSkew(row, 2, out, 5, 0, 1, 0.5, 0x00000000u);
    EXPECT_EQ(out[0], 0u);                // background before the run
    EXPECT_EQ(out[1], 0x80323232u);       // p - left + background: 100 - 50, alpha 255 - 127
    EXPECT_EQ(out[2], 0xFF646464u);       // inner pixel unchanged
    EXPECT_EQ(out[3], 0x7F323232u);       // the last left part: 50, alpha 127
    EXPECT_EQ(out[4], 0u);
}

}  // namespace rotate_by_shear_test
