// The built program as a user meets it: started on the display with a home
// of its own, its main window mapped and painted, a key for a new document,
// later starts that hand their request to it, and the window manager's close.

#include "document/VistrelDoc.h"
#include "ProgramRun.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include "common/XlibHeader.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace vistrel_program_test {

bool TitleHas(VsXWindow window, const std::string& text)
{
    return VsXTestWaitUntil([&] { return VsXTestWindowTitle(window).find(text) != std::string::npos; }, 30000);
}

bool Maximised(VsXWindow window)
{
    int found = 0;
    for (unsigned long atom : VsXTestProperty(window, "_NET_WM_STATE")) {
        const std::string name = VsXTestAtomName(atom);
        found += name == "_NET_WM_STATE_MAXIMIZED_VERT" || name == "_NET_WM_STATE_MAXIMIZED_HORZ";
    }
    return found == 2;
}

// What the title bar's maximise button asks of the window manager.
bool RequestMaximise(VsXWindow window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XCloseDisplay(display);
    return true;
}

// A painted window shows its bars, panes and texts: many colours, where an
// unpainted one is a single fill.
bool Painted(VsXWindow window)
{
    RECT rect{};
    std::vector<DWORD> pixels;
    if (!VsXTestWindowRect(window, rect) || !VsXTestGrabScreen(rect, pixels)) return false;
    std::set<DWORD> colours(pixels.begin(), pixels.end());
    return colours.size() >= 16;
}

TEST(VistrelProgramTest, StartsHandsOverAndCloses)
{
    ASSERT_TRUE(VsXTestAvailable());
    const ScratchFolder home;
    ASSERT_EQ(mkdir(home.Child("run").c_str(), 0700), 0);
    // A project to hand over, named relative to the later start's folder.
    {
        CVistrelDoc project;
        ASSERT_TRUE(project.SaveProjectFile(home.ChildC("Holiday.pnv")));
    }

    // The first-run question was answered once, choosing to run when needed:
    // closing the window ends the program.
    {
        ASSERT_EQ(mkdir(home.Child("config").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(home.Child("config/Orvanta").c_str(), 0700), 0);
        CProfile settings(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
        settings.WriteProfileInt(u"Settings", u"AskStartup", 1);
        settings.WriteProfileInt(u"Settings", u"CloseTray", 0);
    }
    ProgramRun first(home, {}, home.Path());
    ASSERT_TRUE(first.Started());
    VsXWindow main = 0;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return (main = FindMainWindow()) != 0; }, 60000));
    EXPECT_TRUE(VsXTestWaitMapped(main, 30000));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return Painted(main); }, 30000));
    ASSERT_TRUE(TitleHas(main, "Interf1")) << VsXTestWindowTitle(main);

    // Ctrl+N in the window: a second new document, named in the title.
    ASSERT_TRUE(VsXTestActivate(main));
    ASSERT_TRUE(VsXTestWaitActive(main, 10000));
    ASSERT_TRUE(VsXTestKey('N', kXTestControl, 400));
    EXPECT_TRUE(TitleHas(main, "Interf2")) << VsXTestWindowTitle(main);

    // Later starts end at once and the running window does what they asked,
    // leaving a maximised window maximised.
    ASSERT_TRUE(RequestMaximise(main));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return Maximised(main); }, 10000));
    {
        ProgramRun again(home, {"NEW"}, home.Path());
        EXPECT_EQ(again.WaitForExit(60), 0);
    }
    EXPECT_TRUE(TitleHas(main, "Interf3")) << VsXTestWindowTitle(main);
    {
        ProgramRun again(home, {"Holiday.pnv"}, home.Path());
        EXPECT_EQ(again.WaitForExit(60), 0);
    }
    EXPECT_TRUE(TitleHas(main, "Holiday")) << VsXTestWindowTitle(main);
    EXPECT_TRUE(Maximised(main)) << "the hand-overs kept the window maximised";
    EXPECT_EQ(FindMainWindow(), main) << "no second window";

    // The window manager's close ends the program cleanly.
    ASSERT_TRUE(VsXTestRequestClose(main));
    EXPECT_EQ(first.WaitForExit(60), 0);
    CProfile settings(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
    EXPECT_EQ(settings.GetProfileInt(u"Settings", u"FirstTime", 7), 0u);
    EXPECT_EQ(settings.GetProfileInt(u"Send", u"Clipboard", 7), 1u) << "the exit writes the capture settings";
}

// A sway user's first start, on a desktop with no notification area: the
// toolkit is asked for a native Wayland window, and the program says it keeps
// to X11 and comes up on the X display; Enter at the first-run question is
// OK (no choice pressed: the program does not start hidden); closing the
// window the desktop's way ends the program although it would hide into the
// tray.
TEST(VistrelProgramTest, AWaylandUsersFirstStartRunsOnXEnterConfirmsAndCloseEndsWithoutATray)
{
    ASSERT_TRUE(VsXTestAvailable());
    const ScratchFolder home;
    ASSERT_EQ(mkdir(home.Child("run").c_str(), 0700), 0);
    const std::string errors = home.Child("errors.txt");
    ProgramRun run(home, {}, home.Path(), {"QT_QPA_PLATFORM=wayland"}, errors);
    ASSERT_TRUE(run.Started());
    VsXWindow main = 0;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return (main = FindMainWindow()) != 0; }, 60000)) << "a window on X";
    EXPECT_TRUE(VsXTestWaitMapped(main, 30000));

    auto question = [] {
        for (VsXWindow w : VsXTestClientWindows())
            if (VsXTestWindowTitle(w) == "Start Up Settings" && VsXTestIsMapped(w)) return w;
        return VsXWindow(0);
    };
    VsXWindow asked = 0;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return (asked = question()) != 0; }, 30000));
    ASSERT_TRUE(VsXTestWaitActive(asked, 10000));
    VsXTestWaitUntil([] { return false; }, 300);
    ASSERT_TRUE(VsXTestKey(VK_RETURN, 0, 80));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return question() == 0; }, 10000)) << "Enter closed the question";

    ASSERT_TRUE(VsXTestRequestClose(main));
    EXPECT_EQ(run.WaitForExit(60), 0) << "closing ended the program";
    CProfile settings(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
    EXPECT_EQ(settings.GetProfileInt(u"Settings", u"AskStartup", 0), 1u);
    EXPECT_EQ(settings.GetProfileInt(u"Settings", u"StartTray", 7), 0u) << "Always Ready was not pressed";
    EXPECT_EQ(settings.GetProfileInt(u"Settings", u"CloseTray", 7), 1u);
    std::string said;
    if (FILE* file = std::fopen(errors.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, file))
            said += line;
        std::fclose(file);
    }
    EXPECT_NE(said.find("QT_QPA_PLATFORM=\"wayland\" is ignored"), std::string::npos) << said;
    EXPECT_NE(said.find("X11 only"), std::string::npos) << said;
}

}  // namespace vistrel_program_test
