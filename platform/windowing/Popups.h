#pragma once
// Pop-up windows: drop-downs, fly-outs, colour pop-ups and menus. They open
// beside what they drop from, take the keyboard, and close on Escape or on a
// click anywhere outside them.

#include "platform/windowing/WindowTypes.h"

// Where a pop-up of the size goes when it drops from anchor (a control's
// screen rectangle, or an empty one at a point): below anchor and from its
// left edge; flipped to end at anchor's right edge where it would pass the
// right of the work area, and above anchor where it would pass the bottom;
// always kept inside the work area.
RECT VsPlacePopup(SIZE size, const RECT& anchor, const RECT& workArea);

// The work area (the monitor less panels and docks) of the monitor holding
// the point, or of the nearest one.
RECT VsWorkAreaAt(POINT screenPoint);

// Shows the top-level window (made WS_POPUP) as a pop-up dropping from
// anchor, sized as it is. When the user closes it (Escape, a click outside)
// it is hidden as by ShowWindow(SW_HIDE), so it hears WM_SHOWWINDOW.
BOOL VsShowPopupWindow(HWND hwnd, const RECT& anchor);
