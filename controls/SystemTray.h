#pragma once
// One icon with a tooltip in the desktop's notification area. A right click
// on it opens the first pop-up of the menu whose id is the icon's id; a left
// click or double click runs that pop-up's default entry. Commands go to the
// application's main window, found at each click, so the program stays
// reachable while that window is hidden.

#include "platform/desktop/TrayIcon.h"
#include "platform/windowing/Windowing.h"

class CSystemTray : public CWnd {
    DECLARE_DYNAMIC(CSystemTray)
public:
    CSystemTray() = default;
    // Takes the icon out of the notification area and destroys the hidden window.
    ~CSystemTray() override;

    // parent receives the icon's callback messages; null gives them to a hidden
    // window of this object. The tip is cut at 127 characters. FALSE when the
    // hidden window cannot be made; whether the icon is shown is m_bAdded.
    BOOL Create(CWnd* parent, UINT callbackMessage, LPCTSTR tip, HICON icon, UINT id);
    // Adds the icon again when it is not in the notification area (a panel
    // that starts after the program); TRUE when it is there now.
    BOOL AddIcon();
    BOOL IsAdded() const { return m_bAdded; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // 0 for another icon's message or a missing menu; 1 otherwise.
    virtual LRESULT OnTrayNotification(WPARAM id, LPARAM mouseMessage);

    int m_bAdded = FALSE;
    NOTIFYICONDATA m_nid{};
    int m_nDefaultItem = 0;
    int m_bDefaultByPos = TRUE;
};
