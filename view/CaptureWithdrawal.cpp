// The program's windows off the screen for a capture (CaptureWithdrawal.h).

#include "view/CaptureWithdrawal.h"

#include "document/VistrelDoc.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/windowing/OffScreen.h"
#include "platform/windowing/PickingPointer.h"
#include "platform/windowing/WinApp.h"
#include "view/VistrelView.h"

#include <algorithm>

namespace {

// Managers take the frame away within a few milliseconds of the window; one
// that never does costs the capture no more than this, counted from the
// moment the window was withdrawn.
constexpr int kFrameGoneLimitMs = 300;

// The program's other windows on the screen (floating panes, tool windows,
// tips), off it for the capture as the main window is: one capture runs at
// a time, so one set for the program.
CVsWithdrawnWindows& OtherWindows()
{
    static CVsWithdrawnWindows windows;
    return windows;
}

}  // namespace

CWnd* CaptureWithdrawal::MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->GetSafeHwnd() ? main : nullptr;
}

CVsPickingPointer& CaptureWithdrawal::PickingPointer()
{
    static CVsPickingPointer pointer;
    return pointer;
}

void CaptureWithdrawal::TakePickingPointer(UINT_PTR timerId, bool atHotKey)
{
    const CVistrelDoc* doc = view.GetDocument();
    // During a wait the user still arranges the screen (opens a menu): the
    // pointer stays free until it is over.
    if (atHotKey && (!doc || doc->CaptureDelay > 0)) return;
    // The pointer's own picture drawn into the capture is read with the
    // screen: it must still be the user's. Through the desktop portal the
    // portal's own window picks.
    if (!doc || doc->IncludeCursor || CScreenSnapshot::CapturesThroughPortal()) return;
    PickingPointer().Take(timerId == CVistrelView::TIMER_CAPTURE_WINDOW ? CVsPickingPointer::Shape::arrow
                                                                        : CVsPickingPointer::Shape::cross);
}

void CaptureWithdrawal::Withdraw(CWnd& main)
{
    // Floating panes and tool windows go too, even where the main window
    // is already off the screen (in the tray, minimised).
    OtherWindows().Withdraw(main.GetSafeHwnd());
    hiddenAtMs = view.NowMs();
    if (!main.IsWindowVisible() || main.IsIconic()) return;
    // Withdrawn rather than iconified: a window manager may animate an
    // iconify for a good part of a second, and a Wayland compositor ignores
    // it for an X window, while a withdrawn window leaves the screen at once
    // on every desktop. The user's wait starts now; that the manager's frame
    // has gone too is checked when the wait is over (WaitUntilGone).
    main.ShowWindow(SW_HIDE);
    mainHidden = true;
}

void CaptureWithdrawal::WaitUntilGone()
{
    CWnd* main = MainWindow();
    if (!main || (!mainHidden && OtherWindows().Empty())) return;
    // The screen is read when both the user's wait and the frames are gone:
    // whatever the frames took of the wait already counts.
    const auto left = [this] {
        return int(std::clamp<std::int64_t>(kFrameGoneLimitMs - (view.NowMs() - hiddenAtMs), 0, kFrameGoneLimitMs));
    };
    if (mainHidden) ::VsWaitUntilOffScreen(main->GetSafeHwnd(), left());
    OtherWindows().WaitUntilOffScreen(left());
}

void CaptureWithdrawal::Return(bool restore)
{
    CWnd* main = MainWindow();
    const bool hidden = mainHidden;
    mainHidden = false;
    if (!main) return;
    if (hidden) {
        // Back as it was (maximised stays maximised); left minimised where
        // the settings keep it off the screen after a capture.
        main->ShowWindow(restore ? SW_SHOW : SW_SHOWMINNOACTIVE);
    } else if (restore && (!main->IsWindowVisible() || main->IsIconic())) {
        // Hidden in the tray or minimised before the capture began.
        main->ShowWindow(SW_SHOWNORMAL);
    }
    // After the main window, so that they come back above it.
    OtherWindows().Return();
}
