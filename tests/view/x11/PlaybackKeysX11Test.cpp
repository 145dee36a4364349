// The space bar on the canvas view from the real keyboard: outside
// animation mode it plays nothing, in animation mode it plays and stops,
// Ctrl+Space plays from the Timeline pane's frame, and the view itself
// gets every one of these keys.

#include "../ViewTestAccess.h"
#include "ShownViewFixture.h"

#include "animation/AnimTimeline.h"
#include "platform/testsupport/XTestInput.h"

#include <vector>

namespace playback_keys_x11_test {

using doctest::Shape;
using viewtest::ViewFixture;

// Notes the key-downs the view gets after its pre-translation.
class CKeyNotingView : public CVistrelView {
    DECLARE_DYNCREATE(CKeyNotingView)
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN && wParam == VK_SPACE)
            ++spaces;
        return CVistrelView::WindowProc(message, wParam, lParam);
    }
    int spaces = 0;
};
IMPLEMENT_DYNCREATE(CKeyNotingView, CVistrelView)

class PlaybackKeysX11 : public viewtest::ShownViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VsXTestAvailable());
        ViewFixture::SetUp();
        noting = static_cast<CKeyNotingView*>(view);
        doc->Timeline.SetFPS(25);
        // One object moving right over ten seconds: playback outlasts the test.
        CDrawObject* object = Add(Shape(0, 100, 40, 40, RGB(255, 0, 0)));
        view->AddObjectKeyframe(object, 0, 100);
        object->MoveTo(250, 100);
        view->StoreKeyframe(object, 250, 0);
        object->MoveTo(0, 100);
        ASSERT_EQ(doc->Timeline.GetLastFrame(), 250);
        ShowFrame(800, 600);
        ASSERT_TRUE(VsXTestWaitActive(VsXTestWindowOf(frame->m_hWnd)));
        view->SetFocus();
        VsTestPumpMessages(150);
        ASSERT_EQ(::GetFocus(), view->m_hWnd);
    }
    void TearDown() override
    {
        if (view)
            view->StopPlayback();
        AfxGetApp()->m_pMainWnd = nullptr;
        ViewFixture::TearDown();
    }
    const CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CKeyNotingView); }
    void PrepareDocument(CVistrelDoc& document) override
    {
        ViewFixture::PrepareDocument(document);
        document.AnimationMode = 1;
    }
    // A real key press, then the program's messages until the view has had it.
    void Press(UINT key, UINT modifiers = 0)
    {
        const int before = noting->spaces;
        // Pressed and released at once: the program runs only once both are sent, so
        // a slow frame cannot make the server repeat the key.
        ASSERT_TRUE(VsXTestKey(key, modifiers));
        EXPECT_TRUE(VsXTestWaitUntil([&] { return noting->spaces > before; }, 3000));
        VsTestPumpMessages(100);
    }
    CKeyNotingView* noting = nullptr;
};

TEST_F(PlaybackKeysX11, OutsideAnimationModeSpacePlaysNothingAndTheViewStillGetsTheKey)
{
    doc->AnimationMode = 0;
    Press(VK_SPACE);
    EXPECT_EQ(noting->spaces, 1);
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0);
    EXPECT_EQ(ViewTestAccess(*view).CurrentFrame(), 0);
    Press(VK_SPACE, kXTestControl);
    EXPECT_EQ(noting->spaces, 2);
    EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
}

TEST_F(PlaybackKeysX11, InAnimationModeSpacePlaysFromZeroAndCtrlSpaceFromTheTimelineFrameLooping)
{
    struct Case {
        const char* what;
        UINT modifiers;
        bool mainWindow;  // the Timeline pane is the main window's
        int timelineFrame;
        int playing;
        int firstFrame;
        int loop;
    };
    const Case cases[] = {
        {"Space", 0, true, 40, 1, 0, 0},
        {"Ctrl+Space", kXTestControl, true, 40, 1, 40, 1},
        {"Ctrl+Space at the last keyframe starts from the beginning", kXTestControl, true, 250, 1, 0, 1},
        {"Ctrl+Space without a main window", kXTestControl, false, 40, 0, 0, 0},
        {"Space without a main window", 0, false, 40, 1, 0, 0},
    };
    int presses = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AfxGetApp()->m_pMainWnd = c.mainWindow ? frame : nullptr;
        panes.timelineFrame = c.timelineFrame;
        Press(VK_SPACE, c.modifiers);
        ++presses;
        EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), c.playing);
        if (!c.playing)
            continue;
        EXPECT_EQ(ViewTestAccess(*view).PlayFirstFrame(), c.firstFrame);
        EXPECT_EQ(ViewTestAccess(*view).PlayRewind(), c.loop);
        // Either form stops what plays (Ctrl+Space only where it can play).
        Press(VK_SPACE, c.mainWindow ? kXTestControl - c.modifiers : 0);
        ++presses;
        EXPECT_EQ(ViewTestAccess(*view).IsPlaying(), 0);
    }
    EXPECT_EQ(noting->spaces, presses) << "the view got every key";
}

}  // namespace playback_keys_x11_test
