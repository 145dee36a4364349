#pragma once
// The mouse pointer, cursors and the keyboard state.

#include "platform/windowing/WindowTypes.h"

// Standard cursors for LoadCursor(nullptr, ...).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)
#define IDC_HELP MAKEINTRESOURCE(32651)

// A standard cursor (instance null) or one registered with VsRegisterCursor.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name);
// Registers the program's own cursor under a resource id: 32-bit pixels B, G,
// R, A, top row first, with the hot spot. Returns the cursor.
HCURSOR VsRegisterCursor(UINT resourceId, const BYTE* bgra, int width, int height, int hotX, int hotY);
// The same with a picture drawn at twice the size (hot spot doubled), shown
// instead on a screen of a device pixel ratio of 1.5 or more.
HCURSOR VsRegisterCursor2x(UINT resourceId, const BYTE* bgra, int width, int height, const BYTE* bgra2x, int hotX,
                           int hotY);
// Sets the pointer's shape over the window that last received WM_SETCURSOR
// (or holds the capture); returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
// High bit set while the key is down, low bit toggled by each press; as of the
// input the thread has received.
SHORT GetKeyState(int virtualKey);
// The same at this moment.
SHORT GetAsyncKeyState(int virtualKey);

inline constexpr UINT MB_SOUND_OK = 0x00000000;
BOOL MessageBeep(UINT type);
