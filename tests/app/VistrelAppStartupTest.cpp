/*
 * Checks the steps of a program start: reading the command line, handing it to a running instance,
 * choosing whether the window shows, reporting failed handlers and installing the hooks.
 * SplitCommandLine yields the parts that MakeSecondStartRequest turns into a command and a
 * mailbox. Message boxes are caught by RecordBox, which leaves what it saw in g_box and answers
 * from g_answer, so no one has to click. Tests that install the recorder or a hook undo that at
 * their end, because these are shared by the whole program.
 */
#include "animation/UserDiffData.h"
#include "app/StartupHooks.h"
#include "app/VistrelApp.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "engine/nodes/GraphRunEx.h"

#include "common/ScratchFolder.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/Windowing.h"
#include "tests/app/ApplicationServices.h"
#include "tests/document/DocumentServicesDouble.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

namespace vistrel_app_startup_test {

// The line is cut at the first "|", and the rest at its first "@" into a caller number and a
// package number. Numbers are read leniently: leading blanks and a sign are accepted, reading
// stops at the first other character, no digits give 0, and values too large are held at the int
// limits. So " -12x@ +7z" gives -12 and 7.
TEST(VistrelAppStartupTest, CommandLineSplits)
{
    const struct {
        const char16_t* line;
        const char16_t* path;
        int64_t caller;
        int32_t package;
    } cases[] = {
        {u"", u"", 0, 0},
        {u"NEW", u"NEW", 0, 0},
        {u"/x/a b.pnv", u"/x/a b.pnv", 0, 0},
        {u"/x/a.pnv@5", u"/x/a.pnv@5", 0, 0},  // "@" counts only after "|"
        {u"/x/a.pnv|1234", u"/x/a.pnv", 1234, 0},
        {u"/x/a.pnv|1234@56", u"/x/a.pnv", 1234, 56},
        {u"/x/a.pnv| -12x@ +7z", u"/x/a.pnv", -12, 7},
        {u"/x/a.pnv|abc@", u"/x/a.pnv", 0, 0},
        {u"a|b|9", u"a", 0, 0},  // the link is everything after the first "|"
        {u"|7@8@9", u"", 7, 8},
        {u"/x/a.pnv|99999999999@-99999999999", u"/x/a.pnv", INT_MAX, INT_MIN},
    };
    for (const auto& c : cases) {
        const CommandLineParts parts = SplitCommandLine(c.line);
        EXPECT_EQ(parts.path, CString(c.path)) << CString(c.line).ToUtf8();
        EXPECT_EQ(parts.callerWnd, c.caller) << CString(c.line).ToUtf8();
        EXPECT_EQ(parts.packageId, c.package) << CString(c.line).ToUtf8();
    }
}

// A path is made absolute against the home folder before its length is checked, and 255 UTF-16
// units is the most that fits. The caller and package numbers pass through unchanged, with "NEW"
// as well as with a path.
TEST(VistrelAppStartupTest, SecondStartRequests)
{
    const CString home(u"/home/user");
    // The slash and 254 letters make exactly 255 units, the longest path accepted; the next one is
    // a unit over.
    const CString long255 = u"/" + CString(u'x', 254);
    const CString long256 = u"/" + CString(u'x', 255);
    // Each unit outside the basic plane counts twice.
    const CString astral = u"/" + CString(u'y', 252) + u"\U0001F600";
    // The emoji takes two units, so astral is 1 + 252 + 2 = 255 and one more letter is refused.
    // The 245 letters fit alone, but "/home/user/" adds 11 and makes 256.
    const struct {
        CString line;
        bool ok;
        UINT command;
        CString path;
        uint32_t caller;
        int32_t package;
    } cases[] = {
        {u"", true, 0, u"", 0, 0},
        {u"NEW", true, ID_SECOND_START_NEW, u"", 0, 0},
        {u"NEW|5@6", true, ID_SECOND_START_NEW, u"", 5, 6},
        {u"new", true, ID_SECOND_START_OPEN, u"/home/user/new", 0, 0},  // "NEW" exactly, case and all
        {u"NEW ", true, ID_SECOND_START_OPEN, u"/home/user/NEW ", 0, 0},
        {u"/abs/p.pnv", true, ID_SECOND_START_OPEN, u"/abs/p.pnv", 0, 0},
        {u"rel/p.pnv", true, ID_SECOND_START_OPEN, u"/home/user/rel/p.pnv", 0, 0},
        {u"/p.pnv|77@3", true, ID_SECOND_START_OPEN, u"/p.pnv", 77, 3},
        {long255, true, ID_SECOND_START_OPEN, long255, 0, 0},
        {long256, false, ID_SECOND_START_OPEN, u"", 0, 0},
        {astral, true, ID_SECOND_START_OPEN, astral, 0, 0},
        {astral + u"z", false, ID_SECOND_START_OPEN, u"", 0, 0},
        {CString(u'r', 245), false, ID_SECOND_START_OPEN, u"", 0, 0},  // too long once made absolute
    };
    for (const auto& c : cases) {
        const SecondStartRequest request = MakeSecondStartRequest(SplitCommandLine(c.line), home);
        const std::string label = c.line.Left(40).ToUtf8();
        EXPECT_EQ(request.ok, c.ok) << label;
        // The command is set even when the request is refused, so ok has to be looked at first.
        EXPECT_EQ(request.command, c.command) << label;
        if (!c.ok) {
            // The message has to name the limit. The mailbox is not looked at for a refused
            // request.
            EXPECT_NE(request.error.Find(u"255"), -1) << label;
            continue;
        }
        EXPECT_EQ(CSingleInstance::Path(request.mailbox), c.path) << label;
        EXPECT_EQ(CSingleInstance::CallerWindow(request.mailbox), c.caller) << label;
        EXPECT_EQ(CSingleInstance::PackageId(request.mailbox), c.package) << label;
    }
}

// The window starts hidden only if StartTray and CloseTray are both on, it is not the first start,
// and there is a tray. Otherwise it is restored.
TEST(VistrelAppStartupTest, StartVisibility)
{
    const ScratchFolder scratch;
    const int absent = -1;
    const struct {
        int startTray, closeTray, firstTime;
        bool tray;
        int show;
    } cases[] = {
        {absent, absent, absent, true, SW_RESTORE},  // the very first start
        {absent, absent, 0, true, SW_RESTORE},
        {1, 1, 0, true, SW_HIDE},
        {1, absent, 0, true, SW_HIDE},  // CloseTray defaults to 1
        {1, 0, 0, true, SW_RESTORE},
        {0, 1, 0, true, SW_RESTORE},
        {1, 1, 1, true, SW_RESTORE},
        {1, 1, 0, false, SW_RESTORE},  // no tray to come back from
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets a file of its own, because the call below writes to the profile. n is
        // raised here, so the failure messages count the cases from 1.
        CProfile profile(scratch.ChildC("p" + std::to_string(n++) + ".conf"));
        if (c.startTray != absent) profile.WriteProfileInt(u"Settings", u"StartTray", c.startTray);
        if (c.closeTray != absent) profile.WriteProfileInt(u"Settings", u"CloseTray", c.closeTray);
        if (c.firstTime != absent) profile.WriteProfileInt(u"Settings", u"FirstTime", c.firstTime);
        EXPECT_EQ(CVistrelApp::StartShowCommand(profile, c.tray), c.show) << n;
        // The call itself clears the first-time mark. The fallback 7 would show up if the key had
        // not been written.
        EXPECT_EQ(profile.GetProfileInt(u"Settings", u"FirstTime", 7), 0u) << n;
        // On the second start the mark no longer counts: the case {1, 1, 1} was restored at first
        // and is now hidden. An absent CloseTray is -1 here, which passes the test for non-zero
        // just as its default of 1 would.
        EXPECT_EQ(CVistrelApp::StartShowCommand(profile, c.tray), c.startTray == 1 && c.closeTray != 0 && c.tray ? SW_HIDE : SW_RESTORE)
            << "second start " << n;
    }
}

// Holds the number of boxes shown, but the text and type of the last one only.
struct ShownBox {
    int count = 0;
    CString text;
    UINT type = 0;
};
// RecordBox is a free function with nowhere else to leave its record. The tests reset this before
// the calls they count.
ShownBox g_box;
// The recorded boxes' answer; -1 takes the box's default button.
int g_answer = -1;

int RecordBox(const CString& text, const CString&, UINT type)
{
    ++g_box.count;
    g_box.text = text;
    g_box.type = type;
    return g_answer < 0 ? VsDefaultMessageBoxAnswer(type) : g_answer;
}

// A window whose handlers fail in the ways a command or message can.
class CFailingWnd : public CWnd {
public:
    // Chooses what is thrown: the framework's memory or file exception, or a standard C++ one. The
    // two framework kinds arrive as pointers and the standard one as an object, so both ways of
    // catching are exercised.
    enum Kind { kMemory, kFile, kStandard };
    Kind kind = kMemory;
    // Stays false while the window is created and destroyed, so that the messages of those steps
    // reach CWnd as usual.
    bool armed = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The throwing helpers do not return, so the last throw is reached for kStandard alone.
        if (armed && (message == WM_COMMAND || message == WM_SIZE || message == WM_USER + 5)) {
            if (kind == kMemory) AfxThrowMemoryException();
            if (kind == kFile) AfxThrowFileException(CFileException::diskFull);
            throw std::runtime_error("no such setting");
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A failed WM_COMMAND without a control handle is reported as a failed command; one from a
// control, or another message, as an internal error. The sender gets 1 for a command and 0
// otherwise, and the exception does not reach it.
TEST(VistrelAppStartupTest, HandlerFailuresAreReported)
{
    CVistrelApp* app = TestVistrelApp();
    ASSERT_EQ(AfxGetApp(), app);
    CFailingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"failing", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(&RecordBox);
    wnd.armed = true;
    // An lParam of 1 is only a mark: the window's real handle is sent in its place. detail is null
    // where the exception adds no text of its own.
    const struct {
        UINT message;
        LPARAM lParam;
        CFailingWnd::Kind kind;
        LRESULT result;
        const char16_t* text;
        const char16_t* detail;
    } cases[] = {
        {WM_COMMAND, 0, CFailingWnd::kMemory, 1, u"Command failed.", nullptr},
        {WM_COMMAND, 0, CFailingWnd::kFile, 1, u"Command failed.", u"Disk full"},
        {WM_COMMAND, 0, CFailingWnd::kStandard, 1, u"Command failed.", u"no such setting"},
        {WM_COMMAND, 1, CFailingWnd::kFile, 1, u"Internal application error.", u"Disk full"},  // from a control
        {WM_SIZE, 0, CFailingWnd::kMemory, 0, u"Internal application error.", nullptr},
        {WM_USER + 5, 0, CFailingWnd::kStandard, 0, u"Internal application error.", u"no such setting"},
    };
    for (const auto& c : cases) {
        g_box = ShownBox();
        wnd.kind = c.kind;
        EXPECT_EQ(wnd.SendMessage(c.message, 0, c.lParam == 0 ? 0 : reinterpret_cast<LPARAM>(wnd.GetSafeHwnd())),
                  c.result);
        ASSERT_EQ(g_box.count, 1) << c.message;
        // The fixed sentence has to come first and the detail may follow it. Without a detail the
        // text must be that sentence and nothing more.
        EXPECT_EQ(g_box.text.Find(c.text), 0) << g_box.text.ToUtf8();
        if (c.detail)
            EXPECT_NE(g_box.text.Find(c.detail), -1) << g_box.text.ToUtf8();
        else
            EXPECT_EQ(g_box.text, CString(c.text));
        // Comparing with the whole mask requires both flags; a test for non-zero would be content
        // with one of them.
        EXPECT_EQ(g_box.type & (MB_ICONEXCLAMATION | MB_SYSTEMMODAL), MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
    }
    wnd.armed = false;
    VsSetMessageBoxHandler(previous);
    wnd.DestroyWindow();
}

// A window that fails while it is made: the creation fails, and nobody is asked.
class CFailingCreateWnd : public CWnd {
public:
    // Throws during creation, before CreateEx has returned to its caller.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE) throw std::runtime_error("cannot create");
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(VistrelAppStartupTest, FailingCreationFailsQuietly)
{
    // Called only so that the application object exists; its result is not needed.
    TestVistrelApp();
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(&RecordBox);
    g_box = ShownBox();
    CFailingCreateWnd wnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, u"failing", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    // The false result of CreateEx is the only sign of the failure, unlike a failed handler of a
    // finished window, which brings up a box.
    EXPECT_EQ(g_box.count, 0);
    VsSetMessageBoxHandler(previous);
}

// Calls the installed hooks the way their users do: the document through its shell service, an
// effect through its confirm hook. The profile and documents folder are set first, since writing
// the capture list uses the application's settings and user folder.
TEST(VistrelAppStartupTest, StartupHooksServeTheDocumentAndEffects)
{
    const ScratchFolder scratch;
    CVistrelApp* app = TestVistrelApp();
    CProfile profile(scratch.ChildC("settings.conf"));
    app->SetProfile(&profile);
    CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
    InstallProgramServices();
    InstallStartupHooks();

    // The document's "list changed" writes the saved-captures file; without a
    // main window the status texts and the window order change nothing.
    app->m_RecentCaptures.RemoveAll();
    app->m_RecentCaptures.AddTail(CString(u"/shots/a.png"));
    GetDocumentServices().shell->SetStatusText(u"ready");
    GetDocumentServices().shell->SendMainWindowToBottom();
    GetDocumentServices().shell->WriteCaptureList();
    // Four bytes of count, four for the string's mark and length, and 12 units of two bytes for
    // "/shots/a.png": 32 in all.
    EXPECT_EQ(scratch.ReadFile("docs/Vistrel5/save/saved.lst").size(), 4u + 4u + 2 * 12);

    // An effect's outside program needs a yes; No is the default button.
    const torvane::CGraphRunEx::ConfirmHook hook = torvane::CGraphRunEx::SetConfirmHook(nullptr);
    ASSERT_TRUE(hook);
    const VsMessageBoxHandler previous = VsSetMessageBoxHandler(&RecordBox);
    g_box = ShownBox();
    g_answer = IDYES;
    EXPECT_TRUE(hook(u"/usr/bin/gimp", u"--batch x", u"/tmp/in.png"));
    // Back to the default button, which MB_DEFBUTTON2 makes No, so the second call must be
    // refused.
    g_answer = -1;
    EXPECT_FALSE(hook(u"/usr/bin/gimp", u"", u"/tmp/in.png"));
    EXPECT_EQ(g_box.count, 2);
    EXPECT_EQ(g_box.type & (MB_YESNO | MB_DEFBUTTON2), MB_YESNO | MB_DEFBUTTON2);
    // g_box keeps only the last box, so these parts are looked for in the text of the second call.
    for (const char16_t* part : {u"/usr/bin/gimp", u"(none)", u"/tmp/in.png"})
        EXPECT_NE(g_box.text.Find(part), -1) << g_box.text.ToUtf8();

    VsSetMessageBoxHandler(previous);
    torvane::CGraphRunEx::SetConfirmHook(nullptr);
    // Takes the shell service out again, so that later tests in the same program do not reach it
    // through the document services.
    SwapDocumentService(&DocumentServices::shell, nullptr);
    app->m_RecentCaptures.RemoveAll();
    CUserDiffData::SetDocumentsFolderOverride(CString());
    // The profile is a local object, and the application must let go of it before it is destroyed.
    app->SetProfile(nullptr);
}

}  // namespace vistrel_app_startup_test
