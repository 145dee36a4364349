#pragma once
// The Timeline pane over a canvas view and its document, handed the document
// as the main window hands it, with helpers to animate a shape, run the
// pane's commands and read their states.

#include "animation/PaneTimelie.h"

#include "tests/document/DocumentServicesDouble.h"
#include "view/ViewFixture.h"

#include <initializer_list>
#include <vector>

namespace panetest {

using doctest::Shape;

// The frame the view records keyframes at is the pane's, and the view hands
// the pane its document again at every frame it shows, as the main window does.
class PaneFrameShell : public viewtest::PaneShell {
public:
    int GetTimelineFrame() override { return pane ? pane->GetCurrentFrame() : 0; }
    void SetTimelineTarget(CVistrelDoc* document, CDrawObject* object, int lane) override
    {
        viewtest::PaneShell::SetTimelineTarget(document, object, lane);
        if (pane)
            pane->SetTarget(document, object, lane);
    }
    void ShowTimelineLaneChanges() override
    {
        if (pane)
            pane->ShowLaneChanges();
    }
    CPaneTimelie* pane = nullptr;
};

using viewtest::ItemState;

class PaneTimelieFixture : public viewtest::ViewFixture {
protected:
    void SetUp() override
    {
        viewtest::ViewFixture::SetUp();
        SwapDocumentService(&DocumentServices::shell, &shell);
        shell.pane = &pane;
        ASSERT_TRUE(pane.Create(frame));
        pane.MoveWindow(0, 400, 800, 200);
        pane.SetDocument(view, doc, 0);
        VsTestPumpMessages();
    }
    void TearDown() override
    {
        pane.DestroyWindow();
        SwapDocumentService(&DocumentServices::shell, &panes);
        viewtest::ViewFixture::TearDown();
    }
    void PrepareDocument(CVistrelDoc& document) override
    {
        viewtest::ViewFixture::PrepareDocument(document);
        document.AnimationMode = 1;
    }
    // A shape with Motion keyframes at the frames, current on the canvas and in the pane.
    CDrawObject* Animated(std::initializer_list<int> frames)
    {
        CDrawObject* object = Add(Shape(0, 100, 40, 40, RGB(255, 0, 0)));
        for (int frame : frames) {
            object->MoveTo(frame, 100);
            view->AddObjectKeyframe(object, frame, LANE_MOTION);
        }
        view->SetCurrentObject(object);
        pane.SetDocument(view, doc, -1);
        pane.GetTimelineWnd().SelectObjectTrack(object->TimelineTrackId);
        pane.GetTimelineWnd().m_nCurObject = object->TimelineTrackId;
        return object;
    }
    // The timeline window with its layout as shown, once pending messages are handled.
    CTimelineWnd& LaidOutTimeline()
    {
        CTimelineWnd& wnd = pane.GetTimelineWnd();
        VsTestPumpMessages();
        CRect client;
        wnd.GetClientRect(&client);
        wnd.ComputeLayout(client);
        return wnd;
    }
    void Command(UINT id) { pane.SendMessage(WM_COMMAND, id, 0); }
    ItemState State(UINT id)
    {
        ItemState probe;
        probe.m_nID = id;
        pane.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        return probe;
    }
    std::vector<int> Frames(int track, int lane) const
    {
        std::vector<int> frames;
        for (int i = 0; i < doc->Timeline.GetKeyframeCount(track, lane); ++i)
            frames.push_back(doc->Timeline.GetTrack(track)->GetKeyframe(i, lane)->frame);
        return frames;
    }

    PaneFrameShell shell;
    CPaneTimelie pane;
};

}  // namespace panetest
