// CVistrelView: the view's timers. All are one-shot: each is killed when it
// fires. Timers 1 to 4 finish a capture; timer 10 is the first refresh after
// the view opened; 15 to 18 belong to animation playback.

#include "view/VistrelView.h"

#include "view/CaptureWithdrawal.h"

#include "document/VistrelDoc.h"
#include "platform/windowing/PickingPointer.h"
#include "platform/windowing/WinApp.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewFrameServices.h"
#include "view/ViewServices.h"

void CVistrelView::OnTimer(UINT_PTR id)
{
    switch (id) {
    case TIMER_FIRST_REFRESH:
        // Once: the timer goes before its work runs.
        KillTimer(TIMER_FIRST_REFRESH);
        OnFirstRefresh();
        return;
    case TIMER_CAPTURE_REGION:
    case TIMER_CAPTURE_WINDOW:
    case TIMER_CAPTURE_LAST:
    case TIMER_CAPTURE_ZOOM:
        KillTimer(id);
        CompleteCapture(id);
        break;
    case TIMER_PLAY_FRAME:
        KillTimer(id);
        PlaybackTick();
        break;
    case TIMER_PLAY_REWIND:
        KillTimer(id);
        PlaybackRewind();
        break;
    case TIMER_GOTO_FRAME:
        KillTimer(id);
        goToLatestMs = -1;
        goToShownMs = NowMs();
        GoToFrame(playFrame, 1);
        goToDoneMs = NowMs();
        break;
    case TIMER_ANIMATION_SIZE:
        KillTimer(id);
        ShowAnimationSettings();
        break;
    default:
        break;
    }
    ZoomView::OnTimer(id);
}

void CVistrelView::CompleteCapture(UINT_PTR timerId)
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    // The overlay's modes pick: the pointer shows it before the frames are
    // waited for and the screen is read; an Esc meanwhile cancels.
    const bool picks = timerId != TIMER_CAPTURE_LAST;
    if (picks) captureWithdrawal->TakePickingPointer(timerId, false);
    captureWithdrawal->WaitUntilGone();
    BOOL taken = FALSE;
    const bool cancelled = picks && CaptureWithdrawal::PickingPointer().Cancelled();
    switch (cancelled ? 0 : timerId) {
    case 0: break;
    case TIMER_CAPTURE_REGION:
        taken = doc->CaptureRegion(FALSE);
        break;
    case TIMER_CAPTURE_ZOOM:
        taken = doc->CaptureRegion(TRUE);
        break;
    case TIMER_CAPTURE_WINDOW:
        taken = doc->CaptureWindow();
        break;
    default:
        taken = doc->CapturePresetRect();
        break;
    }
    CaptureWithdrawal::PickingPointer().Release();
    IViewApplicationServices& app = *GetViewServices().application;
    const bool restore = app.RestoresWindowAfterCapture();
    // The output is built and its file written before the window comes
    // back: the person waits for the file, not for the window manager.
    // Nothing on this road opens a window of its own but an error box,
    // which shows without the main window too.
    if (taken && !doc->EditMode) {
        doc->ProcessCaptureImage(this);
        if (app.SavesCapturesToDisk()) doc->SaveImageAs(CString(), TRUE);
    }
    captureWithdrawal->Return(restore);
    // A cancelled overlay changes nothing: no new output, no clipboard, no
    // file saved again.
    if (!taken)
        return;
    if (restore && !doc->CapturedText.IsEmpty() && app.TellsOfCapturedText() && AfxGetMainWnd())
        GetViewServices().frame->ShowStatusBalloon(
            u"The captured window contains text.\nTo see it, click anywhere on this balloon.");
    UpdateScrollSizes();
    Invalidate(FALSE);
}
