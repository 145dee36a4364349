#pragma once
// Reads the pixels of the real display. Once installed, screen contexts
// (GetDC of the desktop or of no window) hold a snapshot of the display taken
// when the context is made, sized to the display, so BitBlt and StretchBlt
// from them copy what is on the screen. Safe to call from any thread.
//
// Captures read through Capture: on a Wayland session an X client sees only
// the windows of other X clients, so there the screen comes from the
// desktop portal (platform/desktop/ScreenPortal.h), one picture a call.

#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

#include <cstddef>

class CScreenSnapshot {
public:
    // True when an X display is reachable.
    static bool IsAvailable();

    // Size of the whole display (the root window); false without a display.
    static bool GetSize(int* width, int* height);

    // Copies the display rectangle (x, y, width, height) into caller memory of
    // 32-bit words B, G, R, A (alpha 255), topRow being the rectangle's top
    // row. The rectangle must lie within the display. Uses shared memory where
    // the server offers it, a plain image request otherwise.
    static bool Read(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch);

    // The screen as the user sees it, for a capture: Read on an X11 session;
    // on a Wayland session a picture of the desktop portal, brought to the
    // display's size, of which the rectangle is copied. A refused or missing
    // portal gives false and Refusal says why.
    static bool Capture(int x, int y, int width, int height, BYTE* topRow, std::ptrdiff_t pitch);
    // Why the calling thread's last Capture on the portal failed, in words
    // for RefusalText; empty after one that succeeded or did not ask the portal.
    static CString Refusal();

    // What a person is told when the desktop gave no screen: what did not
    // happen, then why, as the portal's requests say it ("the desktop's
    // screenshot portal is not running or not available", "the desktop did
    // not allow it").
    enum class Use { screenshot, recording };
    static CString RefusalText(Use use, const CString& why);
    // True when Capture asks the desktop portal.
    static bool CapturesThroughPortal();

    // Makes screen contexts read the display. Without a display nothing
    // changes: they keep the virtual screen.
    static void Install();

    // Forces the plain image request, for measuring and testing the fallback.
    static void UseSharedMemory(bool use);
};
