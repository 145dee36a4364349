// CVistrelView: where a capture starts. The main window's hot-keys and the
// capture commands take the main window off the screen and arm a one-shot
// timer with the document's delay; the timer handler (VistrelViewTimer.cpp)
// lets the document run the overlay and brings the window back.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "platform/desktop/Monitors.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/windowing/OffScreen.h"
#include "platform/windowing/PickingPointer.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WinApp.h"
#include "view/CapturedTextDlg.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

#include <algorithm>

namespace {

constexpr int kHotKeyRegion = 1005;
constexpr int kHotKeyWindow = 1006;
constexpr int kHotKeyFullScreen = 1007;
constexpr int kHotKeyRepeatLast = 1008;
constexpr int kHotKeyShowInterface = 1009;
// Managers take the frame away within a few milliseconds of the window; one
// that never does costs the capture no more than this, counted from the
// moment the window was withdrawn.
constexpr int kFrameGoneLimitMs = 300;

CWnd* MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->GetSafeHwnd() ? main : nullptr;
}

// The program's other windows on the screen (floating panes, tool windows,
// tips), off it for the capture as the main window is: one capture runs at
// a time, so one set for the program.
CVsWithdrawnWindows& OtherWindows()
{
    static CVsWithdrawnWindows windows;
    return windows;
}

}  // namespace

CVsPickingPointer& CVistrelView::PickingPointer()
{
    static CVsPickingPointer pointer;
    return pointer;
}

void CVistrelView::TakePickingPointer(UINT_PTR timerId, bool atHotKey)
{
    const CVistrelDoc* doc = GetDocument();
    // During a wait the user still arranges the screen (opens a menu): the
    // pointer stays free until it is over.
    if (atHotKey && (!doc || doc->CaptureDelay > 0)) return;
    // The pointer's own picture drawn into the capture is read with the
    // screen: it must still be the user's. Through the desktop portal the
    // portal's own window picks.
    if (!doc || doc->IncludeCursor || CScreenSnapshot::CapturesThroughPortal()) return;
    PickingPointer().Take(timerId == TIMER_CAPTURE_WINDOW ? CVsPickingPointer::Shape::arrow
                                                          : CVsPickingPointer::Shape::cross);
}

void CVistrelView::OnCaptureHotKey(int hotKeyId)
{
    switch (hotKeyId) {
    case kHotKeyRegion:
        OnCaptureRegion();
        break;
    case kHotKeyWindow:
        OnCaptureWindow();
        break;
    case kHotKeyFullScreen:
        OnCaptureFullScreen();
        break;
    case kHotKeyRepeatLast:
        OnCaptureRepeatLast();
        break;
    case kHotKeyShowInterface:
        if (CWnd* main = MainWindow())
            main->ShowWindow(SW_RESTORE);
        break;
    default:
        break;
    }
}

bool CVistrelView::PointerOnOtherMonitor(CWnd* mainWindow)
{
    if (::GetSystemMetrics(SM_CMONITORS) <= 1)
        return false;
    POINT pointer{};
    ::GetCursorPos(&pointer);
    return ::MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST) !=
           ::MonitorFromWindow(mainWindow->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST);
}

void CVistrelView::MinimizeForCapture()
{
    CWnd* main = MainWindow();
    // "Minimize Before Screen Capture" unticked: the window stays in the
    // picture and nothing waits for it.
    if (!main || !minimizeForCapture)
        return;
    // A capture on another monitor leaves the main window where it is.
    if (PointerOnOtherMonitor(main))
        return;
    // Floating panes and tool windows go too, even where the main window
    // is already off the screen (in the tray, minimised).
    OtherWindows().Withdraw(main->GetSafeHwnd());
    mainHiddenAtMs = NowMs();
    if (!main->IsWindowVisible() || main->IsIconic())
        return;
    // Withdrawn rather than iconified: a window manager may animate an
    // iconify for a good part of a second, and a Wayland compositor ignores
    // it for an X window, while a withdrawn window leaves the screen at once
    // on every desktop. The user's wait starts now; that the manager's frame
    // has gone too is checked when the wait is over (WaitUntilMainWindowGone).
    main->ShowWindow(SW_HIDE);
    mainHiddenForCapture = true;
}

void CVistrelView::WaitUntilMainWindowGone()
{
    CWnd* main = MainWindow();
    if (!main || (!mainHiddenForCapture && OtherWindows().Empty()))
        return;
    // The screen is read when both the user's wait and the frames are gone:
    // whatever the frames took of the wait already counts.
    const auto left = [this] {
        return int(std::clamp<std::int64_t>(kFrameGoneLimitMs - (NowMs() - mainHiddenAtMs), 0, kFrameGoneLimitMs));
    };
    if (mainHiddenForCapture)
        ::VsWaitUntilOffScreen(main->GetSafeHwnd(), left());
    OtherWindows().WaitUntilOffScreen(left());
}

void CVistrelView::ReturnMainWindow(bool restore)
{
    CWnd* main = MainWindow();
    const bool hidden = mainHiddenForCapture;
    mainHiddenForCapture = false;
    if (!main)
        return;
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

void CVistrelView::StartCaptureTimer(UINT_PTR id)
{
    const CVistrelDoc* doc = GetDocument();
    const int delay = doc ? doc->CaptureDelay : 500;
    // A timer of no delay still fires once the queue is empty, and no sooner
    // than 10 ms: on a desktop without a compositor the windows ours uncovered
    // repaint meanwhile. Read at once after the frame has gone, they show
    // their background (the window-mode scenario sees it).
    SetTimer(id, static_cast<UINT>(delay > 0 ? delay : 0));
}

void CVistrelView::OnCaptureRegion()
{
    TakePickingPointer(TIMER_CAPTURE_REGION, true);
    MinimizeForCapture();
    StartCaptureTimer(TIMER_CAPTURE_REGION);
}

void CVistrelView::OnCaptureWindow()
{
    TakePickingPointer(TIMER_CAPTURE_WINDOW, true);
    MinimizeForCapture();
    StartCaptureTimer(TIMER_CAPTURE_WINDOW);
}

void CVistrelView::OnCaptureFullScreen()
{
    MinimizeForCapture();
    if (CVistrelDoc* doc = GetDocument())
        doc->CaptureRect.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    StartCaptureTimer(TIMER_CAPTURE_LAST);
}

void CVistrelView::OnCaptureRepeatLast()
{
    MinimizeForCapture();
    StartCaptureTimer(TIMER_CAPTURE_LAST);
}

void CVistrelView::OnCaptureRegionZoom()
{
    TakePickingPointer(TIMER_CAPTURE_ZOOM, true);
    MinimizeForCapture();
    StartCaptureTimer(TIMER_CAPTURE_ZOOM);
}

void CVistrelView::OnQuickCrop()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || doc->EditMode || !doc->HasOutputImage())
        return;
    // Esc in the overlay changes nothing: no new output, clipboard or file.
    if (!doc->QuickCrop())
        return;
    doc->ProcessCaptureImage(this);
    if (GetViewServices().application->SavesCapturesToDisk()) doc->SaveImageAs(CString(), TRUE);
    UpdateScrollSizes();
    Invalidate(FALSE);
}

void CVistrelView::OnShowText()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    CCapturedTextDlg dialog(this);
    dialog.m_strText = doc->CapturedText;
    dialog.DoModal();
    // Whatever the answer, the output is built again.
    if (!doc->EditMode)
        doc->ProcessCaptureImage(this);
    Invalidate(FALSE);
}

void CVistrelView::ShowCapturedText() { OnShowText(); }

