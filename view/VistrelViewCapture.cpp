// CVistrelView: where a capture starts. The main window's hot-keys and the
// capture commands take the main window off the screen and arm a one-shot
// timer with the document's delay; the timer handler (VistrelViewTimer.cpp)
// lets the document run the overlay and brings the window back.

#include "view/VistrelView.h"

#include "view/CaptureWithdrawal.h"

#include "document/VistrelDoc.h"
#include "platform/desktop/Monitors.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WinApp.h"
#include "view/CapturedTextDlg.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

namespace {

constexpr int kHotKeyRegion = 1005;
constexpr int kHotKeyWindow = 1006;
constexpr int kHotKeyFullScreen = 1007;
constexpr int kHotKeyRepeatLast = 1008;
constexpr int kHotKeyShowInterface = 1009;

}  // namespace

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
        if (CWnd* main = CaptureWithdrawal::MainWindow()) main->ShowWindow(SW_RESTORE);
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
    CWnd* main = CaptureWithdrawal::MainWindow();
    // "Minimize Before Screen Capture" unticked: the window stays in the
    // picture and nothing waits for it.
    if (!main || !minimizeForCapture)
        return;
    // A capture on another monitor leaves the main window where it is.
    if (PointerOnOtherMonitor(main))
        return;
    captureWithdrawal->Withdraw(*main);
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
    captureWithdrawal->TakePickingPointer(TIMER_CAPTURE_REGION, true);
    MinimizeForCapture();
    StartCaptureTimer(TIMER_CAPTURE_REGION);
}

void CVistrelView::OnCaptureWindow()
{
    captureWithdrawal->TakePickingPointer(TIMER_CAPTURE_WINDOW, true);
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
    captureWithdrawal->TakePickingPointer(TIMER_CAPTURE_ZOOM, true);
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

