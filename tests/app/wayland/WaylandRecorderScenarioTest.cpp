// The screen recorder on a Wayland desktop as a user meets it: the program
// runs on Xwayland and the recorder reads the desktop's screen stream.
// Without the desktop's portal, Start says why and records nothing; the recorder stays open for another try.
// With a portal that shares the screen (the tests' stand-in: the wlroots one
// shares none of this headless desktop), Start records the stream at the
// recorder's rate, Stop offers the frames, and the stream is given back.

#include "../../view/ViewTestAccess.h"
#include "ProgramScenario.h"
#include "animation/RecordDlg.h"
#include "animation/RecordFinishDlg.h"
#include "app/Resource.h"
#include "controls/CommandIds.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Dialog.h"
#include "raster/ISImageEx.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace wayland_recorder_scenario_test {

int g_recorderMessages = 0;
CString g_recorderMessage;
int KeepRecorderMessage(const CString& text, const CString&, UINT)
{
    ++g_recorderMessages;
    g_recorderMessage = text;
    return IDOK;
}

class WaylandRecorderScenario : public ProgramScenario {
protected:
    void PrepareSettings(CProfile& settings) override
    {
        const std::pair<const char16_t*, int> values[] = {
            {u"AnimRecLeft", 100}, {u"AnimRecTop", 80}, {u"AnimRecW", 320}, {u"AnimRecH", 240}, {u"AnimRecCapDivis", 2},
        };
        for (const auto& v : values) settings.WriteProfileInt(u"Settings", v.first, v.second);
    }

    void SetUp() override
    {
        ASSERT_TRUE(CScreenSnapshot::CapturesThroughPortal()) << "run under tools/wayland-session.sh";
        ProgramScenario::SetUp();
        if (HasFatalFailure()) return;
        g_recorderMessages = 0;
        g_recorderMessage.Empty();
        VsSetMessageBoxHandler(&KeepRecorderMessage);
    }

    CScreenRecorderDlg* Recorder() { return View() ? ViewTestAccess(*View()).ScreenRecorder() : nullptr; }

    // Stops the desktop's portal: true once it has gone.
    bool StopThePortal()
    {
        const char* portal = std::getenv("VISTREL_PORTAL_PID");
        if (!portal || !*portal) return false;
        const pid_t pid = static_cast<pid_t>(std::atol(portal));
        return kill(pid, SIGTERM) == 0 && Settled([&] { return kill(pid, 0) != 0; }, 10000);
    }

    void OpenRecorder()
    {
        // The command opens the recorder on Wayland too.
        Doc()->AnimationMode = TRUE;
        frame->SendMessage(WM_COMMAND, ID_SCREEN_RECORDER);
        ASSERT_NE(Recorder(), nullptr);
        ASSERT_TRUE(VsXTestWaitPlaced(Recorder()->m_hWnd));
    }
};

TEST_F(WaylandRecorderScenario, WithThePortalStoppedStartSaysWhyAndRecordsNothing)
{
    ASSERT_TRUE(StopThePortal()) << "the portal ended";
    OpenRecorder();
    if (HasFatalFailure()) return;
    CScreenRecorderDlg* recorder = Recorder();
    EXPECT_EQ(g_recorderMessages, 0);

    // Start as its key gives it: the main window hands the key to the recorder.
    Act([&] { ::PostMessage(frame->m_hWnd, WM_HOTKEY, ID_HOTKEY_RECORDER_START, 0); },
        [&] { return g_recorderMessages > 0; }, 40000);
    EXPECT_EQ(g_recorderMessages, 1);
    // A missing portal is not a refusal: the message says which it is, as a screenshot's does.
    EXPECT_EQ(g_recorderMessage,
              CString(u"Screen recording did not start: the desktop's screen cast portal is not running or not available."));
    EXPECT_EQ(recorder->GetState(), CRecordCapture::stateStopped);
    EXPECT_EQ(recorder->Capture().FramesGrabbed(), 0);
    EXPECT_TRUE(recorder->GetRecordedFiles().empty());
    EXPECT_EQ(Recorder(), recorder) << "the recorder stays for another try";
}

TEST_F(WaylandRecorderScenario, StartRecordsTheDesktopsStreamAndStopOffersItsFrames)
{
    ASSERT_TRUE(StopThePortal()) << "the portal ended";
    const std::string log = std::filesystem::path(home.ChildC("stream.log").ToUtf8()).string();
    const std::string path = SCREENCAST_PORTAL;
    std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(log.c_str()), const_cast<char*>("0"),
                            const_cast<char*>("0"), nullptr};
    pid_t standIn = 0;
    ASSERT_EQ(posix_spawn(&standIn, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    struct Ended {
        pid_t pid;
        ~Ended()
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } ended{standIn};
    ASSERT_TRUE(Settled(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                QStringLiteral("org.freedesktop.portal.Desktop"));
        },
        20000))
        << "the stand-in portal runs";

    OpenRecorder();
    if (HasFatalFailure()) return;
    CScreenRecorderDlg* recorder = Recorder();
    const RecordRect hole = recorder->GetCaptureRect();
    std::atomic<int> recorded{-1};
    std::atomic<int> readable{0};
    const VsDialogHook previous = VsSetDialogHook([&](CDialog& d) {
        if (auto* finishing = dynamic_cast<CRecordFinishDlg*>(&d)) {
            const int count = int(finishing->m_recordedFiles.GetSize());
            int good = 0;
            for (int i = 0; i < count; ++i) {
                CISImageEx picture;
                if (picture.LoadFile(finishing->m_recordedFiles[i]) == 0 &&
                    picture.GetSize() == CSize(hole.Width(), hole.Height()))
                    ++good;
            }
            readable = good;
            recorded = count;
        }
        d.EndDialog(IDCANCEL);
    });
    // Start and Stop as their keys give them: the main window hands the keys to the recorder.
    Act(
        [&] {
            ::PostMessage(frame->m_hWnd, WM_HOTKEY, ID_HOTKEY_RECORDER_START, 0);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            ::PostMessage(frame->m_hWnd, WM_HOTKEY, ID_HOTKEY_RECORDER_STOP, 0);
        },
        [&] { return recorded.load() >= 0; }, 40000);
    VsSetDialogHook(previous);
    EXPECT_EQ(g_recorderMessages, 0) << g_recorderMessage.ToUtf8();
    // 15 frames a second (half the document's 30) for about two seconds
    // (the desktop's permission is part of Start).
    EXPECT_GE(recorded.load(), 20);
    EXPECT_LE(recorded.load(), 40);
    EXPECT_EQ(readable.load(), recorded.load()) << "every frame decodes at the hole's size";
    // The desktop's permission is kept for the next recording.
    EXPECT_EQ(AfxGetAppProfile().GetProfileString(u"Settings", u"ScreenCastRestoreToken", u""),
              CString(u"stand-in-monitor"));

    // The stream is given back once the recording ends: the stand-in sends nothing more.
    const auto size = [&] {
        std::error_code error;
        return std::filesystem::file_size(log, error);
    };
    ASSERT_GT(size(), 0u) << "the stream carried frames";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto after = size();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(size(), after) << "the stream still runs after the recording";
}

}  // namespace wayland_recorder_scenario_test
