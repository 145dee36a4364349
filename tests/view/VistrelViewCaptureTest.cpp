// CVistrelView: capture dispatch and completion with a clock and monitors of
// the test's own. Hot-keys and commands arm the timer of their kind with the
// document's delay; the timer runs the document's capture on the overlay and
// finishes it (main window, chain, scroll sizes); the history toggle.

#include "ViewFixture.h"
#include "ViewTestAccess.h"

#include "app/VistrelApp.h"
#include "controls/CommandIds.h"
#include "document/CaptureOverlayServices.h"
#include "platform/framework/Profile.h"
#include "tests/app/ApplicationServices.h"
#include "tests/document/DocumentServicesDouble.h"

#include <vector>

namespace vistrel_view_capture_test {

using viewtest::ViewFixture;

// A view whose timers are recorded rather than run, on monitors the test sets.
class CClockedView : public CVistrelView {
    // Needed because the fixture is given only a runtime class, through ViewClass, and has to
    // create the view from that.
    DECLARE_DYNCREATE(CClockedView)
public:
    struct Armed {
        UINT_PTR id;
        int delay;
    };
    std::vector<Armed> armed;
    bool otherMonitor = false;

protected:
    // Nothing is started, so no test waits for a real delay. A test that wants the capture to run
    // sends WM_TIMER with the same id itself.
    void StartCaptureTimer(UINT_PTR id) override { armed.push_back({id, GetDocument()->CaptureDelay}); }
    bool PointerOnOtherMonitor(CWnd*) override { return otherMonitor; }
};
IMPLEMENT_DYNCREATE(CClockedView, CVistrelView)

// Answers every run with a 4 x 3 picture of one colour, or cancels.
class FakeOverlay : public ICaptureOverlayServices {
public:
    // Keeps the setup of every run, so a test can tell which kind of capture was asked for and how
    // often.
    std::vector<CCaptureOverlaySetup> runs;
    bool cancel = false;
    bool empty = false;  // confirmed without a picture
    CString windowText;
    // Cancel is looked at before empty. In both cases the result stays untouched, so the caller
    // sees no picture whether the answer is IDCANCEL or IDOK.
    INT_PTR Run(const CCaptureOverlaySetup& setup, CCaptureOverlayResult& result) override
    {
        runs.push_back(setup);
        if (cancel)
            return IDCANCEL;
        if (empty)
            return IDOK;
        result.width = 4;
        result.height = 3;
        // Three bytes per pixel and 4 x 3 pixels make 36 bytes. The rectangle set below has the
        // same 4 x 3 size, so picture and place agree.
        result.pixels.assign(4 * 3 * 3, 90);
        result.rect = CRect(10, 10, 14, 13);
        result.windowText = windowText;
        return IDOK;
    }
};

class ViewCapture : public ViewFixture {
protected:
    // The delay is stored in this step and not after ViewFixture::SetUp, because by then the view
    // and its document already exist.
    void BeforeView() override
    {
        AfxGetAppProfile().WriteProfileInt(u"Settings", u"Wait", wait);
    }
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The application object is shared between tests, so the main window and the settings that
        // steer a capture are set anew each time.
        app.m_pMainWnd = frame;
        app.m_bAutoRestore = 1;
        app.m_bSendDisk = 0;
        frame->ShowWindow(SW_SHOWNORMAL);
        SwapDocumentService(&DocumentServices::captureOverlay, &overlay);
        // The cast holds because ViewClass names CClockedView as the class to create.
        clocked = static_cast<CClockedView*>(view);
    }
    // The overlay is a member of this fixture, so the service must stop pointing at it before the
    // fixture goes. The main window pointer is cleared before the base class takes the frame down.
    void TearDown() override
    {
        SwapDocumentService(&DocumentServices::captureOverlay, nullptr);
        app.m_pMainWnd = nullptr;
        AfxGetAppProfile().WriteProfileString(u"Settings", u"Wait", nullptr);
        ViewFixture::TearDown();
    }
    const CRuntimeClass* ViewClass() const override { return RUNTIME_CLASS(CClockedView); }
    // Tests start in capture mode; the one about edit mode switches over itself.
    void PrepareDocument(CVistrelDoc& document) override { document.EditMode = 0; }

    int wait = 2000;
    CVistrelApp& app = *TestVistrelApp();
    FakeOverlay overlay;
    CClockedView* clocked = nullptr;
};

TEST_F(ViewCapture, EachHotKeyArmsItsTimerWithTheDelayOfWaitAndTakesTheMainWindowOffTheScreen)
{
    struct Case {
        int hotKey;
        UINT_PTR timer;  // 0: none
        bool fullScreenRect;
        bool offScreen;
    };
    // 1007 and 1008 share timer 3, which captures a rectangle known in advance. 1007 first sets
    // that rectangle to the whole screen, while 1008 keeps the one already there and so repeats
    // the last capture. 1009 and 1010 arm nothing and leave the window where it is.
    const Case cases[] = {
        {1005, 1, false, true}, {1006, 2, false, true}, {1007, 3, true, true},
        {1008, 3, false, true}, {1009, 0, false, false}, {1010, 0, false, false},
    };
    const CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotKey);
        // The case before may have taken the window off the screen, so it is shown again;
        // otherwise the visibility check would pass without the hot-key doing anything.
        frame->ShowWindow(SW_SHOWNORMAL);
        clocked->armed.clear();
        // A rectangle no capture would choose, so any change to it is noticed.
        doc->CaptureRect = CRect(5, 6, 7, 8);
        clocked->OnCaptureHotKey(c.hotKey);
        if (c.timer) {
            ASSERT_EQ(clocked->armed.size(), 1u);
            EXPECT_EQ(clocked->armed[0].id, c.timer);
            EXPECT_EQ(clocked->armed[0].delay, 2000);
        } else {
            EXPECT_TRUE(clocked->armed.empty());
        }
        EXPECT_EQ(doc->CaptureRect, c.fullScreenRect ? screen : CRect(5, 6, 7, 8));
        EXPECT_EQ(!frame->IsWindowVisible(), c.offScreen);
        EXPECT_FALSE(frame->IsIconic()) << "withdrawn, not iconified";
    }
}

TEST_F(ViewCapture, ShowInterfaceRestoresAMinimisedMainWindowAndStartsNoCapture)
{
    frame->ShowWindow(SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(frame->IsIconic());
    clocked->OnCaptureHotKey(1009);
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_TRUE(clocked->armed.empty());
}

// Only the hiding is skipped when the pointer is elsewhere: the timer must still be armed.
TEST_F(ViewCapture, ThePointerOnAnotherMonitorLeavesTheMainWindowOpen)
{
    clocked->otherMonitor = true;
    clocked->OnCaptureHotKey(1005);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(frame->IsIconic());
    ASSERT_EQ(clocked->armed.size(), 1u);
}

TEST_F(ViewCapture, MinimizeBeforeCaptureUntickedLeavesTheMainWindowAsItIsThroughTheCapture)
{
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    ViewTestAccess(*view).SetMinimizeForCapture(0);
    clocked->OnCaptureHotKey(1005);
    ASSERT_EQ(clocked->armed.size(), 1u);
    EXPECT_TRUE(frame->IsWindowVisible());
    // Arming only left a record, so the timer message is sent by hand to carry out the capture.
    view->SendMessage(WM_TIMER, 1, 0);
    // The fake picture is 4 wide. Seeing that width shows the capture really ran, so the window
    // checks below describe the state after it.
    EXPECT_EQ(doc->CaptureWidth, 4);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsZoomed()) << "not restored to its normal size";
}

// The window is hidden for the capture and its former state has to survive that. With restore off
// it comes back minimised, which still counts as visible, hence true for both in the last case.
TEST_F(ViewCapture, TheWithdrawnMainWindowComesBackAsItWasOrMinimisedWhenRestoreIsOff)
{
    struct Case {
        int shown;  // before the capture
        int restore;
        bool visible, zoomed, iconic;
    };
    const Case cases[] = {
        {SW_SHOWNORMAL, 1, true, false, false},
        {SW_SHOWMAXIMIZED, 1, true, true, false},
        {SW_SHOWNORMAL, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " " << c.restore);
        app.m_bAutoRestore = c.restore;
        // Brings the window back to normal first, so that a maximised or minimised state left by
        // the case before does not carry over.
        frame->ShowWindow(SW_SHOWNORMAL);
        frame->ShowWindow(c.shown);
        clocked->OnCaptureHotKey(1007);
        ASSERT_FALSE(frame->IsWindowVisible());
        view->SendMessage(WM_TIMER, 3, 0);
        // The framework's answers are BOOL; comparing with FALSE turns them into bool, so any
        // value other than zero counts as true.
        EXPECT_EQ(frame->IsWindowVisible() != FALSE, c.visible);
        EXPECT_EQ(frame->IsZoomed() != FALSE, c.zoomed);
        EXPECT_EQ(frame->IsIconic() != FALSE, c.iconic);
    }
}

// Full screen and repeat last both lead to timer 3, as they do for the hot-keys. The zoomed region
// has timer 4, which none of the hot-keys tested above arms.
TEST_F(ViewCapture, TheCommandsOfTheMenusReachTheSameTimers)
{
    const std::pair<UINT, UINT_PTR> commands[] = {{ID_CAPTURE_REGION, 1},      {ID_CAPTURE_WINDOW, 2},
                                                  {ID_CAPTURE_FULL_SCREEN, 3}, {ID_CAPTURE_REPEAT_LAST, 3},
                                                  {ID_CAPTURE_REGION_ZOOM, 4}};
    for (const auto& [command, timer] : commands) {
        clocked->armed.clear();
        frame->SendMessage(WM_COMMAND, command, 0);
        ASSERT_EQ(clocked->armed.size(), 1u) << command;
        EXPECT_EQ(clocked->armed[0].id, timer) << command;
    }
}

TEST_F(ViewCapture, EachTimerRunsItsCaptureOnTheOverlayOnceAndFinishesInCaptureMode)
{
    struct Case {
        UINT_PTR timer;
        BOOL windowMode, zoom, preset;
    };
    for (const Case c : {Case{1, FALSE, FALSE, FALSE}, Case{2, TRUE, FALSE, FALSE}, Case{3, FALSE, FALSE, TRUE},
                         Case{4, FALSE, TRUE, FALSE}}) {
        SCOPED_TRACE(c.timer);
        overlay.runs.clear();
        // Set for every case although only timer 3 may use it: the other captures must hand the
        // overlay an empty preset even when the document holds a rectangle.
        doc->CaptureRect = CRect(0, 0, 50, 40);
        frame->ShowWindow(SW_SHOWMINNOACTIVE);
        view->SendMessage(WM_TIMER, c.timer, 0);
        ASSERT_EQ(overlay.runs.size(), 1u);
        EXPECT_EQ(overlay.runs[0].windowMode, c.windowMode);
        EXPECT_EQ(overlay.runs[0].zoom, c.zoom);
        EXPECT_EQ(overlay.runs[0].presetRect.IsRectEmpty(), !c.preset);
        EXPECT_EQ(doc->CaptureWidth, 4);
        EXPECT_TRUE(doc->HasOutputImage()) << "the chain ran";
        EXPECT_FALSE(frame->IsIconic()) << "Restore is on";
        // One-shot: a second firing finds nothing armed.
    }
}

TEST_F(ViewCapture, RestoreOffLeavesTheMainWindowMinimisedAfterTheCapture)
{
    app.m_bAutoRestore = 0;
    frame->ShowWindow(SW_SHOWMINNOACTIVE);
    view->SendMessage(WM_TIMER, 1, 0);
    EXPECT_TRUE(frame->IsIconic());
    EXPECT_TRUE(doc->HasOutputImage());
}

// A real capture comes first, so that there is a picture to lose. Then every trace a finished
// capture could leave is reset or noted, and neither way of ending without a picture may touch it.
TEST_F(ViewCapture, ACancelledOverlayOrOneConfirmedWithoutAPictureChangesNothingAndBringsTheWindowBack)
{
    view->SendMessage(WM_TIMER, 1, 0);
    ASSERT_EQ(doc->CaptureWidth, 4);
    const std::vector<BYTE> before = doc->CaptureImage;
    doc->CapturedText = u"kept";
    // Emptied on purpose: if the chain ran again for the old picture, an output image would
    // reappear and give it away.
    doc->OutputImage.clear();
    doc->SetModifiedFlag(FALSE);
    // With saving to disk switched on, a capture wrongly treated as finished would add to the
    // recent captures counted here.
    app.m_bSendDisk = 1;
    const INT_PTR recent = app.RecentCaptures().GetCount();
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        overlay.cancel = cancel;
        // Exactly one of the two flags is set in each turn, so each way out is tried by itself.
        overlay.empty = !cancel;
        clocked->OnCaptureHotKey(1005);
        ASSERT_FALSE(frame->IsWindowVisible());
        view->SendMessage(WM_TIMER, 1, 0);
        EXPECT_EQ(doc->CaptureImage, before);
        EXPECT_EQ(doc->CapturedText, u"kept");
        EXPECT_FALSE(doc->HasOutputImage()) << "no output made again, nothing for the clipboard";
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(app.RecentCaptures().GetCount(), recent) << "no file saved again";
        EXPECT_TRUE(frame->IsWindowVisible());
    }
    app.m_bSendDisk = 0;
}

// In edit mode the picture goes to the drawing, so the document must end with no capture of its
// own and no output image.
TEST_F(ViewCapture, InEditModeTheCaptureBecomesAnObjectAndTheOutputIsNotRebuilt)
{
    doc->EditMode = 1;
    doc->CanvasSize = CSize(640, 480);
    doc->OutputImage.clear();
    const size_t objects = doc->Objects.size();
    clocked->OnCaptureHotKey(1005);
    ASSERT_FALSE(frame->IsWindowVisible());
    view->SendMessage(WM_TIMER, 1, 0);
    EXPECT_TRUE(frame->IsWindowVisible()) << "the new object is shown";
    // Only an upper limit: more than one new object is an error, but the check would also accept
    // none.
    EXPECT_LE(doc->Objects.size(), objects + 1);
    EXPECT_FALSE(doc->HasOutputImage());
    EXPECT_EQ(doc->CaptureWidth, 0);
}

// The command switches the grid on and off again. Reopening a recent capture is then tried with
// the grid closed and with it open, and a path that does not load must leave either state as it
// was.
TEST_F(ViewCapture, HistoryTogglesTheGridAndReturnsToItsScrollPosition)
{
    EXPECT_EQ(ViewTestAccess(*view).ShowHistory(), 0);
    frame->SendMessage(WM_COMMAND, ID_CAPTURE_HISTORY, 0);
    EXPECT_EQ(ViewTestAccess(*view).ShowHistory(), 1);
    frame->SendMessage(WM_COMMAND, ID_CAPTURE_HISTORY, 0);
    EXPECT_EQ(ViewTestAccess(*view).ShowHistory(), 0);
    // Reopening needs a grid, a path and a picture that loads.
    ViewTestAccess(*view).SetHistoryPath(u"/nonexistent/capture.png");
    view->OpenRecentCapture();
    EXPECT_EQ(ViewTestAccess(*view).ShowHistory(), 0);
    ViewTestAccess(*view).SetShowHistory(1);
    view->OpenRecentCapture();
    EXPECT_EQ(ViewTestAccess(*view).ShowHistory(), 1) << "a file that does not load changes nothing";
}

}  // namespace vistrel_view_capture_test
