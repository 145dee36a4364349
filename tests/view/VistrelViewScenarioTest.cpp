// The object selector as a user meets it, from the first click to the
// undo of every step: five objects on a canvas, clicked, moved, resized
// freely with Ctrl, two of them taken by a rubber band and moved on the
// grid, a guideline dragged out of the window, and in animation mode a move
// that records a Motion keyframe at the Timeline pane's frame.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "animation/AnimTrack.h"
#include "objects/KeyFR.h"

#include <vector>

namespace vistrel_view_scenario_test {

using doctest::Shape;
using viewtest::ViewFixture;

class SelectorScenario : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        frame->ShowWindow(SW_SHOW);
        VsTestPumpMessages();
    }
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.SnapToGuidelines = 0;
    }
    void Send(UINT message, CPoint client, UINT keys = 0)
    {
        VsTestMouse(view->m_hWnd, message, client, keys);
        VsTestPumpMessages();
    }
    CPoint Client(CPoint canvas) { return view->CanvasToDevicePoint(canvas); }
    void Drag(CPoint from, CPoint to, UINT keys = 0)
    {
        Send(WM_LBUTTONDOWN, Client(from), keys | MK_LBUTTON);
        Send(WM_MOUSEMOVE, Client(to), keys | MK_LBUTTON);
        Send(WM_LBUTTONUP, Client(to), keys);
    }
    void Paint()
    {
        view->Invalidate(FALSE);
        view->UpdateWindow();
    }
    // The drawing as the user sees it: each object's outer rectangle.
    std::vector<CRect> Drawing() const
    {
        std::vector<CRect> rects;
        for (const auto& object : doc->Objects)
            rects.push_back(object->GetOuterRect());
        return rects;
    }
    CDrawObject* At(int index) const { return doc->Objects[size_t(index)].get(); }
};

TEST_F(SelectorScenario, FiveObjectsClickedMovedResizedBandedSnappedAndAnimatedUndoStepByStep)
{
    for (int i = 0; i < 5; ++i)
        Add(Shape(40 + 110 * i, 100, 60, 40, RGB(50 * i, 0, 255 - 50 * i)));
    doc->SaveUndoState(CVistrelDoc::UNDO_DRAWING);
    std::vector<std::vector<CRect>> states{Drawing()};

    // A click makes the first object current and changes nothing.
    Drag(CPoint(60, 120), CPoint(60, 120));
    EXPECT_EQ(view->CurrentObject(), At(0));
    EXPECT_EQ(Drawing(), states.back());
    ASSERT_EQ(doc->UndoList.size(), 1u);

    // It moves with the pointer.
    Drag(CPoint(60, 120), CPoint(90, 150));
    EXPECT_EQ(At(0)->GetOuterRect().TopLeft(), CPoint(70, 130));
    states.push_back(Drawing());

    // The second one's bottom-right handle with Ctrl: width and height freely.
    view->SetCurrentObject(At(1));
    Paint();
    const CPoint corner = view->Drag().handleRects[3].CenterPoint();
    ASSERT_EQ(view->HitTestHandles(corner), 3);
    Drag(corner, corner + CSize(40, 10), MK_CONTROL);
    const CRect resized = At(1)->GetOuterRect();
    EXPECT_EQ(resized.TopLeft(), CPoint(150, 100));
    EXPECT_NEAR(resized.Width(), 100, 2);
    EXPECT_NEAR(resized.Height(), 50, 2);
    states.push_back(Drawing());

    // A rubber band around the third and fourth.
    Drag(CPoint(260, 60), CPoint(500, 180));
    ASSERT_EQ(view->GetSelectedCount(), 2);
    EXPECT_TRUE(view->IsSelected(At(2)) && view->IsSelected(At(3)));
    EXPECT_EQ(Drawing(), states.back());

    // Moved together on a grid of 20: the frame lands 9 units off a grid point.
    ViewTestAccess(*view).SetSnapToGrid(1);
    doc->GridSize = 20;
    const CRect frameBefore = view->GetSelectionRect(false);
    Drag(CPoint(290, 120), CPoint(317, 151));
    const CRect frameAfter = view->GetSelectionRect(false);
    EXPECT_EQ((frameAfter.left + 9) % 20, 0);
    EXPECT_EQ((frameAfter.top + 9) % 20, 0);
    EXPECT_NE(frameAfter.TopLeft(), frameBefore.TopLeft());
    EXPECT_EQ(At(3)->GetOuterRect().left - At(2)->GetOuterRect().left, 110);
    ViewTestAccess(*view).SetSnapToGrid(0);
    states.push_back(Drawing());

    // A guideline dragged out of the window goes; the drawing stays.
    doc->VerticalGuides.Add(600);
    view->ClearSelection();
    Send(WM_LBUTTONDOWN, Client(CPoint(600, 300)), MK_LBUTTON);
    EXPECT_EQ(view->ToolMode(), 25);
    Send(WM_MOUSEMOVE, CPoint(-20, 200), MK_LBUTTON);
    Send(WM_LBUTTONUP, CPoint(-20, 200));
    EXPECT_EQ(doc->VerticalGuides.GetSize(), 0);
    EXPECT_EQ(Drawing(), states.back());

    // In animation mode with auto-capture a move keys the fifth object's motion at the pane's frame.
    doc->AnimationMode = 1;
    doc->Timeline.autoCaptureKeyframes = 1;
    panes.timelineFrame = 24;
    const int trackId = ++doc->MaxTrackId;
    At(4)->TimelineTrackId = trackId;
    Drag(CPoint(500, 120), CPoint(520, 140));
    const CAnimTrack* track = doc->Timeline.GetTrack(trackId);
    ASSERT_NE(track, nullptr);
    const CKeyFR* key = track->FindKeyframe(24, 0);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(CPoint(key->x, key->y), At(4)->GetOuterRect().TopLeft());
    EXPECT_EQ(CPoint(key->x, key->y), CPoint(500, 120));
    states.push_back(Drawing());

    // Each step undone gives back the drawing before it.
    ASSERT_EQ(doc->UndoList.size(), states.size());
    for (size_t step = states.size() - 1; step > 0; --step) {
        SCOPED_TRACE(testing::Message() << "undo of step " << step);
        ASSERT_GE(doc->Undo(), 0);
        EXPECT_EQ(Drawing(), states[step - 1]);
    }
}

}  // namespace vistrel_view_scenario_test
