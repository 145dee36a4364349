/*
 * Exercises tray icons against a simulated notification area. AssumeTrayForTests decides whether
 * an area exists, Shell_NotifyIcon adds, changes or deletes an icon, and Deliver plays a user's
 * action on it. The fixture gives every test a new popup and icon record, then resets the icon
 * state, which is not held by the fixture, before destroying the window.
 */
#include "platform/desktop/TrayIcon.h"
#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

#include <vector>

namespace tray_icon_test {

const UINT kTrayMessage = WM_USER + 77;
const UINT kIconId = 136;

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, u"Vistrel ZEN", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr));
        m_data.cbSize = sizeof m_data;
        m_data.hWnd = m_frame.GetSafeHwnd();
        m_data.uID = kIconId;
        m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        m_data.uCallbackMessage = kTrayMessage;
        // A tip that fills its field without a terminator is cut, never overread.
        for (TCHAR& c : m_data.szTip)
            c = u'V';
    }
    void TearDown() override
    {
        CTrayIcons::ResetForTests();
        m_frame.DestroyWindow();
    }

    // Takes just this callback message off the queue, in arrival order, and leaves the window's
    // other messages waiting.
    std::vector<std::pair<WPARAM, LPARAM>> Callbacks()
    {
        std::vector<std::pair<WPARAM, LPARAM>> seen;
        MSG msg;
        while (PeekMessage(&msg, m_frame.GetSafeHwnd(), kTrayMessage, kTrayMessage, PM_REMOVE))
            seen.emplace_back(msg.wParam, msg.lParam);
        return seen;
    }

    CWnd m_frame;
    NOTIFYICONDATA m_data{};
};

TEST_F(TrayIconTest, WithoutANotificationAreaTheAddFails)
{
    CTrayIcons::AssumeTrayForTests(false);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &m_data));
    // The refused add left no icon behind, so deleting it and clicking it must fail as well.
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &m_data));
    EXPECT_FALSE(CTrayIcons::Deliver(m_data.hWnd, kIconId, CTrayIcons::Action::Click));
}

TEST_F(TrayIconTest, ClicksAndBalloonClicksArriveAsTheCallbackMessage)
{
    CTrayIcons::AssumeTrayForTests(true);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &m_data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &m_data)) << "one icon per window and id";

    m_data.uFlags = NIF_INFO;
    const char16_t balloon[] = u"The Vistrel ZEN\nhas been minimized to Tray.";
    std::copy(std::begin(balloon), std::end(balloon), m_data.szInfo);
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &m_data));

    EXPECT_TRUE(CTrayIcons::Deliver(m_data.hWnd, kIconId, CTrayIcons::Action::ContextClick));
    EXPECT_TRUE(CTrayIcons::Deliver(m_data.hWnd, kIconId, CTrayIcons::Action::Click));
    EXPECT_TRUE(CTrayIcons::Deliver(m_data.hWnd, kIconId, CTrayIcons::Action::BalloonClick));
    // A click on either button arrives as a press and a release, a balloon click as one message,
    // so three actions make five callbacks. wParam carries the icon id and lParam the event.
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {
        {kIconId, WM_RBUTTONDOWN}, {kIconId, WM_RBUTTONUP}, {kIconId, WM_LBUTTONDOWN},
        {kIconId, WM_LBUTTONUP},   {kIconId, NIN_BALLOONUSERCLICK}};
    EXPECT_EQ(expected, Callbacks());

    // The id must match exactly: 137 finds nothing although 136 is still present.
    EXPECT_FALSE(CTrayIcons::Deliver(m_data.hWnd, kIconId + 1, CTrayIcons::Action::Click));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &m_data));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &m_data));
    EXPECT_FALSE(CTrayIcons::Deliver(m_data.hWnd, kIconId, CTrayIcons::Action::Click));
}

}  // namespace tray_icon_test
