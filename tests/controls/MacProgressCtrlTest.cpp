// The shaded bar: its derived colours, how far it fills, and what it shows.
#include "controls/MacProgressCtrl.h"

#include "ControlHost.h"

#include <gtest/gtest.h>

namespace mac_progress_ctrl_test {

// Checks CMacProgressCtrl at three levels: the shades it derives from a base colour, the
// arithmetic of the filled length, and the pixels of a real control. The first two need no window.
// The last one creates the bar in a host, half fills it and samples points on both sides of the
// middle, relying on the shades checked before.
TEST(MacProgressCtrl, ShadesAreStepsOf51FromTheBaseEachCappedOnItsOwn)
{
    struct Case {
        COLORREF base, light, lighter, lightest, dark, darker;
    };
    // For RGB(220, 100, 30) the light shade is 271 capped to 255, then 151 and 81. The darker
    // shade takes off 102: 118, then -2 and -72, both raised to 0.
    const Case cases[] = {
        {RGB(0, 0, 255), RGB(51, 51, 255), RGB(102, 102, 255), RGB(153, 153, 255), RGB(0, 0, 204), RGB(0, 0, 153)},
        {RGB(220, 100, 30), RGB(255, 151, 81), RGB(255, 202, 132), RGB(255, 253, 183), RGB(169, 49, 0),
         RGB(118, 0, 0)},
        {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(204, 204, 204),
         RGB(153, 153, 153)},
        {RGB(0, 0, 0), RGB(51, 51, 51), RGB(102, 102, 102), RGB(153, 153, 153), RGB(0, 0, 0), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        CMacProgressCtrl bar;
        bar.SetColor(c.base);
        EXPECT_EQ(bar.GetColor(), c.base);
        EXPECT_EQ(bar.m_crColorLight, c.light) << std::hex << c.base;
        EXPECT_EQ(bar.m_crColorLighter, c.lighter) << std::hex << c.base;
        EXPECT_EQ(bar.m_crColorLightest, c.lightest) << std::hex << c.base;
        EXPECT_EQ(bar.m_crColorDark, c.dark) << std::hex << c.base;
        EXPECT_EQ(bar.m_crColorDarker, c.darker) << std::hex << c.base;
    }
}

TEST(MacProgressCtrl, TheSystemShadowsAndTheHalfwayShadowBetweenThem)
{
    CMacProgressCtrl bar;
    EXPECT_EQ(bar.GetColor(), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(bar.m_crDkShadow, ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(bar.m_crShadow, ::GetSysColor(COLOR_BTNSHADOW));
    // The division truncates towards s, so the order matters: from 160 to 105 it gives 160 - 27 =
    // 133, where (160 + 105) / 2 would give 132.
    auto half = [](int s, int d) { return s + (d - s) / 2; };
    const COLORREF s = bar.m_crShadow, d = bar.m_crDkShadow;
    EXPECT_EQ(bar.m_crLiteShadow, RGB(half(GetRValue(s), GetRValue(d)), half(GetGValue(s), GetGValue(d)),
                                      half(GetBValue(s), GetBValue(d))));
}

TEST(MacProgressCtrl, TheFilledLengthFollowsThePositionOverTheRange)
{
    struct Case {
        int pos, low, high, extent, length;
    };
    // Position 15 in 10..20 gives 5 * 400 / 10 = 200, and 1 in 0..3 rounds 133.3 down to 133.
    // Positions outside the range are held to its ends. An empty range such as 7..7 shows nothing
    // at 7 and a full bar at 8. 2000000000 * 400 exceeds 32 bits, so a plain int product would
    // overflow before any limit was applied.
    for (const Case& c : {Case{50, 0, 100, 400, 200}, Case{0, 0, 100, 400, 0}, Case{100, 0, 100, 400, 400},
                          Case{15, 10, 20, 400, 200}, Case{1, 0, 3, 400, 133}, Case{7, 7, 7, 400, 0},
                          Case{8, 7, 7, 400, 400}, Case{65535, 0, 65535, 20, 20},
                          Case{150, 0, 100, 400, 400}, Case{-5, 0, 100, 400, 0}, Case{2000000000, 0, 1, 400, 400}}) {
        EXPECT_EQ(CMacProgressCtrl::FilledLength(c.pos, c.low, c.high, c.extent), c.length)
            << c.pos << " in " << c.low << ".." << c.high;
    }
}

TEST(MacProgressCtrl, TheFilledPartShowsTheLightestShadeAndTheRestTheButtonFace)
{
    struct Case {
        DWORD style;
        CRect rect;
    };
    // One bar is 400 wide and 20 high, the other 20 wide and 120 high, so a length taken from the
    // wrong side would show.
    for (const Case& c : {Case{0, CRect(10, 10, 410, 30)}, Case{PBS_VERTICAL, CRect(10, 10, 30, 130)}}) {
        ControlHost host;
        ASSERT_TRUE(host.Ok());
        CMacProgressCtrl bar;
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | c.style, c.rect, host.Wnd(), 1003));
        bar.SetColor(RGB(0, 0, 255));
        bar.SetRange32(0, 100);
        bar.SetPos(50);
        const Shown shown = ShownPixels(bar);
        // Fatal, because the sample points below are fractions of this size.
        ASSERT_EQ(shown.width, c.rect.Width());
        ASSERT_EQ(shown.height, c.rect.Height());
        const DWORD lightest = Rgb(bar.m_crColorLightest), face = Rgb(::GetSysColor(COLOR_BTNFACE));
        if (c.style & PBS_VERTICAL) {
            // A vertical bar fills from the bottom: at half, the point three quarters down is
            // filled and the one a quarter down is not.
            EXPECT_EQ(shown.At(shown.width / 2, shown.height * 3 / 4), lightest);
            EXPECT_EQ(shown.At(shown.width / 2, shown.height / 4), face);
        } else {
            EXPECT_EQ(shown.At(shown.width / 4, shown.height / 2), lightest);
            EXPECT_EQ(shown.At(shown.width * 3 / 4, shown.height / 2), face);
            // The closing edge sits where the filled half ends.
            EXPECT_EQ(shown.At(shown.width / 2 - 1, shown.height / 2), Rgb(bar.m_crDkShadow));
        }
    }
}

}  // namespace mac_progress_ctrl_test
