// The parameter panel's pop-ups with real pointer and keys through the X
// server: the kit's colour popup and the in-place drop list.
#include "controls/MultiControl.h"

#include "controls/ControlHost.h"

#include "platform/testsupport/XTestInput.h"
#include "platform/uikit/KitColorPopup.h"

#include <gtest/gtest.h>

namespace multi_control_x11_test {

// Opens a parameter panel's pop-ups with real clicks and keys and checks the value the panel ends
// with and the codes its parent hears. Each test fills row 0, asks Row for its rectangle, turns a
// point in it into screen coordinates and clicks there. The pop-up appears some time after the
// click, so the tests wait for it before sending more input. The host records what the panel
// sends, and Codes reduces that to the low words in order of arrival.
class MultiControlX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(host.m_hWnd)));
        ASSERT_TRUE(VsXTestWaitPlaced(host.m_hWnd));
        ASSERT_TRUE(panel.Create(CRect(10, 10, 310, 200), &host));
    }
    POINT Screen(const CWnd& wnd, CPoint p) const
    {
        wnd.ClientToScreen(&p);
        return POINT{p.x, p.y};
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const RecordingHost::Heard& h : host.heard)
            codes.push_back(LOWORD(h.wParam));
        return codes;
    }
    CRect Row(int i)
    {
        // Paints at once and handles pending messages, so that the panel is up to date before a
        // test clicks on it.
        panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        VsTestPumpMessages(20);
        // 300 x 190 is the panel's size from SetUp; the two must change together or the clicks
        // miss the row.
        return panel.Layout(300, 190, 0, [](const CString&, int) { return 0; }).rows[i].rect;
    }
    RecordingHost host{{WM_HSCROLL}};
    CMultiControl panel;
};

TEST_F(MultiControlX11, TheColourPopupTakesASwatchAndEscapeClosesIt)
{
    panel.SetItem(0, u"Colour", RGB(1, 2, 3), 0, 0, 4, RGB(9, 9, 9));
    panel.SetCount(1);
    const CRect row = Row(0);
    const POINT swatch = Screen(panel, CPoint(row.right - 40, row.CenterPoint().y));

    ASSERT_TRUE(VsXTestClick(swatch));
    ASSERT_TRUE(VsXTestWaitUntil([] { return CKitColorPopup::GetOpenPopup() != nullptr; }));
    CKitColorPopup* popup = CKitColorPopup::GetOpenPopup();
    const int pick = 5;
    // The swatch rectangle is in the popup's own coordinates, so the popup, not the panel,
    // converts it to the screen.
    ASSERT_TRUE(VsXTestClick(Screen(*popup, popup->SwatchRect(pick).CenterPoint())));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !Codes().empty(); }));
    EXPECT_EQ(static_cast<COLORREF>(panel.GetValue(0)), CKitColorPopup::SwatchColor(pick));
    // Comparing the whole list also proves that one pick sends one notification.
    EXPECT_EQ(Codes(), std::vector<int>{8});
    EXPECT_TRUE(VsXTestWaitUntil([] { return CKitColorPopup::GetOpenPopup() == nullptr; }));

    // Forgets the first pick's notification, so that the list can show whether Escape sends one.
    host.heard.clear();
    ASSERT_TRUE(VsXTestClick(swatch));
    ASSERT_TRUE(VsXTestWaitUntil([] { return CKitColorPopup::GetOpenPopup() != nullptr; }));
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    EXPECT_TRUE(VsXTestWaitUntil([] { return CKitColorPopup::GetOpenPopup() == nullptr; }));
    // Gives a late notification time to arrive before the test claims there was none.
    VsTestPumpMessages(50);
    EXPECT_EQ(static_cast<COLORREF>(panel.GetValue(0)), CKitColorPopup::SwatchColor(pick));
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MultiControlX11, ADropListPicksAnEntryByKeyboard)
{
    panel.SetItem(0, u"Alpha|Beta|Gamma", 0, 0, 2, 8, 0);
    panel.SetCount(1);
    const CRect row = Row(0);
    ASSERT_TRUE(VsXTestClick(Screen(panel, CPoint(row.left + 20, row.CenterPoint().y))));
    // The in-place list opens over the item with its list shown.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return GetWindow(panel.m_hWnd, GW_CHILD) != nullptr; }));
    // The child window can exist before its list is ready for keys, so its messages are handled
    // first.
    VsTestPumpMessages(100);
    ASSERT_TRUE(VsXTestKey(VK_DOWN));
    ASSERT_TRUE(VsXTestKey(VK_DOWN));
    ASSERT_TRUE(VsXTestKey(VK_RETURN));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !Codes().empty(); }));
    // The list starts at value 0 (Alpha), so two Downs reach index 2 (Gamma).
    EXPECT_EQ(panel.GetValue(0), 2);
    EXPECT_EQ(Codes(), std::vector<int>{8});
}

}  // namespace multi_control_x11_test
