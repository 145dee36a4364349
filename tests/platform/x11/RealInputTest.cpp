/*
 * Sends pointer and key events through the X server to toolkit windows and reads back what
 * arrives, what geometry results and what is shown on the screen. The first test waits until its
 * window is mapped, active and placed before it clicks, because coordinates turned into screen
 * positions earlier could go stale. The second paints a plain red window and grabs part of the
 * screen to find that colour.
 */
#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include "platform/x11/InputLogWnd.h"

#include <vector>

namespace real_input_test {

class CRedWnd : public CWnd {
protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 60, 40, RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRedWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(RealInput, ClicksAndKeysReachAManagedWindowThroughTheServer)
{
    ASSERT_TRUE(VsXTestAvailable());
    CInputLogWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 320, 240, nullptr, nullptr));
    const VsXWindow x = VsXTestWindowOf(wnd.GetSafeHwnd());
    ASSERT_TRUE(VsXTestWaitMapped(x));
    ASSERT_TRUE(VsXTestWaitActive(x));
    ASSERT_TRUE(VsXTestWaitPlaced(wnd.GetSafeHwnd()));

    CPoint client(40, 30);
    wnd.ClientToScreen(&client);
    ASSERT_TRUE(VsXTestClick(POINT{client.x, client.y}));
    EXPECT_TRUE(wnd.WaitFor("down 40,30"));
    // Button 3 is the right one in X. The offset of 5 and 6 from client point 40,30 must come back
    // as 45,36.
    ASSERT_TRUE(VsXTestClick(POINT{client.x + 5, client.y + 6}, 3));
    EXPECT_TRUE(wnd.WaitFor("rup 45,36"));

    // With Shift held the character is the capital, 65; without it the key would still be 65 but
    // the character 97.
    ASSERT_TRUE(VsXTestKey('A', kXTestShift));
    EXPECT_TRUE(wnd.WaitFor("key 65"));
    EXPECT_TRUE(wnd.WaitFor("char 65"));

    // What the toolkit says of the window agrees with the server: the window
    // rectangle takes in the frame the window manager drew.
    RECT frame{};
    ASSERT_TRUE(VsXTestFrameRect(x, frame));
    CRect mine;
    wnd.GetWindowRect(&mine);
    EXPECT_EQ((std::vector<LONG>{frame.left, frame.top, frame.right, frame.bottom}),
              (std::vector<LONG>{mine.left, mine.top, mine.right, mine.bottom}));
    RECT inner{};
    ASSERT_TRUE(VsXTestScreenRect(wnd.GetSafeHwnd(), inner));
    EXPECT_LT(frame.top, inner.top);
    wnd.DestroyWindow();
}

TEST(RealInput, ScreenPixelsShowWhatAWindowPainted)
{
    CRedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"red", WS_POPUP | WS_VISIBLE, 300, 300, 60, 40, nullptr, nullptr));
    ASSERT_TRUE(VsXTestWaitMapped(VsXTestWindowOf(wnd.GetSafeHwnd())));
    std::vector<DWORD> pixels;
    EXPECT_TRUE(VsXTestWaitUntil([&] {
        // The grab is 10 by 10, so indexes 0 and 99 are its opposite corners. Painting reaches the
        // screen some time after mapping, hence the polling.
        return VsXTestGrabScreen(RECT{310, 310, 320, 320}, pixels) && pixels[0] == 0xFF0000u && pixels[99] == 0xFF0000u;
    }, 3000));
    wnd.DestroyWindow();
}

}  // namespace real_input_test
