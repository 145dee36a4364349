/*
 * Checks that window messages reach the right handler through message maps, whether sent, posted,
 * or arriving as commands and notifications. CDerivedWnd's map is searched first and continues
 * into CBaseWnd's, and handlers of both classes append to one log, so the tests can check which
 * ran and in what order. CNotifiedWnd does the same job for WM_NOTIFY, where code and control id
 * must both match.
 */
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace wnd_message_test {

// Dispatches what arrives until cond holds or the time is up.
template <typename Cond>
bool PumpUntil(Cond cond, DWORD milliseconds = 2000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        VsWaitForMessage(10);
    }
    return true;
}

const UINT WM_TEST_PLAIN = WM_USER + 10;
const UINT WM_TEST_BASE_ONLY = WM_USER + 11;
// The number is assigned at run time, so it can't be a constant like the two above.
UINT g_registered = RegisterWindowMessage(u"VistrelTestMessage");

class CBaseWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy) { log.push_back("base size " + std::to_string(cx)); }
    // The fixed 7 doesn't depend on the parameters, which lets the test tell that this handler's
    // result came back to the sender.
    afx_msg LRESULT OnBaseOnly(WPARAM w, LPARAM) { log.push_back("base only " + std::to_string(w)); return 7; }
    afx_msg void OnBaseCommand() { log.push_back("base command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_SIZE()
    ON_MESSAGE(WM_TEST_BASE_ONLY, &CBaseWnd::OnBaseOnly)
    ON_COMMAND(100, &CBaseWnd::OnBaseCommand)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
public:
    UINT lastRange = 0;
    WPARAM registeredParam = 0;

protected:
    // This hides the base method rather than overriding it. The derived map entry wins, so the
    // base handler runs only because of the explicit call below; without it the log would lack its
    // "base size" line.
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        log.push_back("derived size " + std::to_string(cx));
        CBaseWnd::OnSize(type, cx, cy);
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint p)
    {
        log.push_back("down " + std::to_string(flags) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    afx_msg LRESULT OnPlain(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w + l); }
    afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { registeredParam = w; return 1; }
    // Receives the command's id, as one handler serves the whole range from 200 to 210.
    afx_msg void OnRange(UINT id) { lastRange = id; }
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags) { log.push_back("key " + std::to_string(vk)); }
    DECLARE_MESSAGE_MAP()
};

// Naming CBaseWnd as the second argument links the two maps. Command 100 and WM_TEST_BASE_ONLY
// have no entry here and are found through that link.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_TEST_PLAIN, &CDerivedWnd::OnPlain)
    ON_REGISTERED_MESSAGE(g_registered, &CDerivedWnd::OnRegistered)
    ON_COMMAND_RANGE(200, 210, &CDerivedWnd::OnRange)
END_MESSAGE_MAP()

TEST(WndMessage, MapsRouteToDerivedAndBaseHandlers)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"test", WS_POPUP, 10, 10, 120, 80, nullptr, nullptr));
    // Creation reported the size through the derived handler, which called the base one.
    ASSERT_GE(wnd.log.size(), 2u);
    // A WS_POPUP window without a border has a client area as wide as the window, hence 120.
    EXPECT_EQ(wnd.log[0], "derived size 120");
    EXPECT_EQ(wnd.log[1], "base size 120");

    // The 7 here is 3 + 4 from OnPlain; the one on the next line is OnBaseOnly's constant.
    EXPECT_EQ(wnd.SendMessage(WM_TEST_PLAIN, 3, 4), 7);
    EXPECT_EQ(wnd.SendMessage(WM_TEST_BASE_ONLY, 5, 0), 7);
    EXPECT_EQ(wnd.log.back(), "base only 5");
    wnd.SendMessage(g_registered, 42, 0);
    EXPECT_EQ(wnd.registeredParam, 42u);
    EXPECT_NE(g_registered, RegisterWindowMessage(u"AnotherTestMessage"));
    // Registered names are compared without regard to case, so this spelling yields the same
    // number.
    EXPECT_EQ(g_registered, RegisterWindowMessage(u"vistreltestmessage"));

    wnd.SendMessage(WM_COMMAND, 100, 0);
    EXPECT_EQ(wnd.log.back(), "base command");
    wnd.SendMessage(WM_COMMAND, 205, 0);
    EXPECT_EQ(wnd.lastRange, 205u);
    // Outside the range nothing is called and the message counts as unhandled.
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, 211, 0), 0);
    EXPECT_EQ(wnd.lastRange, 205u);

    // MK_LBUTTON is 1 and MK_SHIFT is 4, giving 5. The x coordinate travels in 16 bits and must be
    // read back as signed, or -3 would arrive as 65533.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 9));
    EXPECT_EQ(wnd.log.back(), "down 5 -3,9");
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST(WndMessage, PostedMessagesArriveInOrderAndQuitEndsTheLoop)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // Creation has already logged size lines, which would spoil the count of two below.
    wnd.log.clear();
    wnd.PostMessage(WM_KEYDOWN, 'A', 1);
    wnd.PostMessage(WM_KEYDOWN, 'B', 1);
    // The quit request doesn't overtake messages already posted, so both keys are handled first.
    // GetMessage then returns 0 and ends the loop, leaving WM_QUIT and the exit code 3 in msg.
    PostQuitMessage(3);
    MSG msg;
    std::vector<UINT> seen;
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_EQ(wnd.log.size(), 2u);
    EXPECT_EQ(wnd.log[0], "key 65");
    EXPECT_EQ(wnd.log[1], "key 66");
    // Messages to a window that is gone are dropped.
    const HWND gone = wnd.m_hWnd;
    // Destroying the window resets m_hWnd, so the handle had to be copied beforehand.
    wnd.DestroyWindow();
    EXPECT_FALSE(PostMessage(gone, WM_KEYDOWN, 'C', 0));
    // OnPlain would have answered 1 + 1 = 2, so 0 shows that it didn't run.
    EXPECT_EQ(SendMessage(gone, WM_TEST_PLAIN, 1, 1), 0);
}



const UINT kNotifyCode = NM_CLICK;

class CNotifiedWnd : public CWnd {
public:
    UINT lastCode = 0;

protected:
    // The handler returns nothing itself: what it stores through result becomes the return value
    // of SendMessage, here 99.
    afx_msg void OnChildClick(NMHDR* header, LRESULT* result)
    {
        lastCode = header->code;
        *result = 99;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedWnd, CWnd)
    ON_NOTIFY(kNotifyCode, 5, &CNotifiedWnd::OnChildClick)
END_MESSAGE_MAP()

TEST(WndMessage, NotificationsReachTheHandlerOfTheirCodeAndId)
{
    CNotifiedWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CWnd child, other;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &parent, 5));
    ASSERT_TRUE(other.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &parent, 6));
    // The header is filled in by hand, so no real click is needed. Its id matches the 5 in the map
    // entry and in the message's first parameter.
    NMHDR header{child.m_hWnd, 5, kNotifyCode};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 99);
    EXPECT_EQ(parent.lastCode, kNotifyCode);
    // Another control's notification is not this handler's.
    parent.lastCode = 0;
    NMHDR fromOther{other.m_hWnd, 6, kNotifyCode};
    // The code is the same but id 6 has no entry, so the result is 0 and lastCode keeps the value
    // it was just reset to.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 6, reinterpret_cast<LPARAM>(&fromOther)), 0);
    EXPECT_EQ(parent.lastCode, 0u);
}

}  // namespace wnd_message_test
