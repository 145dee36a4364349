// The main window's timers. Each stops itself before it acts.

#include "app/MainFrame.h"

#include "app/Resource.h"

namespace {

// Timers of the frame that have nothing left to do but stop.
constexpr UINT_PTR kSpentTimers[] = {4, 6, 7, 10};

}  // namespace

void CMainFrame::OnTimer(UINT_PTR id)
{
    switch (id) {
    case ID_TIMER_FIRST_RUN:
        // Never over a hot-key's failure box: asked on a later tick once it is closed.
        if (m_nHotKeyBoxesOpen)
            return;
        KillTimer(id);
        AskFirstRun();
        return;
    case ID_TIMER_PENDING_HOTKEY: {
        KillTimer(id);
        const int pending = m_nPendingHotKey;
        const UINT command = m_nPendingCapture;
        m_nPendingHotKey = 0;
        m_nPendingCapture = 0;
        ICaptureViewServices* view = ActiveCaptureView();
        if (view && pending)
            view->OnCaptureHotKey(pending);
        else if (view && command)
            GetActiveEditView()->SendMessage(WM_COMMAND, command);
        return;
    }
    case ID_TIMER_TRAY_WATCH:
        WatchForTray();
        return;
    default:
        break;
    }
    for (const UINT_PTR spent : kSpentTimers) {
        if (id == spent) {
            KillTimer(id);
            return;
        }
    }
    CKitMDIFrameWnd::OnTimer(id);
}
