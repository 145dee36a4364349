#pragma once
// What the toolkit shows of a window, for tools that keep pictures of the
// program's windows (the template renderer, screenshots).

#include "platform/windowing/WindowTypes.h"

#include <vector>

// The window and everything in it as drawn now, at the screen's device pixel
// ratio: width x height pixels 0xAARRGGBB, top row first. FALSE for a handle
// that names no window.
BOOL VsGrabWindowImage(HWND hwnd, std::vector<DWORD>& pixels, int& width, int& height);
