#pragma once
// The canvas view in a frame over a document of its own, on a private
// settings profile, with the status panes it writes recorded.

#include "app/VistrelApp.h"
#include "document/DocumentFixture.h"
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"
#include "tests/app/ApplicationServices.h"
#include "tests/document/DocumentServicesDouble.h"
#include "view/VistrelView.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace viewtest {

class PaneShell : public doctest::RecordingShell {
public:
    void SetStatusPaneText(int pane, const CString& text) override { panes[pane] = text; }
    int GetTimelineFrame() override { return timelineFrame; }
    void SetTimelinePlayPosition(int start, int current) override { playPosition = {start, current}; }
    void SetTimelineText(const CString& text) override { timelineText = text; }
    void SetTimelineTarget(CVistrelDoc*, CDrawObject*, int) override { ++timelineRefreshes; }
    std::map<int, CString> panes;
    int timelineFrame = 0;
    std::pair<int, int> playPosition{-1, -1};
    CString timelineText;
    int timelineRefreshes = 0;
};

// What an item shows after a command target's update handler set it.
struct ItemState : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
};

// Opens its view class in a frame over a new document; client 600 x 400.
class ViewFixture : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        // The view's program is made first, as when it starts: the services it
        // installs are those the document's fixture resets.
        TestVistrelApp();
        doctest::DocumentTest::SetUp();
        SwapDocumentService(&DocumentServices::shell, &panes);
        BeforeView();
        doc = new CVistrelDoc;
        doc->m_bAutoDelete = FALSE;
        PrepareDocument(*doc);
        CCreateContext context;
        context.m_pNewViewClass = ViewClass();
        context.m_pCurrentDoc = doc;
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"Canvas", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, nullptr, 0,
                                  &context));
        frame->InitialUpdateFrame(doc, TRUE);
        view = static_cast<CVistrelView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        view->MoveWindow(0, 0, 600, 400);
    }
    void TearDown() override
    {
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        delete doc;
        doctest::DocumentTest::TearDown();
    }
    virtual const CRuntimeClass* ViewClass() const { return RUNTIME_CLASS(CVistrelView); }
    // Settings the view reads when it is made.
    virtual void BeforeView() {}
    virtual void PrepareDocument(CVistrelDoc& document)
    {
        document.EditMode = 1;
        document.CanvasSize = CSize(640, 480);
    }

    CDrawObject* Add(std::unique_ptr<CDrawObject> object)
    {
        doc->Objects.push_back(std::move(object));
        return doc->Objects.back().get();
    }

    PaneShell panes;
    CVistrelDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    CVistrelView* view = nullptr;
};

}  // namespace viewtest
