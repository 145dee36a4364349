#pragma once
// Reads the pixels of the real display. Once installed, screen contexts
// (GetDC of the desktop or of no window) hold a snapshot of the display taken
// when the context is made, sized to the display, so BitBlt and StretchBlt
// from them copy what is on the screen. Safe to call from any thread.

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

    // Makes screen contexts read the display. Without a display nothing
    // changes: they keep the virtual screen.
    static void Install();

    // Forces the plain image request, for measuring and testing the fallback.
    static void UseSharedMemory(bool use);
};
