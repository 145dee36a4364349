#pragma once
// Real input for tests on an X display: the pointer and keys go through the
// X server's test extension, exactly as from a mouse and keyboard, so the
// window manager, grabs, pop-ups and focus all take part. Also what the
// server knows of windows: mapped, active, their properties, their place on
// the screen, and the screen's pixels.
//
// Every call uses a connection of the calling thread's own, so a second
// thread may drive input while the test's thread sits in a modal loop (a
// message box, a menu). Waits pump messages when called on the thread that
// runs the toolkit and sleep otherwise. The pointer goes to points of the
// program's screen (what GetCursorPos, ClientToScreen and GetWindowRect
// answer), which on a screen of two pixels per unit are half the screen's
// pixels; what the server tells of windows and the screen's pixels
// (VsXTestWindowRect, VsXTestFrameRect, VsXTestScreenRect, VsXTestWorkArea,
// VsXTestGrabScreen) is in the screen's own pixels.

#include "platform/windowing/WindowTypes.h"

#include <functional>
#include <string>
#include <vector>

// An X window id.
typedef unsigned long VsXWindow;

// Modifier keys held through a key press.
enum : UINT {
    kXTestShift = 1,
    kXTestControl = 2,
    kXTestAlt = 4,
};

// True when the display has the test extension; every other call fails without it.
bool VsXTestAvailable();

// Pointer and buttons (1 left, 2 middle, 3 right); points of the program's screen.
bool VsXTestMovePointer(POINT screenPoint);
bool VsXTestButton(int button, bool down);
bool VsXTestClick(POINT screenPoint, int button = 1);
// Presses at from, moves to to in steps with a short pause between, releases.
bool VsXTestDrag(POINT from, POINT to, int steps = 12, int button = 1);

// A press and release of the key with the keysym, modifiers held around it.
// holdMilliseconds keeps the key down that long, as a hand does: another
// program reads the modifiers' state when it gets round to the key.
bool VsXTestKeysym(unsigned long keysym, UINT modifiers = 0, DWORD holdMilliseconds = 0);
// The same for a virtual key (VK_RETURN, VK_ESCAPE, VK_F10, 'A'..'Z', '0'..'9', ...).
bool VsXTestKey(UINT virtualKey, UINT modifiers = 0, DWORD holdMilliseconds = 0);
// Modifier keys (kXTestShift, ...) pressed and kept down, or released: a
// click or drag between the two carries them, as with a hand on Shift.
bool VsXTestHoldModifiers(UINT modifiers, bool down);

// The X window of hwnd's top-level window (toolkit thread only); 0 when none.
VsXWindow VsXTestWindowOf(HWND hwnd);
// The window the window manager names active; 0 when none.
VsXWindow VsXTestActiveWindow();

// Waits until the condition holds or milliseconds pass; the last answer.
bool VsXTestWaitUntil(const std::function<bool()>& condition, DWORD milliseconds = 5000);
bool VsXTestWaitMapped(VsXWindow window, DWORD milliseconds = 5000);
bool VsXTestWaitActive(VsXWindow window, DWORD milliseconds = 5000);
// Waits until the window is mapped, the toolkit has heard so and where the
// window manager put it, so its client coordinates are the screen's (toolkit thread only).
bool VsXTestWaitPlaced(HWND hwnd, DWORD milliseconds = 5000);

bool VsXTestIsMapped(VsXWindow window);
// Whether some client holds the pointer grabbed (an open pop-up or menu).
bool VsXTestPointerGrabbed();
// Whether the window manager was told to leave the window alone.
bool VsXTestIsOverrideRedirect(VsXWindow window);
// The 32-bit items of a property (atoms, window ids, cardinals); empty when unset.
std::vector<unsigned long> VsXTestProperty(VsXWindow window, const char* property);
std::string VsXTestAtomName(unsigned long atom);
// The text of an 8-bit property (e.g. WM_WINDOW_ROLE); empty when unset.
std::string VsXTestTextProperty(VsXWindow window, const char* property);

// Other programs' windows as the window manager lists them (_NET_CLIENT_LIST),
// their titles (_NET_WM_NAME, else WM_NAME, as UTF-8), and the requests a
// user makes through the window manager: bring one forward with the keyboard
// focus, and close one (WM_DELETE_WINDOW, as the title bar's close button).
std::vector<VsXWindow> VsXTestClientWindows();
std::string VsXTestWindowTitle(VsXWindow window);
bool VsXTestActivate(VsXWindow window);
bool VsXTestRequestClose(VsXWindow window);

// Where the server has the window on the screen: the window itself, and with
// the frame the window manager put around it.
bool VsXTestWindowRect(VsXWindow window, RECT& rect);
bool VsXTestFrameRect(VsXWindow window, RECT& rect);
// The window rectangle of hwnd as the server has it (toolkit thread only).
bool VsXTestScreenRect(HWND hwnd, RECT& rect);
// The monitor's area the window manager leaves to windows (_NET_WORKAREA), or
// the whole screen without one.
RECT VsXTestWorkArea();

// Pixels of a screen rectangle, 0x00RRGGBB, top row first.
bool VsXTestGrabScreen(const RECT& rect, std::vector<DWORD>& pixels);
