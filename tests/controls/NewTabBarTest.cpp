// The styles pane's tab bar: its row layout over measured widths, its
// selection calls, and the parent's notice after a real click.
#include "controls/NewTabBar.h"

#include "ControlHost.h"

#include "platform/testsupport/DesktopLook.h"
#include "platform/uikit/KitTheme.h"

#include <gtest/gtest.h>

namespace new_tab_bar_test {

// Half a row's height: the layout makes each tab 2h high and 2h wider than its text, so 30 of text
// gives a tab of 50.
constexpr int h = 10;

// Runs LayoutTabs on plain numbers, with no window or font, so each row break can be worked out by
// hand. With W = 200, three tabs of 50 end at 150. A fourth would end at 200, which is 219 once
// the 2h drawing offset less a pixel is added, so it starts a new row. Ten tabs then fall as 3 + 3
// + 3 + 1, and each full row's last tab is stretched to 179.
TEST(NewTabBarLayout, RowsGapsAndBreaks)
{
    struct Case {
        const char* what;
        std::vector<int> widths;
        // Runs parallel to widths, one kind per tab.
        std::vector<UINT> kinds;
        int W;
        int rows;
        // Indexes of tabs that end a full row (stretched to W - 2h - 1).
        std::vector<int> rowEnds;
        // Indexes of tabs that start a row at x = 0.
        std::vector<int> rowStarts;
    };
    const std::vector<UINT> plain(10, 0);
    const Case cases[] = {
        {"ten tabs in a narrow bar", std::vector<int>(10, 30), plain, 200, 4, {2, 5, 8}, {0, 3, 6, 9}},
        {"ten tabs in a wide bar", std::vector<int>(10, 30), plain, 600, 1, {}, {0}},
        {"a break after kind 1001 with less than twice its text left",
         {30, 30, 60, 30},
         {0, 0, 1001, 0},
         260,
         2,
         {},
         {0, 3}},
        {"no break after kind 1001 with room left", {30, 30, 60, 30}, {0, 0, 1001, 0}, 600, 1, {}, {0}},
        // Drawn 2h further right, the third tab would pass the edge by 5 pixels.
        {"a tab that would be cut off at the edge starts a row", {40, 40, 40}, {2, 2, 2}, 195, 2, {1}, {0, 2}},
    };
    // In the 260 case the tabs end at 50, 100 and, after a gap of 10, 190. The last would end at
    // 240 and still fit (240 + 19 = 259), so only the rule for kind 1001 moves it down: 70 are
    // left, less than 2 * 60. At 600, 410 are left and the row goes on.
    for (const Case& c : cases) {
        int rows = 0;
        const std::vector<CRect> r = CNewTabBar::LayoutTabs(c.widths, c.kinds, c.W, h, true, rows);
        // Must stop the test on failure, since the checks below index r by tab and call back().
        ASSERT_EQ(r.size(), c.widths.size()) << c.what;
        EXPECT_EQ(rows, c.rows) << c.what;
        // The last tab lies in the bottom row, so this also shows that rows stack with no space
        // between them.
        EXPECT_EQ(r.back().bottom, rows * 2 * h) << c.what;
        for (int i : c.rowEnds)
            EXPECT_EQ(r[i].right, c.W - 2 * h - 1) << c.what << " tab " << i;
        for (int i : c.rowStarts)
            EXPECT_EQ(r[i].left, 0) << c.what << " tab " << i;
        for (size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].Height(), 2 * h) << c.what;
            // Drawn 2h to the right, less a pixel, inside the bar.
            EXPECT_LE(r[i].right + 2 * h - 1, c.W) << c.what << " tab " << i;
        }
    }
}

TEST(NewTabBarLayout, AGapOfHStandsBeforeAKindOf100OrMore)
{
    int rows = 0;
    // The bar is wide enough to rule out a break, leaving 0-50, 60-120 and 120-170: the gap comes
    // before the 1001 tab, not after it.
    const std::vector<CRect> r = CNewTabBar::LayoutTabs({30, 40, 30}, {0, 1001, 0}, 1000, h, true, rows);
    EXPECT_EQ(r[0], CRect(0, 0, 30 + 2 * h, 2 * h));
    EXPECT_EQ(r[1].left, r[0].right + h);
    EXPECT_EQ(r[1].Width(), 40 + 2 * h);
    EXPECT_EQ(r[2].left, r[1].right);
}

TEST(NewTabBarColors, KindsReadTheirCodesDifferently)
{
    // The constants are COLORREFs, with blue in the high byte and red in the low one: 0xD38B48 is
    // red 0x48, green 0x8B, blue 0xD3.
    struct Case {
        UINT kind;
        COLORREF selectedBottom, lightSelected;
    };
    // 1001: red body, neutral outline; 101: red both ways; 2 green; 4 yellow.
    const Case cases[] = {{0, 0xD38B48, 0xECA56A},    {1001, 0x807EC4, 0xECA56A}, {101, 0x807EC4, 0x8C8FE7},
                          {2, 0x80C47E, 0x8CE78F},    {4, 0x81AAC3, 0x8CC5E2},    {3, 0x807EC4, 0x8C8FE7}};
    for (const Case& c : cases) {
        COLORREF top = 0, bottom = 0;
        CNewTabBar::BodyColors(c.kind, 0, true, top, bottom);
        EXPECT_EQ(bottom, c.selectedBottom) << c.kind;
        EXPECT_EQ(CNewTabBar::LightLineColor(c.kind, true), c.lightSelected) << c.kind;
        EXPECT_EQ(CNewTabBar::LightLineColor(c.kind, false), 0xB0A39FU) << c.kind;
    }
    // The palette kind: the tab's index picks the colour; unselected it is a darker blend.
    COLORREF top = 0, bottom = 0;
    // Index 15 yields the same base colour that the unselected blend for index 1 starts from
    // below.
    CNewTabBar::BodyColors(12, 15, true, top, bottom);
    EXPECT_EQ(bottom, 0x75DBFFU);
    CNewTabBar::BodyColors(12, 1, false, top, bottom);
    // In whole-number division this comes to red 17150 / 100 = 171, green 172 and blue 156; the
    // top's red is then (171 * 20 + 20450) / 100 = 238.
    EXPECT_EQ(bottom, RGB((0xFF * 30 + 9500) / 100, (0xDB * 30 + 10690) / 100, (0x75 + 403) * 30 / 100));
    EXPECT_EQ(GetRValue(top), (GetRValue(bottom) * 20 + 20450) / 100);
}

class NewTabBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(bar.Create(&host, 0, 10110));
        bar.m_wrap = 1;
        bar.m_orientation = 2;
    }
    // Ids are not all equal to indexes: Lights is index 4 with id 5, Style is index 5 with id 4.
    // Tests that mix the two up fail there.
    void AddStylesTabs()
    {
        const struct {
            const char16_t* text;
            UINT id, kind;
        } tabs[] = {{u"Color", 0, 0},  {u"Transp", 1, 0},  {u"Bevel", 2, 0}, {u"Effect", 3, 0},
                    {u"Lights", 5, 0}, {u"Style", 4, 0},   {u"Global Paint Style", 6, 1001},
                    {u"Arrows", 7, 2}, {u"Objects", 8, 2}, {u"Misc", 9, 2}};
        for (const auto& t : tabs)
            bar.AddTab(t.text, t.id, t.kind, -1);
    }
    // Lays the bar out as the pane's size handler does.
    void Place(int width)
    {
        // The layout has to come first, because the bar's height follows from the number of rows
        // this width gives.
        bar.RecalcLayout(width);
        bar.MoveWindow(0, 0, width, bar.GetBarHeight());
        VsTestPumpMessages();
    }
    // GetTabRect gives layout coordinates, while the tab is drawn 2h further right; mouse input
    // has to aim at the drawn place.
    CPoint TabCentre(int index) const
    {
        const CRect r = bar.GetTabRect(index);
        return CPoint(r.CenterPoint().x + 2 * bar.GetTabHeight(), r.CenterPoint().y);
    }
    // Declared before the bar so that it is destroyed after it, as the bar is created with this
    // host as its parent.
    RecordingHost host{{WM_HSCROLL}};
    CNewTabBar bar;
};

TEST_F(NewTabBarTest, TheStylesTabsWrapInANarrowPaneAndTheBarIsAsHighAsItsRows)
{
    AddStylesTabs();
    Place(220);
    const int tabHeight = 2 * bar.GetTabHeight();
    EXPECT_GT(bar.GetTabHeight(), 0);
    // Text widths depend on the font, so only a lower bound on the rows is checked.
    EXPECT_GE(bar.GetRows(), 3);
    EXPECT_EQ(bar.GetBarHeight(), bar.GetRows() * tabHeight);
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_EQ(client.Height(), bar.GetBarHeight());
    // In the default theme the bar is flat in the desktop's colours, the
    // chosen tab its one accent; another theme keeps the designed band.
    bar.SetCurSel(0);
    Shown shown = ShownPixels(bar);
    EXPECT_EQ(shown.At(shown.width / 2, shown.height - 1), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    const CRect first = bar.GetTabRect(0);
    EXPECT_EQ(shown.At(first.left + 2 * bar.GetTabHeight() + 4, first.bottom - 1), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(shown.At(first.left + 2 * bar.GetTabHeight() + 4, first.top + 2), Rgb(GetSysColor(COLOR_WINDOW)));
    CKitPaintManager::SetInterfaceTheme(kitThemeOfficeXP);
    bar.Invalidate();
    shown = ShownPixels(bar);
    // The theme is shared beyond this bar, so it is put back for later tests; the pixels were
    // already captured.
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2003);
    EXPECT_EQ(shown.At(shown.width / 2, shown.height - 1), Rgb(CNewTabBar::kBand));
}

TEST_F(NewTabBarTest, OnADarkPaletteNoTabStaysLight)
{
    AddStylesTabs();
    Place(220);
    VsTestUseDarkPalette();
    for (int theme : {kitThemeOffice2003, kitThemeOfficeXP}) {
        CKitPaintManager::SetInterfaceTheme(theme);
        bar.Invalidate();
        const Shown shown = ShownPixels(bar);
        int light = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const COLORREF c = shown.At(x, y);
                // Counts a pixel whose channels average above 180: grey 181 sums to 543 and
                // counts, grey 180 sums to 540 and does not.
                light += GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 180;
            }
        // Text may be light; surfaces may not.
        EXPECT_LT(light, shown.width * shown.height / 10) << theme;
    }
    // The checks above are EXPECTs, which do not leave the test, so a failure still reaches this
    // restoring of theme and palette.
    CKitPaintManager::SetInterfaceTheme(kitThemeOffice2003);
    VsTestRestorePalette();
}

TEST_F(NewTabBarTest, SelectionCallsIgnoreWhatNoTabIs)
{
    EXPECT_EQ(bar.GetCurSelId(), -1);
    AddStylesTabs();
    bar.SetCurSel(4);
    EXPECT_EQ(bar.GetCurSelId(), 5);
    // The two nearest invalid indexes, one on each side of the valid range.
    for (int index : {-1, bar.GetTabCount()}) {
        bar.SetCurSel(index);
        EXPECT_EQ(bar.GetCurSel(), 4) << index;
    }
    bar.SelectById(77, TRUE);
    EXPECT_EQ(bar.GetCurSel(), 4);
    bar.SelectById(6, FALSE);
    EXPECT_EQ(bar.GetCurSel(), 6);
    // Pumping first gives any posted notice the chance to arrive, so the empty list covers all the
    // calls above, including the unknown id passed with TRUE.
    VsTestPumpMessages();
    EXPECT_TRUE(host.heard.empty());
    bar.SelectById(9, TRUE);
    VsTestPumpMessages();
    ASSERT_EQ(host.heard.size(), 1u);
    // The id sits in the high word and the scroll code in the low word: id 9 gives 0x00090008.
    EXPECT_EQ(host.heard[0].wParam, static_cast<WPARAM>((9u << 16) | SB_ENDSCROLL));
}

TEST_F(NewTabBarTest, AClickSelectsOnPressAndTellsTheParentOnRelease)
{
    AddStylesTabs();
    Place(900);
    // A single row is required so that the gap before tab 6 exists; a tab that starts a row sits
    // at x = 0.
    ASSERT_EQ(bar.GetRows(), 1);
    const CPoint paint = TabCentre(6);
    VsTestMouse(bar.m_hWnd, WM_LBUTTONDOWN, paint);
    VsTestPumpMessages();
    EXPECT_EQ(bar.GetCurSel(), 6);
    EXPECT_TRUE(host.heard.empty());
    VsTestMouse(bar.m_hWnd, WM_LBUTTONUP, paint);
    VsTestPumpMessages();
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].wParam, static_cast<WPARAM>((6u << 16) | SB_ENDSCROLL));
    EXPECT_EQ(host.heard[0].lParam, reinterpret_cast<LPARAM>(bar.m_hWnd));

    // The gap before "Global Paint Style" is no tab.
    host.heard.clear();
    const CRect gps = bar.GetTabRect(6);
    // The gap is h wide and ends at the tab's left edge, so its middle is h / 2 before that edge,
    // plus the 2h drawing offset. With h = 10 that is left + 15.
    VsTestClick(bar.m_hWnd, CPoint(gps.left - bar.GetTabHeight() / 2 + 2 * bar.GetTabHeight(), gps.CenterPoint().y));
    VsTestPumpMessages();
    EXPECT_TRUE(host.heard.empty());
    EXPECT_EQ(bar.GetCurSel(), 6);
}

}  // namespace new_tab_bar_test
