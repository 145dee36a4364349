#pragma once
// The user's side of the program's dialogs, from the user's thread: a
// window found by its title, text typed as keys, a file dialog answered
// with a typed path.

#include "platform/testsupport/XTestInput.h"

#include <cctype>
#include <chrono>
#include <string>
#include <thread>

inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline VsXWindow FindWindowTitled(const std::string& title)
{
    for (VsXWindow w : VsXTestClientWindows())
        if (VsXTestWindowTitle(w) == title && VsXTestIsMapped(w)) return w;
    return 0;
}

// From the user's thread: the window with the title once it is mapped; 0 when it never is.
inline VsXWindow WaitForWindowTitled(const std::string& title, int ms = 10000)
{
    VsXWindow found = 0;
    VsXTestWaitUntil([&] { return (found = FindWindowTitled(title)) != 0; }, ms);
    return found;
}

// From the user's thread: the window with the title, mapped and active.
inline VsXWindow WaitForWindow(const std::string& title)
{
    VsXWindow found = 0;
    if (!VsXTestWaitUntil([&] { return (found = FindWindowTitled(title)) != 0; }, 15000)) return 0;
    VsXTestActivate(found);
    VsXTestWaitActive(found, 5000);
    // The toolkit gives the dialog its focus once it is shown.
    Sleep(400);
    return found;
}

// From the user's thread: until the pointer is grabbed (or let go).
inline bool WaitGrab(bool grabbed, int ms = 8000)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (VsXTestPointerGrabbed() == grabbed) return true;
        Sleep(20);
    }
    return false;
}

inline bool WaitGone(VsXWindow window, int ms = 10000)
{
    return VsXTestWaitUntil([&] { return !VsXTestIsMapped(window); }, ms);
}

// Types the text as keys, Shift for capitals and underscores.
inline bool Type(const std::string& text)
{
    for (const char ch : text) {
        const bool shifted = std::isupper(static_cast<unsigned char>(ch)) || ch == '_';
        if (!VsXTestKeysym(static_cast<unsigned char>(ch), shifted ? UINT(kXTestShift) : 0u)) return false;
    }
    return true;
}

// A file dialog: the file type list (after the name field) moved down by
// filterSteps, then the name field takes the whole path; Return until it
// goes (a completion list may take the first one).
inline bool AnswerFileDialog(const std::string& title, const std::string& path, int filterSteps = 0)
{
    const VsXWindow dialog = WaitForWindow(title);
    if (!dialog) return false;
    if (filterSteps > 0) {
        VsXTestKey(VK_TAB);
        for (int i = 0; i < filterSteps; ++i) VsXTestKey(VK_DOWN);
        VsXTestKey(VK_TAB, kXTestShift);
    }
    VsXTestKey('A', kXTestControl);
    if (!Type(path)) return false;
    Sleep(300);
    for (int i = 0; i < 3 && VsXTestIsMapped(dialog); ++i) {
        VsXTestKey(VK_RETURN);
        VsXTestWaitUntil([&] { return !VsXTestIsMapped(dialog); }, 1500);
    }
    return !VsXTestIsMapped(dialog);
}
