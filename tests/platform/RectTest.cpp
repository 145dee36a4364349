/*
 * Checks CRect's edge rules and arithmetic on small rectangles that can be worked out by hand, and
 * the byte order of COLORREF.
 */
#include "platform/framework/Rect.h"

#include <gtest/gtest.h>

namespace rect_test {

TEST(CRectTest, HalfOpenAndNormalised)
{
    CRect r(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // Right and bottom lie outside: x = 30 equals the right edge, and y = 40 below equals the
    // bottom.
    EXPECT_FALSE(r.PtInRect(CPoint(30, 25)));
    EXPECT_FALSE(r.PtInRect(CPoint(15, 40)));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));

    CRect flipped(30, 40, 10, 20);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, r);
}

TEST(CRectTest, IntersectUnionInflateOffset)
{
    const CRect a(0, 0, 10, 10);
    const CRect b(5, 5, 15, 15);
    const CRect far(20, 20, 30, 30);
    CRect r;
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    // A failed intersection also clears r, which still held the previous result.
    EXPECT_FALSE(r.IntersectRect(&a, &far));
    EXPECT_TRUE(r.IsRectNull());
    // Touching edges share no pixel.
    const CRect touching(10, 0, 20, 10);
    EXPECT_FALSE(r.IntersectRect(&a, &touching));

    EXPECT_TRUE(r.UnionRect(&a, &far));
    EXPECT_EQ(r, CRect(0, 0, 30, 30));
    const CRect empty;
    // An empty rectangle is ignored; counting its origin would give (0, 0, 15, 15).
    EXPECT_TRUE(r.UnionRect(&empty, &b));
    EXPECT_EQ(r, b);
    EXPECT_FALSE(r.UnionRect(&empty, &empty));

    CRect g = a;
    g.InflateRect(2, 3);
    EXPECT_EQ(g, CRect(-2, -3, 12, 13));
    // Four values shrink each side separately: -2+1, -3+1, 12-2, 13-2.
    g.DeflateRect(1, 1, 2, 2);
    EXPECT_EQ(g, CRect(-1, -2, 10, 11));
    g.OffsetRect(1, 2);
    EXPECT_EQ(g.TopLeft(), CPoint(0, 0));
    EXPECT_EQ((a & b), CRect(5, 5, 10, 10));
    EXPECT_EQ((a | b), CRect(0, 0, 15, 15));
}

TEST(ColorRefTest, ChannelOrder)
{
    const COLORREF c = RGB(1, 2, 3);
    // Red is the lowest byte: 1 | 2 << 8 | 3 << 16.
    EXPECT_EQ(c, 0x00030201u);
    EXPECT_EQ(GetRValue(c), 1);
    EXPECT_EQ(GetGValue(c), 2);
    EXPECT_EQ(GetBValue(c), 3);
}

}  // namespace rect_test
