// The drawing object's brush strokes: Bezier outlines, node paths whole and
// part by part with the ink kept to the fill.

#include "objects/DrawObject.h"

#include "PolynomeFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace draw_object_pen_strokes_test {
constexpr int kBrushWidth = 20;
constexpr int kBrushHeight = 8;

std::vector<BYTE> FlatBrush(BYTE value)
{
    return std::vector<BYTE>(size_t(kBrushWidth) * kBrushHeight * 3, value);
}

int Alpha(const CDIBSection& image, int x, int y)
{
    return image.GetBits()[(size_t(image.GetHeight() - 1 - y) * image.GetWidth() + size_t(x)) * 4 + 3];
}

// Leftmost inked column on row y, -1 when the row holds no ink.
int FirstInk(const CDIBSection& image, int y)
{
    for (int x = 0; x < image.GetWidth(); ++x) {
        if (Alpha(image, x, y) != 0) return x;
    }
    return -1;
}

TEST(DrawObjectPenStrokesTest, BevelInsetPullsAClosedBezierInwards)
{
    CDrawObject o;
    o.Type = OBJ_BEZIER;
    o.Bezier.MakeRectangle();
    o.BevelWidth = 8;
    const std::vector<BYTE> brush = FlatBrush(0);

    CDIBSection plain;
    plain.Create(200, 100);
    EXPECT_EQ(o.DrawPenStrokesBezier(plain, brush.data(), kBrushWidth, kBrushHeight, FALSE, 0), 1);
    o.BevelType = BEVEL_OUTLINE;
    EXPECT_EQ(o.GetBevelInset(), 12);
    CDIBSection inset;
    inset.Create(200, 100);
    o.DrawPenStrokesBezier(inset, brush.data(), kBrushWidth, kBrushHeight, FALSE, 0);
    // Each point moves 12 % of its way to the centre and a tenth of a pixel
    // more: about 11.9 pixels of the 196-wide box, 11.5 after the stamp's
    // own margin.
    const int shift = FirstInk(inset, 50) - FirstInk(plain, 50);
    EXPECT_GE(shift, 11);
    EXPECT_LE(shift, 12);

    o.BevelType = BEVEL_FEATHER;
    EXPECT_EQ(o.GetBevelInset(), 4);
    o.Bezier.OpenPath();
    EXPECT_EQ(o.GetBevelInset(), 0);
}

TEST(DrawObjectPenStrokesTest, NodePathFollowsPathProgress)
{
    CDrawObject o;
    o.Type = OBJ_POLYNOME;
    Fill(o.Polynome, {{0, 500, NODE_START}, {500, 500, NODE_LINE}, {1000, 500, NODE_LINE}, {1000, 0, NODE_LINE}});
    o.PathProgress = 500;
    const std::vector<BYTE> brush = FlatBrush(0);
    CDIBSection stroke;
    stroke.Create(200, 100);
    EXPECT_EQ(o.DrawPenStrokesPath(stroke, brush.data(), kBrushWidth, kBrushHeight, FALSE, 0), 1);
    EXPECT_EQ(o.Polynome.drawnPerMille, 500);
    // Half of four nodes: only the first segment.
    EXPECT_GT(Alpha(stroke, 50, 50), 0);
    EXPECT_EQ(Alpha(stroke, 150, 50), 0);

    // Nothing to stroke into: nothing happens.
    CDIBSection empty;
    EXPECT_EQ(o.DrawPenStrokesPath(empty, brush.data(), kBrushWidth, kBrushHeight, FALSE, 0), 1);
}

TEST(DrawObjectPenStrokesTest, SubpathInkIsKeptToTheFill)
{
    CDrawObject o;
    o.Type = OBJ_POLYNOME;
    o.PathProgress = 1000;
    Fill(o.Polynome, {{0, 300, NODE_START}, {1000, 300, NODE_LINE}, {0, 0, NODE_PART + 1}, {0, 700, NODE_START},
                      {1000, 700, NODE_LINE}});
    const std::vector<BYTE> brush = FlatBrush(0);

    // Without a rendered image of the work size the ink stays as laid.
    CDIBSection loose;
    loose.Create(200, 100);
    o.DrawPenStrokesSubpaths(loose, brush.data(), kBrushWidth, kBrushHeight, FALSE, 0);
    EXPECT_EQ(Alpha(loose, 40, 31), 255);
    EXPECT_EQ(Alpha(loose, 160, 69), 255);

    // The fill covers the left half: ink far inside stays, ink far outside
    // goes, both parts stroked.
    o.RenderedImage.Create(200, 100);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) o.RenderedImage.GetBits()[(size_t(y) * 200 + size_t(x)) * 4 + 3] = 255;
    }
    CDIBSection kept;
    kept.Create(200, 100);
    o.DrawPenStrokesSubpaths(kept, brush.data(), kBrushWidth, kBrushHeight, FALSE, 0);
    EXPECT_EQ(Alpha(kept, 40, 31), 255);
    EXPECT_EQ(Alpha(kept, 40, 69), 255);
    EXPECT_EQ(Alpha(kept, 160, 31), 0);
    EXPECT_EQ(Alpha(kept, 160, 69), 0);
}

}  // namespace draw_object_pen_strokes_test
