/*
 * Keeps one notification area icon and answers its mouse messages. Create makes an undisplayed
 * window, fills m_nid and adds the icon; the destructor removes both. Notifications reach
 * OnTrayNotification, which shows a menu or sends the default command to the main window. The
 * icon's id is also the resource id of that menu, so the two must stay equal.
 */
#include "controls/SystemTray.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSystemTray, CWnd)

namespace {

// The first pop-up of the menu resource id; null when either is missing.
CMenu* LoadFirstPopup(CMenu& menu, UINT id)
{
    // The pop-up belongs to the loaded menu, so the caller's CMenu must outlive its use.
    return menu.LoadMenu(id) ? menu.GetSubMenu(0) : nullptr;
}

}  // namespace

CSystemTray::~CSystemTray()
{
    // The shell finds the icon by window and id, so it is removed while the window still exists.
    if (m_bAdded) {
        m_nid.uFlags = 0;
        Shell_NotifyIcon(NIM_DELETE, &m_nid);
        m_bAdded = FALSE;
    }
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSystemTray::Create(CWnd* parent, UINT callbackMessage, LPCTSTR tip, HICON icon, UINT id)
{
    if (!CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
        return FALSE;
    m_nid = NOTIFYICONDATA{};
    m_nid.cbSize = sizeof(NOTIFYICONDATA);
    // With a parent window the notifications go there, and WindowProc below does not see them;
    // otherwise this object's own window receives them.
    m_nid.hWnd = parent && parent->m_hWnd ? parent->m_hWnd : m_hWnd;
    m_nid.uID = id;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_nid.uCallbackMessage = callbackMessage;
    m_nid.hIcon = icon;
    // One place is kept for the terminator, so longer tips are cut. A null tip gives length 0 and
    // an empty text.
    const int capacity = static_cast<int>(std::size(m_nid.szTip)) - 1;
    const int length = tip ? std::min(static_cast<int>(std::char_traits<char16_t>::length(tip)), capacity) : 0;
    std::copy(tip, tip + length, m_nid.szTip);
    m_nid.szTip[length] = 0;
    AddIcon();
    return TRUE;
}

BOOL CSystemTray::AddIcon()
{
    // m_bAdded keeps a second call from adding the icon twice; after a failed attempt the call can
    // be repeated.
    if (!m_bAdded && m_hWnd) {
        m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        m_bAdded = Shell_NotifyIcon(NIM_ADD, &m_nid);
    }
    return m_bAdded;
}

LRESULT CSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero is WM_NULL, so an unset callback message must not count as a match.
    if (m_nid.uCallbackMessage && message == m_nid.uCallbackMessage)
        return OnTrayNotification(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CSystemTray::OnTrayNotification(WPARAM id, LPARAM mouseMessage)
{
    if (id != m_nid.uID)
        return 0;
    CWnd* main = AfxGetMainWnd();
    switch (static_cast<UINT>(mouseMessage)) {
    case WM_RBUTTONUP: {
        CMenu menu;
        CMenu* sub = LoadFirstPopup(menu, m_nid.uID);
        if (!sub)
            return 0;
        ::SetMenuDefaultItem(sub->m_hMenu, static_cast<UINT>(m_nDefaultItem), m_bDefaultByPos);
        if (!main)
            return 1;
        // The menu's owner must be in the foreground, or the menu would stay open when the user
        // clicks elsewhere.
        main->SetForegroundWindow();
        CPoint cursor;
        GetCursorPos(&cursor);
        ::TrackPopupMenu(sub->m_hMenu, TPM_LEFTALIGN, cursor.x, cursor.y, 0, main->m_hWnd, nullptr);
        // Lets the menu close when the user clicks elsewhere.
        main->PostMessage(WM_NULL);
        return 1;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        UINT command = static_cast<UINT>(m_nDefaultItem);
        // A default given by position has to be looked up in the menu to get its command id;
        // otherwise m_nDefaultItem is already the id.
        if (m_bDefaultByPos) {
            CMenu menu;
            CMenu* sub = LoadFirstPopup(menu, m_nid.uID);
            if (!sub)
                return 0;
            command = sub->GetMenuItemID(m_nDefaultItem);
        }
        if (main) {
            main->SetForegroundWindow();
            main->SendMessage(WM_COMMAND, command, 0);
        }
        return 1;
    }
    default:
        return 1;
    }
}
