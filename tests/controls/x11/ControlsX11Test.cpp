// The sliders, the pop-up slider, the in-place list and the colour strip
// with real pointer and keys through the X server.
#include "controls/ColorSelect.h"
#include "controls/InPlaceComboBox.h"
#include "controls/SliderControl.h"
#include "controls/SliderEx.h"

#include "controls/ControlHost.h"

#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

namespace controls_x11_test {

class ControlsX11 : public ::testing::Test {
protected:
    // Real keys go to the active window and real clicks to screen positions, so each test may
    // start only once the host is active and has reached its final place.
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(host.m_hWnd)));
        ASSERT_TRUE(VsXTestWaitPlaced(host.m_hWnd));
    }
    // The pointer is driven in screen coordinates, while the tests name points in a control's
    // client area.
    POINT Screen(const CWnd& wnd, int x, int y) const
    {
        CPoint p(x, y);
        wnd.ClientToScreen(&p);
        return POINT{p.x, p.y};
    }
    // Returns the low words of wParam, where the scroll messages carry their code, in the order
    // the host heard them.
    std::vector<int> Codes(UINT message) const
    {
        std::vector<int> codes;
        for (const RecordingHost::Heard& h : host.heard)
            if (h.message == message) codes.push_back(LOWORD(h.wParam));
        return codes;
    }
    // Only the messages listed here are looked for, so an empty record means that none of them
    // came.
    RecordingHost host{{WM_HSCROLL, WM_VSCROLL, WM_SLIDER_POPUP_END, WM_INPLACE_LIST_END}};
};

TEST_F(ControlsX11, ASliderFollowsADragAndItsKeys)
{
    CSliderEx slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 278, 38), &host, 1042));
    VsTestPumpMessages(50);
    // The drag covers 134 - 6 = 128 pixels and must give position 128: one step a pixel, counted
    // from x = 6.
    ASSERT_TRUE(VsXTestDrag(Screen(slider, 6, 20), Screen(slider, 134, 20)));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !Codes(WM_HSCROLL).empty() && Codes(WM_HSCROLL).back() == 8; }));
    EXPECT_EQ(slider.m_nPos, 128);
    const std::vector<int> dragged = Codes(WM_HSCROLL);
    // The closing code 8 must come once, at the release; a second one would tell the owner that
    // another change had ended.
    EXPECT_EQ(std::count(dragged.begin(), dragged.end(), 8), 1);
    EXPECT_EQ(dragged.front(), 5);

    // Emptied so that the count of two below belongs to the key alone and not to the drag before
    // it.
    host.heard.clear();
    ASSERT_TRUE(VsXTestKey(VK_PRIOR));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Codes(WM_HSCROLL).size() >= 2; }));
    // Page Up takes ten off: 128 - 10 = 118.
    EXPECT_EQ(slider.m_nPos, 118);
    EXPECT_EQ(Codes(WM_HSCROLL), (std::vector<int>{2, 8}));
    slider.SetPos(0);
    // Cleared after SetPos, so anything the call might send is not counted with the key.
    host.heard.clear();
    ASSERT_TRUE(VsXTestKey(VK_LEFT));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Codes(WM_HSCROLL).size() >= 2; }));
    // The position wraps round: one step left of 0 is 255.
    EXPECT_EQ(slider.m_nPos, 255);
}

TEST_F(ControlsX11, APopUpSliderHoldsThePointerFromPressToReleaseAndWritesItsBuddy)
{
    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 120, 80, 140), &host, 1010));
    CSliderControl button;
    ASSERT_TRUE(button.Create(CRect(80, 120, 90, 140), &host, 1011));
    button.SetBuddy(&buddy, 10.0, 100.0, TRUE);
    // 55 is the middle of 10 to 100, which leaves room to move the value up.
    buddy.SetWindowText(u"55");
    VsTestPumpMessages(50);
    const POINT press = Screen(button, button.m_rcButton.Width() / 2, 10);
    ASSERT_TRUE(VsXTestMovePointer(press));
    ASSERT_TRUE(VsXTestButton(1, true));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return button.Popup() != nullptr; }));
    // Only the handle is kept, because the pop-up is gone after the release and IsWindow can still
    // be asked about it.
    const HWND popup = button.Popup()->m_hWnd;
    ASSERT_TRUE(VsXTestWaitMapped(VsXTestWindowOf(popup)));
    // Up by 30 pixels: 30 percent more of 10..100.
    for (int dy = 1; dy <= 30; ++dy) {
        ASSERT_TRUE(VsXTestMovePointer(POINT{press.x, press.y - dy}));
        VsTestPumpMessages(5);
    }
    // The range is 90 wide, so 30 percent is 27 and the buddy goes from 55 to 82.
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        CString text;
        buddy.GetWindowText(text);
        return text == CString(u"82");
    }));
    // Far beyond the pop-up, the pointer is still its own.
    ASSERT_TRUE(VsXTestMovePointer(POINT{press.x + 200, press.y - 400}));
    // 400 pixels up would lead far past the end, so the value stops at the top of the range.
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        CString text;
        buddy.GetWindowText(text);
        return text == CString(u"100");
    }));
    ASSERT_TRUE(VsXTestButton(1, false));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !host.heard.empty(); }));
    EXPECT_EQ(host.heard[0].message, WM_SLIDER_POPUP_END);
    // The closing message names the control by its number, which lets an owner with several of
    // them tell which has ended.
    EXPECT_EQ(host.heard[0].lParam, 1011);
    EXPECT_TRUE(VsXTestWaitUntil([&] { return !IsWindow(popup); }));
}

TEST_F(ControlsX11, TheInPlaceListDropsAndEscapeEndsItWithoutAWord)
{
    CStringArray entries;
    entries.Add(u"Normal");
    entries.Add(u"Multiply");
    entries.Add(u"Screen");
    host.SetFocus();
    auto* combo = new CInPlaceComboBox(&host, CRect(10, 60, 200, 80), entries, 1);
    // The handle is taken while the list is open; once it has ended, the object is not touched
    // again and only its window is asked about.
    const HWND hwnd = combo->m_hWnd;
    // Keys sent before the list is down and holds the pointer could go elsewhere, so both are
    // waited for.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return combo->GetDroppedState() && VsXTestPointerGrabbed(); }));
    ASSERT_TRUE(VsXTestKey(VK_DOWN));
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !IsWindow(hwnd); }));
    // Gives a late end message time to arrive before the record is expected to be empty.
    VsTestPumpMessages(50);
    EXPECT_TRUE(host.heard.empty());

    // Enter in the open list takes the entry under the keyboard.
    auto* again = new CInPlaceComboBox(&host, CRect(10, 60, 200, 80), entries, 0);
    const HWND second = again->m_hWnd;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return again->GetDroppedState() && VsXTestPointerGrabbed(); }));
    // This list opens on entry 0, so one step down gives entry 1, the number that lParam reports.
    ASSERT_TRUE(VsXTestKey(VK_DOWN));
    ASSERT_TRUE(VsXTestKey(VK_RETURN));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !IsWindow(second); }));
    ASSERT_EQ(host.heard.size(), 1u);
    EXPECT_EQ(host.heard[0].message, WM_INPLACE_LIST_END);
    EXPECT_EQ(host.heard[0].lParam, 1);
}

TEST_F(ControlsX11, ADragOverTheColourStripPicksTheFieldsColourAtTheRelease)
{
    CColorSelect strip;
    ASSERT_TRUE(strip.Create(WS_CHILD | WS_VISIBLE, CRect(10, 160, 210, 200), &host, 1205));
    strip.LayoutSwatch();
    // Asks the strip to report while the drag is still going on; the count of code 4 below depends
    // on it.
    strip.m_bNotifyPicking = 1;
    VsTestPumpMessages(50);
    ASSERT_TRUE(VsXTestDrag(Screen(strip, 40, 10), Screen(strip, 150, 25)));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !Codes(WM_VSCROLL).empty() && Codes(WM_VSCROLL).back() == 8; }));
    // The expected colour is computed for the release point in the strip's own size, 210 - 10 =
    // 200 by 200 - 160 = 40.
    EXPECT_EQ(strip.m_crPrimary, CColorSelect::FieldColor(CPoint(150, 25), 200, 40));
    const std::vector<int> codes = Codes(WM_VSCROLL);
    EXPECT_GE(std::count(codes.begin(), codes.end(), 4), 2);
    // What the screen shows there is the colour picked.
    std::vector<DWORD> pixels;
    const POINT at = Screen(strip, 150, 25);
    // Right and bottom are exclusive, so this grabs a single pixel.
    ASSERT_TRUE(VsXTestGrabScreen(RECT{at.x, at.y, at.x + 1, at.y + 1}, pixels));
    // The top byte is masked off because it is not part of the colour.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, Rgb(strip.m_crPrimary));
}

}  // namespace controls_x11_test
