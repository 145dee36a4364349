// The Timeline pane drives whatever canvas it is attached to through its
// link: play, rewind and the ruler's release reach a stand-in view, and a
// view whose window is gone hears nothing.

#include "animation/PaneTimelie.h"
#include "platform/testsupport/TestInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pane_timelie_view_link_test {

// The fixture creates a real pane inside a plain parent window and attaches a recording view to
// it, with the current frame at 12. Each case sends window messages to the pane and then compares
// the text of the calls that were recorded. The recorder owns a window of its own, whose handle it
// hands to the pane; dropping that window is how a case plays a closed view.
class PlainWindow : public CWnd {
public:
    explicit PlainWindow(const char16_t* name) { CreateEx(0, nullptr, name, WS_POPUP, 0, 0, 800, 300, nullptr, nullptr); }
    ~PlainWindow() override
    {
        if (m_hWnd) DestroyWindow();
    }
};

// Notes each call the pane makes, with its arguments.
class StandInView : public ITimelineViewServices {
public:
    // Answers null once the window is reset, while the recorder and its list live on, so a call
    // made too late would still be noted.
    HWND GetViewHwnd() const override { return window ? window->m_hWnd : nullptr; }
    void GoToFrame(int frame, int flag) override { Note("GoToFrame", frame, flag); }
    void RequestGoToFrame(int frame, int flag) override { Note("RequestGoToFrame", frame, flag); }
    void PlayPause(int startFrame, BOOL rewind) override { Note("PlayPause", startFrame, rewind); }
    void StopPlayback() override { Note("StopPlayback"); }
    void RefreshAnimatedObjects() override { Note("RefreshAnimatedObjects"); }
    void SwitchScene() override { Note("SwitchScene"); }
    void SetCurrentObject(CDrawObject*) override { Note("SetCurrentObject"); }
    void SelectObjectById(int id) override { Note("SelectObjectById", id); }
    void ShowColorWheel(int show) override { Note("ShowColorWheel", show); }
    void AddSelectionToTimeline(int frame, int lane) override { Note("AddSelectionToTimeline", frame, lane); }
    void AnimateTexture(int id) override { Note("AnimateTexture", id); }
    void RemoveObjectTrack(int id) override { Note("RemoveObjectTrack", id); }
    void ToggleTrackObjectLock(int id) override { Note("ToggleTrackObjectLock", id); }
    void RecordKeyframes(int lane, int flag) override { Note("RecordKeyframes", lane, flag); }
    void DeleteKeyframe(int id, int frame, int lane) override { Note("DeleteKeyframe", id, frame, lane); }
    void DeleteKeyframes(const CArray<CKeyFR*, CKeyFR*>&) override { Note("DeleteKeyframes"); }
    void DeleteKeyframesInRange(int, int, int, int, int) override { Note("DeleteKeyframesInRange"); }
    int ShowsOnionSkin() const override { return 0; }
    void ToggleOnionSkin() override { Note("ToggleOnionSkin"); }
    int PlaysRealTime() const override { return 1; }
    void TogglePlayRealTime() override { Note("TogglePlayRealTime"); }
    int ShowsTimecode() const override { return 0; }
    void ToggleTimecode() override { Note("ToggleTimecode"); }

    std::unique_ptr<PlainWindow> window = std::make_unique<PlainWindow>(u"Canvas");
    std::vector<std::string> calls;

private:
    // Joins the name and its arguments with spaces: Note("PlayPause", 12, 1) gives "PlayPause 12
    // 1", and Note("StopPlayback") the bare name. A value of -1 means "not given" and is left out.
    void Note(const char* name, int a = -1, int b = -1, int c = -1)
    {
        std::string call = name;
        for (int value : {a, b, c})
            if (value != -1) call += " " + std::to_string(value);
        calls.push_back(call);
    }
};

class PaneTimelieViewLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pane.Create(&parent));
        pane.MoveWindow(0, 0, 800, 200);
        pane.SetDocument(&view, nullptr, 0);
        // A frame other than 0, so that the expected calls show which of them carry the current
        // frame.
        pane.GetTimelineWnd().SetCurrentFrame(12);
        VsTestPumpMessages();
    }
    void TearDown() override { pane.DestroyWindow(); }
    // Sent, not posted, so the pane has handled the event when this returns. The timeline's handle
    // goes in the last parameter, as with a scroll bar control's own message.
    void Notify(WPARAM event) { pane.SendMessage(WM_HSCROLL, event, LPARAM(pane.GetTimelineWnd().m_hWnd)); }

    // The pane is declared last and so is destroyed first, while the parent and the view it points
    // to still exist.
    PlainWindow parent{u"Main"};
    StandInView view;
    CPaneTimelie pane;
};

TEST_F(PaneTimelieViewLinkTest, PlayRewindAndTheRulerReachTheAttachedView)
{
    pane.SendMessage(WM_COMMAND, 33233, 0);
    pane.SendMessage(WM_COMMAND, 33234, 0);
    Notify(CTimelineWnd::kRulerReleased);
    // The whole list is compared, so order counts and an extra call fails. Nothing is cleared
    // after SetUp, so attaching the view must not call it either.
    const std::vector<std::string> expected = {"PlayPause 0 0", "PlayPause 12 1", "StopPlayback", "GoToFrame 12 0",
                                               "ShowColorWheel 1"};
    EXPECT_EQ(view.calls, expected);
    EXPECT_EQ(pane.GetView(), &view);
}

TEST_F(PaneTimelieViewLinkTest, AViewWhoseWindowIsGoneHearsNothing)
{
    // Destroys only the window: the pane keeps its pointer to the view and has to find out through
    // the handle.
    view.window.reset();
    pane.SendMessage(WM_COMMAND, 33233, 0);
    Notify(CTimelineWnd::kRulerReleased);
    EXPECT_TRUE(view.calls.empty());
}

}  // namespace pane_timelie_view_link_test
