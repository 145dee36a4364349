// A program on the offscreen platform keeps its hot keys as usual but takes
// none from the X server DISPLAY names: the programs there (and other test
// programs sharing it) still get their keys.

#include <gtest/gtest.h>

#include "platform/desktop/HotKeys.h"
#include "platform/windowing/Windowing.h"

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

int g_grabError = 0;
int NoteError(Display*, XErrorEvent* event)
{
    g_grabError = event->error_code;
    return 0;
}

TEST(HotKeysOffscreen, KeysAreKeptButNotTakenFromTheDesktop)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, u"hot", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    const HWND hwnd = window.GetSafeHwnd();
    const UINT vkF7 = 0x76;
    ASSERT_TRUE(RegisterHotKey(hwnd, 7, 0, vkF7));
    EXPECT_FALSE(RegisterHotKey(hwnd, 7, MOD_SHIFT, vkF7)) << "the id is taken";
    EXPECT_FALSE(RegisterHotKey(hwnd, 8, 0, 0xFF)) << "no such key";

    if (Display* other = XOpenDisplay(nullptr)) {
        // Another program takes plain F7: no grab of ours is in its way.
        g_grabError = 0;
        const XErrorHandler previous = XSetErrorHandler(NoteError);
        const KeyCode f7 = XKeysymToKeycode(other, XK_F7);
        XGrabKey(other, f7, 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
        XSync(other, False);
        EXPECT_EQ(g_grabError, 0) << "the offscreen program grabbed F7 on the desktop";
        XUngrabKey(other, f7, 0, DefaultRootWindow(other));
        XSync(other, False);
        XSetErrorHandler(previous);
        XCloseDisplay(other);
    }

    EXPECT_TRUE(UnregisterHotKey(hwnd, 7));
    EXPECT_FALSE(UnregisterHotKey(hwnd, 7));
    window.DestroyWindow();
}

}  // namespace
