// The canvas's right-button menu under the real pointer and keyboard: a
// right click opens the object menu and its "&Horizontal" flips; the menu
// key opens it at the client's corner; after a double click on a shape the
// node menu opens.

#include "ShownViewFixture.h"

#include "document/DrawingFixture.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Menu.h"

#include <chrono>
#include <thread>
#include <vector>

namespace context_menu_x11_test {

using drawingtest::Shape;
using viewtest::ViewFixture;

// The keyboard's menu key (X keysym Menu).
constexpr unsigned long kMenuKeysym = 0xFF67;

class ContextMenuX11 : public viewtest::ShownViewFixture {
protected:
    void Settle() { VsTestPumpMessages(150); }
    // Records the menus the view asks for and answers none of them.
    void RecordMenus()
    {
        previous = VsSetPopupMenuHook([this](const VsPopupMenuRequest& request) -> UINT {
            points.push_back(request.point);
            firstItems.push_back(GetMenuItemID(request.menu, 0));
            return 0;
        });
        recording = true;
    }
    void TearDown() override
    {
        if (recording)
            VsSetPopupMenuHook(previous);
        ViewFixture::TearDown();
    }
    VsPopupMenuHook previous;
    bool recording = false;
    std::vector<POINT> points;
    std::vector<UINT> firstItems;
};

TEST_F(ContextMenuX11, ARightClickOpensTheObjectMenuAndHorizontalFlips)
{
    CDrawObject* a = Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(220, 100, 60, 40, RGB(0, 0, 255)));
    view->SelectObjects({a, b});
    view->Invalidate(TRUE);
    Settle();
    const double aLeft = a->Box.LeftD;
    // The menu runs modally on this thread; the user's keys come from
    // another. The user waits for the menu to show rather than probing the
    // pointer grab, which would race with the menu's own grab.
    std::thread user([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        VsXTestKeysym('f');
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestKeysym('h');
        // A menu still open would hold this thread's test: Escape closes it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        VsXTestKey(VK_ESCAPE);
        VsXTestKey(VK_ESCAPE);
    });
    ASSERT_TRUE(VsXTestClick(Screen(CPoint(300, 300)), 3));
    VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return a->Box.LeftD != aLeft;
    }, 8000);
    user.join();
    Settle();
    // The two swapped their places across the selection's centre line.
    EXPECT_GT(a->Box.LeftD, b->Box.LeftD);
}

TEST_F(ContextMenuX11, TheMenuKeyOpensItFivePixelsInsideTheClientArea)
{
    RecordMenus();
    // A click on the empty canvas gives the view the keyboard.
    ASSERT_TRUE(VsXTestClick(Screen(CPoint(400, 300))));
    Settle();
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return CWnd::GetFocus() == view;
    }));
    ASSERT_TRUE(VsXTestKeysym(kMenuKeysym));
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return !points.empty();
    }));
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    EXPECT_EQ(points[0].x, origin.x + 5);
    EXPECT_EQ(points[0].y, origin.y + 5);
    EXPECT_EQ(firstItems[0], 57634u);
}

TEST_F(ContextMenuX11, AfterADoubleClickOnAShapeTheNodeMenuOpens)
{
    Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    view->Invalidate(TRUE);
    Settle();
    RecordMenus();
    const POINT on = Screen(CPoint(130, 120));
    ASSERT_TRUE(VsXTestClick(on));
    ASSERT_TRUE(VsXTestClick(on));
    Settle();
    ASSERT_EQ(view->ToolMode(), 5);
    ASSERT_TRUE(VsXTestClick(on, 3));
    ASSERT_TRUE(VsXTestWaitUntil([&] {
        VsTestPumpMessages(20);
        return !firstItems.empty();
    }));
    EXPECT_EQ(firstItems[0], 33026u);
}

}  // namespace context_menu_x11_test
