// Screen capture on a Wayland desktop as a user meets it: the program runs
// on Xwayland, a native Wayland program of ours covers the screen with a
// known pattern that no X client can read, and the program's captures still
// hold it, through the desktop portal. The native program has the keyboard,
// so the program's hot-keys cannot reach it (an XWayland grab sees keys only
// while an X window has the focus): the captures start from the program's
// commands. Region and a drag pick a region of the pattern; Full Screen
// takes the whole screen, the portal's own picture of that moment; Window
// picks a window as a rectangle. With the portal stopped a capture says why
// and leaves the document without one. With the program's own window alone
// on the screen, in front, a full-screen capture holds the desktop behind
// it and no pixel of the window.

#include "ProgramScenario.h"
#include "UserDialogs.h"
#include "WaylandPattern.h"
#include "app/Resource.h"
#include "document/VistrelDoc.h"
#include "platform/desktop/ScreenPortal.h"
#include "platform/framework/MessageBox.h"
#include "platform/testsupport/TestInput.h"
#include "platform/testsupport/XTestInput.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace wayland_capture_scenario_test {

// The pattern of the area as the document holds a capture: R, G, B rows.
std::vector<BYTE> PatternRgb(const CRect& r)
{
    std::vector<BYTE> rgb;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const uint32_t p = WaylandPattern(x, y);
            rgb.push_back(BYTE(p >> 16));
            rgb.push_back(BYTE(p >> 8));
            rgb.push_back(BYTE(p));
        }
    return rgb;
}

// The portal's picture of the whole screen, as R, G, B rows.
std::vector<BYTE> PortalRgb(int* width, int* height)
{
    std::vector<uint32_t> pixels;
    CString reason;
    std::vector<BYTE> rgb;
    if (!CScreenPortal::Take(&pixels, width, height, &reason)) return rgb;
    for (uint32_t p : pixels) {
        rgb.push_back(BYTE(p >> 16));
        rgb.push_back(BYTE(p >> 8));
        rgb.push_back(BYTE(p));
    }
    return rgb;
}

// The native Wayland program, started as another user's program would be.
class PatternProgram {
public:
    bool Start()
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("QT_", 0) != 0) env.push_back(entry);
        }
        env.push_back("QT_QPA_PLATFORM=wayland");
        env.push_back("QT_WAYLAND_DISABLE_WINDOWDECORATION=1");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::string program = WAYLAND_PATTERN_WINDOW;
        char* argv[] = {&program[0], nullptr};
        return posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv, envp.data()) == 0;
    }
    ~PatternProgram()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

int g_messages = 0;
CString g_lastMessage;
int RecordMessage(const CString& text, const CString&, UINT)
{
    ++g_messages;
    g_lastMessage = text;
    return IDOK;
}

// The program under the Wayland session, capturing at once to no file, its
// message boxes counted instead of shown.
class WaylandScenario : public ProgramScenario {
protected:
    void PrepareSettings(CProfile& settings) override
    {
        settings.WriteProfileInt(u"Settings", u"Wait", 0);
        settings.WriteProfileInt(u"Send", u"Disk", 0);
    }
    void SetUp() override
    {
        ASSERT_TRUE(CScreenPortal::IsWaylandSession()) << "run under tools/wayland-session.sh";
        ProgramScenario::SetUp();
        if (HasFatalFailure()) return;
        g_messages = 0;
        g_lastMessage.Empty();
        VsSetMessageBoxHandler(&RecordMessage);
    }
};

class WaylandCaptureScenario : public WaylandScenario {
protected:
    // From the user's thread: a capture command, as the menu gives it.
    void Command(UINT id) { ::PostMessage(frame->m_hWnd, WM_COMMAND, id, 0); }

    void SetUp() override
    {
        WaylandScenario::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(pattern.Start());
        // Up once the desktop's own picture shows the pattern where it belongs.
        const CRect probe(200, 150, 204, 154);
        ASSERT_TRUE(Settled(
            [&] {
                int width = 0, height = 0;
                const std::vector<BYTE> screen = PortalRgb(&width, &height);
                if (screen.empty() || width < probe.right) return false;
                std::vector<BYTE> seen;
                for (int y = probe.top; y < probe.bottom; ++y)
                    seen.insert(seen.end(), screen.begin() + (size_t(y) * width + probe.left) * 3,
                                screen.begin() + (size_t(y) * width + probe.right) * 3);
                return seen == PatternRgb(probe);
            },
            30000))
            << "the native program's pattern reached the screen";
    }

    PatternProgram pattern;
};

TEST_F(WaylandCaptureScenario, RegionFullScreenAndWindowCapturesHoldTheNativeProgramsPixels)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);

    // A region over the native program, through the overlay with real input.
    const POINT from{300, 200}, to{420, 290};
    bool grabbed = false;
    Act(
        [&] {
            VsXTestMovePointer(POINT{250, 180});
            Command(ID_CAPTURE_REGION);
            grabbed = WaitGrab(true, 15000);
            Sleep(200);
            VsXTestMovePointer(from);
            Sleep(50);
            VsXTestDrag(from, to);
            Sleep(50);
            VsXTestClick(to);
            WaitGrab(false, 15000);
        },
        [&] { return doc->CaptureWidth == 120; }, 40000);
    EXPECT_TRUE(grabbed) << "the overlay came and held the pointer";
    ASSERT_EQ(doc->CaptureWidth, 120);
    ASSERT_EQ(doc->CaptureHeight, 90);
    EXPECT_TRUE(doc->CaptureImage == PatternRgb(CRect(from.x, from.y, to.x, to.y)))
        << "the region holds the native program's pixels";

    // The whole screen: the portal's own picture of the same moment.
    Act([&] { Command(ID_CAPTURE_FULL_SCREEN); },
        [&] { return doc->CaptureWidth != 120; }, 40000);
    int width = 0, height = 0;
    const std::vector<BYTE> portal = PortalRgb(&width, &height);
    ASSERT_EQ(doc->CaptureWidth, width);
    ASSERT_EQ(doc->CaptureHeight, height);
    EXPECT_TRUE(doc->CaptureImage == portal) << "the full screen is the portal's picture";
    EXPECT_TRUE(doc->CaptureImage == PatternRgb(CRect(0, 0, width, height)));

    // Window mode: no window can be picked from the portal's picture, so the
    // overlay takes a rectangle instead.
    const POINT corner{40, 60}, opposite{140, 110};
    Act(
        [&] {
            VsXTestMovePointer(POINT{20, 20});
            Command(ID_CAPTURE_WINDOW);
            WaitGrab(true, 15000);
            Sleep(200);
            VsXTestMovePointer(corner);
            Sleep(50);
            VsXTestDrag(corner, opposite);
            Sleep(50);
            VsXTestClick(opposite);
            WaitGrab(false, 15000);
        },
        [&] { return doc->CaptureWidth == 100; }, 40000);
    ASSERT_EQ(doc->CaptureWidth, 100);
    ASSERT_EQ(doc->CaptureHeight, 50);
    EXPECT_TRUE(doc->CaptureImage == PatternRgb(CRect(corner.x, corner.y, opposite.x, opposite.y)));
    EXPECT_TRUE(doc->CapturedText.IsEmpty());
    EXPECT_EQ(g_messages, 0);
}

// The program alone on the desktop: its window fills the screen.
class WaylandOwnWindowScenario : public WaylandScenario {};

TEST_F(WaylandOwnWindowScenario, AFullScreenCaptureWithTheProgramInFrontHoldsNoPixelOfItsWindow)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    int width = 0, height = 0;
    // The desktop with the window on it, then without it.
    std::vector<BYTE> withWindow, desktop;
    ASSERT_TRUE(Settled([&] { return !(withWindow = PortalRgb(&width, &height)).empty(); }, 30000));
    frame->ShowWindow(SW_HIDE);
    ASSERT_TRUE(Settled([&] { return (desktop = PortalRgb(&width, &height)) != withWindow && !desktop.empty(); },
                        30000))
        << "the window was on the screen";
    frame->ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(Settled([&] { return PortalRgb(&width, &height) != desktop; }, 30000)) << "and is back";

    Act([&] { ::PostMessage(frame->m_hWnd, WM_COMMAND, ID_CAPTURE_FULL_SCREEN, 0); },
        [&] { return doc->CaptureWidth == width; }, 40000);
    ASSERT_EQ(doc->CaptureWidth, width);
    ASSERT_EQ(doc->CaptureHeight, height);
    EXPECT_TRUE(doc->CaptureImage == desktop) << "the desktop behind the window, not the window";
    EXPECT_TRUE(Settled([&] { return frame->IsWindowVisible() && !frame->IsIconic(); })) << "the window is back";
}

TEST_F(WaylandCaptureScenario, WithThePortalStoppedACaptureSaysWhyAndTakesNothing)
{
    CVistrelDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    const char* portal = std::getenv("VISTREL_PORTAL_PID");
    ASSERT_TRUE(portal && *portal);
    const pid_t pid = static_cast<pid_t>(std::atol(portal));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    ASSERT_TRUE(Settled([&] { return kill(pid, 0) != 0; }, 10000)) << "the portal ended";

    Act([&] { Command(ID_CAPTURE_REGION); }, [&] { return g_messages > 0; }, 40000);
    EXPECT_EQ(g_messages, 1);
    EXPECT_EQ(g_lastMessage,
              CString(u"No screenshot was taken: the desktop's screenshot portal is not running or not available."));
    EXPECT_FALSE(VsXTestPointerGrabbed()) << "no overlay over a black screen";
    EXPECT_TRUE(doc->CaptureImage.empty()) << "no capture";
    EXPECT_EQ(doc->CaptureWidth, 0);
}

}  // namespace wayland_capture_scenario_test
