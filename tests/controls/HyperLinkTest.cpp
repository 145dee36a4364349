// The link through real clicks and keys, opening through a recording opener
// in place of the desktop's.
#include "controls/HyperLink.h"

#include "ControlHost.h"
#include "common/ScratchFolder.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/framework/MessageBox.h"
#include "platform/testsupport/DesktopLook.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

namespace hyper_link_test {

// Turns a plain static control into a link and works it with mouse and keys, while a small script
// takes the place of the desktop's opener. A successful open is seen in the file the script
// writes, a failed one in the text of the message box, which a handler collects here instead of
// showing it. Make sets target and options before it attaches the link to the window, because
// attaching is when the link fills in its text, target and tip. Opener and handler are shared by
// the process, so the fixture sets and resets both.
std::vector<CString> g_messages;

// Returns at once as if OK had been pressed, so a failed open doesn't stop the test at a modal
// box.
int RecordMessage(const CString& text, const CString&, UINT)
{
    g_messages.push_back(text);
    return IDOK;
}

// Writes each argument on a line of its own to a file named after the script, opener.out in the
// scratch folder; a new run overwrites it.
const char* const kRecorder = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.out\"\n";
constexpr UINT kLinkId = 1108;

class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Ok());
        folder.WriteFile("opener", kRecorder);
        // Without the execute bit the script could not be started as a program.
        chmod(folder.Child("opener").c_str(), 0755);
        CShellOpen::SetOpenerForTests(folder.ChildC("opener"));
        saved = VsSetMessageBoxHandler(&RecordMessage);
        g_messages.clear();
    }
    void TearDown() override
    {
        VsSetMessageBoxHandler(saved);
        CShellOpen::SetOpenerForTests(CString());
    }
    // A static of the host made a link, as a dialog's holder does.
    void Make(CHyperLink& target, const CString& text, const CString& url,
              DWORD options = CHyperLink::kUnderline | CHyperLink::kSizeToText | CHyperLink::kFocusOnClick)
    {
        CStatic plain;
        ASSERT_TRUE(plain.Create(text, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(10, 10, 300, 30), host.Wnd(), kLinkId));
        // Lets go of the window without destroying it. Otherwise the destructor of the local
        // CStatic would take the window along, and the link could not be attached to the same
        // handle.
        plain.Detach();
        target.m_url = url;
        target.m_options = options;
        ASSERT_TRUE(target.SubclassDlgItem(kLinkId, host.Wnd()));
    }
    void Make(const CString& text, const CString& url)
    {
        Make(link, text, url);
    }
    // A path in the scratch folder where no file is made, so opening it fails and each try adds
    // one message to count.
    CString Missing() { return folder.ChildC("help.pdf"); }

    // Members are destroyed in reverse order, so the link goes before the host whose window is its
    // parent.
    ControlHost host;
    ScratchFolder folder;
    CHyperLink link;
    VsMessageBoxHandler saved = nullptr;
};

bool HasPixel(const Shown& shown, bool (*test)(int r, int g, int b))
{
    for (DWORD p : shown.pixels)
        if (test(int(p >> 16) & 0xFF, int(p >> 8) & 0xFF, int(p & 0xFF))) return true;
    return false;
}

// Red and blue both stand well above green. A purple such as 128, 0, 128 passes here and fails
// Blue, which wants blue 80 above red as well.
bool Purple(int r, int g, int b)
{
    return r > g + 50 && b > g + 50;
}

bool Blue(int r, int g, int b)
{
    return b > r + 80 && b > g + 80;
}

TEST_F(HyperLinkTest, ARecordedOpenTurnsTheLinkPurple)
{
    Make(u"Help", u"https://example.org/vistrel/help");
    EXPECT_EQ(link.TextColor(), CHyperLink::kLinkColor);
    EXPECT_TRUE(HasPixel(ShownPixels(link), Blue));
    // Near the left edge, since the link is sized to its text and "Help" is short.
    VsTestClick(link.m_hWnd, CPoint(3, 5));
    VsTestPumpMessages();
    // A single line shows that the target was passed as one argument.
    EXPECT_EQ(folder.ReadFile("opener.out"), "https://example.org/vistrel/help\n");
    EXPECT_EQ(link.m_visited, 1);
    EXPECT_TRUE(g_messages.empty());
    // Focus shows teal until the link loses it; then the visited colour shows.
    host.Wnd()->SetFocus();
    VsTestPumpMessages();
    EXPECT_EQ(link.TextColor(), CHyperLink::kVisitedColor);
    // Asks for a repaint, so that the pixels are checked against the new colour and not an earlier
    // picture.
    link.Invalidate();
    EXPECT_TRUE(HasPixel(ShownPixels(link), Purple));
}

TEST_F(HyperLinkTest, OnADarkPaletteTheLinkIsLightEnoughToRead)
{
    Make(u"Help", u"https://example.org/vistrel/help");
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    const COLORREF c = link.TextColor();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Adds up the three channels, 0 to 765; a lead of 150 is an average of 50 a channel over the
    // dialog face.
    auto light = [](COLORREF x) { return GetRValue(x) + GetGValue(x) + GetBValue(x); };
    EXPECT_GT(light(c), light(face) + 150) << std::hex << c;
    EXPECT_GT(GetBValue(c), GetRValue(c)) << "still a blue link";
}

// The reason goes into the message, and m_visited stays 0, so a link that failed to open keeps its
// unvisited colour.
TEST_F(HyperLinkTest, AFailedOpenSaysWhyAndLeavesTheLinkUnvisited)
{
    Make(u"Help", Missing());
    VsTestClick(link.m_hWnd, CPoint(3, 5));
    VsTestPumpMessages();
    EXPECT_EQ(g_messages, (std::vector<CString>{u"Can't open link:\n\nThe specified file was not found."}));
    EXPECT_EQ(link.m_visited, 0);
}

TEST_F(HyperLinkTest, TheLinkOpensOnReleaseUnlessAskedToOpenOnPress)
{
    struct Case {
        DWORD options;
        size_t afterPress;
    };
    // Without kOpenOnDown the count goes 0, then 1 on release. With it, the press already gives 1
    // and the release must not open the link a second time.
    for (const Case& c : {Case{CHyperLink::kFocusOnClick, 0}, Case{CHyperLink::kFocusOnClick | CHyperLink::kOpenOnDown, 1}}) {
        g_messages.clear();
        CHyperLink one;
        Make(one, u"Help", Missing(), c.options);
        VsTestMouse(one.m_hWnd, WM_LBUTTONDOWN, CPoint(3, 5));
        VsTestPumpMessages();
        EXPECT_EQ(g_messages.size(), c.afterPress) << c.options;
        VsTestMouse(one.m_hWnd, WM_LBUTTONUP, CPoint(3, 5));
        VsTestPumpMessages();
        EXPECT_EQ(g_messages.size(), 1u) << c.options;
        // Both rounds use the same control id in the same host, so the first window must be gone
        // before Make looks the id up again.
        one.DestroyWindow();
    }
}

TEST_F(HyperLinkTest, TheSpaceBarOpensTheFocusedLink)
{
    Make(u"Help", Missing());
    link.SetFocus();
    VsTestPumpMessages();
    VsTestKey(link.m_hWnd, VK_SPACE);
    VsTestPumpMessages();
    EXPECT_EQ(g_messages.size(), 1u);
    // Another key must do nothing, so the count stays at the one message from the space bar.
    VsTestKey(link.m_hWnd, 'A');
    VsTestPumpMessages();
    EXPECT_EQ(g_messages.size(), 1u);
}

TEST_F(HyperLinkTest, TextAndTargetFillEachOtherAndTheTipShowsTheTarget)
{
    // Made without a text, the link shows its target instead, and the tip is registered as one
    // tool.
    Make(u"", u"https://example.org/a");
    CString text;
    link.GetWindowText(text);
    EXPECT_EQ(text, CString(u"https://example.org/a"));
    EXPECT_EQ(link.m_toolTip.GetToolCount(), 1);
}

TEST_F(HyperLinkTest, WithoutATargetTheTextIsTheTarget)
{
    // The other way round: the window text becomes the target when none is given.
    Make(u"https://example.org/b", u"");
    EXPECT_EQ(link.m_url, CString(u"https://example.org/b"));
}

}  // namespace hyper_link_test
