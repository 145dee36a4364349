// A program on the offscreen platform keeps its hot keys as usual but takes
// none from the X server DISPLAY names: the programs there (and other test
// programs sharing it) still get their keys.

#include <gtest/gtest.h>

#include "platform/desktop/HotKeys.h"
#include "platform/windowing/Windowing.h"

// Last: Xlib's macros would clash with the names above.
#include "common/XlibHeader.h"
#include <X11/keysym.h>

namespace hot_keys_offscreen_test {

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
    // Scroll Lock: no program of the tests grabs it, so only a grab of ours
    // can be in the way. Program scenarios running beside this test on the
    // same display may hold the recorder's F7 and F8.
    const UINT vkScroll = 0x91;
    ASSERT_TRUE(RegisterHotKey(hwnd, 7, 0, vkScroll));
    EXPECT_FALSE(RegisterHotKey(hwnd, 7, MOD_SHIFT, vkScroll)) << "the id is taken";
    EXPECT_FALSE(RegisterHotKey(hwnd, 8, 0, 0xFF)) << "no such key";

    if (Display* other = XOpenDisplay(nullptr)) {
        // Another program takes plain Scroll Lock: no grab of ours is in its way.
        g_grabError = 0;
        const XErrorHandler previous = XSetErrorHandler(NoteError);
        const KeyCode key = XKeysymToKeycode(other, XK_Scroll_Lock);
        XGrabKey(other, key, 0, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
        XSync(other, False);
        EXPECT_EQ(g_grabError, 0) << "the offscreen program grabbed Scroll Lock on the desktop";
        XUngrabKey(other, key, 0, DefaultRootWindow(other));
        XSync(other, False);
        XSetErrorHandler(previous);
        XCloseDisplay(other);
    }

    EXPECT_TRUE(UnregisterHotKey(hwnd, 7));
    EXPECT_FALSE(UnregisterHotKey(hwnd, 7));
    window.DestroyWindow();
}

}  // namespace hot_keys_offscreen_test
