#pragma once
// Window messages between programs on one display. A message posted to
// another program's window goes as an X client message; one that arrives
// for our own window is posted to it, when it is one that peers may send.

#include "platform/windowing/WindowTypes.h"

class CWindowMessages {
public:
    // The only message another program may post to our windows: a package
    // editor's "package saved" note to the program that opened it (wParam:
    // the package id).
    static constexpr UINT kPackageSaved = 0x815;

    // Takes client messages for our windows from now on (UI thread; nothing
    // without an X display).
    static void InstallReceiver();
    // Posts message to the native window xid as a client message; false when
    // the window does not exist or there is no X display.
    static bool PostToNative(unsigned long xid, UINT message, WPARAM wParam, LPARAM lParam);
    // The native window of one of our top-level windows (0 when none), as a
    // caller hands it to another program.
    static unsigned long NativeOf(HWND hwnd);
};
