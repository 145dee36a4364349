#pragma once
// Input as a person gives it, for tests: the toolkit's own mouse and keyboard
// events delivered to a window's widgets, so the window and its controls see
// what they would see from a real mouse and keyboard. Also what the toolkit
// shows of a window, and a pump for pending messages.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

// Alt held, among the keys of the mouse and wheel below (mouse messages
// carry no bit of their own for it).
inline constexpr UINT VS_TEST_ALT = 0x10000;

// A mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ..., WM_LBUTTONDBLCLK) at a
// point of the window's client area; keys are MK_SHIFT, MK_CONTROL and
// VS_TEST_ALT. The pointer moves there first.
void VsTestMouse(HWND hwnd, UINT message, POINT clientPoint, UINT keys = 0);
// Left button down and up.
void VsTestClick(HWND hwnd, POINT clientPoint, UINT keys = 0);
void VsTestWheel(HWND hwnd, POINT clientPoint, int delta, UINT keys = 0);
// A key press and release at the window that has the focus inside hwnd's
// window (or hwnd itself), with Shift or Ctrl held when asked.
void VsTestKey(HWND hwnd, UINT virtualKey, bool shift = false, bool control = false);
// Types the text into the window, one key per character.
void VsTestType(HWND hwnd, LPCTSTR text);
// Dispatches pending messages and toolkit events for at least milliseconds.
void VsTestPumpMessages(DWORD milliseconds = 0);
// The screen rectangle of the shown toolkit widget with the object name
// inside hwnd's window; false when there is none or it is hidden.
bool VsTestShownWidgetRect(HWND hwnd, const char* objectName, RECT& screenRect);
// What the toolkit shows of the client area, one pixel per unit of the
// client's coordinates (on a screen of more pixels per unit, the screen pixel
// at each unit's top left corner): pixels 0x00RRGGBB, top row first.
bool VsTestGrabClient(HWND hwnd, std::vector<DWORD>& pixels, int& width, int& height);
// The text of the message box on the screen, read on the program's thread;
// empty while none is shown.
CString VsTestShownMessageBoxText();
