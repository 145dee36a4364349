#pragma once
// Whether a top-level window has really left the screen, and the program's
// other windows taken off the screen with its main window for a capture.

#include "platform/windowing/WindowTypes.h"

#include <memory>

// Waits, at most milliseconds, until no part of the top-level window is on
// the screen any more: hidden or minimised, the window manager's frame too
// (it outlives the window's own unmap by a few milliseconds). TRUE once it is
// gone, FALSE at the limit or without an X display.
BOOL VsWaitUntilOffScreen(HWND hwnd, int milliseconds);

// Every other window of the program on the screen (floating panes, tool
// windows, tips, pop-ups) is withdrawn together with the main window, so a
// capture holds none of them, and brought back as it was afterwards.
class CVsWithdrawnWindows {
public:
    CVsWithdrawnWindows();
    ~CVsWithdrawnWindows();
    CVsWithdrawnWindows(const CVsWithdrawnWindows&) = delete;
    CVsWithdrawnWindows& operator=(const CVsWithdrawnWindows&) = delete;

    // Hides every shown top-level window of the program but the main one.
    void Withdraw(HWND main);
    // Waits, at most milliseconds, until none of them is on the screen.
    BOOL WaitUntilOffScreen(int milliseconds) const;
    // Shows again those that were withdrawn, where they were, without
    // taking the keyboard from the main window. A pop-up menu or a tip
    // stays closed, as a click elsewhere would have closed it.
    void Return();
    bool Empty() const;

private:
    struct Held;
    std::unique_ptr<Held> m_held;
};
