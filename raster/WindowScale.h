#pragma once
// The pixels per unit of a window's back image (2 on a screen of a device
// pixel ratio of 2): the pictures of self-drawn controls are made at as many.

#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/Windowing.h"

#include <algorithm>

inline int WindowPixelScale(CWnd& wnd)
{
    if (!wnd.GetSafeHwnd())
        return 1;
    CClientDC dc(&wnd);
    return std::max(1, VsGetDCScale(dc.GetSafeHdc()));
}
