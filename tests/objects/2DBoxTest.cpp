/*
 * Checks a box that keeps its inner edges both as doubles and as rounded integers, with a border
 * lying outside those edges. The tests set a box, then move, grow or re-border it, and compare the
 * integer side through one helper and the outer edges through another. The doubles carry the exact
 * position from one operation to the next.
 */
#include "objects/2DBox.h"

#include "platform/framework/Rect.h"

#include <gtest/gtest.h>

namespace test_2_d_box_test {

struct Edges {
    int left, top, right, bottom, width, height;
};

void ExpectIntegers(const C2DBox& box, const Edges& e)
{
    EXPECT_EQ(box.Left, e.left);
    EXPECT_EQ(box.Top, e.top);
    EXPECT_EQ(box.Right, e.right);
    EXPECT_EQ(box.Bottom, e.bottom);
    EXPECT_EQ(box.Width, e.width);
    EXPECT_EQ(box.Height, e.height);
}

// Rebuilt from the inner edges and the border, so it shows whether the two agree: after the first
// Set, 4 - 4 = 0 and 96 + 4 = 100.
RECT Outer(const C2DBox& box)
{
    return {box.Left - box.Border, box.Top - box.Border, box.Right + box.Border, box.Bottom + box.Border};
}


TEST(C2DBoxTest, SetTakesTheOuterBoxAndSetRectTheInner)
{
    C2DBox box;
    box.Set(0, 0, 100, 50, 4);
    ExpectIntegers(box, {4, 4, 96, 46, 92, 42});
    EXPECT_EQ(box.BorderTwice, 8);
    EXPECT_DOUBLE_EQ(box.WidthD, 92);
    EXPECT_DOUBLE_EQ(box.BottomD, 46);
    EXPECT_EQ(CRect(Outer(box)), CRect(0, 0, 100, 50));

    box.SetRect(CRect(0, 0, 100, 50), 4);
    ExpectIntegers(box, {0, 0, 100, 50, 100, 50});
    EXPECT_EQ(CRect(Outer(box)), CRect(-4, -4, 104, 54));
}

TEST(C2DBoxTest, DoubleOperationsRoundEdgesHalfUp)
{
    C2DBox box;
    box.SetD(10.4, -2.5, 20.6, 7.5, 0);
    // Width and height are differences of the rounded edges.
    ExpectIntegers(box, {10, -2, 21, 8, 11, 10});
    EXPECT_DOUBLE_EQ(box.WidthD, 10.2);

    box.SetD(0, 0, 10, 10, 0);
    box.OffsetD(0.5, 0);
    EXPECT_DOUBLE_EQ(box.LeftD, 0.5);
    EXPECT_EQ(box.Left, 1);
    // The move starts from the exact 0.5; from the rounded 1 it would end at 0.5 and round to 1
    // again.
    box.OffsetD(-0.5, 0);
    EXPECT_EQ(box.Left, 0);

    box.GrowD(0.5, -0.25);
    EXPECT_DOUBLE_EQ(box.RightD, 10.5);
    ExpectIntegers(box, {0, 0, 11, 10, 11, 10});
}

TEST(C2DBoxTest, IntegerOperationsKeepTheFractions)
{
    C2DBox box;
    box.SetD(0.25, 0.75, 10.25, 20.75, 2);
    // SetD took the edges as inner ones despite the border of 2, so LeftD is 0.25 + 3 = 3.25.
    box.Offset(3, -1);
    EXPECT_DOUBLE_EQ(box.LeftD, 3.25);
    EXPECT_DOUBLE_EQ(box.BottomD, 19.75);
    ExpectIntegers(box, {3, 0, 13, 20, 10, 20});

    // Negative growth shrinks from the right and bottom only.
    box.Grow(-4, -5);
    EXPECT_DOUBLE_EQ(box.LeftD, 3.25);
    EXPECT_DOUBLE_EQ(box.RightD, 9.25);
    EXPECT_DOUBLE_EQ(box.HeightD, 15);
    ExpectIntegers(box, {3, 0, 9, 15, 6, 15});
}

TEST(C2DBoxTest, SetBorderKeepsTheOuterEdges)
{
    C2DBox box;
    box.Set(0, 0, 100, 50, 2);
    box.SetBorder(5);
    ExpectIntegers(box, {5, 5, 95, 45, 90, 40});
    EXPECT_DOUBLE_EQ(box.WidthD, 90);
    EXPECT_EQ(box.BorderTwice, 10);
    EXPECT_EQ(CRect(Outer(box)), CRect(0, 0, 100, 50));

    // Nothing clamps a border wider than half the box.
    box.SetBorder(30);
    EXPECT_EQ(box.Height, -10);
    EXPECT_DOUBLE_EQ(box.HeightD, -10);
}

}  // namespace test_2_d_box_test
