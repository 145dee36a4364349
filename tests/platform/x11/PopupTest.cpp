/*
 * Opens a pop-up next to a button rectangle on a running X server, then checks where it lands,
 * that it receives keys, and that Escape or a click outside closes it. The fixture first waits
 * until the frame is active and placed, then creates the pop-up hidden with the frame as its
 * owner. Both tests open it through OpenAtTheRightEdge and finish by polling ClosesWithin.
 */
#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include "platform/x11/InputLogWnd.h"

namespace popup_test {

class Popups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        m_work = VsXTestWorkArea();
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400, nullptr,
                                     nullptr));
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(m_frame.GetSafeHwnd())));
        ASSERT_TRUE(VsXTestWaitPlaced(m_frame.GetSafeHwnd()));
        ASSERT_TRUE(m_popup.CreateEx(0, nullptr, u"popup", WS_POPUP | WS_BORDER, 0, 0, 200, 150, m_frame.GetSafeHwnd(),
                                     nullptr));
    }
    void TearDown() override
    {
        m_popup.DestroyWindow();
        m_frame.DestroyWindow();
    }

    // Opens the pop-up from a button at the right edge of the screen.
    void OpenAtTheRightEdge()
    {
        // The button is 30 wide and touches the right edge, so a 200-wide pop-up starting at its
        // left side would run 170 past the work area. Its top is expected at 322, the button's
        // bottom.
        const RECT button{m_work.right - 30, 300, m_work.right, 322};
        ASSERT_TRUE(VsShowPopupWindow(m_popup.GetSafeHwnd(), button));
        const VsXWindow x = VsXTestWindowOf(m_popup.GetSafeHwnd());
        ASSERT_TRUE(VsXTestWaitMapped(x));
        // An open pop-up holds the pointer, so a click outside comes to it.
        ASSERT_TRUE(VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }));
        RECT r{};
        ASSERT_TRUE(VsXTestWindowRect(x, r));
        // Flipped left: it ends where the button ends, on the screen.
        EXPECT_EQ(r.right, m_work.right);
        EXPECT_EQ(r.left, m_work.right - 200);
        EXPECT_EQ(r.top, 322);
        EXPECT_TRUE(m_popup.IsWindowVisible());
    }

    // The toolkit must report the window hidden before the server's map state is read, since that
    // state is read once, without a wait. The limit applies to each of the two waits, so a call
    // may take twice as long.
    bool ClosesWithin(DWORD milliseconds = 3000)
    {
        return VsXTestWaitUntil([&] { return !m_popup.IsWindowVisible(); }, milliseconds) &&
               !VsXTestIsMapped(VsXTestWindowOf(m_popup.GetSafeHwnd())) &&
               VsXTestWaitUntil([] { return !VsXTestPointerGrabbed(); }, milliseconds);
    }

    RECT m_work{};
    CInputLogWnd m_frame;
    CInputLogWnd m_popup;
};

TEST_F(Popups, TakesTheKeysAndEscapeClosesIt)
{
    OpenAtTheRightEdge();
    ASSERT_TRUE(VsXTestKey('Q'));
    EXPECT_TRUE(m_popup.WaitFor("key 81"));
    ASSERT_TRUE(VsXTestKey(VK_ESCAPE));
    EXPECT_TRUE(ClosesWithin());
}

TEST_F(Popups, ClickOutsideClosesItAndOpensAgain)
{
    // The second round opens the same window again, so closing must hide it and not destroy it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        OpenAtTheRightEdge();
        CPoint outside(50, 50);
        m_frame.ClientToScreen(&outside);
        ASSERT_TRUE(VsXTestClick(POINT{outside.x, outside.y}));
        EXPECT_TRUE(ClosesWithin());
    }
}

}  // namespace popup_test
