// Supersampling factors and coverage masks of drawing objects.

#include "objects/DrawObject.h"
#include "objects/ObjectMask.h"
#include "tests/objects/DrawObjectFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace draw_object_masks_test {
// Checks how drawing objects turn their shapes into coverage masks of one byte per pixel, and how
// many samples a side are taken for a given size, edge mode and line height. The mask tests place
// an object, set its shape fields and pass a builder a buffer of outer width times height, then
// read a pixel at row times width plus column, row 0 being the top. Edge mode 1 gives hard pixels
// that can be compared exactly; mode 3 smooths the edge and is checked by chosen pixels, by a hash
// or against a second run.
struct FactorCase {
    MaskBuilder builder;
    int width;
    int height;
    int edgeMode;
    double lineHeight;
    int factor;
};

// A picture of the mask: '#' at 255, '.' at 0, '+' in between.
std::string Picture(const std::vector<BYTE>& mask, int w, int h)
{
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const BYTE v = mask[size_t(y) * w + x];
            s += v == 255 ? '#' : v == 0 ? '.' : '+';
        }
        s += '\n';
    }
    return s;
}

// Two overlapping closed squares, the second a part combined by mode.
std::unique_ptr<CDrawObject> TwoSquares(int mode)
{
    auto o = PlacedObject(OBJ_POLYNOME, 0, 0, 24, 14, 2);  // inner 20 x 10
    o->EdgeMode = 1;
    o->PathParts = 2;
    o->PathProgress = 1000;
    CPolynome& p = o->Polynome;
    // Nodes are in thousandths of the inner box: x 600 of 20 pixels is 12, and with the border of
    // 2 the first square ends before column 14.
    p.AddNode(0, 0, NODE_START);
    p.AddNode(600, 0, NODE_LINE);
    p.AddNode(600, 1000, NODE_LINE);
    p.AddNode(0, 1000, NODE_LINE_CLOSE);
    // The marker node carries the combine mode in its type and has to stand between the first
    // figure's closing node and the second's start.
    p.AddNode(0, 0, BYTE(NODE_PART + mode));
    p.AddNode(400, 0, NODE_START);
    p.AddNode(1000, 0, NODE_LINE);
    p.AddNode(1000, 1000, NODE_LINE);
    p.AddNode(400, 1000, NODE_LINE_CLOSE);
    return o;
}

TEST(DrawObjectMasks, SupersamplingFactors)
{
    // In mode 3 a Bezier falls from 4 samples at 8 x 8 to 2 at 1300 x 1000 and 1 at 1300 x 1300,
    // while a node path starts at 10 and is down to 5 at width 400. A line height of 600 cuts the
    // 150 x 150 path from 10 to 2, whereas 100 leaves it at 10.
    const FactorCase cases[] = {
        {MaskBuilder::Bezier, 1300, 1000, 3, -1, 2},
        {MaskBuilder::Bezier, 1300, 1300, 3, -1, 1},
        {MaskBuilder::Bezier, 2100, 100, 3, -1, 1},
        {MaskBuilder::Bezier, 8, 8, 3, -1, 4},
        {MaskBuilder::Bezier, 8, 8, 1, -1, 1},
        {MaskBuilder::Ball, 1300, 1300, 3, -1, 1},
        {MaskBuilder::Ball, 400, 300, 3, -1, 3},
        {MaskBuilder::NodePath, 150, 150, 3, -1, 10},
        {MaskBuilder::NodePath, 250, 100, 3, -1, 8},
        {MaskBuilder::NodePath, 400, 100, 3, -1, 5},
        {MaskBuilder::NodePath, 400, 100, 1, -1, 1},
        {MaskBuilder::NodePath, 150, 150, 3, 600, 2},
        {MaskBuilder::NodePath, 150, 150, 3, 350, 3},
        {MaskBuilder::NodePath, 150, 150, 3, 100, 10},
        {MaskBuilder::NodePath, 100, 2600, 3, 10, 1},
        // A damaged record's edge mode: the factor stays bounded.
        {MaskBuilder::Bezier, 8, 8, 2021155673, -1, 16},
        {MaskBuilder::NodePath, 150, 150, 2021155673, -1, 16},
    };
    for (const FactorCase& c : cases) {
        EXPECT_EQ(MaskSupersampling(c.builder, c.width, c.height, c.edgeMode, c.lineHeight), c.factor)
            << int(c.builder) << " " << c.width << " x " << c.height << " e " << c.edgeMode << " lh "
            << c.lineHeight;
    }
}

TEST(DrawObjectMasks, TextMeasures)
{
    // The line height comes from the full outer height: 90 over three lines is 30, where the inner
    // 86 would give 28.67.
    auto o = PlacedObject(OBJ_POLYNOME, 0, 0, 100, 90, 2);
    o->SubType = OBJ_POLYNOME_TEXT;
    o->Text = _T("one\ntwo\nthree");
    EXPECT_EQ(o->GetTextLineCount(), 3);
    EXPECT_DOUBLE_EQ(o->GetTextLineHeight(), 30.0);
}

TEST(DrawObjectMasks, BezierRectangleAndEllipse)
{
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 12, 8, 2);
    o->EdgeMode = 1;
    // Filling with 7 first shows that the builder also writes the empty border; a pixel it skipped
    // would print as '+'.
    std::vector<BYTE> mask(12 * 8, 7);
    ASSERT_EQ(o->BuildBezierMask(mask.data()), 1);
    EXPECT_EQ(Picture(mask, 12, 8),
              "............\n"
              "............\n"
              "..########..\n"
              "..########..\n"
              "..########..\n"
              "..########..\n"
              "............\n"
              "............\n");

    auto e = PlacedObject(OBJ_BEZIER, 0, 0, 24, 24, 2);
    e->Bezier.MakeEllipse();
    e->EdgeMode = 3;
    std::vector<BYTE> round(24 * 24);
    ASSERT_EQ(e->BuildBezierMask(round.data()), 1);
    EXPECT_EQ(round[12 * 24 + 12], 255);  // centre
    EXPECT_EQ(round[2 * 24 + 2], 0);      // corner of the inner box lies outside
    EXPECT_EQ(round[12 * 24 + 0], 0);     // the border stays empty
    int partial = 0;
    // Counts the pixels that are neither empty nor full, which a mask drawn with hard edges would
    // not have.
    for (BYTE v : round) partial += v != 0 && v != 255;
    EXPECT_GT(partial, 8);                // the edge is smoothed
}

TEST(DrawObjectMasks, AMaskIsTheSameAfterOthersWereDrawnOnTheThread)
{
    // The same ellipse on a thread that drew nothing before, and here after a
    // larger shape and a wider one at another factor: nothing of them may
    // show through.
    auto Ellipse = [] {
        auto e = PlacedObject(OBJ_BEZIER, 0, 0, 60, 40, 2);
        e->Bezier.MakeEllipse();
        e->EdgeMode = 3;
        return e;
    };
    std::vector<BYTE> alone(60 * 40);
    std::thread([&] { ASSERT_EQ(Ellipse()->BuildBezierMask(alone.data()), 1); }).join();

    auto big = PlacedObject(OBJ_BEZIER, 0, 0, 300, 200, 2);
    big->EdgeMode = 3;
    std::vector<BYTE> bigMask(300 * 200);
    ASSERT_EQ(big->BuildBezierMask(bigMask.data()), 1);
    // Wider than the ellipse but lower, and in the mode that takes one sample a side, so a row
    // length or factor left over from it would not fit the ellipse.
    auto wide = PlacedObject(OBJ_BEZIER, 0, 0, 90, 30, 2);
    wide->EdgeMode = 1;
    std::vector<BYTE> wideMask(90 * 30);
    ASSERT_EQ(wide->BuildBezierMask(wideMask.data()), 1);

    std::vector<BYTE> after(60 * 40);
    ASSERT_EQ(Ellipse()->BuildBezierMask(after.data()), 1);
    EXPECT_EQ(after, alone);
}

// Masks of shapes too large to draw in one go at three samples a side, filled,
// stroked open and as a ball: the pixels they have always had.
TEST(DrawObjectMasks, LargeShapesKeepTheirPixels)
{
    // Xor, then multiply, byte after byte and wrapping at 64 bits, so the result depends on where
    // a value sits as well as on the value.
    const auto digest = [](const std::vector<BYTE>& mask) {
        std::uint64_t hash = 1469598103934665603ull;
        for (BYTE v : mask) {
            hash ^= v;
            hash *= 1099511628211ull;
        }
        return hash;
    };
    struct Case {
        const char* name;
        int width, height;
        std::uint64_t pinned;
    };
    // A mismatch names the shape but not the pixel. A change meant to alter these masks needs new
    // values here; one that only reorders the drawing must leave them as they are.
    const Case cases[] = {{"rectangle", 413, 297, 0x9e424f047f0b95a8ull},
                          {"ellipse", 388, 341, 0x4962978118f15543ull},
                          {"open curve", 402, 310, 0xce425e39b70cd693ull},
                          {"ball", 377, 305, 0xd6484a73c6a2032cull}};
    for (const Case& c : cases) {
        auto o = PlacedObject(OBJ_BEZIER, 0, 0, c.width, c.height, 2);
        o->EdgeMode = 3;
        std::vector<BYTE> mask(size_t(c.width) * c.height);
        const std::string name = c.name;
        if (name == "ellipse") o->Bezier.MakeEllipse();
        if (name == "open curve") {
            o->Bezier.MakeEllipse();
            o->Bezier.Closed = 0;
            o->OpenLineSize = 9;
        }
        if (name == "ball") {
            o->BevelType = BEVEL_3DBALL;
            ASSERT_EQ(o->BuildBallMask(mask.data()), 1) << c.name;
        } else {
            ASSERT_EQ(o->BuildBezierMask(mask.data()), 1) << c.name;
        }
        EXPECT_EQ(digest(mask), c.pinned) << c.name;
    }
}

TEST(DrawObjectMasks, BallIsInsetElevenPixels)
{
    // With 11 pixels taken off each side the ellipse's box runs over columns 11 to 29 and rows 11
    // to 19, so (20, 15) is its centre.
    auto o = PlacedObject(OBJ_BEZIER, 0, 0, 40, 30, 2);
    o->BevelType = BEVEL_3DBALL;
    o->EdgeMode = 1;
    std::vector<BYTE> mask(40 * 30);
    ASSERT_EQ(o->BuildBallMask(mask.data()), 1);
    EXPECT_EQ(mask[15 * 40 + 20], 255);
    // The black pen draws the ellipse's own edge at 11; white starts inside it.
    EXPECT_EQ(mask[15 * 40 + 12], 255);
    EXPECT_EQ(mask[15 * 40 + 11], 0);
    EXPECT_EQ(mask[12 * 40 + 20], 255);
    EXPECT_EQ(mask[11 * 40 + 20], 0);
    EXPECT_EQ(mask[15 * 40 + 29], 0);    // right edge at 40 - 11, exclusive
}

TEST(DrawObjectMasks, SubpathsCombineByMode)
{
    // Squares over inner columns 2..14 and 10..22: overlap 10..14.
    struct Case {
        int mode;
        BYTE first;
        BYTE overlap;
        BYTE second;
    };
    // Mode 0 leaves the overlap empty, 1 joins the squares, 4 keeps only what they share and 5
    // cuts the second out of the first.
    const Case cases[] = {{0, 255, 0, 255}, {1, 255, 255, 255}, {4, 0, 255, 0}, {5, 255, 0, 0}};
    for (const Case& c : cases) {
        auto o = TwoSquares(c.mode);
        std::vector<BYTE> mask(24 * 14);
        ASSERT_EQ(o->BuildSubpathMask(mask.data()), 1);
        const int row = 7 * 24;
        EXPECT_EQ(mask[row + 5], c.first) << c.mode;
        EXPECT_EQ(mask[row + 12], c.overlap) << c.mode;
        EXPECT_EQ(mask[row + 18], c.second) << c.mode;
        EXPECT_EQ(mask[row + 0], 0) << c.mode;
    }
}

TEST(DrawObjectMasks, WholePathMaskAndItsFirstRowIsTheTop)
{
    auto o = PlacedObject(OBJ_POLYNOME, 0, 0, 24, 24, 2);
    o->EdgeMode = 1;
    o->PathProgress = 1000;
    // On the 20 x 20 inner box the corners are (2, 2), (22, 2) and (22, 12). The triangle lies in
    // the upper half, so a mask stored bottom row first would fail the first check.
    o->Polynome.AddNode(0, 0, NODE_START);
    o->Polynome.AddNode(1000, 0, NODE_LINE);
    o->Polynome.AddNode(1000, 500, NODE_LINE_CLOSE);
    std::vector<BYTE> mask(24 * 24);
    ASSERT_EQ(o->BuildPathMask(mask.data()), 1);
    EXPECT_EQ(mask[3 * 24 + 20], 255);   // top right is inside the triangle
    EXPECT_EQ(mask[20 * 24 + 3], 0);     // bottom left is not
}

TEST(DrawObjectMasks, CombineRefusesImagesOfDifferentSizes)
{
    CDIBSection a, b;
    a.Create(2, 2);
    a.FillOpaque(RGB(0, 0, 0));
    b.Create(3, 2);
    b.FillOpaque(RGB(255, 255, 255));
    // The refusal has to leave the target untouched: a stays black although b is white.
    CombineMasks(a, b, 1);
    EXPECT_EQ(a.GetBits()[0], 0);
}

}  // namespace draw_object_masks_test
