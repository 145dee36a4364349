/*
 * Drives the screen recorder with real pointer and key events and checks its windows, its state
 * and the frames it writes. The fixture lays a window of one known colour beneath everything, so a
 * recorded pixel of another colour shows that something else was caught. Each test stores the
 * settings with SetPlace, creates the recorder, waits until it is placed and only then sends
 * input. Input arrives asynchronously, so results are awaited by polling the state or the count of
 * frames written. The finished recording comes back through m_finished, which copies the list of
 * files.
 */
#include <gtest/gtest.h>

#include "animation/RecordDlg.h"
#include "animation/RecordToolBar.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "raster/ISImageEx.h"

#include "platform/x11/ForeignClient.h"

#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace record_x11_test {

// Red 0x20, green 0xC0, blue 0x40, the order in which the tests read a picture's bytes.
constexpr uint32_t kPattern = 0x20C040; // what lies under the frame

// Has to run before the recorder is created, so that it opens with these values. All the settings
// are written each time, so none carries over from an earlier test.
void SetPlace(int left, int top, int width, int height, int cursor)
{
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(u"Settings", u"AnimRecLeft", left);
    profile.WriteProfileInt(u"Settings", u"AnimRecTop", top);
    profile.WriteProfileInt(u"Settings", u"AnimRecW", width);
    profile.WriteProfileInt(u"Settings", u"AnimRecH", height);
    profile.WriteProfileInt(u"Settings", u"AnimRecCapCursor", cursor);
    profile.WriteProfileInt(u"Settings", u"AnimRecCapDivis", 2);
    // 118 and 119 are the virtual key codes of F7 and F8, the keys pressed in the first test.
    profile.WriteProfileInt(u"Settings", u"AnimRecCapHK1", 118);
    profile.WriteProfileInt(u"Settings", u"AnimRecCapHK2", 119);
}

CRect WindowRect(CWnd& w)
{
    CRect r;
    w.GetWindowRect(&r);
    return r;
}

class RecordX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        CScreenSnapshot::Install();
        ASSERT_TRUE(VsXTestAvailable());
        // Large enough to lie under the frame even after the longest drag: from 100,80 with 300 by
        // 220, moved by 60,50, the place ends at about 460,350.
        below = other.MakeWindow(0, 0, 700, 500);
        other.Paint(below, 700, 500, [](int, int) { return kPattern; });
        // The X server reports clicks on this window only to clients that select ButtonPress. The
        // call replaces this client's whole mask, so both events are named together.
        XSelectInput(other.display(), below, ButtonPressMask | ExposureMask);
        // Beneath every window, as the desktop's other programs lie under the frame.
        XLowerWindow(other.display(), below);
        // Xlib buffers requests; the sync makes sure the window is lowered before a recorder
        // appears.
        XSync(other.display(), False);
    }

    ForeignClient other;
    Window below = 0;
};

TEST_F(RecordX11Test, KeysRecordWhatLiesUnderTheHoleAndClicksGoThrough)
{
    SetPlace(100, 80, 300, 220, 0);
    CRecordDlg recorder;
    std::vector<CString> files;
    recorder.m_finished = [&](CRecordDlg& r) { files = r.GetRecordedFiles(); };
    ASSERT_TRUE(recorder.Create(nullptr));
    ASSERT_TRUE(VsXTestWaitPlaced(recorder.m_hWnd));
    const RecordRect hole = recorder.GetCaptureRect();
    ASSERT_GT(hole.Width(), 100);

    // A click at the hole's centre reaches the window beneath.
    const POINT centre{(hole.left + hole.right) / 2, (hole.top + hole.bottom) / 2};
    ASSERT_TRUE(VsXTestClick(centre));
    XEvent event{};
    // XCheckWindowEvent does not block and reports False while no press is queued, so it is asked
    // again for up to three seconds.
    EXPECT_TRUE(VsXTestWaitUntil([&] {
        return XCheckWindowEvent(other.display(), below, ButtonPressMask, &event) == True;
    }, 3000)) << "the hole did not let the click through";

    ASSERT_TRUE(VsXTestKeysym(XK_F7));
    // Four frames prove that recording is under way before the drag below is tried.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return recorder.Capture().FramesWritten() >= 4; }, 5000));

    // While recording a drag of the frame does not move it.
    const CRect before = WindowRect(recorder);
    const POINT strip{before.left + 40, before.top + 8};
    ASSERT_TRUE(VsXTestDrag(strip, POINT{strip.x + 60, strip.y + 50}));
    // The condition is never true, so this just serves messages for the full time, in which an
    // unwanted move would show.
    VsXTestWaitUntil([] { return false; }, 200);
    EXPECT_EQ(WindowRect(recorder), before);

    // Paused, it moves (by the window manager where one runs), and the hole goes with it.
    ASSERT_TRUE(VsXTestKeysym(XK_F7));
    // The key takes effect later than it is sent; a drag begun before the pause would still find
    // the frame fixed.
    ASSERT_TRUE(VsXTestWaitUntil([&] { return recorder.GetState() == CRecordCapture::statePaused; }));
    ASSERT_TRUE(VsXTestDrag(strip, POINT{strip.x + 60, strip.y + 50}));
    // The whole rectangle is compared, so the move must also leave the size as it was.
    EXPECT_TRUE(VsXTestWaitUntil([&] { return WindowRect(recorder) == before + CPoint(60, 50); }, 3000))
        << WindowRect(recorder).left << "," << WindowRect(recorder).top;
    EXPECT_EQ(recorder.GetCaptureRect().left, hole.left + 60);

    ASSERT_TRUE(VsXTestKeysym(XK_F8));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !files.empty(); }, 5000));
    for (const CString& file : files) {
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(file), 0u) << file.ToUtf8();
        // The hole was measured before the move, which shifts it without changing its size.
        ASSERT_EQ(picture.GetSize(), CSize(hole.Width(), hole.Height()));
        // Every pixel is the pattern: the frame's own red never shows.
        const BYTE* bits = picture.GetBits();
        // Samples every seventh pixel both ways. RowBytes is the step from row to row, and a pixel
        // takes three bytes, red first.
        for (int y = 0; y < hole.Height(); y += 7)
            for (int x = 0; x < hole.Width(); x += 7) {
                const BYTE* p = bits + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
                ASSERT_NEAR(p[0], 0x20, 12) << x << "," << y;
                ASSERT_NEAR(p[1], 0xC0, 12) << x << "," << y;
                ASSERT_NEAR(p[2], 0x40, 12) << x << "," << y;
            }
    }
}

TEST_F(RecordX11Test, TheStripMovesAndTheCornerResizesAsTheStateAllows)
{
    // Each case makes the same drag of 40,30; moved is the expected shift of the top left corner
    // and grown the expected change in size. The strip thus shifts the frame by 40,30 at the same
    // size, and the corner widens it by 40 and heightens it by 30 in place.
    const struct {
        const char* what;
        bool paused;
        bool corner;
        CPoint moved;
        CSize grown;
    } cases[] = {
        {"stopped, strip", false, false, CPoint(40, 30), CSize(0, 0)},
        {"stopped, corner", false, true, CPoint(0, 0), CSize(40, 30)},
        {"paused, corner", true, true, CPoint(0, 0), CSize(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetPlace(100, 80, 300, 220, 0);
        CRecordDlg recorder;
        recorder.m_finished = [](CRecordDlg&) {};
        ASSERT_TRUE(recorder.Create(nullptr));
        ASSERT_TRUE(VsXTestWaitPlaced(recorder.m_hWnd));
        if (c.paused) {
            // The first call starts recording, the second pauses it.
            recorder.StartPause();
            recorder.StartPause();
        }
        const CRect before = WindowRect(recorder);
        const RecordRect holeBefore = recorder.GetCaptureRect();
        // The right and bottom edges are exclusive, so three pixels back lands inside the corner.
        const POINT from = c.corner ? POINT{before.right - 3, before.bottom - 3} : POINT{before.left + 40, before.top + 8};
        ASSERT_TRUE(VsXTestDrag(from, POINT{from.x + 40, from.y + 30}));
        // The window manager's resize may end a pixel or two from the pointer.
        const CRect expected(before.TopLeft() + c.moved, before.Size() + c.grown);
        const auto near = [&] {
            const CRect now = WindowRect(recorder);
            return std::abs(now.left - expected.left) <= 2 && std::abs(now.top - expected.top) <= 2 &&
                   std::abs(now.right - expected.right) <= 2 && std::abs(now.bottom - expected.bottom) <= 2;
        };
        EXPECT_TRUE(VsXTestWaitUntil(near, 3000))
            << WindowRect(recorder).left << "," << WindowRect(recorder).top << " " << WindowRect(recorder).Width()
            << "x" << WindowRect(recorder).Height();
        // Where no change is expected the wait above succeeds at once. This one gives the window
        // time to settle, so that frame and hole are read in the same state.
        VsXTestWaitUntil([] { return false; }, 200);
        // The hole follows the frame.
        const CRect now = WindowRect(recorder);
        const RecordRect hole = recorder.GetCaptureRect();
        EXPECT_EQ(hole.left - now.left, holeBefore.left - before.left);
        EXPECT_EQ(hole.top - now.top, holeBefore.top - before.top);
        // An unchanged margin on the right and below means the hole grew with the frame: 40 wider
        // outside is 40 wider inside.
        EXPECT_EQ(now.right - hole.right, before.right - holeBefore.right);
        EXPECT_EQ(now.bottom - hole.bottom, before.bottom - holeBefore.bottom);
        recorder.Stop();
    }
}

TEST_F(RecordX11Test, CursorIsRecordedAtItsHotSpotOnlyWhenIncluded)
{
    for (int include : {0, 1}) {
        SetPlace(100, 80, 300, 220, include);
        CRecordDlg recorder;
        std::vector<CString> files;
        recorder.m_finished = [&](CRecordDlg& r) { files = r.GetRecordedFiles(); };
        ASSERT_TRUE(recorder.Create(nullptr));
        ASSERT_TRUE(VsXTestWaitPlaced(recorder.m_hWnd));
        const RecordRect hole = recorder.GetCaptureRect();
        const POINT at{hole.left + 60, hole.top + 50};
        ASSERT_TRUE(VsXTestMovePointer(at));
        // Started by a call instead of a click, so the pointer stays where the frames should show
        // it.
        recorder.StartPause();
        ASSERT_TRUE(VsXTestWaitUntil([&] { return recorder.Capture().FramesWritten() >= 2; }, 5000));
        recorder.Stop();
        // Checked with no wait in between, so m_finished has to run within Stop.
        ASSERT_FALSE(files.empty());
        CISImageEx picture;
        ASSERT_EQ(picture.LoadFile(files.back()), 0u);
        // Count pixels around the pointer (at 60, 50 in the hole) that are not the pattern.
        int changed = 0;
        for (int y = 38; y < 62; ++y)
            for (int x = 48; x < 72; ++x) {
                const BYTE* p = picture.GetBits() + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
                // Green alone tells cursor from pattern: it is 192 here, so black differs by 192
                // and white by 63, both above 40.
                if (std::abs(p[1] - 0xC0) > 40)
                    ++changed;
            }
        // Nowhere else: the cursor sits at its hot spot, not at the hole's corner.
        int before = 0;
        // This is where a cursor drawn at the hole's corner would land. It ends at x 29, clear of
        // the area around the pointer, which begins at 48.
        for (int y = 2; y < 24; ++y)
            for (int x = 2; x < 30; ++x) {
                const BYTE* p = picture.GetBits() + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
                if (std::abs(p[1] - 0xC0) > 40)
                    ++before;
            }
        if (include)
            EXPECT_GT(changed, 5) << "cursor missing";
        else
            EXPECT_EQ(changed, 0) << "cursor drawn";
        EXPECT_EQ(before, 0);
    }
}

TEST_F(RecordX11Test, TheToolBarsButtonsAnswerRealClicks)
{
    SetPlace(100, 80, 300, 220, 0);
    CRecordDlg recorder;
    std::vector<CString> files;
    bool finished = false;
    recorder.m_finished = [&](CRecordDlg& r) {
        files = r.GetRecordedFiles();
        finished = true;
    };
    ASSERT_TRUE(recorder.Create(nullptr));
    ASSERT_TRUE(VsXTestWaitPlaced(recorder.m_hWnd));
    CRecordToolBar& tools = *recorder.GetToolBar();
    ASSERT_TRUE(VsXTestWaitPlaced(tools.m_hWnd));
    VsTestPumpMessages(100);

    // Every button lies whole inside the tool window, where a click finds it.
    CRect window;
    tools.GetWindowRect(&window);
    // Looks the control up anew on each call and gives its place on the screen. EXPECT does not
    // return, so a missing control yields an empty rectangle, which the loop below reports.
    const auto button = [&](UINT id) {
        CKitControl* control = tools.GetBar().FindControl(id);
        EXPECT_NE(control, nullptr) << id;
        if (!control) return CRect();
        CRect r = control->GetRect();
        tools.GetBar().ClientToScreen(&r);
        return r;
    };
    for (UINT id : {CRecordDlg::ID_REC_INCLUDE_CURSOR, CRecordDlg::ID_REC_SETTINGS, CRecordDlg::ID_REC_START,
                    CRecordDlg::ID_REC_STOP}) {
        const CRect r = button(id);
        EXPECT_FALSE(r.IsRectEmpty()) << id;
        CRect inside;
        // The overlap equals the button's rectangle only when no part of it sticks out.
        // IntersectRect fills inside first, so the comparison has to come second.
        EXPECT_TRUE(inside.IntersectRect(&r, &window) && inside == r)
            << id << ": " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " in " << window.left
            << "," << window.top << "-" << window.right << "," << window.bottom;
    }
    const auto checked = [&](UINT id) { return tools.GetBar().FindControl(id)->GetChecked() != FALSE; };

    ASSERT_TRUE(VsXTestClick(button(CRecordDlg::ID_REC_INCLUDE_CURSOR).CenterPoint()));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return recorder.GetIncludeCursor() == 1; }));
    EXPECT_TRUE(checked(CRecordDlg::ID_REC_INCLUDE_CURSOR));

    // Settings opens "Recorder Settings", which the user cancels from a thread of their own.
    std::atomic<CDialog*> settings{nullptr};
    // The hook only notes the dialog, on this thread, for the user thread to read; it does not end
    // it.
    const VsDialogHook previous = VsSetDialogHook([&](CDialog& d) { settings = &d; });
    std::atomic<bool> cancelled{false};
    std::thread user([&] {
        VsXTestClick(button(CRecordDlg::ID_REC_SETTINGS).CenterPoint());
        // Seen on the screen by its title, as a person sees it.
        const auto mapped = [] {
            for (VsXWindow w : VsXTestClientWindows())
                if (VsXTestWindowTitle(w) == "Recorder Settings" && VsXTestIsMapped(w)) return true;
            return false;
        };
        // The hook can run before the dialog is on the screen, so both the pointer and a mapped
        // window are needed.
        if (!VsXTestWaitUntil([&] { return settings.load() != nullptr && mapped(); }, 10000)) {
            // Not seen (no window manager lists it): ended without a click, so the test fails and goes on.
            if (CDialog* shown = settings.load()) shown->PostMessage(WM_COMMAND, IDCANCEL);
            // cancelled stays false, so the wait below runs out and settingsClosed reports the
            // failure.
            return;
        }
        CDialog* dialog = settings.load();
        // The window manager places it.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        CRect cancel;
        // Read after the pause, since a rectangle taken earlier could miss the button once the
        // window has been moved.
        dialog->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
        cancelled = VsXTestClick(cancel.CenterPoint());
    });
    // The settings run modally inside this wait, until the user's click ends them.
    const bool settingsClosed = VsXTestWaitUntil([&] { return cancelled.load(); }, 15000);
    // The thread and the hook both use locals of this test, so the one is joined and the other
    // replaced before they go.
    user.join();
    VsSetDialogHook(previous);
    VsTestPumpMessages(200);
    EXPECT_TRUE(settingsClosed) << "Settings opened no dialog that Cancel closes";
    EXPECT_TRUE(recorder.IsWindowVisible());

    ASSERT_TRUE(VsXTestClick(button(CRecordDlg::ID_REC_START).CenterPoint()));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return recorder.Capture().FramesWritten() >= 2; }));
    EXPECT_TRUE(checked(CRecordDlg::ID_REC_START));
    // The same button pauses a running recording, and it shows as checked only while recording.
    ASSERT_TRUE(VsXTestClick(button(CRecordDlg::ID_REC_START).CenterPoint()));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return recorder.GetState() == CRecordCapture::statePaused; }));
    EXPECT_FALSE(checked(CRecordDlg::ID_REC_START));
    ASSERT_TRUE(VsXTestClick(button(CRecordDlg::ID_REC_STOP).CenterPoint()));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return finished; }, 10000));
    // Two frames were awaited before the pause, and each gives a file.
    EXPECT_GE(files.size(), 2u);
}

}  // namespace record_x11_test
