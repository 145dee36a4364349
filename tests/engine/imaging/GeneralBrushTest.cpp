/*
 * Builds brush kernels under chosen radius, strength, softness and shape settings, then checks
 * single cells of the result. Setters only take effect in the kernel once a build call follows, so
 * each case sets, builds and then reads. Discs are read by offset from the centre, shape kernels
 * by raw index.
 */
#include "engine/imaging/GeneralBrush.h"

#include "common/Throws.h"
#include "platform/framework/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace general_brush_test {

using namespace torvane;

int At(const CGeneralBrush& brush, int i, int j)
{
    // Valid only for odd sides and offsets within -r..r: with side 21, r is 10 and (0, 0) reads
    // index 220.
    const int r = brush.GetSide() / 2;
    return brush.GetKernel()[(j + r) * brush.GetSide() + (i + r)];
}


TEST(GeneralBrush, HardDiscsAtEveryStrength)
{
    CGeneralBrush brush;
    brush.BuildRound();
    ASSERT_EQ(brush.GetSide(), 161);
    for (int j = -80; j <= 80; ++j)
        for (int i = -80; i <= 80; ++i)
            ASSERT_EQ(At(brush, i, j), i * i + j * j < 6400 ? 255 : 0) << i << "," << j;
    brush.SetStrength(50);
    brush.SetRadius(10);
    brush.Build();
    EXPECT_EQ(brush.GetSide(), 21);
    // Half of 255 is 127.5, cut down to 127.
    EXPECT_EQ(At(brush, 0, 0), 127);
    EXPECT_EQ(At(brush, 10, 0), 0);
}

TEST(GeneralBrush, SoftRimFallsSmoothlyToTheRadius)
{
    CGeneralBrush brush;
    brush.SetRadius(40);
    brush.SetSoftness(100);
    brush.Build();
    EXPECT_EQ(At(brush, 0, 0), 255);
    EXPECT_EQ(At(brush, 40, 0), 0);
    EXPECT_EQ(At(brush, 28, 28), 0); // beyond the radius
    for (int i = 1; i <= 40; ++i)
        EXPECT_LE(At(brush, i, 0), At(brush, i - 1, 0));
    // Half softness: a flat core out to half the radius.
    brush.SetSoftness(50);
    brush.Build();
    EXPECT_EQ(At(brush, 19, 0), 255);
    EXPECT_LT(At(brush, 30, 0), 255);
}

TEST(GeneralBrush, SmallLargeAndOddSettings)
{
    CGeneralBrush brush;
    for (int radius : {0, -5}) {
        brush.SetRadius(radius);
        brush.BuildRound();
        ASSERT_EQ(brush.GetSide(), 1);
        EXPECT_EQ(brush.GetKernel()[0], 0);
    }
    // The shape path keeps at least one cell too.
    brush.m_useShape = 1;
    brush.m_shape.Create(4, 4);
    brush.m_shape.FillWhite();
    brush.SetRadius(0);
    brush.Build();
    EXPECT_EQ(brush.GetSide(), 1);
    // Kernels past 2^31 bytes are refused.
    brush.m_useShape = 0;
    brush.SetRadius(30000);
    // Side 60001 squared is about 3.6 billion cells.
    EXPECT_TRUE(ThrowsFrameworkException<CMemoryException>([&] { brush.Build(); }));
    brush.SetRadius(3);
    brush.SetSoftness(NAN);
    brush.Build();
    EXPECT_EQ(At(brush, 0, 0), 255);
}

TEST(GeneralBrush, ShapeKernelsAreResampledAndStretched)
{
    CGeneralBrush brush;
    brush.m_useShape = 1;
    brush.SetRadius(50);
    // No shape: the disc.
    brush.Build();
    EXPECT_EQ(brush.GetSide(), 101);
    brush.m_shape.Create(20, 10);
    BYTE* s = brush.m_shape.GetBits();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            s[y * 20 + x] = static_cast<BYTE>(x < 10 ? 10 : 200);
    brush.Build();
    // A shape kernel is as wide as the radius, 50, where the disc has 2 × 50 + 1 = 101.
    ASSERT_EQ(brush.GetSide(), 50);
    const BYTE* k = brush.GetKernel();
    // The shape's values 10 and 200 are stretched to the full range 0 to 255, left half dark and
    // right half bright.
    EXPECT_EQ(k[0], 0);
    EXPECT_EQ(k[49], 255);
    EXPECT_EQ(k[49 * 50], 0);
}

}  // namespace general_brush_test
