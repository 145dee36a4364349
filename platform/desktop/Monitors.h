#pragma once
// The monitors of the display, as the X server's RandR extension lists them.
// Without an X display there is one monitor: the virtual screen.

#include "platform/gdi/GdiTypes.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

VS_DECLARE_HANDLE(HMONITOR);

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

// With cbSize = sizeof(MONITORINFOEX), GetMonitorInfo also names the monitor
// ("\\.\DISPLAY1" for the first), the name CreateDC takes.
struct MONITORINFOEX : MONITORINFO {
    TCHAR szDevice[32];
};

typedef BOOL (*MONITORENUMPROC)(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data);

class CMonitors {
public:
    struct Monitor {
        RECT rect;
        bool primary;
    };
    // The monitors now, primary first. Never empty.
    static std::vector<Monitor> List();
};

// Handles are positions in the list (from 1); they stay valid while the
// monitor layout does not change.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);
