/*
 * Checks the 256-entry table that Build fills with a bump around a centre, and the lookup that
 * Eval makes in it. SetWrap comes before Build and decides whether a bump crossing the low end
 * continues at the high end.
 */
#include "engine/imaging/ThreePointLut.h"

#include <gtest/gtest.h>

namespace three_point_lut_test {

using torvane::CThreePointLut;

TEST(EngineThreePointLut, SymmetricBump)
{
    CThreePointLut lut;
    lut.Build(0.5, 1.0, 0.5);
    const BYTE* table = lut.GetTable();
    // A width of 0.5 reaches 0.25 to either side, so the bump covers about a quarter to three
    // quarters of the table.
    for (int i = 0; i <= 64; ++i) EXPECT_EQ(table[i], 0) << i;
    for (int i = 192; i <= 255; ++i) EXPECT_EQ(table[i], 0) << i;
    for (int i = 65; i <= 191; ++i) EXPECT_GT(table[i], 0) << i;
    EXPECT_EQ(table[127], 255);
    EXPECT_EQ(table[128], 255);
    EXPECT_EQ(lut.Eval(0.5, 0, 1), 255);
    EXPECT_EQ(lut.Eval(-1, 0, 1), table[0]);
    EXPECT_EQ(lut.Eval(1, 0, 1), table[255]);
}

TEST(EngineThreePointLut, BumpOverTheLowEndWrapsOrStops)
{
    CThreePointLut wrapped;
    // The bump starts at 0.05 - 0.25 = -0.2, so position 0 is 0.2 / 0.25 = 0.8 of the way up, and
    // 0.8 * 255 is 204.
    wrapped.Build(0.05, 1.0, 0.5);
    EXPECT_EQ(wrapped.GetTable()[0], 204); // the rising flank's 0.8 at position 0
    EXPECT_GE(wrapped.GetTable()[255], 190);

    CThreePointLut open;
    open.SetWrap(FALSE);
    open.Build(0.05, 1.0, 0.5);
    EXPECT_EQ(open.GetTable()[0], 204);
    EXPECT_EQ(open.GetTable()[255], 0);
}

TEST(EngineThreePointLut, WidthLimitsAndAnEmptyTable)
{
    CThreePointLut lut;
    EXPECT_EQ(lut.Eval(0.5, 0, 1), 0); // before any Build the table is zero

    CThreePointLut wide, one;
    // A width above 1 acts as 1.
    wide.Build(0.5, 0.5, 3.0);
    one.Build(0.5, 0.5, 1.0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(wide.GetTable()[i], one.GetTable()[i]) << i;

    // A width of 0 would make the flanks infinitely steep: a flat zero table.
    wide.Build(0.5, 1.0, 0.0);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(wide.GetTable()[i], 0) << i;
}

}  // namespace three_point_lut_test
