// Minimising a top-level window under a window manager: the manager takes it
// off the screen (WM_STATE IconicState, unmapped) and the window says it is
// iconic; restoring brings it back as it was.

#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>

namespace minimise_x11_test {

constexpr unsigned long kNormalState = 1;
constexpr unsigned long kIconicState = 3;

unsigned long WmState(VsXWindow window)
{
    const std::vector<unsigned long> state = VsXTestProperty(window, "WM_STATE");
    return state.empty() ? 0 : state[0];
}

TEST(MinimiseX11Test, AMinimisedWindowLeavesTheScreenAndRestoresAsItWas)
{
    ASSERT_TRUE(VsXTestAvailable());
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"Minimise me", WS_OVERLAPPEDWINDOW, 60, 60, 300, 200, nullptr, nullptr));
    window.ShowWindow(SW_SHOW);
    ASSERT_TRUE(VsXTestWaitPlaced(window.m_hWnd));
    const VsXWindow x = VsXTestWindowOf(window.m_hWnd);
    ASSERT_NE(x, 0u);
    // The window manager lists the window among its clients a moment after mapping it.
    if (!VsXTestWaitUntil([&] {
            const std::vector<VsXWindow> clients = VsXTestClientWindows();
            return std::find(clients.begin(), clients.end(), x) != clients.end();
        }, 2000))
        GTEST_SKIP() << "no window manager keeps the window: nobody to minimise it";
    ASSERT_TRUE(VsXTestWaitUntil([&] { return WmState(x) == kNormalState; }));
    RECT before{};
    ASSERT_TRUE(VsXTestWindowRect(x, before));

    for (const int command : {SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_MINIMIZE}) {
        window.ShowWindow(command);
        EXPECT_TRUE(VsXTestWaitUntil([&] { return WmState(x) == kIconicState && !VsXTestIsMapped(x); }))
            << command << ": the window manager did not take the window off the screen; WM_STATE " << WmState(x) << " mapped " << VsXTestIsMapped(x) << " iconic " << window.IsIconic();
        EXPECT_TRUE(window.IsIconic()) << command;
        EXPECT_TRUE(window.IsWindowVisible()) << command << ": a minimised window stays visible to the program";

        window.ShowWindow(SW_RESTORE);
        EXPECT_TRUE(VsXTestWaitUntil([&] { return WmState(x) == kNormalState && VsXTestIsMapped(x); })) << command;
        EXPECT_TRUE(VsXTestWaitUntil([&] { return !window.IsIconic(); })) << command;
        // Restoring activates it: the window manager has done so before it is
        // minimised again, and the program has heard of the map (it asks for
        // the activation only then).
        EXPECT_TRUE(VsXTestWaitActive(x)) << command;
        EXPECT_TRUE(VsXTestWaitPlaced(window.m_hWnd)) << command;
        // Where it was (the window manager may place it again a moment after mapping it).
        RECT after{};
        EXPECT_TRUE(VsXTestWaitUntil([&] {
            return VsXTestWindowRect(x, after) && after.left == before.left && after.top == before.top &&
                   after.right == before.right && after.bottom == before.bottom;
        })) << command << ": at " << after.left << "," << after.top << " (was " << before.left << "," << before.top << ")";
    }
    window.DestroyWindow();
}

}  // namespace minimise_x11_test
