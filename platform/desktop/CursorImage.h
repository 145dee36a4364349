#pragma once
// The pointer's position and the image of the cursor it shows now, whichever
// program set it (read through the XFixes extension).

#include "platform/windowing/Resources.h"
#include "platform/windowing/WindowTypes.h"

inline constexpr DWORD CURSOR_SHOWING = 0x00000001;

struct CURSORINFO {
    DWORD cbSize;
    DWORD flags;
    HCURSOR hCursor;
    POINT ptScreenPos;
};
typedef CURSORINFO* PCURSORINFO;

// The handle belongs to the layer, as the system's own cursors do: it stays
// valid until the cursor image changes and a later call replaces it. Pass it
// to GetIconInfo and DrawIconEx as an HICON.
BOOL GetCursorInfo(PCURSORINFO info);

class CCursorImage {
public:
    // The current cursor as an icon (hot spot included) and the pointer's
    // screen position; null without an X display.
    static HCURSOR Current(POINT* position);
};
