// The screen recorder as a user meets it in the running program: "Screen
// Recorder" opens the frame over the desktop, F7 records for
// two seconds, F8 stops, and Save in "Create FBF Animation File" puts the
// frame file into the drawing, where it plays through the frame cache; the
// recording's pictures are gone afterwards. Closing the document while it
// records ends the recorder with its windows, its thread and its keys.

#include "../../view/ViewTestAccess.h"
#include "ProgramScenario.h"
#include "animation/RecordDlg.h"
#include "animation/RecordFinishDlg.h"
#include "animation/RecordToolBar.h"
#include "animation/UserDiffData.h"
#include "app/Resource.h"
#include "controls/CommandIds.h"
#include "platform/desktop/HotKeys.h"
#include "platform/windowing/FileDialog.h"
#include "raster/ISImageEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Last: the X headers' macros would clash with the names above.
#include <X11/keysym.h>

#include "platform/x11/ForeignClient.h"

namespace screen_recorder_scenario_test {

constexpr uint32_t kPattern = 0x20C040;

// Colours (0x00RRGGBB) on a grid over a recorded picture (red first in its
// rows); empty when it does not decode.
std::vector<DWORD> SampledColours(const CString& file)
{
    CISImageEx picture;
    std::vector<DWORD> colours;
    if (picture.LoadFile(file) != 0)
        return colours;
    const CSize size = picture.GetSize();
    for (int y = 3; y < size.cy; y += 17)
        for (int x = 3; x < size.cx; x += 17) {
            const BYTE* p = picture.GetBits() + size_t(picture.RowBytes()) * size_t(y) + size_t(x) * 3;
            colours.push_back((DWORD(p[0]) << 16) | (DWORD(p[1]) << 8) | p[2]);
        }
    return colours;
}

class ScreenRecorderScenario : public ProgramScenario {
protected:
    void PrepareSettings(CProfile& settings) override
    {
        const std::pair<const char16_t*, int> values[] = {
            {u"AnimRecLeft", 100}, {u"AnimRecTop", 80},       {u"AnimRecW", 300},      {u"AnimRecH", 220},
            {u"AnimRecCapCursor", 0}, {u"AnimRecCapDivis", 2}, {u"AnimRecCapHK1", 118}, {u"AnimRecCapHK2", 119},
        };
        for (const auto& v : values) settings.WriteProfileInt(u"Settings", v.first, v.second);
    }

    void SetUp() override
    {
        ProgramScenario::SetUp();
        if (HasFatalFailure())
            return;
        // Another program behind the main window, where the frame opens: the
        // server fills what comes to light of it with its colour.
        below = other.MakeWindow(0, 0, 700, 500);
        XSetWindowBackground(other.display(), below, kPattern);
        XClearWindow(other.display(), below);
        XLowerWindow(other.display(), below);
        XSync(other.display(), False);
    }

    // Whether the screen shows the other program's colour all over the rectangle.
    static bool ShowsThePattern(const RecordRect& r)
    {
        std::vector<DWORD> pixels;
        const RECT rect{r.left, r.top, r.right, r.bottom};
        if (!VsXTestGrabScreen(rect, pixels))
            return false;
        return std::all_of(pixels.begin(), pixels.end(), [](DWORD p) { return (p & 0xFFFFFF) == kPattern; });
    }

    // The recorder the view holds, null when none.
    CScreenRecorderDlg* Recorder() { return View() ? ViewTestAccess(*View()).ScreenRecorder() : nullptr; }

    // The recording's pictures still in the user's folder.
    int PicturesLeft()
    {
        const std::filesystem::path folder(CUserDiffData(u"Vistrel5", u"Recording").CreateUserFolder().ToUtf8());
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".jpg")
                ++count;
        return count;
    }

    void OpenRecorder()
    {
        // The recorder is a command of the animation mode.
        Doc()->AnimationMode = TRUE;
        frame->SendMessage(WM_COMMAND, ID_SCREEN_RECORDER);
        ASSERT_NE(Recorder(), nullptr);
        ASSERT_TRUE(VsXTestWaitPlaced(Recorder()->m_hWnd));
        // The main window goes out of the way: the window manager takes it off the screen.
        const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
        EXPECT_TRUE(VsXTestWaitUntil([&] {
            const std::vector<unsigned long> state = VsXTestProperty(main, "WM_STATE");
            return !state.empty() && state[0] == 3 && !VsXTestIsMapped(main);
        })) << "the main window is not minimised";
        EXPECT_TRUE(frame->IsIconic());
    }

    ForeignClient other;
    Window below = 0;
};

TEST_F(ScreenRecorderScenario, TwoSecondsRecordedBecomeAFrameFileInTheDrawing)
{
    // The main window covers the other program where the hole will be.
    const RecordRect where{100, 80, 400, 300};
    ASSERT_FALSE(ShowsThePattern(where)) << "the main window does not cover the other program";
    OpenRecorder();
    const RecordRect hole = Recorder()->GetCaptureRect();
    const size_t objectsBefore = Doc()->Objects.size();

    const CString target = home.ChildC("Documents/recording.fbf");
    const VsFileDialogHook previousFiles = VsSetFileDialogHook([&](const VsFileDialogRequest&, VsFileDialogAnswer& a) {
        a.paths.push_back(target);
        return true;
    });
    // The finishing dialog runs as it is; the hook only tells where it is.
    std::atomic<CRecordFinishDlg*> finishing{nullptr};
    const VsDialogHook previousDialogs = VsSetDialogHook([&](CDialog& d) {
        if (auto* f = dynamic_cast<CRecordFinishDlg*>(&d))
            finishing = f;
        else
            d.EndDialog(IDCANCEL);
    });
    int recorded = 0;
    int picturesBeforeSave = 0;
    std::vector<std::pair<std::string, std::vector<DWORD>>> pictureColours;
    Act(
        [&] {
            VsXTestKeysym(XK_F7);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            VsXTestKeysym(XK_F8);
            if (!VsXTestWaitUntil([&] { return finishing.load() != nullptr; }, 10000))
                return;
            CRecordFinishDlg* dialog = finishing.load();
            VsXTestWaitPlaced(dialog->m_hWnd);
            recorded = int(dialog->m_recordedFiles.GetSize());
            picturesBeforeSave = PicturesLeft();
            for (int i = 0; i < recorded; i += std::max(1, recorded / 4))
                pictureColours.emplace_back(dialog->m_recordedFiles[i].ToUtf8(),
                                            SampledColours(dialog->m_recordedFiles[i]));
            CRect save;
            dialog->GetDlgItem(IDOK)->GetWindowRect(&save);
            VsXTestClick(save.CenterPoint());
        },
        [&] { return Doc()->Objects.size() > objectsBefore; }, 30000);
    VsSetDialogHook(previousDialogs);
    VsSetFileDialogHook(previousFiles);

    EXPECT_EQ(Recorder(), nullptr) << "the recorder goes at finishing";
    EXPECT_FALSE(frame->IsIconic()) << "the main window is back";
    // 15 frames a second (half the document's 30) for two seconds.
    EXPECT_GE(recorded, 20);
    EXPECT_LE(recorded, 32);
    EXPECT_EQ(picturesBeforeSave, recorded);
    // What the pictures showed, read before the save took them: the other
    // program's window under the hole, never the frame or the main window.
    ASSERT_FALSE(pictureColours.empty());
    for (const auto& [file, colours] : pictureColours) {
        for (const DWORD c : colours) {
            EXPECT_NEAR(int((c >> 16) & 0xFF), 0x20, 12) << file;
            EXPECT_NEAR(int((c >> 8) & 0xFF), 0xC0, 12) << file;
            EXPECT_NEAR(int(c & 0xFF), 0x40, 12) << file;
        }
    }
    EXPECT_EQ(PicturesLeft(), 0) << "the recording's pictures go after the save";

    ASSERT_EQ(Doc()->Objects.size(), objectsBefore + 1);
    CDrawObject* object = Doc()->Objects.back().get();
    ASSERT_NE(object->FBFID, 0);
    int width = 0, height = 0, frames = 0, rate = 0;
    ASSERT_TRUE(app->m_FBFCache.GetInfo(object->FBFID, width, height, frames, rate));
    EXPECT_EQ(width, hole.Width());
    EXPECT_EQ(height, hole.Height());
    EXPECT_EQ(rate, 15) << "the file keeps the capture rate";
    EXPECT_EQ(frames, 2 * recorded) << "each picture padded to the document's 30 frames a second";
    // Every frame plays, the references resolving to the pictures stored.
    for (int n : {0, frames / 2, frames - 1}) {
        int bytesPerPixel = 0, w = 0, h = 0;
        EXPECT_NE(app->m_FBFCache.GetFrame(object->FBFID, n, w, h, bytesPerPixel, false, false), nullptr) << n;
        EXPECT_EQ(w, hole.Width()) << n;
        EXPECT_EQ(h, hole.Height()) << n;
    }
}

TEST_F(ScreenRecorderScenario, AMaximisedMainWindowComesBackMaximisedAfterTheRecorder)
{
    // The title bar's maximise, as the window manager hears it.
    const VsXWindow main = VsXTestWindowOf(frame->m_hWnd);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = main;
    request.xclient.message_type = XInternAtom(other.display(), "_NET_WM_STATE", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = 1;
    request.xclient.data.l[1] = long(XInternAtom(other.display(), "_NET_WM_STATE_MAXIMIZED_VERT", False));
    request.xclient.data.l[2] = long(XInternAtom(other.display(), "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    request.xclient.data.l[3] = 1;
    XSendEvent(other.display(), other.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync(other.display(), False);
    ASSERT_TRUE(Settled([&] { return frame->IsZoomed() != FALSE; }));

    OpenRecorder();
    const HWND window = Recorder()->m_hWnd;
    const VsXWindow recorder = VsXTestWindowOf(window);
    Act([&] { VsXTestRequestClose(recorder); },
        [&] { return Recorder() == nullptr && VsXTestIsMapped(main) && frame->IsZoomed(); });
    EXPECT_EQ(Recorder(), nullptr);
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_TRUE(frame->IsZoomed()) << "the main window is maximised again";
    int maximised = 0;
    for (unsigned long atom : VsXTestProperty(main, "_NET_WM_STATE")) {
        const std::string name = VsXTestAtomName(atom);
        maximised += name == "_NET_WM_STATE_MAXIMIZED_VERT" || name == "_NET_WM_STATE_MAXIMIZED_HORZ";
    }
    EXPECT_EQ(maximised, 2);
}

TEST_F(ScreenRecorderScenario, ClosingTheDocumentWhileRecordingEndsTheRecorder)
{
    OpenRecorder();
    CScreenRecorderDlg* recorder = Recorder();
    const HWND window = recorder->m_hWnd;
    const HWND tools = recorder->GetToolBar()->m_hWnd;
    Act([&] { VsXTestKeysym(XK_F7); }, [&] { return recorder->Capture().FramesWritten() >= 3; });

    app->CloseAllDocuments(FALSE);
    VsTestPumpMessages(100);
    EXPECT_EQ(View(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(::IsWindow(tools));
    // The thread has ended: nothing more is written.
    const int pictures = PicturesLeft();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(PicturesLeft(), pictures);
    // The keys are free again for the next recorder.
    EXPECT_TRUE(::RegisterHotKey(frame->m_hWnd, ID_HOTKEY_RECORDER_START, 0, 118));
    ::UnregisterHotKey(frame->m_hWnd, ID_HOTKEY_RECORDER_START);
    // F7 reaches no recorder and no harm.
    VsXTestKeysym(XK_F7);
    VsTestPumpMessages(200);
    EXPECT_EQ(PicturesLeft(), pictures);
}

}  // namespace screen_recorder_scenario_test
