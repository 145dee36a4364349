#pragma once
// Windows of other programs, seen read-only through the window calls. Their
// handles lie above every handle of our own windows. The desktop services
// install the provider; without one the calls know only our own windows.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <cstdint>

inline constexpr uintptr_t kVsForeignHandleBase = uintptr_t(1) << 40;
inline bool VsIsForeignHandle(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd) >= kVsForeignHandleBase; }

class VsForeignWindows {
public:
    virtual ~VsForeignWindows() = default;
    virtual bool Exists(HWND hwnd) = 0;
    virtual bool IsVisible(HWND hwnd) = 0;
    virtual bool GetRect(HWND hwnd, RECT* rect) = 0;
    virtual CString GetText(HWND hwnd) = 0;
    virtual HWND GetParent(HWND hwnd) = 0;
    // GW_ commands for a foreign window, and GW_HWNDNEXT / GW_HWNDPREV for one
    // of our own top-level windows (nativeId: its native window, 0 when none),
    // so a walk down the stacking order passes between our windows and theirs.
    virtual HWND GetWindow(HWND hwnd, UINT command) = 0;
    virtual HWND NextToOwn(unsigned long long nativeId, UINT command) = 0;
    // PostMessage to another program's window.
    virtual bool Post(HWND, UINT, WPARAM, LPARAM) { return false; }
};

void VsSetForeignWindows(VsForeignWindows* provider);
VsForeignWindows* VsGetForeignWindows();
