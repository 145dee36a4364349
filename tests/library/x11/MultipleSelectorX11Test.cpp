// The thumbnail grid under a real pointer: dragging the content scrolls it
// with the grab cursor and the spring pulls it back; dragging the selected
// row drops it in front of another row or to the right.
#include "library/MultipleSelector.h"

#include "controls/ControlHost.h"

#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

namespace multiple_selector_x11_test {

class MultipleSelectorX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ASSERT_TRUE(host.Ok());
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(host.m_hWnd)));
        ASSERT_TRUE(VsXTestWaitPlaced(host.m_hWnd));
    }
    void Make(int items, BOOL reorder)
    {
        grid.m_nColumns = 1;
        grid.m_bReorder = reorder;
        ASSERT_TRUE(grid.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 230), &host,
                                CMultipleSelector::kControlId));
        for (int i = 0; i < items; ++i) {
            CString label;
            label.Format(u"Row %d", i);
            grid.AddItem(nullptr, label, u"", label, 100 + i, 0, -1);
        }
        grid.SetSelected(-1);
        grid.UpdateWindow();
        VsTestPumpMessages(50);
    }
    POINT Screen(CPoint p) const
    {
        grid.ClientToScreen(&p);
        return POINT{p.x, p.y};
    }
    CPoint Centre(int position)
    {
        return grid.CellRect(grid.ComputeLayout(), position).CenterPoint();
    }
    std::vector<int> Values()
    {
        VsTestPumpMessages(20);
        std::vector<int> values;
        for (const RecordingHost::Heard& h : host.heard)
            if (LOWORD(h.wParam) == SB_ENDSCROLL)
                values.push_back(HIWORD(h.wParam));
        host.heard.clear();
        return values;
    }
    RecordingHost host{{WM_HSCROLL}};
    CMultipleSelector grid;
};

TEST_F(MultipleSelectorX11, DraggingTheContentScrollsItAndTheSpringPullsItBack)
{
    Make(20, FALSE);
    ASSERT_TRUE(VsXTestClick(Screen(Centre(2))));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Values() == std::vector<int>{2}; }));

    const CPoint from = Centre(1);
    ASSERT_TRUE(VsXTestMovePointer(Screen(from)));
    ASSERT_TRUE(VsXTestButton(1, true));
    for (int dy = 10; dy <= 60; dy += 10)
        ASSERT_TRUE(VsXTestMovePointer(Screen(from + CPoint(0, dy))));
    // While the content follows the pointer nothing is selected and the hand is closed.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return grid.GetScrollOffset() > 30; }));
    EXPECT_EQ(grid.GetSelected(), -1);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(CMultipleSelector::kGrabCursor)));
    ASSERT_TRUE(VsXTestButton(1, false));
    // The release gives the selection back without a notification; the
    // offset above 0 springs back to 0.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return grid.GetScrollOffset() == 0; }));
    EXPECT_EQ(grid.GetSelected(), 2);
    EXPECT_TRUE(Values().empty());

    // Dragged up past the end, the content springs back to the last row at the bottom.
    const int minimum = grid.ComputeLayout().minScroll;
    ASSERT_LT(minimum, 0);
    grid.SetScrollOffset(minimum - 40);
    grid.Invalidate();
    ASSERT_TRUE(VsXTestWaitUntil([&] { return grid.GetScrollOffset() == minimum; }));
}

TEST_F(MultipleSelectorX11, ARowDraggedLandsInFrontOfTheRowBelowThePointer)
{
    Make(6, TRUE);
    struct Case {
        const char* what;
        CPoint to;  // client point of the release
        BOOL pending;
        BOOL right;
        int sourceData;
        int targetData;
    };
    const CMultipleSelector::Layout layout = grid.ComputeLayout();
    const CRect last = grid.CellRect(layout, 5);
    const Case cases[] = {
        // The lower half of row 3 counts as the gap in front of row 4.
        {"onto row 3", Centre(3) + CPoint(0, 2), TRUE, FALSE, 101, 104},
        {"back to its own place", Centre(1) + CPoint(12, 0), FALSE, FALSE, 101, -1},
        {"to the right", Centre(1) + CPoint(150, 0), TRUE, TRUE, 101, -1},
        {"below the last row", CPoint(last.CenterPoint().x, last.bottom + 20), TRUE, FALSE, 101, -1},
    };
    for (const Case& c : cases) {
        grid.SetSelected(1);
        ASSERT_TRUE(VsXTestDrag(Screen(Centre(1)), Screen(c.to), 12));
        ASSERT_TRUE(VsXTestWaitUntil([&] { return Values() == std::vector<int>{1}; })) << c.what;
        EXPECT_EQ(grid.IsReorderPending(), c.pending) << c.what;
        EXPECT_EQ(grid.IsDraggedRight(), c.right) << c.what;
        int source = 0, target = 0;
        grid.GetReorderData(source, target);
        EXPECT_EQ(source, c.sourceData) << c.what;
        EXPECT_EQ(target, c.targetData) << c.what;
    }
}

}  // namespace multiple_selector_x11_test
