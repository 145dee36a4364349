// The screen recorder on a Wayland desktop as a user meets it: the program
// runs on Xwayland and the recorder reads the desktop's screen stream.
// Without the desktop's portal, Start says why and records nothing; the recorder stays open for another try.

#include "ProgramScenario.h"
#include "animation/RecordDlg.h"
#include "app/Resource.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/MessageBox.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"
#include "view/ViewCommandIds.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

namespace {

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

    CScreenRecorderDlg* Recorder() { return View() ? View()->screenRecorder.get() : nullptr; }
};

TEST_F(WaylandRecorderScenario, WithThePortalStoppedStartSaysWhyAndRecordsNothing)
{
    const char* portal = std::getenv("VISTREL_PORTAL_PID");
    ASSERT_TRUE(portal && *portal);
    const pid_t pid = static_cast<pid_t>(std::atol(portal));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(Settled([&] { return kill(pid, 0) != 0; }, 10000)) << "the portal ended";

    // The command opens the recorder on Wayland too.
    Doc()->AnimationMode = TRUE;
    frame->SendMessage(WM_COMMAND, ID_SCREEN_RECORDER);
    CScreenRecorderDlg* recorder = Recorder();
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(VsXTestWaitPlaced(recorder->m_hWnd));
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

}  // namespace
