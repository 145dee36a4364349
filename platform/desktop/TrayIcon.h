#pragma once
// Icons in the desktop's notification area (the system tray), with their
// mouse actions and balloon clicks delivered to the owner window as its
// callback message: wParam the icon id, lParam the mouse message.

#include "platform/windowing/WindowTypes.h"

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

inline constexpr UINT NIF_MESSAGE = 0x01;
inline constexpr UINT NIF_ICON = 0x02;
inline constexpr UINT NIF_TIP = 0x04;
inline constexpr UINT NIF_INFO = 0x10;

inline constexpr DWORD NIIF_NONE = 0;
inline constexpr DWORD NIIF_INFO = 1;
inline constexpr DWORD NIIF_WARNING = 2;
inline constexpr DWORD NIIF_ERROR = 3;

// lParam of the callback when the user clicks a balloon of the icon.
inline constexpr UINT NIN_BALLOONUSERCLICK = 0x0405;

struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    TCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    TCHAR szInfo[256];
    UINT uTimeout;
    TCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
};
typedef NOTIFYICONDATA* PNOTIFYICONDATA;

class CTrayIcons {
public:
    // What the user did to an icon, as the desktop reports it.
    enum class Action { Click, DoubleClick, ContextClick, MiddleClick, BalloonClick };

    // Whether the desktop has a notification area now.
    static bool Available();
    // Posts the callback messages of an action on the icon (window, id), as
    // a click on the real icon does; false for an icon not added.
    static bool Deliver(HWND window, UINT id, Action action);

    // Tests stand in for a desktop without a tray (false) or with one whose
    // icons are never shown (true); Reset restores the real answer.
    static void AssumeTrayForTests(bool available);
    static void ResetForTests();
};

// NIM_ADD fails (FALSE) when the desktop has no notification area, so that
// a window which would hide into it stays reachable instead. Texts are cut
// at their field's size even when the terminator is missing.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data);
