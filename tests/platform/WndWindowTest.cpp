/*
 * Checks window geometry, ownership, visibility, focus, capture, input and destruction through the
 * windowing layer's Win32-style calls. Input is simulated with the VsTest helpers and handled when
 * the queue is pumped; CLogWnd turns each message it handles into a line of text. Tests usually
 * pump and clear the log after their set-up, so that the expected lines cover just the step under
 * test. Where other messages may come in between, they check only the last entry or the start of
 * the log.
 */
#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wnd_window_test {

// Records the messages of interest as text.
class CLogWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnSetFocus(CWnd*) { log.push_back("setfocus"); }
    afx_msg void OnKillFocus(CWnd*) { log.push_back("killfocus"); }
    afx_msg void OnCaptureChanged(CWnd*) { log.push_back("capturechanged"); }
    afx_msg void OnMouseLeave() { log.push_back("leave"); }
    afx_msg void OnMouseMove(UINT flags, CPoint p) { log.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y)); }
    afx_msg void OnLButtonDown(UINT flags, CPoint p)
    {
        log.push_back("down " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    afx_msg void OnKeyDown(UINT vk, UINT, UINT)
    {
        // A negative GetKeyState means the key is down, as of the message being handled.
        log.push_back("key " + std::to_string(vk) + (GetKeyState(VK_CONTROL) < 0 ? " ctrl" : ""));
    }
    afx_msg void OnChar(UINT ch, UINT, UINT) { log.push_back("char " + std::to_string(ch)); }
    afx_msg BOOL OnMouseWheel(UINT, short delta, CPoint)
    {
        log.push_back("wheel " + std::to_string(delta));
        // TRUE marks the wheel as handled, so it is not passed on to a parent.
        return TRUE;
    }
    afx_msg void OnContextMenu(CWnd*, CPoint) { log.push_back("context"); }
    afx_msg void OnDestroy() { log.push_back("destroy"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CAPTURECHANGED()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(WndWindow, GeometryOfChildrenAndTheirBorders)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"top", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr));
    CWnd child;
    // The rectangle is in the parent's client coordinates and includes the border: 100 x 50
    // outside leaves 98 x 48 inside.
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 20, 110, 70), &top, 7));
    CRect r;
    child.GetClientRect(&r);
    // A border is outside the client area.
    EXPECT_EQ(r, CRect(0, 0, 98, 48));
    child.GetWindowRect(&r);
    // Screen position is the parent's origin plus the child's: 100 + 10 and 50 + 20.
    EXPECT_EQ(r, CRect(110, 70, 210, 120));
    CPoint p(0, 0);
    child.ClientToScreen(&p);
    // The client origin lies one pixel inside the border, hence 111,71 and not 110,70.
    EXPECT_EQ(p, CPoint(111, 71));
    child.ScreenToClient(&p);
    EXPECT_EQ(p, CPoint(0, 0));
    // MoveWindow takes a width and height, not a right and bottom edge: 5 + 50 and 5 + 30 give the
    // 55 and 35 expected below.
    child.MoveWindow(5, 5, 50, 30);
    top.ScreenToClient(&r);
    child.GetWindowRect(&r);
    top.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(5, 5, 55, 35));

    EXPECT_EQ(child.GetParent(), &top);
    EXPECT_EQ(top.GetDlgItem(7), &child);
    EXPECT_EQ(child.GetDlgCtrlID(), 7);
    EXPECT_EQ(child.GetTopLevelParent(), &top);
    EXPECT_TRUE(top.IsChild(&child));

    // A popup owned by a child belongs to its top-level window.
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(WS_EX_TOOLWINDOW, nullptr, nullptr, WS_POPUP, 0, 0, 20, 20, child.m_hWnd, nullptr));
    EXPECT_EQ(popup.GetOwner(), &top);
    // The two flags make the zero position and size ignored, so only the stacking order changes.
    popup.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOPMOST);
    // Destroying the owner takes the popup along.
    top.DestroyWindow();
    // Destruction clears the handle in the CWnd objects, though the objects themselves live on
    // until the test ends.
    EXPECT_EQ(popup.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
}

TEST(WndWindow, VisibilityEnablingAndText)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"caption", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(0, 0, 10, 10), &top, 1));
    // A visible child of a hidden window is not visible.
    EXPECT_FALSE(child.IsWindowVisible());
    // The style bit is the child's own; IsWindowVisible also needs its parents to be shown.
    EXPECT_TRUE(child.GetStyle() & WS_VISIBLE);
    top.ShowWindow(SW_SHOW);
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_FALSE(child.IsWindowEnabled());
    // EnableWindow returns whether the window was disabled before, and ShowWindow below whether it
    // was visible, so neither result tells success.
    EXPECT_TRUE(child.EnableWindow(TRUE));
    EXPECT_TRUE(child.IsWindowEnabled());
    EXPECT_FALSE(child.ShowWindow(SW_HIDE) == FALSE);
    EXPECT_FALSE(child.IsWindowVisible());
    CString text;
    top.GetWindowText(text);
    EXPECT_EQ(text, u"caption");
    top.SetWindowText(u"renamed");
    EXPECT_EQ(top.GetWindowTextLength(), 7);
}

TEST(WndWindow, InputReachesTheWindowWithTheKeysAndButtons)
{
    CLogWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // Creation and showing may leave messages behind; they are handled and dropped before the
    // input starts.
    VsTestPumpMessages();
    wnd.log.clear();
    VsTestMouse(wnd, WM_LBUTTONDOWN, CPoint(12, 34), MK_SHIFT);
    VsTestPumpMessages();
    ASSERT_FALSE(wnd.log.empty());
    // The test passes only MK_SHIFT; the button's own bit is added on the way, so the flags are 1
    // + 4 and the text is "down 5 12,34".
    EXPECT_EQ(wnd.log.back(), "down " + std::to_string(MK_LBUTTON | MK_SHIFT) + " 12,34");
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    VsTestMouse(wnd, WM_LBUTTONUP, CPoint(12, 34));
    VsTestPumpMessages();
    // The button release came without MK_SHIFT, so Shift counts as up again.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    wnd.SetFocus();
    wnd.log.clear();
    VsTestKey(wnd, 'A', true);
    VsTestPumpMessages();
    // The key comes first; translating it gives the character.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"key 65", "char 65"}));
    wnd.log.clear();
    // Brings the pointer to 5,5 beforehand, so that no move gets into the exact comparison after
    // the wheel.
    VsTestMouse(wnd, WM_MOUSEMOVE, CPoint(5, 5));
    VsTestPumpMessages();
    wnd.log.clear();
    VsTestWheel(wnd, CPoint(5, 5), -120);
    VsTestMouse(wnd, WM_RBUTTONDOWN, CPoint(5, 5));
    VsTestMouse(wnd, WM_RBUTTONUP, CPoint(5, 5));
    VsTestPumpMessages();
    // CLogWnd has no handler for the right button, so default processing of its release asks for
    // the context menu.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"wheel -120", "context"}));
}

// A busy thread gets to a key after the user has let its modifier go: the
// key still reads the modifier as it was when the key went down, and types
// its own character. The pointer starts where the later move goes, so that
// move runs no loop of the toolkit and the program's loop takes the key.
TEST(WndWindow, KeyStateIsAsOfTheMessageNotOfNow)
{
    CLogWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    wnd.SetFocus();
    VsTestMouse(wnd, WM_MOUSEMOVE, CPoint(5, 5));
    VsTestPumpMessages();
    wnd.log.clear();
    VsTestKey(wnd, 'N', false, true);
    VsTestMouse(wnd, WM_MOUSEMOVE, CPoint(5, 5));  // Ctrl is up by now
    // The async state is that of now, while GetKeyState follows the messages taken from the queue.
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0);
    VsTestPumpMessages();
    ASSERT_GE(wnd.log.size(), 2u);
    EXPECT_EQ(wnd.log[0], "key 78 ctrl");
    // Ctrl with a letter types its control character: N is 78, and 78 - 64 = 14.
    EXPECT_EQ(wnd.log[1], "char 14");
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "the later move had no Ctrl";
}

// A key that a loop of the toolkit serves (here the one that moves the
// pointer from elsewhere) types its own character too.
TEST(WndWindow, AKeyServedByAToolkitLoopTypesItsOwnCharacter)
{
    CLogWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    wnd.SetFocus();
    VsTestMouse(wnd, WM_MOUSEMOVE, CPoint(50, 50));
    VsTestPumpMessages();
    wnd.log.clear();
    VsTestKey(wnd, 'N', false, true);
    // The pointer comes from 50,50, so this move does run a toolkit loop while the key is still
    // waiting.
    VsTestMouse(wnd, WM_MOUSEMOVE, CPoint(5, 5));
    VsTestPumpMessages();
    ASSERT_GE(wnd.log.size(), 2u);
    // A rfind at position 0 tests the start only, so the entry may or may not end in " ctrl"; the
    // character must be 14 either way.
    EXPECT_EQ(wnd.log[0].rfind("key 78", 0), 0u) << wnd.log[0];
    EXPECT_EQ(wnd.log[1], "char 14");
}

TEST(WndWindow, FocusCaptureAndLeavingAreReported)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CLogWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(b.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(100, 0, 150, 50), &top, 2));
    a.SetFocus();
    b.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &b);
    EXPECT_EQ(a.log, (std::vector<std::string>{"setfocus", "killfocus"}));

    a.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &a);
    a.log.clear();
    // With the capture, the mouse over b reaches a, in a's coordinates.
    VsTestMouse(b, WM_MOUSEMOVE, CPoint(10, 10));
    VsTestPumpMessages();
    ASSERT_FALSE(a.log.empty());
    // b starts 100 to the right of a, so x = 10 in b is 110 in a.
    EXPECT_EQ(a.log.back(), "move 110,10");
    for (const std::string& entry : b.log)
        EXPECT_NE(entry.rfind("move", 0), 0u) << entry;
    // Taking the capture tells the window that loses it, just as ReleaseCapture does below.
    b.SetCapture();
    EXPECT_EQ(a.log.back(), "capturechanged");
    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(b.log.back(), "capturechanged");

    // The pointer must be over a when tracking starts, or the leave would be reported at once, as
    // at the end of this test.
    VsTestMouse(a, WM_MOUSEMOVE, CPoint(10, 10));
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, a.m_hWnd, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    VsTestPumpMessages();
    a.log.clear();
    VsTestMouse(b, WM_MOUSEMOVE, CPoint(10, 10));
    // A second move outside a would show up as a second "leave" if tracking went on.
    VsTestMouse(b, WM_MOUSEMOVE, CPoint(12, 10));
    VsTestPumpMessages();
    // Leaving is reported once, and tracking then ends.
    EXPECT_EQ(a.log, std::vector<std::string>{"leave"});
    // Asking while the pointer is already elsewhere reports at once.
    ASSERT_TRUE(TrackMouseEvent(&track));
    VsTestPumpMessages();
    EXPECT_EQ(a.log, (std::vector<std::string>{"leave", "leave"}));
}

TEST(WndWindow, DestroyingAParentReportsToEveryChild)
{
    CLogWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CLogWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &top, 1));
    // Kept aside because destruction clears m_hWnd, and the old handle is looked up afterwards.
    const HWND childHandle = child.m_hWnd;
    top.DestroyWindow();
    EXPECT_EQ(top.log.back(), "destroy");
    EXPECT_EQ(child.log.back(), "destroy");
    EXPECT_FALSE(IsWindow(childHandle));
    EXPECT_EQ(CWnd::FromHandle(childHandle), nullptr);
}

TEST(WndWindow, SystemValuesMatchTheDesignedForSystem)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_NE(LoadCursor(nullptr, IDC_CROSS), nullptr);
    // With a null instance only the system's predefined cursors are looked up, and 1 is not one of
    // their ids.
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace wnd_window_test
