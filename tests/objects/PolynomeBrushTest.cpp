// Brush strokes along node paths and the stamp they are laid with.

#include "objects/Polynome.h"

#include "PolynomeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace polynome_brush_test {
// A 200 x 100 picture, bottom row first, and a 20 x 8 brush whose three
// variants are flat greys.
class BrushCanvas {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    static constexpr int kBrushWidth = 20;
    static constexpr int kBrushHeight = 8;

    explicit BrushCanvas(BYTE v0 = 0, BYTE v1 = 128, BYTE v2 = 255)
        : pixels(size_t(kWidth) * kHeight * 4, 0), brush(size_t(kBrushWidth) * kBrushHeight * 3)
    {
        for (size_t i = 0; i < brush.size(); i += 3) {
            brush[i] = v0;
            brush[i + 1] = v1;
            brush[i + 2] = v2;
        }
    }

    // Row counted from the top.
    BYTE* At(int x, int y) { return &pixels[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4]; }
    int Alpha(int x, int y) { return At(x, y)[3]; }

    int Stamp(CPolynome& path, double x0, double y0, double x1, double y1, int offset, int& channel,
              BOOL fixedOffset = FALSE)
    {
        return path.StampBrushSegment(pixels.data(), kWidth, kHeight, x0, y0, x1, y1, offset, brush.data(),
                                      kBrushWidth, kBrushHeight, fixedOffset, channel);
    }
    void Stroke(CPolynome& path, int left, int top, int width, int height)
    {
        path.StrokeWithBrush(pixels.data(), kWidth, kHeight, left, top, width, height, 0, brush.data(), kBrushWidth,
                             kBrushHeight, FALSE, 0);
    }

    // Smallest rectangle (top-down rows) holding every inked pixel.
    CRect InkBounds()
    {
        CRect r(kWidth, kHeight, -1, -1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Alpha(x, y) != 0) r = CRect(std::min<LONG>(r.left, x), std::min<LONG>(r.top, y),
                                                std::max<LONG>(r.right, x), std::max<LONG>(r.bottom, y));
        return r;
    }
    int InkCount()
    {
        int n = 0;
        for (size_t i = 3; i < pixels.size(); i += 4) n += pixels[i] != 0;
        return n;
    }

    std::vector<BYTE> pixels;
    std::vector<BYTE> brush;
};

// Hundredths of a pixel that the stamp maps onto whole pixel x on this
// canvas: the margin is 3 and the scale 194 / 200 across, 94 / 100 down.
double AcrossAt(double x) { return (x - 3) / 0.97 * 100; }
double DownAt(double y) { return (y - 3) / 0.94 * 100; }

TEST(CPolynomeBrushTest, SegmentsUnderTwoPixelsAreNotStamped)
{
    BrushCanvas canvas;
    CPolynome path;
    int channel = 1;
    EXPECT_EQ(canvas.Stamp(path, 1000, 5000, 1140, 5000, 7, channel), -1);
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(canvas.InkCount(), 0);
}

TEST(CPolynomeBrushTest, InkIsAScreenOfCoverages)
{
    // Variant 1 is grey 128, a coverage of 127/255.
    BrushCanvas canvas;
    CPolynome path;
    int channel = 1;
    const double y = DownAt(50);
    EXPECT_EQ(canvas.Stamp(path, AcrossAt(22.4), y, AcrossAt(61.2), y, 3, channel), 3 + 39);
    EXPECT_EQ(canvas.Alpha(30, 50), 127);
    EXPECT_EQ(canvas.Stamp(path, AcrossAt(22.4), y, AcrossAt(61.2), y, 3, channel), 3 + 39);
    EXPECT_EQ(canvas.Alpha(30, 50), 190);
    const BYTE* p = canvas.At(30, 50);
    EXPECT_EQ(p[0] | p[1] | p[2], 0);

    // Variant 2 is white: no ink, but the colour still turns black.
    BYTE* q = canvas.At(100, 50);
    q[0] = q[1] = q[2] = 9;
    q[3] = 77;
    channel = 2;
    canvas.Stamp(path, AcrossAt(90), y, AcrossAt(130), y, 0, channel);
    EXPECT_EQ(q[3], 77);
    EXPECT_EQ(q[0] | q[1] | q[2], 0);
}

TEST(CPolynomeBrushTest, StripFadesOverItsLastColumns)
{
    BrushCanvas canvas;
    CPolynome path;
    int channel = 0;
    const double y = DownAt(50);
    // 39 pixels from x = 22: full ink up to column 22 + 39, then 212/255 of
    // it one column on and 42/255 five columns on.
    canvas.Stamp(path, AcrossAt(22.4), y, AcrossAt(61.2), y, 0, channel);
    EXPECT_EQ(canvas.Alpha(61, 50), 255);
    EXPECT_EQ(canvas.Alpha(62, 50), 212);
    EXPECT_EQ(canvas.Alpha(66, 50), 42);
    EXPECT_EQ(canvas.Alpha(67, 50), 0);
}

TEST(CPolynomeBrushTest, PlacementWithAndWithoutOverlappingEnds)
{
    const double y = DownAt(50);
    for (const BOOL fixedOffset : {FALSE, TRUE}) {
        BrushCanvas canvas;
        CPolynome path;
        int channel = 0;
        canvas.Stamp(path, AcrossAt(22.4), y, AcrossAt(61.2), y, 0, channel, fixedOffset);
        // Centred across a horizontal segment; shifted by half the brush
        // both ways when the ends overlap.
        EXPECT_EQ(canvas.InkBounds(), fixedOffset ? CRect(18, 46, 62, 53) : CRect(22, 47, 66, 54));
    }
}

TEST(CPolynomeBrushTest, SharpTurnsAndLongRunsChangeTheVariant)
{
    // Variants of grey 0, 128 and 200 ink 255, 127 and 55.
    BrushCanvas canvas(0, 128, 200);
    CPolynome square;
    Fill(square, {{0, 0, NODE_START}, {1000, 0, NODE_LINE}, {1000, 1000, NODE_LINE}, {0, 1000, NODE_LINE},
                  {0, 0, NODE_LINE}});
    // Sides of 15 pixels stay within the brush's 20 columns, so only the
    // corners change the variant.
    canvas.Stroke(square, 100, 40, 15, 15);
    EXPECT_EQ(canvas.Alpha(107, 38), 255);
    EXPECT_EQ(canvas.Alpha(113, 47), 127);
    EXPECT_EQ(canvas.Alpha(107, 56), 55);
    EXPECT_EQ(canvas.Alpha(99, 47), 255);

    // Gentle turns of 0.1 radian keep the variant until the brush's 20
    // columns are used up.
    CPolynome path;
    int channel = 0;
    int offset = 0;
    double x = 2000;
    double yy = 2000;
    for (int k = 0; k < 8; ++k) {
        const double a = 0.1 * k;
        const double nx = x + 515 * std::cos(a);
        const double ny = yy + 515 * std::sin(a);
        const int before = channel;
        const bool usedUp = offset > BrushCanvas::kBrushWidth;
        offset = canvas.Stamp(path, x, yy, nx, ny, offset, channel);
        ASSERT_GE(offset, 0);
        EXPECT_EQ(channel != before, usedUp) << "segment " << k;
        x = nx;
        yy = ny;
    }
}

TEST(CPolynomeBrushTest, DrawnShareLimitsTheNodesStroked)
{
    BrushCanvas canvas;
    CPolynome path;
    Fill(path, {{0, 500, NODE_START}, {140, 500, NODE_LINE}, {290, 500, NODE_LINE}, {430, 500, NODE_LINE},
                {570, 500, NODE_LINE}, {710, 500, NODE_LINE}, {860, 500, NODE_LINE}, {1000, 500, NODE_LINE}});
    path.drawnPerMille = 250;
    canvas.Stroke(path, 0, 0, 200, 100);
    // Nodes 0 and 1: one segment of about 27 pixels from x = 3.
    const CRect ink = canvas.InkBounds();
    EXPECT_EQ(ink.left, 3);
    EXPECT_LT(ink.right, 40);
}

TEST(CPolynomeBrushTest, CurvesWithoutAStartOrAnEndAreLeftOut)
{
    BrushCanvas canvas;
    CPolynome leading;
    Fill(leading, {{0, 0, NODE_CURVE}, {500, 1000, NODE_CURVE}, {1000, 0, NODE_CURVE}});
    canvas.Stroke(leading, 0, 0, 200, 100);
    EXPECT_EQ(canvas.InkCount(), 0);

    CPolynome trailing;
    Fill(trailing, {{0, 500, NODE_START}, {500, 500, NODE_LINE}, {600, 0, NODE_CURVE}, {800, 0, NODE_CURVE}});
    canvas.Stroke(trailing, 0, 0, 200, 100);
    EXPECT_LT(canvas.InkBounds().right, 110);
    EXPECT_GT(canvas.InkCount(), 0);
}

TEST(CPolynomeBrushTest, CurvesAreFlattenedAndPartsStrokedAlone)
{
    BrushCanvas canvas;
    CPolynome path;
    Fill(path, {{0, 1000, NODE_START}, {0, 0, NODE_CURVE}, {1000, 0, NODE_CURVE}, {1000, 1000, NODE_CURVE},
                {0, 0, NODE_PART + 2}, {0, 500, NODE_START}, {1000, 500, NODE_LINE}});
    EXPECT_EQ(path.StrokePartWithBrush(canvas.pixels.data(), BrushCanvas::kWidth, BrushCanvas::kHeight, 20, 10, 160, 80,
                                       0, canvas.brush.data(), BrushCanvas::kBrushWidth, BrushCanvas::kBrushHeight,
                                       FALSE, 0, 0),
              0);
    // The arch: ink at its top, none on the other part's line.
    EXPECT_GT(canvas.Alpha(100, 34), 0);
    EXPECT_EQ(canvas.Alpha(100, 50), 0);
    EXPECT_EQ(path.StrokePartWithBrush(canvas.pixels.data(), BrushCanvas::kWidth, BrushCanvas::kHeight, 20, 10, 160, 80,
                                       0, canvas.brush.data(), BrushCanvas::kBrushWidth, BrushCanvas::kBrushHeight,
                                       FALSE, 0, 1),
              2);
    EXPECT_GT(canvas.Alpha(100, 50), 0);
}

}  // namespace polynome_brush_test
