/*
 * Checks a warp that carries a picture, and optionally a separate alpha plane, onto four corners
 * given as fractions of its width and height. Most tests build a source whose bytes encode their
 * position, warp it into a destination filled beforehand with 0x5A, and compare each result with
 * the source pixel it should come from or with transparent white. Others look at the matrices
 * behind the warp, the check for acceptable corners, and corners that have no inverse. The last
 * warp test compares digests at one and at eight threads, and has to reset the shared worker pool
 * when it is done.
 */
#include "objects/PerspectiveTrans.h"

#include "common/PinnedPictures.h"
#include "platform/framework/WorkerPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace perspective_trans_test {

using Bytes = std::vector<BYTE>;

// The corners come in the order top left, top right, bottom left, bottom right, each x before y.
// The matrix test walks them as eight consecutive floats starting at x0, so neither the order nor
// the member types may change alone.
struct Corners {
    float x0, y0, x1, y1, x2, y2, x3, y3;
};

const Corners kBox = {0, 0, 1, 0, 0, 1, 1, 1};
// Left and right change places: the top left corner goes to (1, 0), so x becomes 1 - x. The next
// one does the same for y.
const Corners kMirrorX = {1, 0, 0, 0, 1, 1, 0, 1};
const Corners kMirrorY = {0, 1, 1, 1, 0, 0, 1, 0};

// A picture whose every byte tells where it came from: pixel (x, y from the
// top) holds x, y, x + y and 200 + (x ^ y) % 50 in B, G, R, A; the alpha
// plane holds x * 7 + y.
struct Picture {
    int width, height;
    Bytes pixels, alpha;

    // Values wrap at 256, as in x * 7 + y from column 37 on. Alpha in the pixels stays between 200
    // and 249, which keeps a sampled pixel apart from both the 0 of outside and the 0x5A of
    // unwritten.
    Picture(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4), alpha(size_t(w) * h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                BYTE* p = Pixel(x, y);
                p[0] = BYTE(x);
                p[1] = BYTE(y);
                p[2] = BYTE(x + y);
                p[3] = BYTE(200 + (x ^ y) % 50);
                alpha[size_t(y) * w + x] = BYTE(x * 7 + y);
            }
    }
    // Colour rows are stored from the bottom up, while the alpha plane below runs from the top
    // down. Both accessors take y from the top, so tests can use one coordinate for the two.
    BYTE* Pixel(int x, int yFromTop) { return &pixels[(size_t(height - 1 - yFromTop) * width + x) * 4]; }
    BYTE Alpha(int x, int yFromTop) const { return alpha[size_t(yFromTop) * width + x]; }
};

// Warps source onto the corners; the destination starts as grey noise so
// pixels left unwritten show.
Picture Warp(Picture& source, const Corners& c, bool withAlpha = true)
{
    Picture out(source.width, source.height);
    // 0x5A is 90: neither transparent white nor an alpha of 200 or more, so a skipped pixel fails
    // both checks.
    for (BYTE& b : out.pixels) b = 0x5A;
    for (BYTE& b : out.alpha) b = 0x5A;
    // Without alpha the source plane is null but the destination plane is still passed, which lets
    // a test see that it is left untouched.
    CPerspectiveTrans().Apply(withAlpha ? source.alpha.data() : nullptr, out.alpha.data(), source.pixels.data(),
                              out.pixels.data(), source.width, source.height, c.x0, c.y0, c.x1, c.y1, c.x2, c.y2,
                              c.x3, c.y3);
    return out;
}

// Outside means white with alpha 0 in the pixel and 0 in the alpha plane as well; a pixel that is
// right in one of the two does not count.
bool IsTransparentWhite(Picture& p, int x, int y)
{
    const BYTE* px = p.Pixel(x, y);
    return px[0] == 255 && px[1] == 255 && px[2] == 255 && px[3] == 0 && p.Alpha(x, y) == 0;
}

TEST(CPerspectiveTransTest, BoxCornersCopyEveryPixel)
{
    // The copy has to be exact, which rounding can spoil: in doubles 49 * (1 / 49) falls just
    // short of 1, and a position just under a whole one would be cut to a lower value.
    for (auto size : {std::pair{1, 1}, {3, 2}, {49, 7}, {97, 13}, {255, 3}}) {
        Picture source(size.first, size.second);
        const Picture out = Warp(source, kBox);
        EXPECT_EQ(out.pixels, source.pixels) << size.first << " x " << size.second;
        EXPECT_EQ(out.alpha, source.alpha) << size.first << " x " << size.second;
    }
}

TEST(CPerspectiveTransTest, MirrorTakesPixelCornersNotCentres)
{
    for (int width : {5, 49, 98}) {
        Picture source(width, 4);
        Picture out = Warp(source, kMirrorX);
        for (int y = 0; y < 4; ++y) {
            // Destination column x samples source position width - x. Column 0 would need column
            // width, one past the last, and so is outside; at width 5, column 1 takes source
            // column 4.
            EXPECT_TRUE(IsTransparentWhite(out, 0, y));
            for (int x = 1; x < width; ++x) {
                ASSERT_EQ(0, std::memcmp(out.Pixel(x, y), source.Pixel(width - x, y), 4)) << width << ": " << x;
                ASSERT_EQ(out.Alpha(x, y), source.Alpha(width - x, y));
            }
        }
    }
}

TEST(CPerspectiveTransTest, LeftHalfLeavesTheRightHalfTransparent)
{
    Picture source(10, 6);
    // The width is halved, so destination column 4 reads source column 8, and column 5 would read
    // column 10, which is already past the end.
    Picture out = Warp(source, {0, 0, 0.5f, 0, 0, 1, 0.5f, 1});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Source column 2x exactly: whole positions interpolate nothing.
            ASSERT_EQ(0, std::memcmp(out.Pixel(x, y), source.Pixel(2 * x, y), 4));
            ASSERT_EQ(out.Alpha(x, y), source.Alpha(2 * x, y));
        }
        for (int x = 5; x < 10; ++x)
            ASSERT_TRUE(IsTransparentWhite(out, x, y)) << x << ", " << y;
    }
}

TEST(CPerspectiveTransTest, BilinearSamplesBetweenPixelsAndStopsAtTheEdge)
{
    // Twice the size: destination column x samples source column x / 2.
    Picture source(6, 4);
    Picture out = Warp(source, {0, 0, 2, 0, 0, 2, 2, 2});
    EXPECT_EQ(out.Pixel(1, 0)[0], 0);  // 0 + (1 - 0) × 0.5 truncated
    // Halfway between columns 1 and 2 the blue value 1.5 is cut to 1, not rounded to 2.
    EXPECT_EQ(out.Pixel(3, 0)[0], 1);  // 1.5
    EXPECT_EQ(out.Pixel(3, 2)[2], 2);  // x + y at (1.5, 1): between 2 and 3
    // (8 + 15 + 9 + 16) / 4 = 12 exactly.
    EXPECT_EQ(out.Alpha(3, 3), 12);    // at (1.5, 1.5): between 8, 15, 9 and 16

    // The last column and row interpolate with themselves.
    Picture wide(8, 8);
    // The picture covers 8 * 0.9 = 7.2 pixels, so destination 7 is still inside. Its source
    // position lies between column 7 and a column 8 that does not exist, and must not be read from
    // there.
    Picture edge = Warp(wide, {0, 0, 0.9f, 0, 0, 0.9f, 0.9f, 0.9f});
    // Destination 7 maps to source 7 / 0.9 = 7.78: column 7 with itself.
    EXPECT_EQ(edge.Pixel(6, 0)[0], 6);  // 6.67 between 6 and 7
    EXPECT_EQ(edge.Pixel(7, 0)[0], 7);
    EXPECT_EQ(edge.Pixel(0, 7)[1], 7);
    EXPECT_EQ(edge.Alpha(7, 7), wide.Alpha(7, 7));
}

TEST(CPerspectiveTransTest, AlphaPlanesOnlyWhenBothAreGiven)
{
    Picture source(4, 3);
    Picture out = Warp(source, kBox, /*withAlpha*/ false);
    EXPECT_EQ(out.pixels, source.pixels);
    for (BYTE a : out.alpha) EXPECT_EQ(a, 0x5A);
}

TEST(CPerspectiveTransTest, ForwardMatrixCarriesTheBoxOntoTheCorners)
{
    struct Case {
        Corners c;
        bool affine;
    } const cases[] = {
        {{0.125f, 0, 0.875f, 0, 0.25f, 1, 1, 1}, true},  // a parallelogram
        {{0.1f, 0.2f, 0.9f, 0, 0, 1, 0.8f, 0.7f}, false},
        {{0, 0, 1, 0.25f, 0.25f, 0.75f, 0.75f, 1}, false},
    };
    const int width = 40, height = 30;
    for (const Case& k : cases) {
        CPerspectiveTrans t;
        // TestCorners comes before GetForwardMatrix because it is the call that gives this fresh
        // object its mapping.
        EXPECT_TRUE(t.TestCorners(width, height, k.c.x0, k.c.y0, k.c.x1, k.c.y1, k.c.x2, k.c.y2, k.c.x3, k.c.y3));
        const CPerspectiveTrans::Matrix& m = t.GetForwardMatrix();
        // Without perspective the bottom row is exactly 0, 0, 1. The parallelogram's corners are
        // multiples of 1/8, which floats hold exactly, so comparing with == is sound here.
        EXPECT_EQ(m.m[6] == 0 && m.m[7] == 0 && m.m[8] == 1, k.affine);

        const double box[4][2] = {{0, 0}, {width, 0}, {0, height}, {width, height}};
        const float* corner = &k.c.x0;
        for (int i = 0; i < 4; ++i) {
            double x = box[i][0], y = box[i][1];
            CPerspectiveTrans::TransformPoint(m, x, y);
            // The corner is widened to double before it is multiplied; 0.1f is not 0.1, and the
            // tolerance of 1e-9 is too small to hide that.
            EXPECT_NEAR(x, width * double(corner[2 * i]), 1e-9);
            EXPECT_NEAR(y, height * double(corner[2 * i + 1]), 1e-9);
        }

        // The inverse undoes the mapping; an affine one keeps denominators at 1.
        CPerspectiveTrans::Matrix inverse;
        ASSERT_TRUE(CPerspectiveTrans::Invert(m, inverse));
        const CPerspectiveTrans::Matrix product = CPerspectiveTrans::Multiply(inverse, m);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(product.m[i], i % 4 == 0 ? 1 : 0, 1e-12);
        if (k.affine) {
            EXPECT_TRUE(inverse.m[6] == 0 && inverse.m[7] == 0 && inverse.m[8] == 1);
        }
    }
}

TEST(CPerspectiveTransTest, TestCornersAcceptsUnlessTheImageTurnsOver)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Corners c;
        bool accepted;
    } const cases[] = {
        {kBox, true},
        {kMirrorX, false},
        {kMirrorY, false},
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, true},  // one point: kept as accepted
        {{0, 0, 0.5f, 0.5f, 0.25f, 0.25f, 1, 1}, true},            // one line
        {{nan, 0, 1, 0, 0, 1, 1, 1}, false},
    };
    // Acceptance does not promise an inverse: the single point and the line pass here and come out
    // wholly transparent in the next test. Nor does refusal stop Apply, which warps kMirrorX in
    // the mirror test.
    for (const Case& k : cases)
        EXPECT_EQ(CPerspectiveTrans().TestCorners(20, 10, k.c.x0, k.c.y0, k.c.x1, k.c.y1, k.c.x2, k.c.y2, k.c.x3,
                                                  k.c.y3),
                  k.accepted);
}

TEST(CPerspectiveTransTest, MappingsWithoutInverseLeaveEverythingOutside)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In order: a single point, a line, a picture without height whose bottom corners lie on the
    // top ones, a corner that is not a number, and one at infinity.
    const Corners cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
        {0, 0, 0.5f, 0.5f, 0.25f, 0.25f, 1, 1},
        {0, 0, 1, 0, 0, 0, 1, 0},
        {nan, 0, 1, 0, 0, 1, 1, 1},
        {0, 0, inf, 0, 0, 1, 1, 1},
    };
    for (const Corners& c : cases) {
        Picture source(9, 5);
        Picture out = Warp(source, c);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_TRUE(IsTransparentWhite(out, x, y)) << c.x0 << ": " << x << ", " << y;
    }
}

TEST(CPerspectiveTransTest, NearTheHorizonEveryPixelIsWrittenOrOutside)
{
    // Steep and wild corners send the denominators through 0 and the source
    // positions far off: those must land outside, never in a conversion.
    // Source alpha bytes are 200 and more, so a sampled pixel keeps that.
    const Corners cases[] = {
        {0.45f, 0, 0.55f, 0, 0, 1, 1, 1},
        {0.9f, 0.1f, 0.1f, 0.1f, 0, 1, 1, 1},
        {1e6f, -1e6f, -1e6f, 1e6f, 3e-7f, 0.5f, 0.5f, 1e-30f},
        {1e30f, -1e30f, 0, 0, 0, 1, 1, 1},
    };
    for (const Corners& c : cases) {
        Picture source(64, 48);
        Picture out = Warp(source, c);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_TRUE(IsTransparentWhite(out, x, y) || out.Pixel(x, y)[3] >= 200) << x << ", " << y;
    }
}

// Photo-like pixels and alpha warped onto bilinear and whole-pixel corners,
// some through the horizon, at one thread and at eight: the bytes this build
// was checked with (pixels and alpha plane, and pixels alone).
TEST(CPerspectiveTransTest, PinnedBytesAtOneAndEightThreads)
{
    const int w = 640, h = 480;
    const Bytes pixels = PhotoLikePicture(w, h, 4), alpha = PhotoLikePicture(w, h, 1, 11);
    const struct {
        // One digest covers the pixels followed by the alpha plane, the other the pixels of a run
        // without planes. There is one expected pair for both thread counts, so a result that
        // depends on how the work is split fails.
        Corners c;
        uint64_t withAlpha, alone;
    } cases[] = {
        {{0.1f, 0.05f, 0.85f, 0, 0, 1, 1, 0.9f}, 7571253070133451976ull, 17526149319000953484ull},
        {{0.45f, 0, 0.55f, 0, 0, 1, 1, 1}, 7659745958330114131ull, 4236608950316769710ull},
        {{0.9f, 0.1f, 0.1f, 0.1f, 0, 1, 1, 1}, 5606250965325396639ull, 8842157371686028924ull},
        {{0.2f, 0, 1, 0.2f, 0, 0.8f, 0.8f, 1}, 8912069275836763302ull, 4610389592590240707ull},
        {kMirrorX, 16364417904755186394ull, 3261485251369773547ull},
        {{0, 1, 0, 0, 1, 1, 1, 0}, 8087232698116461383ull, 13341034118232264870ull},
    };
    for (const auto& k : cases)
        for (int threads : {1, 8}) {
            CWorkerPool::Shared().SetThreadCount(threads);
            // The buffers are filled afresh for each run, so an unwritten byte shows in the digest
            // instead of keeping the value of the previous run.
            Bytes out(pixels.size(), 0x5A), outAlpha(alpha.size(), 0x5A);
            CPerspectiveTrans().Apply(alpha.data(), outAlpha.data(), pixels.data(), out.data(), w, h, k.c.x0, k.c.y0,
                                      k.c.x1, k.c.y1, k.c.x2, k.c.y2, k.c.x3, k.c.y3);
            out.insert(out.end(), outAlpha.begin(), outAlpha.end());
            EXPECT_EQ(Digest(out), k.withAlpha) << k.c.x0 << ", " << k.c.y0 << " threads " << threads;
            Bytes alone(pixels.size(), 0x5A);
            CPerspectiveTrans().Apply(nullptr, nullptr, pixels.data(), alone.data(), w, h, k.c.x0, k.c.y0, k.c.x1,
                                      k.c.y1, k.c.x2, k.c.y2, k.c.x3, k.c.y3);
            EXPECT_EQ(Digest(alone), k.alone) << k.c.x0 << ", " << k.c.y0 << " threads " << threads;
        }
    // Puts the shared pool back so that later tests do not keep running with eight threads.
    CWorkerPool::Shared().SetThreadCount(0);
}

TEST(CPerspectiveTransTest, MatrixHelpers)
{
    const CPerspectiveTrans::Matrix m = {{2, 0, 1, 0, 4, -2, 0, 0, 1}};
    double x = 3, y = 5;
    // The nine numbers go row by row: x = 2 * 3 + 0 * 5 + 1 = 7 and y = 0 * 3 + 4 * 5 - 2 = 18,
    // over a denominator of 1.
    CPerspectiveTrans::TransformPoint(m, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 18);

    // A zero denominator counts as 1.
    const CPerspectiveTrans::Matrix flat = {{1, 0, 0, 0, 1, 0, 1, 0, -3}};
    x = 3, y = 4;
    CPerspectiveTrans::TransformPoint(flat, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);

    CPerspectiveTrans::Matrix inverse = {{9, 9, 9, 9, 9, 9, 9, 9, 9}};
    // The second row is twice the first, so the determinant is 0. Invert returns false and leaves
    // the caller's matrix as it was, with its 9.
    EXPECT_FALSE(CPerspectiveTrans::Invert({{1, 2, 3, 2, 4, 6, 0, 0, 1}}, inverse));
    EXPECT_EQ(inverse.m[0], 9);
    ASSERT_TRUE(CPerspectiveTrans::Invert(m, inverse));
    // x' = 2x + 1 turns into x = x' / 2 - 0.5, and y' = 4y - 2 into y = y' / 4 + 0.5. Doubles hold
    // these values exactly, hence EXPECT_EQ.
    EXPECT_EQ(inverse.m[0], 0.5);
    EXPECT_EQ(inverse.m[4], 0.25);
    EXPECT_EQ(inverse.m[2], -0.5);
    EXPECT_EQ(inverse.m[5], 0.5);
}

}  // namespace perspective_trans_test
