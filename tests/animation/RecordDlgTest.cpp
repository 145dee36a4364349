/*
 * Runs the recorder dialog and its tool window as real windows over a fake screen. Grabs happen on
 * a worker while the test's thread owns the windows, so captions and posted keys change only when
 * PumpUntil dispatches messages. Commands go in through the dialog, the tool bar or a posted
 * hotkey; results are read from the state, the caption, the grab count and the handed-over file
 * list. The settings come from the shared application profile, which has to be written before
 * Create.
 */
#include "animation/RecordDlg.h"
#include "animation/RecordToolBar.h"
#include "platform/uikit/KitIcons.h"

#include "platform/framework/Profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace record_dlg_test {

// A screen of one grey level per grab.
class FakeScreen : public IRecordGrabberServices {
public:
    // A fake screen is always readable and holds nothing between recordings.
    bool Begin(const RecordRect&, bool, CString*) override { return true; }
    void End() override {}
    std::function<void(int)> afterGrab;
    // Atomic because the worker raises it while the test's thread reads it.
    std::atomic<int> grabs{0};
    bool Grab(int, int, int width, int height, BYTE* topRow, std::ptrdiff_t pitch) override
    {
        // The number is taken once from the increment, so the fill and the callback agree on it.
        const int n = ++grabs;
        for (int y = 0; y < height; ++y) std::fill_n(topRow + pitch * y, size_t(width) * 4, BYTE(n * 10));
        if (afterGrab)
            afterGrab(n);
        return true;
    }
    void DrawCursor(int, int, int, int, BYTE*, std::ptrdiff_t) override {}
};

// Dispatches this thread's messages until done() holds or the time runs out. Sleeping alone would
// not do, since the dialog handles its posted messages in this loop. The condition is tested after
// the queue is drained, and once more at the deadline to catch a change made during the last
// sleep.
bool PumpUntil(const std::function<bool()>& done, int ms = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

void SetProfile(std::initializer_list<std::pair<const char16_t*, int>> values)
{
    for (const auto& v : values) AfxGetAppProfile().WriteProfileInt(u"Settings", v.first, v.second);
}

class RecordDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rewritten before each test because the profile is shared and the placement test changes
        // it. The zero width and height leave the window at its resource size.
        SetProfile({{u"AnimRecCapDivis", 2}, {u"AnimRecW", 0}, {u"AnimRecH", 0}, {u"AnimRecCapCursor", 1}});
    }
};

TEST_F(RecordDlgTest, RecordsPausesAndHandsOverItsFramesAtFinishing)
{
    FakeScreen screen;
    CRecordDlg recorder(screen);
    recorder.m_projectRate = 30;
    std::vector<CString> handedOver;
    // The list is copied out during the callback, so the checks after the stop don't depend on the
    // recorder still holding it.
    recorder.m_finished = [&](CRecordDlg& r) { handedOver = r.GetRecordedFiles(); };
    ASSERT_TRUE(recorder.Create(nullptr));
    EXPECT_EQ(recorder.GetCaptureRate(), 15);
    EXPECT_EQ(recorder.GetState(), 0);

    // Twelve grabs, then the Start/Pause key pauses (the next tick is 66 ms
    // away): no further file is written while paused.
    const HWND window = recorder.m_hWnd;
    screen.afterGrab = [window](int n) {
        if (n == 12)
            PostMessage(window, WM_HOTKEY, CRecordDlg::ID_REC_START, 0);
    };
    recorder.OnRecorderCommand(CRecordDlg::ID_REC_START);
    EXPECT_EQ(recorder.GetState(), 1);
    // Both conditions are needed: the pause may show in the caption before the writers have
    // finished frame 12.
    ASSERT_TRUE(PumpUntil([&] {
        return recorder.Capture().FramesWritten() == 12 && recorder.GetStatusText().Find(u"<PAUSED>") == 0;
    }));
    // The paused caption alternates between the form with the count and the bare one; seeing both
    // in turn proves the blink.
    EXPECT_TRUE(PumpUntil([&] { return recorder.GetStatusText() == u"<PAUSED>: 12 frames"; }, 1500));
    EXPECT_TRUE(PumpUntil([&] { return recorder.GetStatusText() == u"<PAUSED>"; }, 1500)) << "no blink";
    EXPECT_EQ(screen.grabs.load(), 12);

    // The caption of a grab counts the frames written, at project rate over divisor.
    recorder.SendMessage(WM_HSCROLL, MAKEWPARAM(CRecordDlg::kNoteCode, CRecordCapture::notifyFrame));
    EXPECT_EQ(recorder.GetStatusText(), u"Recording: 12 frames at 15 FPS");

    // No messages are pumped between this command and the checks, so the stop and the handover
    // must be complete when it returns.
    recorder.OnRecorderCommand(CRecordDlg::ID_REC_STOP);
    EXPECT_FALSE(recorder.IsRunning());
    EXPECT_EQ(recorder.GetStatusText(), u"Stopped");
    ASSERT_EQ(handedOver.size(), 12u);
    EXPECT_EQ(handedOver.front().Right(13), u"rec000001.jpg");
    EXPECT_EQ(handedOver.back().Right(13), u"rec000012.jpg");
}

TEST_F(RecordDlgTest, DeletingARecordingRecorderEndsItsWorkerFirst)
{
    FakeScreen screen;
    // Allocated on the heap so that the test picks the moment of deletion, in the middle of a
    // recording. The screen is declared first and outlives it.
    auto* recorder = new CRecordDlg(screen);
    ASSERT_TRUE(recorder->Create(nullptr));
    recorder->StartPause();
    // At least two grabs prove the worker is running before the window goes away.
    ASSERT_TRUE(PumpUntil([&] { return screen.grabs.load() >= 2; }));
    recorder->DestroyWindow();
    delete recorder;
    // Counted after the delete; a worker left running would raise the number during the wait.
    const int grabs = screen.grabs.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(screen.grabs.load(), grabs);
}

TEST_F(RecordDlgTest, TheToolWindowIsABarOfIconsThatFollowTheState)
{
    FakeScreen screen;
    CRecordDlg recorder(screen);
    ASSERT_TRUE(recorder.Create(nullptr));
    CRecordToolBar* tools = recorder.GetToolBar();
    ASSERT_NE(tools, nullptr);
    CKitCommandBar& bar = tools->GetBar();
    EXPECT_EQ(bar.GetDlgCtrlID(), CRecordToolBar::kBarId);
    // The expected buttons in bar order; group marks the one that starts a new group.
    const struct {
        UINT id;
        const char16_t* tip;
        bool group;
    } buttons[] = {
        {CRecordDlg::ID_REC_INCLUDE_CURSOR, u"Include Cursor", false},
        {CRecordDlg::ID_REC_SETTINGS, u"", false},
        {CRecordDlg::ID_REC_START, u"Start", true},
        {CRecordDlg::ID_REC_STOP, u"Stop", false},
    };
    ASSERT_EQ(bar.GetControlCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const CKitControl* control = bar.GetControl(i);
        EXPECT_EQ(control->GetID(), buttons[i].id);
        EXPECT_EQ(bool(control->GetBeginGroup()), buttons[i].group) << i;
        EXPECT_EQ(CKitCommandBar::CommandTip(buttons[i].id), buttons[i].tip);
        // Drawn from our vectors at twice the size on a 2x screen.
        std::vector<DWORD> pixels;
        // Size 16 at scale 2 gives 32 x 32 = 1024 pixels.
        EXPECT_TRUE(KitRenderCommandIcon(buttons[i].id, 16, 2, pixels)) << i;
        EXPECT_EQ(pixels.size(), 32u * 32u);
    }
    // The window is the bar's row, under the frame's bottom right corner.
    CRect frame, window, client;
    recorder.GetWindowRect(&frame);
    tools->GetWindowRect(&window);
    tools->GetClientRect(&client);
    EXPECT_EQ(client.Size(), tools->GetBarSize());
    // The right edges line up, and the bar's window starts 5 pixels below the frame.
    EXPECT_EQ(window.right, frame.right);
    EXPECT_EQ(window.top, frame.bottom + 5);

    // Include Cursor and Start are checked as the recorder's state says.
    EXPECT_TRUE(bar.FindControl(CRecordDlg::ID_REC_INCLUDE_CURSOR)->GetChecked());
    // Sent to the tool window, yet the recorder's own setting changes too. The button starts out
    // checked because SetUp stored 1 for the cursor.
    tools->SendMessage(WM_COMMAND, CRecordDlg::ID_REC_INCLUDE_CURSOR);
    EXPECT_FALSE(bar.FindControl(CRecordDlg::ID_REC_INCLUDE_CURSOR)->GetChecked());
    EXPECT_EQ(recorder.GetIncludeCursor(), 0);
    tools->SendMessage(WM_COMMAND, CRecordDlg::ID_REC_START);
    EXPECT_TRUE(bar.FindControl(CRecordDlg::ID_REC_START)->GetChecked());
    // The same command pauses a running recording, and a paused one shows Start unchecked.
    tools->SendMessage(WM_COMMAND, CRecordDlg::ID_REC_START);
    EXPECT_FALSE(bar.FindControl(CRecordDlg::ID_REC_START)->GetChecked()) << "paused";
    // Ends the recording while the fake screen still exists.
    recorder.Stop();
}

TEST_F(RecordDlgTest, OpensAtTheSavedPlacePulledOntoTheMonitor)
{
    FakeScreen screen;
    {
        // Width 4 is just under the smallest accepted value of 5, so it is ignored even though the
        // height of 300 is usable.
        SetProfile({{u"AnimRecLeft", 50}, {u"AnimRecTop", 60}, {u"AnimRecW", 4}, {u"AnimRecH", 300}});
        CRecordDlg recorder(screen);
        ASSERT_TRUE(recorder.Create(nullptr));
        CRect window;
        recorder.GetWindowRect(&window);
        EXPECT_GT(window.Width(), 4) << "a width below 5 keeps the resource size";
    }
    {
        // The size is taken as stored, while the negative corner is moved to 0 or beyond.
        SetProfile({{u"AnimRecLeft", -40}, {u"AnimRecTop", -30}, {u"AnimRecW", 300}, {u"AnimRecH", 200}});
        CRecordDlg recorder(screen);
        ASSERT_TRUE(recorder.Create(nullptr));
        CRect window;
        recorder.GetWindowRect(&window);
        EXPECT_EQ(window.Width(), 300);
        EXPECT_EQ(window.Height(), 200);
        EXPECT_GE(window.left, 0);
        EXPECT_GE(window.top, 0);
        // The hole is the frame less its border and caption strip.
        const RecordRect hole = recorder.GetCaptureRect();
        EXPECT_GT(hole.left, window.left);
        // The top edge must lie more than 5 pixels in, because the caption strip is there; the
        // other sides only have to be inside the frame.
        EXPECT_GT(hole.top, window.top + 5);
        EXPECT_LT(hole.right, window.right);
        EXPECT_LT(hole.bottom, window.bottom);
    }
}

}  // namespace record_dlg_test
