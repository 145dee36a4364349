// The engine library's build of the double-buffer device context (these tests
// compile with TORVANE_BUILD): a scale other than 1 stretches the copy with smoothing.
#include "raster/MemDC2.h"

#include "common/MemoryDcTarget.h"

#include <gtest/gtest.h>

namespace mem_dc2_engine_build_test {

using torvane::CMemDC2;

constexpr COLORREF kBackground = RGB(10, 20, 30);


// The rectangle of pixels that differ from the background.
CRect Changed(CDC& dc)
{
    CRect changed;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (dc.GetPixel(x, y) != kBackground)
                changed.UnionRect(changed, CRect(x, y, x + 1, y + 1));
        }
    }
    return changed;
}

// A buffer over (10, 20, 110, 70) painted as a black and white checkerboard of single pixels.
void PaintCheckerboard(CMemDC2& buffer)
{
    for (int y = 20; y < 70; ++y) {
        for (int x = 10; x < 110; ++x)
            buffer.SetPixelV(x, y, ((x + y) & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
}

TEST(MemDC2EngineBuild, ScaleOneCopiesTheRectangleInPlace)
{
    MemoryDcTarget target(kBackground);
    {
        CMemDC2 buffer(&target.dc, CRect(10, 20, 110, 70));
        EXPECT_EQ(buffer.m_scale, 1.0);
        PaintCheckerboard(buffer);
    }
    EXPECT_EQ(Changed(target.dc), CRect(10, 20, 110, 70));
    EXPECT_EQ(target.dc.GetPixel(10, 20), RGB(0, 0, 0));
    EXPECT_EQ(target.dc.GetPixel(11, 20), RGB(255, 255, 255));
}

TEST(MemDC2EngineBuild, HalfScaleLandsAtHalfTheRectangleSmoothedAndKeepsTheStretchMode)
{
    MemoryDcTarget target(kBackground);
    target.dc.SetStretchBltMode(COLORONCOLOR);
    {
        CMemDC2 buffer(&target.dc, CRect(10, 20, 110, 70));
        buffer.m_scale = 0.5;
        PaintCheckerboard(buffer);
    }
    EXPECT_EQ(Changed(target.dc), CRect(5, 10, 55, 35));
    // Smoothed: the single-pixel checkerboard averages to a grey, not black or white.
    const COLORREF middle = target.dc.GetPixel(30, 22);
    EXPECT_GT(GetRValue(middle), 60);
    EXPECT_LT(GetRValue(middle), 195);
    EXPECT_EQ(target.dc.GetStretchBltMode(), COLORONCOLOR);
}

}  // namespace mem_dc2_engine_build_test
