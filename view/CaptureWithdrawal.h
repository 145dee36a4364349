#pragma once
// The program's windows off the screen for a capture and back after it, and
// the picking pointer of the overlay's modes. The main window is withdrawn
// rather than iconified, and the screen is read only once the window
// manager's frames have gone too (within a bound counted from the
// withdrawal).

#include "platform/framework/Rect.h"

#include <cstdint>

class CVistrelView;
class CVsPickingPointer;
class CWnd;

class CaptureWithdrawal {
public:
    explicit CaptureWithdrawal(CVistrelView& view) : view(view) {}
    CaptureWithdrawal(const CaptureWithdrawal&) = delete;
    CaptureWithdrawal& operator=(const CaptureWithdrawal&) = delete;

    // The main window and the program's other windows off the screen.
    void Withdraw(CWnd& main);
    // When the capture timer fires: waits (what is left of a bounded wait
    // counted from the withdrawal) until the window manager's frame is gone too.
    void WaitUntilGone();
    // After the capture: the main window back as it was when restore is set,
    // else minimised if the capture took it off the screen.
    void Return(bool restore);
    // The main window while it has a window; null before and after.
    static CWnd* MainWindow();

    // The picking tool's pointer and grabs, from the hot-key (at no wait) or
    // the wait's end until the overlay has ended; one capture runs at a time.
    static CVsPickingPointer& PickingPointer();
    void TakePickingPointer(UINT_PTR timerId, bool atHotKey);

private:
    CVistrelView& view;
    // The capture took the main window off the screen at this time (NowMs).
    bool mainHidden = false;
    std::int64_t hiddenAtMs = 0;
};
