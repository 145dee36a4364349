// The canvas view driven by the real pointer through the X server's test
// input: a drag moves an object, a rubber band selects, a single object
// dragged far out of the window comes back, and a selection dragged out of
// the window reaches a drop target on another window as one record; when
// painting is slow, a dragged path shows as its outline until it lands.

#include "../ViewTestAccess.h"
#include "ShownViewFixture.h"

#include "document/DrawingFixture.h"
#include "document/ObjectTransfer.h"
#include "platform/desktop/DragDrop.h"
#include "platform/desktop/Clipboard.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/SystemMetrics.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace canvas_mouse_x11_test {

using drawingtest::Shape;
using viewtest::ViewFixture;

// Reads the dropped record into a document of its own.
class RecordDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return DROPEFFECT_MOVE; }
    BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override
    {
        HGLOBAL block = data->GetGlobalData(RegisterClipboardFormat(u"KORVELLINE"));
        if (!block)
            return FALSE;
        received = ReadTransferBlock(target, block, TransferReader::Drop);
        dropped = true;
        return TRUE;
    }
    CVistrelDoc target;
    std::vector<CDrawObject*> received;
    bool dropped = false;
};

class CanvasMouseX11 : public viewtest::ShownViewFixture {
protected:
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.SnapToGuidelines = 0;
    }
    POINT ScreenOfClient(CPoint client)
    {
        view->ClientToScreen(&client);
        return client;
    }
    void Settle() { VsTestPumpMessages(150); }
    // The colour the window shows at a canvas point.
    DWORD Shown(CPoint canvas)
    {
        std::vector<DWORD> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(VsTestGrabClient(view->m_hWnd, pixels, width, height));
        const CPoint p = view->CanvasToDevicePoint(canvas);
        return pixels[size_t(p.y) * width + p.x] & 0xFFFFFF;
    }
};

TEST_F(CanvasMouseX11, ARealDragMovesTheObjectAndARubberBandSelectsTwo)
{
    CDrawObject* a = Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(220, 100, 60, 40, RGB(0, 0, 255)));
    view->Invalidate(TRUE);
    Settle();
    ASSERT_TRUE(VsXTestDrag(Screen(CPoint(120, 120)), Screen(CPoint(150, 160))));
    Settle();
    const CSize moved = a->GetOuterRect().TopLeft() - CPoint(100, 100);
    // The pointer's steps land on whole pixels at the view's zoom.
    EXPECT_NEAR(moved.cx, 30, 2);
    EXPECT_NEAR(moved.cy, 40, 2);
    EXPECT_EQ(view->CurrentObject(), a);
    EXPECT_EQ(view->Drag().dragging, 0);

    ASSERT_TRUE(VsXTestDrag(Screen(CPoint(60, 60)), Screen(CPoint(400, 260))));
    Settle();
    EXPECT_EQ(view->GetSelectedCount(), 2);
    EXPECT_TRUE(view->IsSelected(a));
    EXPECT_TRUE(view->IsSelected(b));
    EXPECT_EQ(view->ToolMode(), 0);
}

TEST_F(CanvasMouseX11, WhenPaintingIsSlowADraggedPathShowsItsOutlineUntilItLands)
{
    doc->CanvasColor = RGB(255, 255, 255);
    CDrawObject* a = Add(Shape(100, 100, 120, 80, RGB(255, 255, 255), true));
    // Current already, so that the press paints nothing that would time a fast paint.
    view->SetCurrentObject(a);
    view->Invalidate(TRUE);
    Settle();
    ASSERT_TRUE(VsXTestMovePointer(Screen(CPoint(160, 140))));
    ASSERT_TRUE(VsXTestButton(1, true));
    Settle();
    ViewTestAccess(*view).SetLastPaintMs(150.0);
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(VsXTestMovePointer(Screen(CPoint(160 + 10 * step, 140 + 10 * step))));
    Settle();
    const CRect box = a->GetBoxRect();
    EXPECT_NEAR(box.left, 140, 2);
    // The ellipse's path starts at the middle of its box's left side.
    const CPoint first(box.left, box.top + box.Height() / 2);
    EXPECT_EQ(Shown(first - CSize(3, 3)), 0u) << "the square at the first node";
    EXPECT_EQ(Shown(box.TopLeft()), 0xFFFFFFu) << "no box around the curve";
    ASSERT_TRUE(VsXTestButton(1, false));
    Settle();
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(Shown(first - CSize(3, 3)), 0xFFFFFFu) << "the outline is gone";
}

TEST_F(CanvasMouseX11, ARotateDragShowsThePathTurnedUntilItLands)
{
    doc->CanvasColor = RGB(255, 255, 255);
    CDrawObject* a = Add(Shape(100, 100, 120, 80, RGB(255, 255, 255), true));
    ViewTestAccess(*view).SetToolMode(9);
    view->Invalidate(TRUE);
    Settle();
    const CPoint c = a->GetCenter();
    // From above the centre to its left: a quarter turn counter-clockwise.
    ASSERT_TRUE(VsXTestMovePointer(Screen(c - CSize(0, 30))));
    ASSERT_TRUE(VsXTestButton(1, true));
    Settle();
    for (int step = 1; step <= 3; ++step)
        ASSERT_TRUE(VsXTestMovePointer(Screen(c + CSize(-10 * step, -30 + 10 * step))));
    Settle();
    // The upright ellipse: its top now on the left, its start (the left side's middle) at the bottom.
    EXPECT_NE(Shown(c - CSize(40, 0)), 0xFFFFFFu) << "the turned top";
    EXPECT_NE(Shown(c + CSize(-3, 57)), 0xFFFFFFu) << "the square at the turned start";
    ASSERT_TRUE(VsXTestButton(1, false));
    Settle();
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(a->RotationAngle, 90);
    EXPECT_EQ(Shown(c + CSize(-3, 57)), 0xFFFFFFu) << "the band is gone";
}

TEST_F(CanvasMouseX11, ASingleObjectDraggedFarOutOfTheWindowReturns)
{
    CDrawObject* a = Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    view->Invalidate(TRUE);
    Settle();
    CRect client;
    view->GetClientRect(&client);
    // Out beyond the right edge by more than 110 pixels, the screen still there.
    const POINT far = ScreenOfClient(CPoint(client.right + 130, client.Height() / 2));
    ASSERT_LT(far.x, ::GetSystemMetrics(SM_CXSCREEN)) << "the window leaves room on the screen";
    const size_t before = doc->UndoList.size();
    ASSERT_TRUE(VsXTestDrag(Screen(CPoint(120, 120)), far, 24));
    Settle();
    EXPECT_EQ(a->GetOuterRect().TopLeft(), CPoint(100, 100));
    EXPECT_EQ(view->Drag().dragging, 0);
    EXPECT_EQ(doc->UndoList.size(), before);
}

TEST_F(CanvasMouseX11, ASelectionDraggedOutReachesAnotherWindowAsOneRecordInDrawingOrder)
{
    CDrawObject* a = Add(Shape(100, 100, 60, 40, RGB(255, 0, 0)));
    CDrawObject* b = Add(Shape(220, 100, 60, 40, RGB(0, 0, 255)));
    // Selected against the drawing order.
    view->SelectObjects({b, a});
    view->Invalidate(TRUE);
    Settle();

    CFrameWnd* other = new CFrameWnd;
    ASSERT_TRUE(other->Create(nullptr, u"Drop here", WS_OVERLAPPEDWINDOW, CRect(880, 40, 1240, 440)));
    other->ShowWindow(SW_SHOW);
    ASSERT_TRUE(VsXTestWaitPlaced(other->m_hWnd));
    RecordDropTarget target;
    ASSERT_TRUE(target.Register(other));
    CRect otherRect;
    other->GetWindowRect(&otherRect);
    const POINT into = otherRect.CenterPoint();

    const POINT start = Screen(CPoint(120, 120));
    ASSERT_TRUE(VsXTestMovePointer(start));
    Settle();
    ASSERT_TRUE(VsXTestButton(1, true));
    Settle();
    ASSERT_EQ(view->ToolMode(), 20);
    // The desktop's drag loop runs inside the view's mouse handler on this
    // thread: another thread moves the pointer there and lets go.
    std::atomic<bool> done{false};
    std::thread hand([&] {
        for (int i = 1; i <= 30; ++i) {
            VsXTestMovePointer(POINT{start.x + (into.x - start.x) * i / 30, start.y + (into.y - start.y) * i / 30});
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestMovePointer(POINT{into.x + 3, into.y + 3});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        VsXTestButton(1, false);
        done = true;
    });
    const bool arrived = VsXTestWaitUntil([&] { return target.dropped && done.load(); }, 15000);
    hand.join();
    Settle();
    target.Revoke();
    other->DestroyWindow();

    ASSERT_TRUE(arrived);
    ASSERT_EQ(target.received.size(), 2u);
    EXPECT_EQ(target.received[0]->FillColor, RGB(255, 0, 0)) << "bottom-most first";
    EXPECT_EQ(target.received[1]->FillColor, RGB(0, 0, 255));
    // The source keeps its objects where they were, and its tool is at rest.
    ASSERT_EQ(doc->Objects.size(), 2u);
    EXPECT_EQ(a->GetOuterRect().TopLeft(), CPoint(100, 100));
    EXPECT_EQ(b->GetOuterRect().TopLeft(), CPoint(220, 100));
    EXPECT_EQ(view->ToolMode(), 0);
    EXPECT_EQ(view->Drag().dragging, 0);
}

}  // namespace canvas_mouse_x11_test
