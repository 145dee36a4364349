// CVistrelView: where a capture starts. The main window's hot-keys and the
// capture commands minimise the main window and arm a one-shot timer with
// the document's delay; the timer handler (VistrelViewTimer.cpp) lets the
// document run the overlay.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "platform/desktop/Monitors.h"
#include "platform/windowing/OffScreen.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/WinApp.h"
#include "view/CapturedTextDlg.h"
#include "view/ViewApplication.h"

namespace {

constexpr int kHotKeyRegion = 1005;
constexpr int kHotKeyWindow = 1006;
constexpr int kHotKeyFullScreen = 1007;
constexpr int kHotKeyRepeatLast = 1008;
constexpr int kHotKeyShowInterface = 1009;
// Managers take the frame away within a few milliseconds; one that never
// does (or no manager at all) costs the capture no more than this.
constexpr int kFrameGoneLimitMs = 300;

CWnd* MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main && main->GetSafeHwnd() ? main : nullptr;
}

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
    if (!main)
        return;
    // A capture on another monitor leaves the main window where it is.
    if (PointerOnOtherMonitor(main))
        return;
    if (!main->IsWindowVisible() || main->IsIconic())
        return;
    main->ShowWindow(SW_SHOWMINNOACTIVE);
    // The window manager takes its frame away a little after the window: a
    // screen read before that holds the frame's title bar, whatever the
    // user's own wait (which may be 0) that follows.
    ::VsWaitUntilOffScreen(main->GetSafeHwnd(), kFrameGoneLimitMs);
}

void CVistrelView::StartCaptureTimer(UINT_PTR id)
{
    const CVistrelDoc* doc = GetDocument();
    const int delay = doc ? doc->CaptureDelay : 500;
    // A timer of no delay still fires once the queue is empty.
    SetTimer(id, static_cast<UINT>(delay > 0 ? delay : 0));
}

void CVistrelView::OnCaptureRegion()
{
    MinimizeForCapture();
    StartCaptureTimer(TIMER_CAPTURE_REGION);
}

void CVistrelView::OnCaptureWindow()
{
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
    MinimizeForCapture();
    StartCaptureTimer(TIMER_CAPTURE_ZOOM);
}

void CVistrelView::OnQuickCrop()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || doc->EditMode || !doc->HasOutputImage())
        return;
    doc->QuickCrop();
    doc->ProcessCaptureImage(this);
    if (GetViewApplication().SavesCapturesToDisk())
        doc->SaveImageAs(CString(), TRUE);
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

