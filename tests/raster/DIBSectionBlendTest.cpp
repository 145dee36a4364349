/*
 * Checks how CDIBSection combines images: blending into another image in memory, drawing onto a
 * device context, and sharpening. Small images filled with one colour pin exact bytes, including
 * which way each result is rounded, while seeded noise images are compared whole between two ways
 * of getting the same result. Bytes run blue, green, red, alpha, and rows are stored bottom first,
 * whereas device contexts count rows from the top, so the drawing tests turn rows over. The memory
 * tests read pixels through Get and At, the fixture for drawing through Pixel. The last test
 * repeats a chain of operations on one thread and on eight.
 */
#include "raster/BlendModes.h"
#include "raster/DIBSection.h"
#include "platform/framework/WorkerPool.h"

#include "common/NoiseBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dib_section_blend_test {

using Bgra = std::array<BYTE, 4>;
using Bgr = std::array<BYTE, 3>;

// Creates the image anew, so pointers obtained earlier from At must not be used afterwards.
void Fill(CDIBSection& image, int width, int height, Bgra pixel)
{
    image.Create(width, height);
    for (int i = 0; i < width * height; ++i) std::memcpy(image.GetBits() + i * 4, pixel.data(), 4);
}

// Pixel (x, y), rows in memory order (bottom row first).
BYTE* At(CDIBSection& image, int x, int y)
{
    // The cast makes the whole offset size_t arithmetic, so large images do not overflow int. The
    // pointer allows writing, which the tests use to change single bytes after Fill.
    return image.GetBits() + (size_t(y) * image.GetWidth() + x) * 4;
}

Bgra Get(CDIBSection& image, int x, int y)
{
    Bgra out;
    std::memcpy(out.data(), At(image, x, y), 4);
    return out;
}

void Noise(CDIBSection& image, int width, int height, uint32_t seed)
{
    // The noise vector is a temporary that dies at the end of this statement, so the image may not
    // go on using its pointer. Tests rely on one seed giving the same bytes each time.
    image.CreateFromBGRA(NoiseBytes(size_t(width) * height * 4, seed).data(), width, height);
}

// Returns a copy, so a snapshot taken before an operation stays as it was while the image changes.
std::vector<BYTE> Bytes(const CDIBSection& image)
{
    return std::vector<BYTE>(image.GetBits(), image.GetBits() + image.ByteCount());
}

TEST(DIBSectionBlend, ModesOnChosenPixelPairs)
{
    struct Case {
        int mode;
        Bgr source, destination, expected;
    };
    // Several pairs sit on a boundary. MODE_HARDLIGHT turns from doubling the product to screening
    // between 127 and 128: 2 × 127 × 255 / 255 is 254, and 255 − 2 × 127 × 255 / 255 is 1.
    // MODE_IFLIGHTER and MODE_IFDARKER choose a whole pixel by the sum of its channels, and a tie
    // at 60 goes to the source; sums of 59 and 61 keep the destination. The numbers 14, -1 and
    // 1000 behave like MODE_NORMAL.
    const Case cases[] = {
        {MODE_NORMAL, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}},
        {MODE_MULTIPLY, {255, 0, 128}, {100, 100, 100}, {100, 0, 50}},
        {MODE_DIFFERENCE, {30, 200, 0}, {200, 30, 0}, {170, 170, 0}},
        {MODE_SCREEN, {0, 255, 100}, {100, 100, 100}, {100, 255, 161}},
        {MODE_OVERLAY, {100, 0, 255}, {50, 200, 200}, {40, 156, 243}},
        {MODE_DARKEN, {10, 200, 30}, {50, 50, 50}, {10, 50, 30}},
        {MODE_LIGHTEN, {10, 200, 30}, {50, 50, 50}, {50, 200, 50}},
        {MODE_HARDLIGHT, {127, 128, 255}, {255, 0, 100}, {254, 1, 255}},
        {MODE_SOFTLIGHT, {200, 100, 128}, {50, 50, 0}, {78, 6, 1}},
        {MODE_IFLIGHTER, {10, 20, 30}, {30, 20, 10}, {10, 20, 30}},
        {MODE_IFLIGHTER, {10, 20, 29}, {30, 20, 10}, {30, 20, 10}},
        {MODE_IFDARKER, {10, 20, 30}, {30, 20, 10}, {10, 20, 30}},
        {MODE_IFDARKER, {10, 20, 31}, {30, 20, 10}, {30, 20, 10}},
        {MODE_NEGATIVE, {0, 0, 0}, {40, 0, 255}, {215, 255, 0}},
        {MODE_TINT, {100, 0, 255}, {50, 100, 255}, {90, 39, 255}},
        // A grey has no chroma: the destination's luma as a grey.
        {MODE_COLORIZE, {77, 77, 77}, {10, 200, 50}, {133, 133, 133}},
        {MODE_COLORIZE, {0, 0, 255}, {0, 0, 0}, {0, 0, 178}},
        {14, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}},
        {-1, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}},
        {1000, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        CDIBSection source, target;
        Fill(source, 1, 1, {c.source[0], c.source[1], c.source[2], 255});
        // The opaque source lets the mode's colour through unmixed, so the target's alpha of 60
        // must not show in the colour, and the result becomes opaque.
        Fill(target, 1, 1, {c.destination[0], c.destination[1], c.destination[2], 60});
        target.BlendFrom(&source, 0, 0, c.mode);
        const Bgra expected = {c.expected[0], c.expected[1], c.expected[2], 255};
        EXPECT_EQ(Get(target, 0, 0), expected) << "mode " << c.mode;
    }
}

TEST(DIBSectionBlend, BlendFromComposesOverTheDestination)
{
    CDIBSection source, target;
    Fill(source, 1, 1, {200, 100, 50, 0});
    Fill(target, 1, 1, {9, 9, 9, 77});
    target.BlendFrom(&source, 0, 0, MODE_NORMAL);
    // A source alpha of 0 leaves the target's colour and its alpha alone.
    EXPECT_EQ(Get(target, 0, 0), (Bgra{9, 9, 9, 77}));

    // Over a transparent destination the mode colour comes through as it is.
    Fill(source, 1, 1, {200, 100, 50, 128});
    Fill(target, 1, 1, {9, 9, 9, 0});
    target.BlendFrom(&source, 0, 0, MODE_NORMAL);
    EXPECT_EQ(Get(target, 0, 0), (Bgra{200, 100, 50, 128}));

    Fill(target, 1, 1, {100, 100, 100, 255});
    target.BlendFrom(&source, 0, 0, MODE_NORMAL);
    // Worked out with weights 128 and 127 over 255, the channels are 150.2, 100 and 74.9, and the
    // fraction is cut off the finished sum.
    EXPECT_EQ(Get(target, 0, 0), (Bgra{150, 100, 74, 255}));
}

TEST(DIBSectionBlend, MixFromWeighsLinearlyAndSaturatesAlpha)
{
    CDIBSection source, target;
    Fill(source, 1, 1, {200, 100, 50, 128});
    Fill(target, 1, 1, {100, 100, 100, 200});
    target.MixFrom(&source, 0, 0, MODE_NORMAL);
    // Here each product loses its fraction before the sum: 100 + 49 is 149, where BlendFrom gives
    // 150 for the same colours. The alphas are added, and 128 + 200 stops at 255.
    EXPECT_EQ(Get(target, 0, 0), (Bgra{149, 99, 74, 255}));

    Fill(source, 1, 1, {200, 100, 50, 10});
    Fill(target, 1, 1, {100, 100, 100, 20});
    target.MixFrom(&source, 0, 0, MODE_MULTIPLY);
    EXPECT_EQ(Get(target, 0, 0)[3], 30);

    Fill(source, 1, 1, {255, 0, 0, 255});
    target.MixFrom(&source, 0, 0, MODE_MULTIPLY);
    // The target's alpha is 30 from the step before, and adding 255 saturates. An opaque source
    // leaves the target no weight, so the green and red products with 0 stay 0.
    EXPECT_EQ(Get(target, 0, 0), (Bgra{Get(target, 0, 0)[0], 0, 0, 255}));
}

TEST(DIBSectionBlend, PlacementCoversOnlyTheOverlap)
{
    CDIBSection source, target;
    Fill(source, 2, 2, {1, 1, 1, 255});
    At(source, 1, 1)[0] = 200;
    At(source, 0, 1)[0] = 150;

    Fill(target, 3, 3, {50, 50, 50, 255});
    // Shifted by -1 both ways, the 2 by 2 source has just its pixel (1, 1) left on the target,
    // landing at (0, 0).
    target.BlendFrom(&source, -1, -1, MODE_NORMAL);
    EXPECT_EQ(At(target, 0, 0)[0], 200);
    EXPECT_EQ(At(target, 1, 0)[0], 50);
    EXPECT_EQ(At(target, 0, 1)[0], 50);

    Fill(target, 3, 3, {50, 50, 50, 255});
    // At (2, 1) the source's left column lands on the target's last column, and its right column
    // would fall at x 3, outside.
    target.MixFrom(&source, 2, 1, MODE_NORMAL);
    EXPECT_EQ(At(target, 2, 1)[0], 1);
    EXPECT_EQ(At(target, 2, 2)[0], 150);
    EXPECT_EQ(At(target, 1, 1)[0], 50);

    Fill(target, 3, 3, {50, 50, 50, 255});
    const std::vector<BYTE> before = Bytes(target);
    // 3 and -2 put the images edge to edge with no shared pixel. The extreme values would overflow
    // int if a width were simply added to them or they were negated.
    for (int x : {3, -2, INT_MAX, INT_MIN}) {
        target.BlendFrom(&source, x, 0, MODE_NORMAL);
        target.MixFrom(&source, 0, x, MODE_NORMAL);
        target.SubtractAlpha(&source, x, x);
    }
    // ScreenFrom's offset counts the other way, as a start within the source, so 2 is already past
    // a source two pixels wide. -2 is missing from the list because the target's third column
    // would then meet source column 0.
    for (int x : {2, 3, INT_MAX, INT_MIN}) target.ScreenFrom(&source, x, 0, 1.0);
    target.BlendFrom(nullptr, 0, 0, MODE_NORMAL);
    // An image that was never created must count as having no pixels, just as a null source does.
    CDIBSection empty;
    target.BlendFrom(&empty, 0, 0, MODE_NORMAL);
    EXPECT_EQ(Bytes(target), before);
}

TEST(DIBSectionBlend, SubtractAlphaFloorsAtZero)
{
    CDIBSection source, target;
    Fill(source, 2, 1, {255, 255, 255, 30});
    At(source, 1, 0)[3] = 200;
    Fill(target, 2, 1, {5, 6, 7, 100});
    target.SubtractAlpha(&source, 0, 0);
    // 100 − 30 leaves 70, while 100 − 200 stops at 0 and does not wrap round. The white source
    // colours must not reach the target.
    EXPECT_EQ(Get(target, 0, 0), (Bgra{5, 6, 7, 70}));
    EXPECT_EQ(Get(target, 1, 0), (Bgra{5, 6, 7, 0}));
}

TEST(DIBSectionBlend, ScreenFromWeakensBelowFactorOne)
{
    CDIBSection source, target;
    Fill(source, 3, 1, {200, 200, 200, 0});
    At(source, 2, 0)[0] = 255;
    Fill(target, 2, 1, {100, 100, 100, 9});
    const std::vector<BYTE> before = Bytes(target);
    // A factor of 0 must change nothing, even under bright source pixels.
    target.ScreenFrom(&source, 1, 0, 0.0);
    EXPECT_EQ(Bytes(target), before);

    // This image's pixel (i, j) meets the source's (i + 1, j).
    target.ScreenFrom(&source, 1, 0, 0.5);
    EXPECT_EQ(Get(target, 0, 0), (Bgra{161, 161, 161, 9}));
    // Halving the source turns 200 into 100 and 255 into 127. Screening those over 100 gives 255 −
    // 94 = 161 and 255 − 77 = 178. The source's alpha of 0 plays no part, and the target keeps its
    // 9.
    EXPECT_EQ(Get(target, 1, 0), (Bgra{178, 161, 161, 9}));

    Fill(source, 1, 1, {255, 255, 255, 0});
    target.ScreenFrom(&source, 0, 0, 1.0);
    EXPECT_EQ(Get(target, 0, 0), (Bgra{255, 255, 255, 9}));
    // The source is now one pixel wide, so the second target pixel has no partner and keeps its
    // earlier value.
    EXPECT_EQ(Get(target, 1, 0)[1], 161);
}

class DIBSectionDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_NE(m_canvas.CreateSection(&m_dc, 4, 4), nullptr);
        m_old = m_dc.SelectObject(m_canvas.GetSection());
        m_canvas.FillOpaque(RGB(100, 100, 100));
    }
    // The section has to leave the context before the members are destroyed: m_canvas goes before
    // m_dc, and a bitmap still selected cannot be deleted properly.
    void TearDown() override { m_dc.SelectObject(m_old); }

    COLORREF Pixel(int x, int y)
    {
        // GDI may hold drawing calls back in a batch, so they are flushed before the pixel is
        // read.
        GdiFlush();
        return GetPixel(m_dc.GetSafeHdc(), x, y);
    }

    CDC m_dc;
    CDIBSection m_canvas;
    HGDIOBJ m_old = nullptr;
};

TEST_F(DIBSectionDrawTest, DrawBlendedWeighsByThisImagesAlpha)
{
    CDIBSection image;
    Fill(image, 3, 1, {255, 0, 128, 255});
    At(image, 1, 0)[3] = 128;
    At(image, 2, 0)[3] = 0;
    image.DrawBlended(&m_dc, 0, 1, MODE_MULTIPLY);
    EXPECT_EQ(Pixel(0, 1), RGB(50, 0, 100));
    // Multiplying gives red 50, green 0 and blue 100. At alpha 128 those add 25, 0 and 50 to the
    // canvas's share of 49, where 100 × 127 / 255 is cut from 49.8.
    EXPECT_EQ(Pixel(1, 1), RGB(74, 49, 99));
    EXPECT_EQ(Pixel(2, 1), RGB(100, 100, 100));
    EXPECT_EQ(Pixel(0, 0), RGB(100, 100, 100));
}

// Drawn onto a small clipped window of a scene, a picture reaching past it on
// any side gives there exactly what drawing it whole onto the scene gives,
// leaves everything outside the clip as it was, and every alpha byte too.
TEST(DIBSectionDrawBlended, APartlyShownPictureMatchesTheSamePictureDrawnWhole)
{
    // The margin of 200 round the picture keeps the window's area inside the scene in each case.
    // The first one starts at scene column 0 + 250 + 200 = 450 and row 350, and so ends before 570
    // and 440.
    constexpr int kSceneW = 700, kSceneH = 600, kAt = 200;  // the picture's place in the scene
    constexpr int kWindowW = 120, kWindowH = 90;
    CDIBSection picture;
    Noise(picture, 300, 200, 21);
    // Every seventh pixel gets alpha 255 or 0 in turn, so fully opaque and fully transparent
    // pixels are sure to occur amid the noise.
    for (int i = 0; i < 300 * 200; i += 7) picture.GetBits()[i * 4 + 3] = (i / 7) % 2 ? 0 : 255;
    const std::vector<BYTE> sceneBytes = NoiseBytes(size_t(kSceneW) * kSceneH * 4, 22);
    struct Case {
        int x, y;        // the picture in the window's logical units
        int originX, originY;
        CRect clip;      // logical
        CRect hole;      // cut out of the clip, which is then two rectangles
    };
    const Case cases[] = {
        {-250, -150, 0, 0, CRect(0, 0, 120, 90)},     // reaches in from the top left
        {60, 40, 0, 0, CRect(0, 0, 120, 90)},         // out past the right and bottom
        {-100, -60, 0, 0, CRect(10, 5, 70, 80)},      // covers all, clipped inside
        {500, 40, 450, 0, CRect(450, 0, 570, 90)},    // a window origin
        {-40, 30, -80, -20, CRect(-80, -20, 40, 70)}, // negative logical units
        {130, 0, 0, 0, CRect(0, 0, 120, 90)},         // wholly outside, to the right
        {-100, -60, 0, 0, CRect(0, 0, 120, 90), CRect(50, 0, 60, 90)},  // across a clip of two parts
        {-100, -60, 0, 0, CRect(0, 0, 120, 90), CRect(0, 40, 120, 50)}, // a hole across the rows
    };
    for (int mode : {MODE_NORMAL, MODE_MULTIPLY}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << c.x << ", " << c.y);
            CDC sceneDc, windowDc;
            ASSERT_TRUE(sceneDc.CreateCompatibleDC(nullptr));
            ASSERT_TRUE(windowDc.CreateCompatibleDC(nullptr));
            CDIBSection scene, window;
            ASSERT_NE(scene.CreateSection(&sceneDc, kSceneW, kSceneH), nullptr);
            ASSERT_NE(window.CreateSection(&windowDc, kWindowW, kWindowH), nullptr);
            HGDIOBJ oldScene = sceneDc.SelectObject(scene.GetSection());
            HGDIOBJ oldWindow = windowDc.SelectObject(window.GetSection());
            std::memcpy(scene.GetBits(), sceneBytes.data(), sceneBytes.size());
            // Window pixel (i, j) is logical (i + originX, j + originY), scene
            // pixel (i + originX - x + kAt, j + originY - y + kAt).
            const int shiftX = c.originX - c.x + kAt, shiftY = c.originY - c.y + kAt;
            // The window starts as a copy of the scene's area before anything is drawn. This must
            // come before the origin is set, so that the copy runs in plain pixel coordinates.
            windowDc.BitBlt(0, 0, kWindowW, kWindowH, &sceneDc, shiftX, shiftY, SRCCOPY);
            GdiFlush();
            const std::vector<BYTE> before = Bytes(window);
            // Clip rectangles are given in logical units, so the origin must be in place before
            // the clip is set for both to describe the same area.
            windowDc.SetWindowOrg(c.originX, c.originY);
            windowDc.IntersectClipRect(&c.clip);
            if (!c.hole.IsRectEmpty())
                windowDc.ExcludeClipRect(&c.hole);

            picture.DrawBlended(&sceneDc, kAt, kAt, mode);
            picture.DrawBlended(&windowDc, c.x, c.y, mode);
            GdiFlush();
            // Both keep the bottom row first.
            const auto colour = [](const BYTE* p) { return RGB(p[2], p[1], p[0]); };
            for (int j = 0; j < kWindowH; ++j)
                for (int i = 0; i < kWindowW; ++i) {
                    const CPoint at(i + c.originX, j + c.originY);
                    const bool inside = c.clip.PtInRect(at) && !c.hole.PtInRect(at);
                    // Inside the clip the whole drawing in the scene is the reference, outside it
                    // the window's earlier bytes. Rows are turned over because memory starts at
                    // the bottom: window row 0 with shiftY 350 is scene memory row 600 − 1 − 350 =
                    // 249.
                    const BYTE* expected =
                        inside ? scene.GetBits() + (size_t(kSceneH - 1 - (j + shiftY)) * kSceneW + i + shiftX) * 4
                               : before.data() + (size_t(kWindowH - 1 - j) * kWindowW + i) * 4;
                    const BYTE* drawn = window.GetBits() + (size_t(kWindowH - 1 - j) * kWindowW + i) * 4;
                    ASSERT_EQ(colour(drawn), colour(expected)) << i << ", " << j;
                    // Alpha is compared with the earlier window bytes inside the clip too, which
                    // is why the colour check above leaves it out.
                    ASSERT_EQ(drawn[3], before[(size_t(kWindowH - 1 - j) * kWindowW + i) * 4 + 3]) << i << ", " << j;
                }
            // Both sections are destroyed before their contexts at the end of this block, so they
            // are deselected first.
            sceneDc.SelectObject(oldScene);
            windowDc.SelectObject(oldWindow);
        }
    }
}

TEST_F(DIBSectionDrawTest, ScreenAndHalfTransparentDraws)
{
    CDIBSection white;
    Fill(white, 1, 1, {255, 255, 255, 0});
    white.DrawScreenBlended(&m_dc, 3, 3, 1.0);
    EXPECT_EQ(Pixel(3, 3), RGB(255, 255, 255));

    CDIBSection image;
    Fill(image, 2, 1, {200, 0, 50, 39});
    At(image, 1, 0)[3] = 40;
    image.DrawHalfBlended(&m_dc, 1, 1);
    EXPECT_EQ(Pixel(1, 1), RGB(100, 100, 100));
    // An alpha of 40 is enough to be drawn and 39 is not. A drawn pixel is averaged with the
    // canvas whatever its alpha: blue (200 + 100) / 2 = 150, green 50, red 75.
    EXPECT_EQ(Pixel(2, 1), RGB(75, 50, 150));
}

TEST_F(DIBSectionDrawTest, HalfBlendedClippedTouchesOnlyTheIntersection)
{
    // Bottom row first: A B, then the top row C D.
    CDIBSection image;
    Fill(image, 2, 2, {0, 0, 0, 255});
    At(image, 1, 0)[0] = 200; // B, alpha ignored
    At(image, 1, 0)[3] = 0;
    // The image at (1, 1) covers dc pixels 1..2; the area (2, 2, 2, 2) covers 2..3.
    image.DrawHalfBlendedClipped(&m_dc, 2, 2, 2, 2, 1, 1);
    // B is in the bottom row, so it lands at the lower right of the image, on (2, 2), the one
    // pixel shared by image and area. Its blue is (200 + 100) / 2 = 150 despite its alpha of 0.
    EXPECT_EQ(Pixel(2, 2), RGB(50, 50, 150));
    EXPECT_EQ(Pixel(1, 1), RGB(100, 100, 100));
    EXPECT_EQ(Pixel(3, 3), RGB(100, 100, 100));
    // This area starts just past the image's last pixel at 2, so nothing may be drawn.
    image.DrawHalfBlendedClipped(&m_dc, 3, 3, 1, 1, 1, 1);
    EXPECT_EQ(Pixel(3, 3), RGB(100, 100, 100));
}

TEST(DIBSectionSharpen, LaplacianKernel)
{
    CDIBSection image;
    Fill(image, 3, 3, {50, 50, 50, 7});
    At(image, 1, 1)[1] = 60;
    image.Sharpen(20);
    // At strength 20 each difference from one of the eight neighbours counts a tenth: 60 + 8 × 10
    // / 10 is 68. The pixels around it each lose 1, and since (0, 0) drops to 49 as well, diagonal
    // neighbours count.
    EXPECT_EQ(Get(image, 1, 1), (Bgra{50, 68, 50, 7}));
    EXPECT_EQ(Get(image, 0, 0), (Bgra{50, 49, 50, 7}));
    EXPECT_EQ(Get(image, 1, 0), (Bgra{50, 49, 50, 7}));

    CDIBSection noisy, clamped;
    Noise(noisy, 7, 5, 3);
    const std::vector<BYTE> before = Bytes(noisy);
    noisy.Sharpen(0);
    EXPECT_EQ(Bytes(noisy), before);
    // The same seed gives the starting bytes that noisy still has after strength 0, so the two
    // images differ just in the strength applied. 250 must act like 100.
    Noise(clamped, 7, 5, 3);
    noisy.Sharpen(100);
    clamped.Sharpen(250);
    EXPECT_EQ(Bytes(clamped), Bytes(noisy));
    for (size_t i = 3; i < before.size(); i += 4) ASSERT_EQ(noisy.GetBits()[i], before[i]);
}

TEST(DIBSectionSharpen, DetailBoost)
{
    CDIBSection narrow;
    // At 9 pixels wide the image is too narrow for this filter, however tall it is, and must come
    // back untouched even at full strength.
    Noise(narrow, 9, 200, 5);
    std::vector<BYTE> before = Bytes(narrow);
    narrow.SharpenDetail(100);
    EXPECT_EQ(Bytes(narrow), before);

    CDIBSection image;
    Noise(image, 40, 30, 11);
    before = Bytes(image);
    image.SharpenDetail(0); // an unchanged pyramid collapses exactly
    EXPECT_EQ(Bytes(image), before);
    image.SharpenDetail(80);
    EXPECT_NE(Bytes(image), before);
    for (size_t i = 3; i < before.size(); i += 4) ASSERT_EQ(image.GetBits()[i], before[i]);

    CDIBSection flat;
    Fill(flat, 20, 20, {10, 20, 30, 40});
    // A flat image holds no detail to strengthen, so full strength must not shift its colours
    // through rounding.
    flat.SharpenDetail(100);
    EXPECT_EQ(Get(flat, 7, 9), (Bgra{10, 20, 30, 40}));
}

// Rows of the overlap run in bands on the pool when the images are apart:
// the same bytes on one thread and on eight.
TEST(DIBSectionBlend, PoolRunsGiveTheSameBytesOnOneThreadAndOnEight)
{
    std::vector<BYTE> out[2];
    const int threads[2] = {1, 8};
    // Both rounds start from the same seeds and run the same chain, each step working on the last
    // one's result, so a difference anywhere is likely to reach the final bytes.
    for (int i = 0; i < 2; ++i) {
        CWorkerPool::Shared().SetThreadCount(threads[i]);
        CDIBSection target, source;
        Noise(target, 500, 400, 1);
        Noise(source, 430, 380, 2);
        for (int mode : {MODE_NORMAL, MODE_MULTIPLY, MODE_OVERLAY, MODE_DIFFERENCE})
            target.BlendFrom(&source, 40 - mode * 9, -17 + mode, mode);
        target.MixFrom(&source, -30, 25, MODE_SCREEN);
        target.SubtractAlpha(&source, 70, 12);
        target.ScreenFrom(&source, -5, 40, 0.6);
        // Source and target are the same pixels here, shifted by (3, 4), so the result depends on
        // the order in which rows are read and written. That order must not vary with the number
        // of threads.
        target.MixFrom(&target, 3, 4, MODE_NORMAL);
        out[i] = Bytes(target);
    }
    // The pool is shared by the whole process, so a count of 8 would otherwise stay in force for
    // later tests.
    CWorkerPool::Shared().SetThreadCount(0);
    EXPECT_TRUE(out[0] == out[1]);
}

}  // namespace dib_section_blend_test
