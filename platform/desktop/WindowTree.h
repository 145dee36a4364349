#pragma once
// Other programs' windows as read-only handles: the X window tree in
// stacking order, their visibility, rectangles and titles (_NET_WM_NAME, else
// WM_NAME). Once installed, IsWindow, IsWindowVisible, GetWindowRect,
// GetWindowText, GetParent and GetWindow answer for them, and GetWindow walks
// from our own top-level windows down the stacking order into theirs.

#include "platform/windowing/WindowTypes.h"

typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM data);

class CWindowTree {
public:
    // Without an X display nothing changes.
    static void Install();
    // The top-level windows, top-most first, ours and other programs'.
    static BOOL EnumWindows(WNDENUMPROC callback, LPARAM data);
    // The handle of a native window (ours when it is one of our top-level windows).
    static HWND FromNative(unsigned long window);
    // The top-level window at a screen point as the X server shows it: the
    // top-most child of the root that is viewable (mapped, as are all its
    // ancestors) and drawn (not input-only) and whose rectangle, border
    // included, holds the point, ours or another program's; `skip` is passed
    // over. A minimised or withdrawn window is never the answer, whatever its
    // program still thinks of it. None when no window holds the point or
    // there is no X display.
    static HWND TopLevelAt(POINT point, HWND skip);
};

inline BOOL EnumWindows(WNDENUMPROC callback, LPARAM data) { return CWindowTree::EnumWindows(callback, data); }
