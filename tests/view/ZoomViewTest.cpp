// ZoomView: limits, centring per axis, the one-unit page, zooming about a
// point and the printer's viewport.

#include "view/ZoomView.h"

#include "platform/gdi/DC.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zoom_view_test {

// Exercises the zooming view inside a real frame window, reading results as scales, device sizes
// and mapped points. The test view stands in for a drawing one: it records refused scales, so a
// test can tell a refusal from a silent no-op. The fixture lets the frame create the view, then
// fixes its size and turns zooming on, as the scale requests depend on that mode. Expected
// positions are worked out from the client size measured at that moment. The printer's extent is a
// static calculation and is tested without a window.
class CZoomTestView : public ZoomView {
    DECLARE_DYNCREATE(CZoomTestView)
public:
    struct Refusal {
        BOOL belowMinimum;
        float scale;
    };
    std::vector<Refusal> refusals;
    int changes = 0;
    void OnZoomLimit(BOOL belowMinimum, float scale) override { refusals.push_back({belowMinimum, scale}); }
    void OnZoomChanged() override { ++changes; }
    void OnDraw(CDC*) override {}
    using ZoomView::m_bCenter;
};
IMPLEMENT_DYNCREATE(CZoomTestView, ZoomView)

class ZoomViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCreateContext context;
        // The frame creates the view from this runtime class during Create, which is why the test
        // view has to be dynamically creatable.
        context.m_pNewViewClass = RUNTIME_CLASS(CZoomTestView);
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"Zoom", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 500), nullptr, nullptr, 0,
                                  &context));
        frame->InitialUpdateFrame(nullptr, TRUE);
        view = static_cast<CZoomTestView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // The view gets its own size, independent of the frame's layout. Its client area can still
        // be smaller than 400 by 300, so tests ask Client() for it.
        view->MoveWindow(0, 0, 400, 300);
        view->SetZoomMode(ZoomView::MODE_ZOOMIN);
    }
    void TearDown() override
    {
        // The handle is tested because SetUp can stop before a window exists. A CFrameWnd frees
        // itself when its window is destroyed, so there is no delete.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
    }
    // Maps a point as drawing would: OnPrepareDC applies scale, scroll position and centring. The
    // point is passed by value, so the caller's stays unchanged.
    CPoint DeviceOf(CPoint logical)
    {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        dc.LPtoDP(&logical);
        return logical;
    }
    CSize Client()
    {
        CRect client;
        view->GetClientRect(&client);
        return client.Size();
    }

    CFrameWnd* frame = nullptr;
    CZoomTestView* view = nullptr;
};

TEST_F(ZoomViewTest, OnlyScalesInsideTheLimitsAreTaken)
{
    struct Case {
        float minimum, maximum, scale;
        bool taken;
        BOOL belowMinimum;
    };
    // A pair of -1 means no limits, and values equal to a limit are still inside it.
    const Case cases[] = {
        {0.02f, 22.0f, 0.01f, false, TRUE},
        {0.02f, 22.0f, 23.0f, false, FALSE},
        {0.02f, 22.0f, 0.02f, true, FALSE},
        {0.02f, 22.0f, 22.0f, true, FALSE},
        {0.02f, 22.0f, 3.5f, true, FALSE},
        {-1.0f, -1.0f, 500.0f, true, FALSE},
        // Limits are set together: a maximum of -1 alone refuses every scale.
        {0.02f, -1.0f, 2.0f, false, FALSE},
        // A scale that cannot be shown is never taken, with or without limits.
        {-1.0f, -1.0f, std::numeric_limits<float>::infinity(), false, FALSE},
        {-1.0f, -1.0f, 0.0f, false, FALSE},
    };
    view->SetLogicalSizes(MM_TEXT, CSize(200, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " scale " << c.scale);
        view->SetZoomLimits(c.minimum, c.maximum);
        // The reset ignores the limits, so each case starts at 1.0 and a refused scale can be
        // recognised by that value staying. Refusals noted so far are then dropped.
        view->ZoomReset();
        view->refusals.clear();
        EXPECT_EQ(view->SetZoomScale(c.scale), c.taken ? TRUE : FALSE);
        if (c.taken) {
            EXPECT_EQ(view->GetZoomScale(), c.scale);
            EXPECT_TRUE(view->refusals.empty());
            // At 3.5 the 200 by 100 page measures 700 by 350 device units.
            EXPECT_EQ(view->GetDeviceTotal(), CSize(int(200 * c.scale), int(100 * c.scale)));
        } else {
            EXPECT_EQ(view->GetZoomScale(), 1.0f);
            ASSERT_EQ(view->refusals.size(), 1u);
            // For infinity and zero only the fact of the refusal is checked, not the values
            // reported with it.
            if (std::isfinite(c.scale) && c.scale > 0) {
                EXPECT_EQ(view->refusals[0].belowMinimum, c.belowMinimum);
                EXPECT_EQ(view->refusals[0].scale, c.scale);
            }
        }
    }
}

TEST_F(ZoomViewTest, ResetAndPercentBypassTheLimitsInZoomModeOnly)
{
    view->SetLogicalSizes(MM_TEXT, CSize(200, 100));
    // The limits leave out both 25 and 1, so reaching either shows that they were not applied.
    view->SetZoomLimits(2.0f, 3.0f);
    view->SetZoomPercent(2500);
    EXPECT_EQ(view->GetZoomScale(), 25.0f);
    view->ZoomReset();
    EXPECT_EQ(view->GetZoomScale(), 1.0f);
    EXPECT_TRUE(view->refusals.empty());
    // A request for no size at all changes nothing.
    view->SetZoomPercent(0);
    EXPECT_EQ(view->GetZoomScale(), 1.0f);

    // With zooming off, neither a percentage nor a step may move the scale from 1.0.
    view->SetZoomMode(ZoomView::MODE_ZOOMOFF);
    view->SetZoomPercent(300);
    view->ZoomIn();
    view->ZoomOut();
    EXPECT_EQ(view->GetZoomScale(), 1.0f);
}

TEST_F(ZoomViewTest, APageSmallerThanTheWindowIsCentredOnThatAxisOnly)
{
    struct Case {
        CSize page;
        float scale;
    };
    const Case cases[] = {
        {CSize(100, 50), 1.0f},     // smaller on both axes
        {CSize(100, 2000), 1.0f},   // wider window, taller page
        {CSize(2000, 80), 1.0f},    // taller window, wider page
        {CSize(100, 100), 10.0f},   // zoomed beyond the window on both
        {CSize(1000, 1000), 0.1f},  // zoomed below it on both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.cx << " x " << c.page.cy << " at " << c.scale);
        view->SetLogicalSizes(MM_TEXT, c.page);
        // The percentage is absolute, so a case does not depend on the scale left by the one
        // before.
        view->SetZoomPercent(int(c.scale * 100));
        // An axis longer than the window starts at 0 only when it is not scrolled.
        view->ScrollToPosition(CPoint(0, 0));
        const CSize device = view->GetDeviceTotal();
        // Measured after the zoom, because scroll bars that come or go change the client area.
        const CSize client = Client();
        const CPoint origin = DeviceOf(CPoint(0, 0));
        // With a client 400 wide, a page 100 wide starts at (400 - 100) / 2 = 150. Each axis
        // decides for itself, so one can be centred while the other scrolls.
        EXPECT_EQ(origin.x, device.cx < client.cx ? (client.cx - device.cx) / 2 : 0);
        EXPECT_EQ(origin.y, device.cy < client.cy ? (client.cy - device.cy) / 2 : 0);
        const CPoint far = DeviceOf(CPoint(c.page.cx, c.page.cy));
        // Subtracting the origin takes the centring out and leaves the scaled size: 1000 units at
        // 0.1 give 100.
        EXPECT_EQ(far.x - origin.x, device.cx);
        EXPECT_EQ(far.y - origin.y, device.cy);
    }
}

TEST_F(ZoomViewTest, TheScrolledAxisFollowsTheScrollPositionAndTheFixedModeIgnoresIt)
{
    view->SetLogicalSizes(MM_TEXT, CSize(100, 2000));
    view->ScrollToPosition(CPoint(0, 500));
    ASSERT_EQ(view->GetDeviceScrollPosition().y, 500);
    // Scrolling down by 500 moves the page's origin 500 above the window's top edge.
    EXPECT_EQ(DeviceOf(CPoint(0, 0)).y, -500);
    view->SetZoomMode(ZoomView::MODE_ZOOMOFF);
    // The scroll position is not reset by the test; the fixed mode simply leaves it out of the
    // mapping.
    EXPECT_EQ(DeviceOf(CPoint(0, 0)).y, 0);
}

TEST_F(ZoomViewTest, AnEmptyPageIsOneUnit)
{
    view->SetLogicalSizes(MM_TEXT, CSize(0, 0));
    EXPECT_EQ(view->GetLogicalTotal(), CSize(1, 1));
    EXPECT_EQ(view->GetDeviceTotal(), CSize(1, 1));
    view->SetZoomPercent(1000);
    // The single unit scales like any other page: 1 x 10 on each axis.
    EXPECT_EQ(view->GetDeviceTotal(), CSize(10, 10));
    // The middle of the window maps back without a division by zero.
    view->GetLogicalCenter();
    view->SetLogicalSizes(MM_TEXT, CSize(0, 40));
    // Only the empty axis is raised to 1; the other keeps its 40.
    EXPECT_EQ(view->GetLogicalTotal(), CSize(1, 40));
}

TEST_F(ZoomViewTest, ZoomingAboutAPointKeepsItInTheMiddle)
{
    view->SetLogicalSizes(MM_TEXT, CSize(2000, 2000));
    view->SetZoomLimits(0.02f, 22.0f);
    // Far enough from the page's edges to be centred at both scales. Nearer an edge, the end of
    // the scroll range would prevent it.
    const CPoint target(1200, 900);
    view->ZoomIn(&target, 2.0f);
    EXPECT_EQ(view->GetZoomScale(), 2.0f);
    EXPECT_EQ(view->GetDeviceTotal(), CSize(4000, 4000));
    const CPoint centre = view->GetLogicalCenter();
    // Scroll positions and the mapping back are whole numbers, so the centre may be off by one.
    EXPECT_NEAR(centre.x, target.x, 1);
    EXPECT_NEAR(centre.y, target.y, 1);
    // Without a point the zoom keeps the present centre, so the target stays in the middle on the
    // way back too.
    view->ZoomOut(nullptr, 2.0f);
    EXPECT_EQ(view->GetZoomScale(), 1.0f);
    EXPECT_NEAR(view->GetLogicalCenter().x, target.x, 1);
    EXPECT_NEAR(view->GetLogicalCenter().y, target.y, 1);
}

TEST_F(ZoomViewTest, AnEmptyZoomRectangleIsRefusedButStillCentred)
{
    view->SetLogicalSizes(MM_TEXT, CSize(3000, 3000));
    view->SetZoomLimits(0.02f, 22.0f);
    // With no width and no height there is no axis to take a scale from. The request is reported
    // as a refusal, yet the view still scrolls to the rectangle's place.
    view->ZoomToRect(CRect(1500, 1500, 1500, 1500));
    EXPECT_EQ(view->GetZoomScale(), 1.0f);
    ASSERT_EQ(view->refusals.size(), 1u);
    // The refusal is reported as being on the upper side, not as too small.
    EXPECT_FALSE(view->refusals[0].belowMinimum);
    EXPECT_NEAR(view->GetLogicalCenter().x, 1500, 1);
    EXPECT_NEAR(view->GetLogicalCenter().y, 1500, 1);

    // A zero-wide rectangle takes the scale of its other axis.
    view->ZoomToRect(CRect(1500, 1300, 1500, 1700));
    // The rectangle is 400 high. With a client 299 high the scale would be 300 / 400 = 0.75.
    EXPECT_FLOAT_EQ(view->GetZoomScale(), (Client().cy + 1) / 400.0f);
    // A real rectangle fills the window on its tighter axis.
    view->ZoomToRect(CRect(1000, 1000, 1200, 1100));
    const CSize client = Client();
    // The smaller ratio wins, so the whole rectangle stays visible. With a client of 399 by 299,
    // the width gives 400 / 200 = 2 and the height 300 / 100 = 3, so the scale is 2.
    EXPECT_FLOAT_EQ(view->GetZoomScale(), std::min((client.cx + 1) / 200.0f, (client.cy + 1) / 100.0f));
}

TEST_F(ZoomViewTest, FitToWindowKeepsThePageRatio)
{
    view->SetZoomMode(ZoomView::MODE_ZOOMFIT);
    view->SetLogicalSizes(MM_TEXT, CSize(800, 200));
    view->ZoomToFit();
    const CSize client = Client();
    // The page is four times as wide as high, so the width is the tighter axis. A client 400 wide
    // gives 0.5, and the page is then only 100 high.
    EXPECT_FLOAT_EQ(view->GetZoomScale(), float(client.cx) / 800.0f);
    EXPECT_EQ(view->GetDeviceTotal().cx, client.cx);
}

TEST(ZoomViewPrint, ThePrinterViewportKeepsThePageRatio)
{
    struct Case {
        CSize page, printable, extent;
    };
    const Case cases[] = {
        // Twice as wide as high on a portrait printer: half the printer's width high.
        {CSize(2000, 1000), CSize(2400, 3600), CSize(2400, 1200)},
        // Taller than a landscape printer: the height is kept, the width narrows.
        {CSize(500, 1000), CSize(3600, 2400), CSize(1200, 2400)},
        {CSize(300, 400), CSize(3000, 4000), CSize(3000, 4000)},
        {CSize(1, 1), CSize(2400, 3600), CSize(2400, 2400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.cx << " x " << c.page.cy);
        // The smaller of the two ratios scales both axes. For 2000 by 1000 on 2400 by 3600 they
        // are 1.2 and 3.6, and 1.2 gives 2400 by 1200. For 500 by 1000 on 3600 by 2400 they are
        // 7.2 and 2.4, and 2.4 gives 1200 by 2400.
        EXPECT_EQ(ZoomView::PrintViewportExtent(c.page, c.printable), c.extent);
    }
}

}  // namespace zoom_view_test
