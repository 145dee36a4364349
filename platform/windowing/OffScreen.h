#pragma once
// Whether a top-level window has really left the screen.

#include "platform/windowing/WindowTypes.h"

// Waits, at most milliseconds, until no part of the top-level window is on
// the screen any more: hidden or minimised, the window manager's frame too
// (it outlives the window's own unmap by a few milliseconds). TRUE once it is
// gone, FALSE at the limit or without an X display.
BOOL VsWaitUntilOffScreen(HWND hwnd, int milliseconds);
