// The section header through real clicks and what it shows.
#include "platform/uikit/HeadStatic.h"
#include "platform/uikit/KitTheme.h"

#include "controls/ControlHost.h"

#include <gtest/gtest.h>

namespace head_static_test {

// Make has to come first in a test, because head has no window to click until then. The toggle and
// look fields are plain members that the tests set directly afterwards.
class HeadStaticTest : public ::testing::Test {
protected:
    void Make(DWORD align = SS_LEFT)
    {
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(head.Create(u"Current Settings", WS_CHILD | WS_VISIBLE | align, CRect(10, 10, 310, 30), host.Wnd(),
                                1239));
    }
    void Click()
    {
        // The header is 300 by 20, so (20, 10) lies inside it, halfway down.
        VsTestClick(head.m_hWnd, CPoint(20, 10));
        VsTestPumpMessages();
    }
    // Declared before head, so the header is destroyed first, while its parent window still
    // exists.
    ControlHost host;
    CHeadStatic head;
};

TEST_F(HeadStaticTest, AToggleAddsDisabledWhenOffAndEachClickFlipsIt)
{
    Make();
    // 1 is on and 0 is off. Left alone, the field stays at -1, which means no toggle and a text
    // that never changes.
    head.m_toggle = 1;
    std::vector<CString> texts{head.ShownText()};
    Click();
    texts.push_back(head.ShownText());
    EXPECT_EQ(head.m_toggle, 0);
    Click();
    texts.push_back(head.ShownText());
    EXPECT_EQ(texts, (std::vector<CString>{u"Current Settings", u"Current Settings (Disabled)", u"Current Settings"}));
}

TEST_F(HeadStaticTest, TheFirstClickIsRememberedAndOnlyItCountsAsJustClicked)
{
    Make();
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 3; ++i) {
        Click();
        seen.emplace_back(head.m_clicked, head.m_justClicked);
    }
    // m_clicked stays 1 once set, while m_justClicked drops back to 0 at the second click.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {1, 0}}));
    // Without a toggle the text never changes.
    EXPECT_EQ(head.m_toggle, -1);
    EXPECT_EQ(head.ShownText(), CString(u"Current Settings"));
}

TEST_F(HeadStaticTest, TheDisabledLookIgnoresClicks)
{
    Make();
    head.m_enabledLook = 0;
    // Starting from on makes a handled click visible, since it would turn the 1 into 0.
    head.m_toggle = 1;
    Click();
    EXPECT_EQ(head.m_toggle, 1);
    EXPECT_EQ(head.m_clicked, 0);
    EXPECT_EQ(head.m_justClicked, 0);
}

TEST(HeadStaticLook, TheBandTakesItsColourFromTheLookAndTheAlignment)
{
    // The designed bands belong to the pane themes other than the default.
    CKitPaintManager::SetPaneTheme(kitPaneThemeVisualStudio2003);
    struct Case {
        DWORD align;
        int enabledLook;
        COLORREF band;
    };
    // COLORREF keeps red in the lowest byte, so 0xE99856 is red 0x56, green 0x98 and blue 0xE9.
    // The two centred cases differ in enabledLook alone, which shows the disabled look replacing
    // the alignment's colour.
    for (const Case& c : {Case{SS_LEFT, 1, 0xE99856}, Case{SS_RIGHT, 1, 0xC08080}, Case{SS_CENTER, 1, 0x8080C0},
                          Case{SS_CENTER, 0, 0x8C7F7A}}) {
        ControlHost host;
        ASSERT_TRUE(host.Ok());
        CHeadStatic head;
        head.m_enabledLook = c.enabledLook;
        ASSERT_TRUE(head.Create(u"Band", WS_CHILD | WS_VISIBLE | c.align, CRect(0, 0, 200, 20), host.Wnd(), 1));
        EXPECT_EQ(head.BandColor(), c.band);
        head.Invalidate();
        const Shown shown = ShownPixels(head);
        ASSERT_GT(shown.width, 2);
        // A corner, away from the centred text.
        EXPECT_EQ(shown.At(1, 1), Rgb(c.band)) << c.align << " " << c.enabledLook;
    }
    // The theme outlasts this test, and the next one counts on the default.
    CKitPaintManager::SetPaneTheme(kitPaneThemeOffice2003);
}

TEST(HeadStaticLook, TheDefaultPaneThemeDrawsItFlatWithAnAccentLine)
{
    ControlHost host;
    ASSERT_TRUE(host.Ok());
    CHeadStatic head;
    ASSERT_TRUE(head.Create(u"Band", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), host.Wnd(), 1));
    const Shown shown = ShownPixels(head);
    // Keeps the sampled bottom row apart from row 1.
    ASSERT_GT(shown.height, 4);
    EXPECT_EQ(shown.At(1, 1), Rgb(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(shown.At(1, shown.height - 1), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
}

}  // namespace head_static_test
