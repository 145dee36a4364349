// The colour value with its HSL conversion, and the colour strip through
// real drags: what it picks, what it shows, what its owner hears.
#include "controls/ColorSelect.h"
#include "controls/HSLColor.h"

#include "ControlHost.h"

#include <gtest/gtest.h>

namespace color_select_test {

TEST(HSLColor, ConversionsOfPureHuesGreysAndMixesGoBothWays)
{
    struct Case {
        COLORREF rgb;
        // Hue is in degrees; saturation and lightness run from 0 to 1.
        float hue, saturation, lightness;
    };
    // Lightness is (max + min) / 510, so grey 128 gives 256 / 510 and a pure hue 255 / 510. Red
    // reads as 360, not 0; here only the greys, black and white have hue 0.
    const Case cases[] = {
        {RGB(255, 0, 0), 360.0f, 1.0f, 0.5f},  {RGB(0, 255, 0), 120.0f, 1.0f, 0.5f},
        {RGB(0, 0, 255), 240.0f, 1.0f, 0.5f},  {RGB(128, 128, 128), 0.0f, 0.0f, 256.0f / 510.0f},
        {RGB(0, 0, 0), 0.0f, 0.0f, 0.0f},      {RGB(255, 255, 255), 0.0f, 0.0f, 1.0f},
        {RGB(255, 0, 255), 300.0f, 1.0f, 0.5f}, {RGB(255, 255, 0), 60.0f, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        CHSLColor color(c.rgb);
        EXPECT_FLOAT_EQ(color.GetHue(), c.hue) << std::hex << c.rgb;
        EXPECT_FLOAT_EQ(color.GetSaturation(), c.saturation) << std::hex << c.rgb;
        EXPECT_FLOAT_EQ(color.GetLightness(), c.lightness) << std::hex << c.rgb;
        // Setting a component back to what it is brings the same colour.
        color.SetLightness(color.GetLightness());
        EXPECT_EQ(color.GetRGB(), c.rgb) << std::hex << c.rgb;
    }
}

TEST(HSLColor, AHueAbove360IsStoredAs360)
{
    CHSLColor color(RGB(0, 255, 0));
    // The hue is clamped, not wrapped: 500 wrapped round would be 140, a green, while 360 is red.
    color.SetHue(500.0f);
    EXPECT_FLOAT_EQ(color.GetHue(), 360.0f);
    EXPECT_EQ(color.GetRGB(), RGB(255, 0, 0));
}

class ColorSelectTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no strip is created under a missing
    // host.
    void SetUp() override { ASSERT_TRUE(host.Ok()); }
    void Make(int width = 200, int height = 40)
    {
        ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height), &host, 1205));
        w = width;
        h = height;
        EXPECT_EQ(strip.LayoutSwatch(), height - 1);
        VsTestPumpMessages();
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        // The host watches only WM_VSCROLL, so each entry is a notification with its code in
        // wParam.
        for (const RecordingHost::Heard& heard : host.heard) codes.push_back(static_cast<int>(heard.wParam));
        return codes;
    }
    // Declared before the strip and so destroyed after it: the child goes while its parent window
    // still exists.
    RecordingHost host{{WM_VSCROLL}};
    CColorSelect strip;
    int w = 0, h = 0;
};

TEST_F(ColorSelectTest, TheFieldShowsWhatAPickThereGives)
{
    Make();
    const Shown shown = ShownPixels(strip);
    // At the default 200 by 40 these include both extreme corners of the field, (23, 1) and (198,
    // 38), where an offset between painting and FieldColor would show.
    for (const CPoint p : {CPoint(23, 1), CPoint(60, 10), CPoint(120, 20), CPoint(w - 2, h - 2), CPoint(150, 30)})
        EXPECT_EQ(shown.At(p.x, p.y), Rgb(CColorSelect::FieldColor(p, w, h))) << p.x << "," << p.y;
    // Dark at the top, white at the bottom.
    EXPECT_EQ(CColorSelect::FieldColor(CPoint(100, h - 2), w, h), RGB(255, 255, 255));
    // The swatch shows the primary colour.
    EXPECT_EQ(shown.At(10, 10), Rgb(RGB(255, 255, 255)));
}

TEST_F(ColorSelectTest, ADragBeyondTheFieldPicksTheNearestFieldPixelAndTheReleaseEndsIt)
{
    Make();
    // With this set the host hears 4 for the press and for each move, before the 8 of the release.
    strip.m_bNotifyPicking = 1;
    VsTestMouse(strip.m_hWnd, WM_LBUTTONDOWN, CPoint(100, 20));
    EXPECT_EQ(strip.m_crPrimary, CColorSelect::FieldColor(CPoint(100, 20), w, h));
    // (500, 300) is held to the lower right field pixel, (198, 38); the later move to (-50, -9) is
    // held to the upper left one, (23, 1).
    VsTestMouse(strip.m_hWnd, WM_MOUSEMOVE, CPoint(500, 300), MK_LBUTTON);
    EXPECT_EQ(strip.m_crPrimary, CColorSelect::FieldColor(CPoint(w - 2, h - 2), w, h));
    VsTestMouse(strip.m_hWnd, WM_MOUSEMOVE, CPoint(-50, -9), MK_LBUTTON);
    EXPECT_EQ(strip.m_crPrimary, CColorSelect::FieldColor(CPoint(23, 1), w, h));
    VsTestMouse(strip.m_hWnd, WM_LBUTTONUP, CPoint(-50, -9));
    VsTestPumpMessages();
    EXPECT_EQ(Codes(), (std::vector<int>{4, 4, 4, 8}));
    EXPECT_EQ(strip.m_nPickMode, 0);
    // Rgb is needed because a COLORREF keeps red in its low byte, while the grabbed pixels keep
    // blue there.
    EXPECT_EQ(Rgb(strip.m_crPrimary), ShownPixels(strip).At(10, 10));
}

TEST_F(ColorSelectTest, AnInactiveStripPicksNothingAndShowsFlatGrey)
{
    Make();
    strip.m_crPrimary = RGB(1, 2, 3);
    strip.SetActive(FALSE);
    VsTestMouse(strip.m_hWnd, WM_LBUTTONDOWN, CPoint(100, 20));
    VsTestMouse(strip.m_hWnd, WM_MOUSEMOVE, CPoint(120, 20), MK_LBUTTON);
    EXPECT_EQ(strip.m_crPrimary, RGB(1, 2, 3));
    VsTestMouse(strip.m_hWnd, WM_LBUTTONUP, CPoint(120, 20));
    VsTestPumpMessages();
    // The release is reported even though nothing was picked.
    EXPECT_EQ(Codes(), (std::vector<int>{8}));
    const Shown shown = ShownPixels(strip);
    EXPECT_EQ(shown.At(100, 20), Rgb(RGB(202, 202, 202)));
}

TEST_F(ColorSelectTest, AReleaseOnTheSwatchAsksForAColourAndACancelKeepsIt)
{
    Make();
    strip.m_crPrimary = RGB(10, 20, 30);
    // Nobody answers the colour dialog here: it is cancelled.
    VsTestClick(strip.m_hWnd, CPoint(10, 10));
    VsTestPumpMessages();
    EXPECT_EQ(strip.m_crPrimary, RGB(10, 20, 30));
    // The 8 comes after a cancelled dialog too, so the code alone does not tell the owner that the
    // colour changed.
    EXPECT_EQ(Codes(), (std::vector<int>{8}));
}

TEST_F(ColorSelectTest, TheRightButtonPicksNothingButEndsAPick)
{
    Make();
    strip.m_crPrimary = RGB(10, 20, 30);
    VsTestMouse(strip.m_hWnd, WM_RBUTTONDOWN, CPoint(100, 20));
    VsTestMouse(strip.m_hWnd, WM_RBUTTONUP, CPoint(100, 20));
    VsTestPumpMessages();
    EXPECT_EQ(strip.m_crPrimary, RGB(10, 20, 30));
    EXPECT_EQ(Codes(), (std::vector<int>{8}));
}

TEST_F(ColorSelectTest, AFieldNarrowerOrLowerThanThreePixelsPaintsNoColours)
{
    // The field starts at x = 22, so a width of 24 leaves it two columns; the second size is wide
    // enough but only two rows high.
    for (const CSize size : {CSize(24, 40), CSize(200, 2)}) {
        CColorSelect small;
        ASSERT_TRUE(small.Create(WS_CHILD | WS_VISIBLE, CRect(10, 60, 10 + size.cx, 60 + size.cy), &host, 1206));
        small.LayoutSwatch();
        const Shown shown = ShownPixels(small);
        for (int y = 0; y < shown.height; ++y)
            for (int x = 22; x < shown.width; ++x) EXPECT_EQ(shown.At(x, y), Rgb(RGB(202, 202, 202))) << x << "," << y;
        small.DestroyWindow();
    }
}

}  // namespace color_select_test
