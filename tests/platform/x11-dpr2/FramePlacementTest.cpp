// A captioned frame window, as the program's main window, on a screen of two
// pixels per unit under a window manager: it is mapped, ends up where it was
// put (in units, the manager's frame included) and stays there. The manager's
// one-pixel border puts the window's inside at an odd pixel, half a unit,
// which the toolkit's place rounds.

#include <gtest/gtest.h>

#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <cstdlib>

namespace frame_placement_test {

struct Placed {
    RECT server{};  // the manager's frame on the screen, in pixels
    RECT units{};   // GetWindowRect
};

bool ReadPlace(CWnd& wnd, Placed& place)
{
    wnd.GetWindowRect(&place.units);
    return VsXTestFrameRect(VsXTestWindowOf(wnd.GetSafeHwnd()), place.server);
}

TEST(FramePlacement, AFrameIsMappedPlacedWhereItWasPutAndKeepsItsPlace)
{
    ASSERT_TRUE(VsXTestAvailable());
    CWnd frame;
    // Placed before it is shown, as a restored main window is; then moved
    // while on the screen.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"frame", WS_OVERLAPPEDWINDOW, 150, 120, 300, 200, nullptr, nullptr));
    frame.ShowWindow(SW_SHOW);
    const struct {
        int x, y;
    } places[] = {{150, 120}, {201, 99}};
    for (const auto& at : places) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        if (at.x != 150)
            frame.MoveWindow(at.x, at.y, 300, 200, TRUE);
        ASSERT_TRUE(VsXTestWaitMapped(VsXTestWindowOf(frame.GetSafeHwnd())));
        ASSERT_TRUE(VsXTestWaitPlaced(frame.GetSafeHwnd()));
        // The manager's border is one pixel, half a unit, which the toolkit
        // rounds when it moves a frame on the screen: within a pixel.
        // Placed before it showed (the first window of the run, so the
        // manager was asked for its frame) and moved and sized on the screen,
        // the size set is the whole window's, the manager's frame included,
        // on the screen as the program reads it back: the frame's borders of
        // one pixel are half a unit each, not a unit.
        Placed first;
        ASSERT_TRUE(VsXTestWaitUntil([&] {
            return ReadPlace(frame, first) && std::abs(first.server.left - at.x * 2) <= 1 &&
                   std::abs(first.server.top - at.y * 2) <= 1 &&
                   std::abs(first.server.right - first.server.left - 600) <= 1 &&
                   std::abs(first.server.bottom - first.server.top - 400) <= 1;
        })) << first.server.left << "," << first.server.top << " " << first.server.right - first.server.left << "x"
            << first.server.bottom - first.server.top;
        EXPECT_EQ(first.units.left, at.x);
        EXPECT_EQ(first.units.top, at.y);
        EXPECT_EQ(first.units.right - first.units.left, 300);
        EXPECT_EQ(first.units.bottom - first.units.top, 200);

        // Nothing moves it afterwards.
        VsXTestWaitUntil([] { return false; }, 800);
        Placed later;
        ASSERT_TRUE(ReadPlace(frame, later));
        EXPECT_EQ(later.server.left, first.server.left);
        EXPECT_EQ(later.server.top, first.server.top);
        EXPECT_EQ(later.units.left, first.units.left);
        EXPECT_EQ(later.units.top, first.units.top);
        EXPECT_TRUE(VsXTestIsMapped(VsXTestWindowOf(frame.GetSafeHwnd())));
    }
    frame.DestroyWindow();
}

}  // namespace frame_placement_test
