// The program kept ready in the notification area, as a user meets it on a
// desktop whose panel has one (Debian's trayer): the first start asks how
// the program is to be used, closing hides it into the tray with a balloon
// saying so, the tray's menu brings it back, About opens and closes, and the
// tray's menu ends the program.

#include "ProgramRun.h"
#include "platform/framework/Profile.h"
#include "platform/testsupport/XTestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include "common/XlibHeader.h"
#include <X11/Xatom.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

namespace vistrel_tray_scenario_test {

// A panel with a notification area, as a desktop runs it.
class TrayHost {
public:
    TrayHost()
    {
        std::vector<std::string> args{"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                                      "--height", "24", "--SetDockType", "true"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        // posix_spawnp looks the program up on PATH; a missing one fails here.
        if (posix_spawnp(&m_pid, "trayer", nullptr, nullptr, argv.data(), environ) != 0) m_pid = -1;
    }
    ~TrayHost()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// The notification area of the screen: the selection its host owns.
bool TrayReady(Display* d)
{
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
    return XGetSelectionOwner(d, XInternAtom(d, name.c_str(), False)) != None;
}

// Windows below parent, depth first.
void Descendants(Display* d, Window parent, std::vector<Window>& out)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &up, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        out.push_back(children[i]);
        Descendants(d, children[i], out);
    }
    if (children) XFree(children);
}

std::string NameOf(Display* d, Window w)
{
    char* name = nullptr;
    std::string text;
    if (XFetchName(d, w, &name) && name) text = name;
    if (name) XFree(name);
    return text;
}

// The icons embedded in the panel's notification area: the panel's children.
Window TrayIconWindow(Display* d)
{
    std::vector<Window> all;
    Descendants(d, DefaultRootWindow(d), all);
    for (Window w : all) {
        if (NameOf(d, w) != "panel") continue;
        std::vector<Window> icons;
        Descendants(d, w, icons);
        for (Window icon : icons) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, icon, &a) && a.map_state == IsViewable && a.width > 4) return icon;
        }
    }
    return 0;
}

// A mapped window the window manager leaves alone, covering the point: a balloon or a menu.
bool UnmanagedWindowAt(Display* d, POINT point)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &up, &children, &count)) return false;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, children[i], &a) || !a.override_redirect || a.map_state != IsViewable) continue;
        found = point.x >= a.x && point.x < a.x + a.width && point.y >= a.y && point.y < a.y + a.height &&
                a.width > 40 && a.height > 30;
    }
    if (children) XFree(children);
    return found;
}

VsXWindow FindWindowTitled(const std::string& title)
{
    for (VsXWindow w : VsXTestClientWindows())
        if (VsXTestWindowTitle(w) == title) return w;
    return 0;
}

// Where a control of a dialog template lies in the dialog's client area, as
// this process lays the same template out on the same display.
bool ControlCentre(UINT dialogId, int controlId, POINT& centre)
{
    const VsDialogTemplate* t = VsFindDialogTemplate(dialogId);
    if (!t) return false;
    CDialog probe(t);
    if (!probe.CreateIndirect(t, nullptr)) return false;
    probe.ShowWindow(SW_HIDE);
    CWnd* control = probe.GetDlgItem(controlId);
    if (!control) return false;
    CRect r;
    control->GetWindowRect(&r);
    probe.ScreenToClient(&r);
    centre = r.CenterPoint();
    probe.DestroyWindow();
    return true;
}

bool ClickControl(VsXWindow dialog, UINT dialogId, int controlId)
{
    POINT centre{};
    RECT rect{};
    if (!ControlCentre(dialogId, controlId, centre)) {
        ADD_FAILURE() << "control " << controlId << " of dialog " << dialogId << " not laid out";
        return false;
    }
    if (!VsXTestWindowRect(dialog, rect)) {
        ADD_FAILURE() << "no rectangle for window " << dialog;
        return false;
    }
    return VsXTestClick(POINT{rect.left + centre.x, rect.top + centre.y});
}

// Opens the tray icon's menu with a right click and picks the entry by its mnemonic.
bool TrayMenuPick(Display* d, char mnemonic)
{
    const Window icon = TrayIconWindow(d);
    RECT r{};
    if (!icon || !VsXTestWindowRect(icon, r)) {
        ADD_FAILURE() << "no tray icon";
        return false;
    }
    // A menu that just closed lets go of the pointer first.
    VsXTestWaitUntil([] { return !VsXTestPointerGrabbed(); }, 5000);
    VsXTestWaitUntil([] { return false; }, 300);
    if (!VsXTestClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 3)) return false;
    if (!VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 10000)) {
        ADD_FAILURE() << "no menu";
        return false;
    }
    return VsXTestKey(static_cast<UINT>(mnemonic), 0, 100);
}

TEST(VistrelTrayScenario, FirstStartAsksThenTheTrayKeepsTheProgramUntilItsExit)
{
    ASSERT_TRUE(VsXTestAvailable());
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    TrayHost panel;
    ASSERT_TRUE(panel.Started()) << "trayer is missing: tools/setup.sh installs it";
    ASSERT_TRUE(VsXTestWaitUntil([&] { return TrayReady(d); }, 10000));

    const ScratchFolder home;
    ASSERT_EQ(mkdir(home.Child("run").c_str(), 0700), 0);
    ProgramRun program(home, {}, home.Path());
    ASSERT_TRUE(program.Started());
    VsXWindow main = 0;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return (main = FindMainWindow()) != 0; }, 60000));
    ASSERT_TRUE(VsXTestWaitMapped(main, 30000));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return TrayIconWindow(d) != 0; }, 20000)) << "the icon in the tray";

    // The first start asks how the program is to be used.
    VsXWindow settings = 0;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return (settings = FindWindowTitled("Start Up Settings")) != 0; }, 30000));
    ASSERT_TRUE(VsXTestWaitMapped(settings, 10000));
    // The window manager has placed it.
    VsXTestWaitUntil([] { return false; }, 500);
    const std::string entry = home.Child("config/autostart/Vistrel ZEN.desktop");
    struct stat info {};
    EXPECT_NE(stat(entry.c_str(), &info), 0) << "nothing is written before the user answers";
    ASSERT_TRUE(ClickControl(settings, 755, 1048));  // "Always Ready with Hot-Keys"
    ASSERT_TRUE(ClickControl(settings, 755, IDOK));
    ASSERT_TRUE(VsXTestWaitUntil([&] { return !VsXTestIsMapped(settings); }, 10000));
    EXPECT_EQ(stat(entry.c_str(), &info), 0) << "OK with the box ticked writes the entry";

    // Closing hides into the tray; a balloon says where the program went.
    const int width = DisplayWidth(d, DefaultScreen(d));
    const int height = DisplayHeight(d, DefaultScreen(d));
    ASSERT_TRUE(VsXTestRequestClose(main));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return !VsXTestIsMapped(main); }, 10000));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return UnmanagedWindowAt(d, POINT{width - 155, height - 35}); }, 5000))
        << "the balloon near the notification area";
    EXPECT_EQ(FindMainWindow(), 0u);

    // The tray's "&Show Vistrel ZEN" brings the window back.
    ASSERT_TRUE(TrayMenuPick(d, 'S'));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return (main = FindMainWindow()) != 0 && VsXTestIsMapped(main); }, 10000));

    // About opens from the Help menu, its last entry (Up from the first one
    // wraps round to it), and a click anywhere closes it.
    ASSERT_TRUE(VsXTestActivate(main));
    ASSERT_TRUE(VsXTestWaitActive(main, 10000));
    ASSERT_TRUE(VsXTestKey('H', kXTestAlt, 100));
    ASSERT_TRUE(VsXTestWaitUntil([] { return VsXTestPointerGrabbed(); }, 10000));
    ASSERT_TRUE(VsXTestKey(VK_UP));
    ASSERT_TRUE(VsXTestKey(VK_RETURN));
    VsXWindow about = 0;
    ASSERT_TRUE(VsXTestWaitUntil([&] { return (about = FindWindowTitled("About Vistrel ZEN")) != 0; }, 10000));
    ASSERT_TRUE(VsXTestWaitMapped(about, 10000));
    VsXTestWaitUntil([] { return false; }, 300);
    RECT box{};
    ASSERT_TRUE(VsXTestWindowRect(about, box));
    ASSERT_TRUE(VsXTestClick(POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
    EXPECT_TRUE(VsXTestWaitUntil([&] { return !VsXTestIsMapped(about); }, 10000));

    // The tray's "E&xit" ends the program.
    ASSERT_TRUE(TrayMenuPick(d, 'X'));
    EXPECT_EQ(program.WaitForExit(60), 0);
    CProfile stored(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
    EXPECT_EQ(stored.GetProfileInt(u"Settings", u"AskStartup", 0), 1u);
    EXPECT_EQ(stored.GetProfileInt(u"Settings", u"FirstTime2", 1), 0u);
    XCloseDisplay(d);
}

}  // namespace vistrel_tray_scenario_test
