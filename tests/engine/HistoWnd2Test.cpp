/*
 * Feeds hand-made channel counts to CHistoWnd2 and compares single pixels of the picture it draws.
 * The picture tests set the size first, then markers or mode where needed, and call SetData last,
 * because that call smooths the counts and leaves its results in m_work and m_picture. The last
 * test calls the static HueValue alone.
 */
#include "engine/HistoWnd2.h"

#include <gtest/gtest.h>

#include <array>

namespace histo_wnd2_test {

using torvane::CHistoWnd2;

using Histogram = std::array<unsigned, 256>;

// Rows follow each other without padding, four bytes a pixel with red in byte 2, and y = 0 is the
// bottom row. Neither x nor y is range-checked.
const BYTE* Pixel(const torvane::CQuickBitmap& b, int x, int y)
{
    return b.GetBits() + (static_cast<size_t>(y) * b.GetWidth() + x) * 4;
}

TEST(HistoWnd2, ASpikeSmoothsTo250500375WhereverItIs)
{
    for (int k : {2, 100, 252}) {
        Histogram red{}, green{}, blue{}, extra{};
        red[k] = green[k] = blue[k] = 1000;
        CHistoWnd2 picture;
        picture.SetSize(64, 32);
        picture.SetData(red.data(), green.data(), blue.data(), extra.data(), 255);
        // SetData writes the smoothed counts back into the caller's arrays. m_maxRed is the peak
        // after smoothing, 500, not the 1000 put in.
        EXPECT_EQ(red[k - 2], 250u) << k;
        EXPECT_EQ(red[k - 1], 500u) << k;
        EXPECT_EQ(red[k], 375u) << k;
        EXPECT_EQ(red[k + 1], 0u) << k;
        EXPECT_EQ(picture.m_maxRed, 500);
        EXPECT_EQ(picture.m_count, 255);
    }
}

TEST(HistoWnd2, AllZeroCountsGiveThePlainCheckerboard)
{
    Histogram red{}, green{}, blue{}, extra{};
    CHistoWnd2 picture;
    picture.SetSize(64, 32);
    picture.SetData(red.data(), green.data(), blue.data(), extra.data(), 255);
    const int cell = 64 / 8 + 1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const BYTE grey = ((x / cell + y / cell) & 1) ? 113 : 105;
            const BYTE* p = Pixel(picture.m_picture, x, y);
            ASSERT_EQ(p[0], grey);
            ASSERT_EQ(p[1], grey);
            ASSERT_EQ(p[2], grey);
        }
}

TEST(HistoWnd2, MarkersDarkenOutsideAndDrawTheMidLine)
{
    Histogram red{}, green{}, blue{}, extra{};
    struct Case {
        // Low 64 darkens columns 0 to 63, high 191 darkens 192 to 255, and mid 128 marks column
        // 127, one to its left; mid 0 stays at column 0.
        int low, high, mid;
        int darkUpTo, darkFrom, redColumn;  // -1: none
    } cases[] = {{64, 191, 128, 63, 192, 127}, {0, 255, 77, -1, 256, -1}, {64, 191, 0, 63, 192, 0}};
    for (const Case& c : cases) {
        CHistoWnd2 picture;
        picture.SetSize(256, 8);
        picture.SetMarkers(c.low, c.high, c.mid);
        picture.SetData(red.data(), green.data(), blue.data(), extra.data(), 255);
        for (int x = 0; x < 256; ++x) {
            const BYTE* work = Pixel(picture.m_work, x, 0);
            const BYTE* shown = Pixel(picture.m_picture, x, 0);
            const bool dark = x <= c.darkUpTo || x >= c.darkFrom;
            // Blue shows the darkening and red the line, so one column can be checked for both, as
            // column 0 is in the third case. A grey of 105 darkens to 105 * 165 / 256 = 67.
            EXPECT_EQ(shown[0], dark ? (work[0] * 165) >> 8 : work[0]) << c.low << " " << x;
            EXPECT_EQ(shown[2] == 255, x == c.redColumn) << c.mid << " " << x;
        }
    }
}

TEST(HistoWnd2, ColumnsReadNoEntryPastTheCount)
{
    // A count beyond the entries in use must never become a bar.
    Histogram red{}, green{}, blue{}, extra{};
    red[2] = green[2] = blue[2] = 1000000;
    CHistoWnd2 picture;
    picture.SetSize(64, 16);
    // With a count of 2 only entries 0 and 1 are in use, so the spike at 2 must not reach them
    // through the smoothing either.
    picture.SetData(red.data(), green.data(), blue.data(), extra.data(), 2);
    const int cell = 64 / 8 + 1;
    for (int x = 0; x < 64; ++x) {
        const BYTE grey = ((x / cell) & 1) ? 113 : 105;
        EXPECT_EQ(Pixel(picture.m_picture, x, 0)[2], grey) << x;
    }
}

TEST(HistoWnd2, BarsRiseFromTheBottomInTheirChannel)
{
    Histogram red{}, green{}, blue{}, extra{};
    for (int i = 0; i < 255; ++i)
        red[i] = 100;
    CHistoWnd2 picture;
    picture.SetSize(64, 20);
    picture.m_mode = 1;
    picture.SetData(red.data(), green.data(), blue.data(), extra.data(), 255);
    // Full-height red bars: every row but the top one mixed towards red, the top row 128.
    const BYTE* bottom = Pixel(picture.m_picture, 10, 0);
    EXPECT_GT(bottom[2], 200);
    EXPECT_LT(bottom[1], 60);
    const BYTE* top = Pixel(picture.m_picture, 10, 19);
    EXPECT_EQ(top[2], 128);
    EXPECT_EQ(top[1], 0);
}

TEST(HistoWnd2, HueValueFollowsTheSixtyDegreeSteps)
{
    struct Case {
        // Both slopes carry an extra 0.5: hue 30 gives 255 * 30 / 60 + 0.5 = 128, and 200 gives
        // 255 * 40 / 60 + 0.5 = 170.5. Hue 400 wraps to 40.
        float hue, expected;
    } cases[] = {{30, 128.0f}, {100, 255}, {200, 170.5f}, {300, 0}, {-30, 0}, {400, 170.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CHistoWnd2::HueValue(0, 255, c.hue), c.expected) << c.hue;
}

}  // namespace histo_wnd2_test
