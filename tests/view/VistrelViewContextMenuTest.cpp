// CVistrelView: the right-button menus by tool state, where a keyboard
// request opens them, and the chosen command reaching the view.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "platform/windowing/Menu.h"

#include <vector>

namespace vistrel_view_context_menu_test {

using doctest::Shape;
using viewtest::ViewFixture;

class ContextMenuTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        previous = VsSetPopupMenuHook([this](const VsPopupMenuRequest& request) -> UINT {
            shown.push_back(request);
            std::vector<UINT> ids;
            for (int i = 0; i < GetMenuItemCount(request.menu); ++i)
                ids.push_back(GetMenuItemID(request.menu, i));
            items.push_back(ids);
            return answer;
        });
    }
    void TearDown() override
    {
        VsSetPopupMenuHook(previous);
        ViewFixture::TearDown();
    }
    void RightClick(CPoint screen)
    {
        view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(screen.x, screen.y));
    }
    VsPopupMenuHook previous;
    std::vector<VsPopupMenuRequest> shown;
    std::vector<std::vector<UINT>> items;
    UINT answer = 0;
};

TEST_F(ContextMenuTest, TheMenuFollowsTheToolModeAndAFrameFileObject)
{
    struct Case {
        int toolMode;
        int frameFile;
        // The first entry of the menu shown; 0 for no menu.
        UINT first;
        size_t count;
    };
    const Case cases[] = {
        {0, 0, 57634, 31},  // 107 "Object", with the effect and tracing entries and "Advanced Properties..."
        {5, 0, 33026, 5},   // 382 "Node"
        {13, 0, 32980, 6},  // 188 "Texture"
        {29, 0, 32999, 4},  // 189 "Perspective"
        {5, 3, 33356, 7},   // 747 whatever the tool
        {1, 0, 0, 0},       // zoom, curve and poly-line use the right button themselves
        {8, 0, 0, 0},
        {32, 0, 0, 0},
    };
    CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    view->SetCurrentObject(object);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolMode);
        shown.clear();
        items.clear();
        ViewTestAccess(*view).SetToolMode(c.toolMode);
        object->FBFID = c.frameFile;
        RightClick(CPoint(200, 200));
        if (!c.first) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].front(), c.first);
        EXPECT_EQ(items[0].size(), c.count);
        EXPECT_EQ(shown[0].point.x, 200);
        EXPECT_EQ(shown[0].point.y, 200);
    }
}

TEST_F(ContextMenuTest, AKeyboardRequestOpensFivePixelsInsideTheClientArea)
{
    RightClick(CPoint(-1, -1));
    ASSERT_EQ(shown.size(), 1u);
    CPoint origin(0, 0);
    view->ClientToScreen(&origin);
    EXPECT_EQ(shown[0].point.x, origin.x + 5);
    EXPECT_EQ(shown[0].point.y, origin.y + 5);
}

TEST_F(ContextMenuTest, ARightButtonUsedByAToolShowsNoMenuOnce)
{
    ViewTestAccess(*view).SetRightButtonUsed(1);
    RightClick(CPoint(10, 10));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ViewTestAccess(*view).RightButtonUsed(), 0);
    RightClick(CPoint(10, 10));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ContextMenuTest, HorizontalFromTheMenuFlipsTheCurrentObject)
{
    CDrawObject* object = Add(Shape(100, 100, 50, 40, RGB(255, 0, 0)));
    view->SetCurrentObject(object);
    const size_t before = doc->UndoList.size();
    answer = 32861;
    RightClick(CPoint(150, 150));
    // The flip goes through the main window's routing and takes its snapshot.
    EXPECT_EQ(doc->UndoList.size(), before + 1);
}

}  // namespace vistrel_view_context_menu_test
