/*
 * Runs a small application from start to exit, then checks its profile calls and the reading of
 * platform names. AfxWinMain leads to InitInstance, which creates the main window; the first idle
 * call posts WM_CLOSE, the loop ends, and ExitInstance supplies the result.
 */
#include "platform/framework/Paths.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace wnd_app_test {

class CSelfDeletingWnd : public CWnd {
public:
    static int alive;
    CSelfDeletingWnd() { ++alive; }
    ~CSelfDeletingWnd() override { --alive; }
    // Deleting here requires a window made with new, and nothing may touch the object after this
    // call.
    void PostNcDestroy() override { delete this; }
};
int CSelfDeletingWnd::alive = 0;

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(u"Test App") {}
    int idleCalls = 0;
    CWnd* mainDuringRun = nullptr;

    BOOL InitInstance() override
    {
        auto* main = new CSelfDeletingWnd;
        if (!main->CreateEx(0, nullptr, u"main", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr))
            return FALSE;
        m_pMainWnd = main;
        return TRUE;
    }
    BOOL OnIdle(LONG count) override
    {
        // Closing the main window ends the message loop.
        if (++idleCalls == 1) {
            // The pointer is kept now because m_pMainWnd is null again after the run. Posting lets
            // OnIdle return before the window is destroyed.
            mainDuringRun = AfxGetMainWnd();
            mainDuringRun->PostMessage(WM_CLOSE);
        }
        return CWinApp::OnIdle(count);
    }
    int ExitInstance() override { return 5; }
};

TEST(WndApp, TheApplicationRunsUntilItsMainWindowCloses)
{
    CTestApp app;
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(CString(AfxGetAppName()), u"Test App");
    char name[] = "vistrel";
    char arg[] = "two words";
    char* argv[] = {name, arg, nullptr};
    EXPECT_EQ(AfxWinMain(2, argv), 5);
    // The program name is left out, and the argument with a space gets quotes.
    EXPECT_EQ(app.m_lpCmdLine, u"\"two words\"");
    EXPECT_GE(app.idleCalls, 1);
    EXPECT_NE(app.mainDuringRun, nullptr);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(CSelfDeletingWnd::alive, 0);
}

TEST(WndApp, ProfileCallsGoToTheApplicationsProfile)
{
    const CString path = VsTempFolder() + u"/wnd-app-test.ini";
    // A value left by an earlier run would replace the default of 50 expected below.
    std::remove(path.ToUtf8().c_str());
    CProfile profile(path);
    CTestApp app;
    app.SetProfile(&profile);
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"LineRelax", 50), 50u);
    EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"LineRelax", 35));
    EXPECT_TRUE(app.WriteProfileString(u"Document", u"Path2", u"/tmp/pictures"));
    // Reading through the profile itself, with a different default, shows that the write reached
    // it.
    EXPECT_EQ(profile.GetProfileInt(u"Settings", u"LineRelax", 0), 35u);
    EXPECT_EQ(app.GetProfileString(u"Document", u"Path2"), u"/tmp/pictures");
    std::remove(path.ToUtf8().c_str());
}

TEST(ToolkitPlatformChoice, AWaylandChoiceIsToldApartFromEveryOther)
{
    // A list counts as Wayland when either entry names it, even after a space; a null or empty
    // choice does not.
    const struct {
        const char* choice;
        bool wayland;
    } cases[] = {
        {nullptr, false},     {"", false},          {"xcb", false},         {"offscreen", false},
        {"xcb;", false},      {"wayland", true},    {"wayland-egl", true},  {"wayland;xcb", true},
        {"xcb;wayland", true}, {"xcb; wayland", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VsPlatformChoiceIsWayland(c.choice), c.wayland) << (c.choice ? c.choice : "(not set)");
}

}  // namespace wnd_app_test
