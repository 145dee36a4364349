/*
 * Tests a scrolling view inside a plain frame window, with no application object or document. The
 * frame creates the view from a context, and the tests then set a page size, scroll, and compare
 * the scroll position with the origin the view gives a device context. Expected values are
 * computed from the measured client area where they depend on it.
 */
#include "FrameFixture.h"

#include <gtest/gtest.h>

namespace frame_view_test {

// Dynamic creation lets the frame make this view from its runtime class alone.
class CPageView : public CScrollView {
    DECLARE_DYNCREATE(CPageView)
public:
    using CScrollView::m_bCenter;
    int draws = 0;
    void OnDraw(CDC*) override { ++draws; }
};
IMPLEMENT_DYNCREATE(CPageView, CScrollView)

class FrameView : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CPageView);
        // On the heap and never deleted here: a frame window deletes itself when its window is
        // destroyed.
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"Pages", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, nullptr, 0,
                                  &context));
        frame->InitialUpdateFrame(nullptr, TRUE);
        view = static_cast<CPageView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // A fixed size much smaller than the 1000 x 800 page, so there is room to scroll.
        view->MoveWindow(0, 0, 200, 100);
    }
    void TearDown() override
    {
        // This also runs after a failed SetUp, when there may be no window to destroy.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
    }
    CPoint PreparedOrigin()
    {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        return dc.GetViewportOrg();
    }

    CFrameWnd* frame = nullptr;
    CPageView* view = nullptr;
};

TEST_F(FrameView, TheFrameMakesTheViewFromItsContextAndActivatesIt)
{
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(view->GetTopLevelFrame(), frame);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, u"Pages");
}

TEST_F(FrameView, ScrollPositionsAreClampedToThePage)
{
    view->SetScrollSizes(MM_TEXT, CSize(1000, 800));
    EXPECT_EQ(view->GetTotalSize(), CSize(1000, 800));
    CRect client;
    view->GetClientRect(&client);
    ASSERT_GT(client.Width(), 0);
    view->ScrollToPosition(CPoint(300, 200));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(300, 200));
    // Scrolling right and down moves the drawing origin left and up, hence the negative values.
    EXPECT_EQ(PreparedOrigin(), CPoint(-300, -200));
    view->ScrollToPosition(CPoint(5000, -10));
    // The last position still shows a full window: page width less client width. The -10 is raised
    // to 0.
    const int maxX = 1000 - client.Width();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(maxX, 0));
    // The window's scroll bars follow.
    EXPECT_EQ(view->GetScrollPos(SB_HORZ), maxX);
    // Centring puts the middle of the page in the middle of the window.
    view->CenterOnPoint(CPoint(500, 400));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(500 - client.Width() / 2, 400 - client.Height() / 2));
}

TEST_F(FrameView, TheWheelScrollsThreeLinesANotchUnlessCtrlOrShiftIsHeld)
{
    view->SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 50), CSize(10, 7));
    struct Case {
        int delta;
        UINT keys;
        int y;
    };
    // A line is 7 high and a notch of 120 scrolls three, so 21 from 100 gives 121 or 79; two
    // notches give 142.
    const Case cases[] = {{-120, 0, 121}, {120, 0, 79}, {-240, 0, 142}, {-120, MK_CONTROL, 100}, {-120, MK_SHIFT, 100}};
    for (const Case& c : cases) {
        // Each case starts again from 100, so no result depends on the one before.
        view->ScrollToPosition(CPoint(0, 100));
        VsTestWheel(view->m_hWnd, CPoint(20, 20), c.delta, c.keys);
        VsTestPumpMessages();
        EXPECT_EQ(view->GetScrollPosition(), CPoint(0, c.y)) << c.delta << " " << c.keys;
    }
}

TEST_F(FrameView, ASmallPageIsCentredWhenAsked)
{
    view->SetScrollSizes(MM_TEXT, CSize(50, 40));
    EXPECT_EQ(PreparedOrigin(), CPoint(0, 0));
    view->m_bCenter = TRUE;
    CRect client;
    view->GetClientRect(&client);
    // The spare room is halved: a client area of 200 x 100 would put the 50 x 40 page at (75, 30).
    EXPECT_EQ(PreparedOrigin(), CPoint((client.Width() - 50) / 2, (client.Height() - 40) / 2));
}

}  // namespace frame_view_test
