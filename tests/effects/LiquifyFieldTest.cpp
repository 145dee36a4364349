/*
 * Checks the displacement field behind the liquify brushes and the picture warped by it. Each node
 * holds a pair (dx, dy) that says where, relative to itself, the output takes its colour from;
 * content pushed to the right therefore shows up as a negative dx. Strokes are split into brush
 * applications, which change the field inside a circle and repaint the output there. The tests
 * read single nodes, whole copies of the field and output colours, and compare them with values
 * worked out by hand or with a full rebuild.
 */
#include "effects/LiquifyField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace liquify_field_test {

// An opaque picture whose every pixel differs from its neighbours.
std::vector<BYTE> Picture(int width, int height)
{
    std::vector<BYTE> p(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* q = &p[(size_t(y) * width + x) * 4];
            q[0] = BYTE(x * 3 + y);
            q[1] = BYTE(y * 5 + x * 2);
            q[2] = BYTE(x * y);
            q[3] = 255;
        }
    return p;
}

// Bundles a field with its source picture. Strength is set to 1 so that expected moves equal the
// falloff, unless a test changes it.
struct Field {
    CLiquifyField field;
    std::vector<BYTE> picture;
    Field(int width, int height, const float* stored = nullptr) : picture(Picture(width, height))
    {
        field.LoadBitmapSource(picture.data(), width, height, stored);
        field.SetStrength(1.0);
    }
    // Nodes are stored row by row as pairs, dx first and dy right after it.
    double Dx(int x, int y) const { return field.Field()[(size_t(y) * field.GetWidth() + x) * 2]; }
    double Dy(int x, int y) const { return field.Field()[(size_t(y) * field.GetWidth() + x) * 2 + 1]; }
    std::vector<float> Copy() const
    {
        std::vector<float> copy(size_t(field.GetWidth()) * field.GetHeight() * 2);
        field.CopyField(copy.data());
        return copy;
    }
    // Leaves out the fourth byte, which is not colour: it can be 0 on a warped pixel and 255 on
    // one that never moved.
    std::vector<BYTE> OutputColours() const
    {
        const BYTE* bits = field.Output().GetBits();
        std::vector<BYTE> colours;
        for (int i = 0; i < field.GetWidth() * field.GetHeight(); ++i)
            colours.insert(colours.end(), bits + i * 4, bits + i * 4 + 3);
        return colours;
    }
};

// A field of width x height pairs, every one (dx, dy).
std::vector<float> Uniform(int width, int height, float dx, float dy)
{
    std::vector<float> f(size_t(width) * height * 2);
    for (size_t i = 0; i < f.size(); i += 2) {
        f[i] = dx;
        f[i + 1] = dy;
    }
    return f;
}


TEST(LiquifyField, FalloffStartsAtOneAndFadesToTheRim)
{
    CLiquifyField field;
    field.LoadShapeSource(Picture(4, 4).data(), 4, 4, nullptr);
    EXPECT_DOUBLE_EQ(field.Falloff(0), 1.0);
    // The index stands for the squared distance, 250 × d² / r², so 230 is 0.92 of the way and its
    // root is d / r. The curve is a half cosine raised to 0.7.
    EXPECT_NEAR(field.Falloff(230), std::pow((std::cos(std::sqrt(0.92) * 3.14159265358979) + 1) * 0.5, 0.7), 1e-15);
    for (int i = 1; i < CLiquifyField::kFalloffSteps; ++i)
        EXPECT_LT(field.Falloff(i), field.Falloff(i - 1)) << i;
    EXPECT_LT(field.Falloff(249), 0.01);
}

TEST(LiquifyField, ABrushReachesNodesInsideItsRadiusOnly)
{
    struct Case {
        int radius, offset;
        bool moves;
    } cases[] = {{25, 24, true}, {25, 25, false}, {1, 0, true}, {1, 1, false}, {250, 249, true}, {250, 250, false}};
    for (const Case& c : cases) {
        // Large enough for the widest brush: radius 250 around 260 spans 10 to 510, so the visited
        // square is not cut off.
        Field f(520, 520);
        f.field.SetBrushRadius(c.radius);
        const CRect visited = f.field.ApplyBrush(260, 260, 0, 1);
        // The rectangle excludes its right and bottom sides, hence 261. It includes the rim nodes
        // at exactly the radius, though these do not move.
        EXPECT_EQ(visited, CRect(260 - c.radius, 260 - c.radius, 261 + c.radius, 261 + c.radius));
        // Along a row and along a column: the push moves in y only.
        for (const auto& node : {CPoint(260 + c.offset, 260), CPoint(260, 260 - c.offset)}) {
            EXPECT_EQ(f.Dy(node.x, node.y) > 0, c.moves) << c.radius << " " << c.offset;
            EXPECT_EQ(f.Dx(node.x, node.y), 0.0);
        }
    }
    // Radius 25 at 24 pixels: step 250 x 576 / 625 = 230 of the falloff.
    Field f(100, 100);
    f.field.SetBrushRadius(25);
    f.field.SetStrength(0.5);
    f.field.ApplyBrush(50, 50, 0, 2);
    EXPECT_FLOAT_EQ(float(f.Dy(74, 50)), float(f.field.Falloff(230) * 0.5 * 2));
}

TEST(LiquifyField, EachBrushKindMovesTheWayItsNameSays)
{
    // A node 10 to the right of the centre at radius 25 (falloff step 40),
    // strength 1: bloat and pucker move along the offset, twirls across it.
    struct Case {
        // Expected moves as multiples of the falloff. Bloat has -1 because a node right of the
        // centre reads from nearer the centre, which makes the content grow. Reconstruct has 0
        // since a fresh field has nothing to relax.
        int kind;
        double dx, dy;
    } cases[] = {{CLiquifyField::Bloat, -1, 0},       {CLiquifyField::Pucker, 1, 0},
                 {CLiquifyField::TwirlOneWay, 0, 1},   {CLiquifyField::TwirlOtherWay, 0, -1},
                 {CLiquifyField::Push, 0.5, -0.25},    {CLiquifyField::Reconstruct, 0, 0}};
    for (const Case& c : cases) {
        Field f(100, 100);
        f.field.SetBrushRadius(25);
        f.field.SetBrushKind(c.kind);
        f.field.ApplyBrush(50, 50, 0.5, -0.25);
        const double a = f.field.Falloff(40);
        EXPECT_NEAR(f.Dx(60, 50), c.dx * a, 1e-6) << c.kind;
        EXPECT_NEAR(f.Dy(60, 50), c.dy * a, 1e-6) << c.kind;
    }
    CLiquifyField field;
    field.SetBrushKind(CLiquifyField::Pucker);
    // Kinds run from 0 to 5; a number outside that range is ignored and the last valid kind stays.
    field.SetBrushKind(6);
    field.SetBrushKind(-1);
    EXPECT_EQ(field.GetBrushKind(), CLiquifyField::Pucker);
}

// The count is the whole part of 2 × length / radius, plus 1. Length 100 at radius 25 gives 8 + 1
// = 9; length 12 gives 0 + 1 = 1 and length 13 gives 1 + 1 = 2. The extra one makes a stroke
// without length still apply once.
TEST(LiquifyField, PushStrokesLayTwoApplicationsPerRadius)
{
    struct Case {
        int length, radius, applications;
    } cases[] = {{100, 25, 9}, {0, 25, 1}, {12, 25, 1}, {13, 25, 2}, {1000, 50, 41}};
    for (const Case& c : cases) {
        Field f(1200, 100);
        f.field.SetBrushRadius(c.radius);
        std::vector<int> centres;
        // The callback gets the visited square, so its left side plus the radius is the centre.
        // This holds only while the square is not clipped at the left border.
        f.field.ApplyStroke(60, 50, 60 + c.length, 50, [&](const CRect& r) { centres.push_back(r.left + c.radius); });
        ASSERT_EQ(int(centres.size()), c.applications) << c.length;
        // Spaced evenly from one step past the start to the end.
        const double step = double(c.length) / c.applications;
        for (int k = 0; k < c.applications; ++k)
            EXPECT_NEAR(centres[k], 60 + step * (k + 1), 1.0) << c.length << " " << k;
    }
    // The 100-pixel push: 9 applications, 11.1 pixels apart.
    Field f(300, 100);
    f.field.SetBrushRadius(25);
    std::vector<int> centres;
    f.field.ApplyStroke(50, 50, 150, 50, [&](const CRect& r) { centres.push_back(r.left + 25); });
    EXPECT_EQ(centres.front(), 61);
    EXPECT_NEAR((centres.back() - 50) / 9.0, 11.1, 0.05);
    // The push carries the content along: the node at the stroke's end takes
    // its colour from behind.
    EXPECT_LT(f.Dx(150, 50), -1.0);
    EXPECT_EQ(f.Dy(150, 50), 0.0);
}

TEST(LiquifyField, APushOfLengthZeroChangesNothing)
{
    const std::vector<float> stored = Uniform(80, 60, 1.5f, -0.75f);
    Field f(80, 60, stored.data());
    const std::vector<BYTE> before = f.OutputColours();
    f.field.SetBrushRadius(10);
    int applications = 0;
    f.field.ApplyStroke(40, 30, 40, 30, [&](const CRect&) { ++applications; });
    EXPECT_EQ(applications, 1);
    // The match also shows that loading keeps vectors as they are, even at the right edge, where
    // 79 + 1.5 points past the last column.
    EXPECT_EQ(f.Copy(), stored);
    EXPECT_EQ(f.OutputColours(), before);
}

TEST(LiquifyField, OtherKindsApplyOnceAtTheStrokesEnd)
{
    Field f(200, 100);
    f.field.SetBrushRadius(10);
    f.field.SetBrushKind(CLiquifyField::Bloat);
    std::vector<CRect> visited;
    f.field.ApplyStroke(20, 50, 180, 50, [&](const CRect& r) { visited.push_back(r); });
    ASSERT_EQ(visited.size(), 1u);
    // The square of radius 10 around the end point (180, 50); the path from 20 to 180 leaves no
    // trace.
    EXPECT_EQ(visited[0], CRect(170, 40, 191, 61));
}

TEST(LiquifyField, PushesFadeLinearlyToNothingAtTheBorder)
{
    // Radius 50: the taper spans 10 pixels. The same node offset from the
    // centre, once 5 pixels from the border and once well inside.
    for (int border = 0; border < 4; ++border) {
        Field f(200, 200);
        f.field.SetBrushRadius(50);
        // Turns a distance from the tested border and a position along it into a point, so that
        // one set of numbers serves all four sides.
        auto node = [&](int fromBorder, int along) {
            switch (border) {
            case 0: return CPoint(fromBorder, along);
            case 1: return CPoint(along, fromBorder);
            case 2: return CPoint(199 - fromBorder, along);
            default: return CPoint(along, 199 - fromBorder);
            }
        };
        // Moves parallel to the border, so the clamp plays no part.
        const bool vertical = border == 0 || border == 2;
        // Both nodes below lie 25 pixels from their centre and so have equal falloff. The centres
        // are about 128 pixels apart, more than two radii, so neither brush touches the other's
        // nodes.
        const CPoint centreNear = node(30, 60), centreFar = node(130, 140);
        const CPoint nearNode = node(5, 60), farNode = node(105, 140), edgeNode = node(0, 60);
        f.field.ApplyBrush(centreNear.x, centreNear.y, vertical ? 0 : 1, vertical ? 1 : 0);
        f.field.ApplyBrush(centreFar.x, centreFar.y, vertical ? 0 : 1, vertical ? 1 : 0);
        auto along = [&](CPoint p) { return vertical ? f.Dy(p.x, p.y) : f.Dx(p.x, p.y); };
        EXPECT_GT(along(farNode), 0.1) << border;
        EXPECT_NEAR(along(nearNode), along(farNode) * 0.5, 1e-6) << border;
        // The edge node is 30 pixels from the centre, well inside the circle, so only the taper
        // can hold it at zero.
        EXPECT_EQ(along(edgeNode), 0.0) << border;
        EXPECT_EQ(f.Dx(edgeNode.x, edgeNode.y), 0.0) << border;
        EXPECT_EQ(f.Dy(edgeNode.x, edgeNode.y), 0.0) << border;
    }
}

TEST(LiquifyField, ReconstructHalvesTheCentreAtStrengthOne)
{
    const std::vector<float> stored = Uniform(100, 100, 3.0f, -2.0f);
    Field f(100, 100, stored.data());
    f.field.SetBrushRadius(20);
    f.field.SetBrushKind(CLiquifyField::Reconstruct);
    // Reconstruct ignores the move it is given: this call with (7, 7) and the next with (0, 0)
    // both halve the centre, 3 to 1.5 to 0.75.
    f.field.ApplyBrush(50, 50, 7, 7);
    EXPECT_EQ(f.Dx(50, 50), 1.5);
    EXPECT_EQ(f.Dy(50, 50), -1.0);
    f.field.ApplyBrush(50, 50, 0, 0);
    EXPECT_EQ(f.Dx(50, 50), 0.75);
    // Inside the circle it relaxes less towards the rim; outside, nothing.
    EXPECT_GT(f.Dx(65, 50), 0.75);
    EXPECT_LT(f.Dx(65, 50), 3.0);
    EXPECT_EQ(f.Dx(70, 50), 3.0);
    // At 15 pixels both ways the distance is about 21.2: inside the visited square but outside the
    // circle of radius 20.
    EXPECT_EQ(f.Dx(65, 65), 3.0);
    EXPECT_EQ(f.Dy(0, 0), -2.0);
}

TEST(LiquifyField, NoDisplacementPointsOutsideThePicture)
{
    // A fixed seed repeats the same strokes on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    Field f(90, 70);
    for (int i = 0; i < 300; ++i) {
        f.field.SetBrushKind(int(random() % 6));
        f.field.SetBrushRadius(int(random() % 40) + 1);
        f.field.SetStrength(1.0);
        // Starts may lie up to 10 pixels outside the picture, so brushes cut off by the border are
        // covered too.
        const int x0 = int(random() % 110) - 10, y0 = int(random() % 90) - 10;
        f.field.ApplyStroke(x0, y0, x0 + int(random() % 61) - 30, y0 + int(random() % 61) - 30);
    }
    double largest = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x) {
            const double tx = x + f.Dx(x, y), ty = y + f.Dy(x, y);
            largest = std::max({largest, std::fabs(f.Dx(x, y)), std::fabs(f.Dy(x, y))});
            EXPECT_TRUE(tx >= 0 && tx <= 89 && ty >= 0 && ty <= 69) << x << "," << y;
        }
    // Without this the test would also pass on a field that never moved.
    EXPECT_GT(largest, 5.0);
}

TEST(LiquifyField, PaintedOutputEqualsARebuildFromTheField)
{
    std::mt19937 random(3);
    Field f(120, 80);
    for (int i = 0; i < 60; ++i) {
        f.field.SetBrushKind(int(random() % 6));
        f.field.SetBrushRadius(int(random() % 30) + 1);
        f.field.SetStrength((random() % 100) / 100.0);
        f.field.ApplyStroke(int(random() % 120), int(random() % 80), int(random() % 120), int(random() % 80));
    }
    // Taken before ApplyField recomputes the output. Equality means that the piecewise repaints
    // during the strokes missed no pixel whose vector had changed.
    const std::vector<BYTE> painted = f.OutputColours();
    f.field.ApplyField();
    EXPECT_EQ(f.OutputColours(), painted);
}

TEST(LiquifyField, BrushRadiusStaysWithinTheScratch)
{
    const int cases[][2] = {{-5, 1}, {0, 1}, {1, 1}, {150, 150}, {250, 250}, {251, 250}, {100000, 250}};
    for (const auto& c : cases) {
        CLiquifyField field;
        field.SetBrushRadius(c[0]);
        EXPECT_EQ(field.GetBrushRadius(), c[1]) << c[0];
    }
    // The largest brush over a picture smaller than itself.
    Field f(30, 20);
    f.field.SetBrushRadius(100000);
    for (int kind = 0; kind < 6; ++kind) {
        f.field.SetBrushKind(kind);
        // The visited area is clipped to the picture, whatever the kind.
        EXPECT_EQ(f.field.ApplyBrush(15, 10, 3, 3), CRect(0, 0, 30, 20));
    }
    // At radius 250 the brush ends at column -50 here, and begins at row 21 of a 20-row picture in
    // the next line, so nothing is visited.
    EXPECT_TRUE(f.field.ApplyBrush(-300, 10, 1, 1).IsRectEmpty());
    EXPECT_TRUE(f.field.ApplyBrush(15, 271, 1, 1).IsRectEmpty());
}

TEST(LiquifyField, SourcesShowOverWhiteAndAStoredFieldWarpsThem)
{
    const BYTE pixels[] = {100, 50, 200, 128, 10, 20, 30, 255, 0, 0, 0, 0, 1, 2, 3, 64};
    CLiquifyField bitmap, shape;
    bitmap.LoadBitmapSource(pixels, 2, 2, nullptr);
    shape.LoadShapeSource(pixels, 2, 2, nullptr);
    // Each colour is (c × a + 255 × (255 - a)) / 256, truncated: 100 at alpha 128 gives 45185 /
    // 256 = 176. Dividing by 256 makes an opaque 10 show as 9 and full transparency as 254.
    const BYTE bitmapWant[] = {176, 151, 226, 128, 9, 19, 29, 255, 254, 254, 254, 0, 190, 190, 191, 64};
    // A shape uses only its alpha: all three colours are 255 - a, so alpha 128 gives 127.
    const BYTE shapeWant[] = {127, 127, 127, 128, 0, 0, 0, 255, 255, 255, 255, 0, 191, 191, 191, 64};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bitmap.Source().GetBits()[i], bitmapWant[i]) << i;
        EXPECT_EQ(bitmap.Output().GetBits()[i], bitmapWant[i]) << i;
        EXPECT_EQ(shape.Source().GetBits()[i], shapeWant[i]) << i;
    }

    // A stored field of one pixel to the right, with a value that is no
    // number: the output shows the next column, and past the last column
    // the source counts as black.
    std::vector<float> stored = Uniform(6, 4, 1.0f, 0.0f);
    // Row 1, column 2 of a field 6 wide, its dx; loading must turn it into 0.
    stored[2 * (6 + 2)] = NAN;
    Field f(6, 4, stored.data());
    const BYTE* out = f.field.Output().GetBits();
    const BYTE* source = f.field.Source().GetBits();
    EXPECT_EQ(out[(6 + 1) * 4], source[(6 + 2) * 4]);
    EXPECT_EQ(out[(6 + 1) * 4 + 3], 0);
    EXPECT_EQ(out[(6 + 2) * 4], source[(6 + 2) * 4]);  // the NaN node moved nothing
    EXPECT_EQ(out[(6 + 2) * 4 + 3], 255);
    EXPECT_EQ(f.Copy()[2 * (6 + 2)], 0.0f);
    BYTE half[4];
    // Halfway between the last column and the black outside, so half the colour remains.
    f.field.SampleSource(5.5, 0, half);
    EXPECT_EQ(half[0], source[5 * 4] / 2);
    double dx, dy;
    // On the last column FieldAt answers 0 although 1 was stored there; between columns 3 and 4,
    // both 1, it answers 1.
    f.field.FieldAt(5, 1, dx, dy);
    EXPECT_EQ(dx, 0.0);
    f.field.FieldAt(3.5, 1, dx, dy);
    EXPECT_EQ(dx, 1.0);
    // Coordinates far beyond the range of an int end at a corner pixel, here column 5 of row 0.
    f.field.SampleSource(1e30, -1e30, half);
    EXPECT_EQ(half[0], source[5 * 4]);
}

}  // namespace liquify_field_test
