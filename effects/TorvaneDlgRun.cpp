// The effect-graph dialog's runs: previews in the dialog's thread on the
// fitted copy, the full run on the engine's worker with its progress, and
// the abort.

#include "effects/TorvaneDlg.h"

#include "platform/framework/Time.h"
#include "platform/windowing/WaitCursor.h"

namespace {

// The engine refuses a start this soon after its previous run.
constexpr DWORD kEngineRestartPause = 300;

} // namespace

BOOL CTorvaneDlg::LoadEffect(const CString& path)
{
    // A failed load leaves the engine with an empty graph, whatever the
    // wrapper remembers: Process needs an effect that did load.
    m_effectLoaded = m_engine.LoadNodfx(path) != 0;
    if (m_effectLoaded) {
        m_preview.m_caption = u"Calculating";
        m_preview.m_message.Empty();
        return TRUE;
    }
    const auto known = m_unreadable.find(path.Str());
    ShowUnreadable(path, known != m_unreadable.end() ? known->second : CString(u"its content is damaged or incomplete"));
    return FALSE;
}

BOOL CTorvaneDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kCmdDone:
        OnEngineDone();
        return TRUE;
    case kCmdAborted:
        return TRUE;
    case IDC_IMPORT:
        OnImport();
        return TRUE;
    case IDC_EDIT:
        OnEditEffect();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

LRESULT CTorvaneDlg::OnHScrollMessage(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != SB_ENDSCROLL)
        return 0;
    // During a full run the list is disabled and the panel locked; a
    // notice that still arrives must neither load another effect into the
    // running graph nor write the panel's values into it.
    if (m_fullRun && m_engine.IsRunning())
        return 0;
    const HWND sender = reinterpret_cast<HWND>(lParam);
    if (sender && sender == m_effects.GetSafeHwnd()) {
        if (LoadEffect(m_effects.GetItemPath(m_effects.GetSelected()))) {
            m_preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            m_showProgress = 1;
            m_engine.UpdateMultiControl(1, nullptr);
            RunPreview();
        }
        return 0;
    }
    if (sender && sender == m_preview.GetSafeHwnd()) {
        m_showProgress = 1;
        RunPreview();
    }
    m_showProgress = 0;
    m_engine.UpdateMultiControl(1, nullptr);
    RunPreview();
    return 0;
}

LRESULT CTorvaneDlg::OnNodeRequest(WPARAM, LPARAM lParam)
{
    // A node whose outside file changed asks for a new run, as a panel change
    // does; there is no mask or crop editor here.
    if (lParam == kRequestFileChanged && !m_fullRun) {
        m_showProgress = 0;
        m_engine.UpdateMultiControl(1, nullptr);
        RunPreview();
    }
    return 0;
}

void CTorvaneDlg::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    RunPreview();
}

void CTorvaneDlg::RunPreview()
{
    CQuickBitmap& working = m_preview.m_clean;
    if (!working.IsValid())
        return;
    if (m_fullRun && m_engine.IsRunning())
        return;
    m_fullRun = 0;
    CWaitCursor wait;
    ++m_previewRuns;
    if (m_showProgress)
        ++m_progressPreviews;
    // The engine is told the full size and the scale of the fitted copy, so
    // size-dependent nodes look as they will on the whole picture.
    const double scale = m_preview.m_zoom * m_preview.m_displayScale;
    CNodfxProcess::ProcessQuickImageNoMT(working.GetBits(), working.GetWidth(), working.GetHeight(), this, m_mainWidth,
                                         m_mainHeight, scale);
}

LRESULT CTorvaneDlg::OnEngineProgress(WPARAM wParam, LPARAM)
{
    if (m_showProgress)
        m_preview.SetProgress(static_cast<int>(wParam));
    if (m_fullRun)
        return 0;
    if (m_engine.IsFinalImage())
        m_preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
}

void CTorvaneDlg::OnEngineDone()
{
    if (m_fullRun) {
        FetchFullResult();
        // Without an output the caller would take an empty picture.
        EndDialog(m_output.IsValid() ? IDOK : IDCANCEL);
        return;
    }
    int w = 0, h = 0;
    m_engine.GetOutputSize(w, h);
    CQuickBitmap result;
    if (w > 0 && h > 0) {
        result.Create(w, h);
        if (!m_engine.GetOutputBuffer(result.GetBits(), w, h))
            result.Free();
    }
    m_preview.m_caption.Empty();
    m_showProgress = 0;
    if (result.IsValid()) {
        m_preview.SetScaled(&result);
        if (m_shapeMode)
            m_preview.ShowAsMask(0);
    } else {
        m_preview.SetProgress(-1);
        m_preview.Invalidate();
    }
    if (CWnd* process = GetDlgItem(IDOK)) {
        process->EnableWindow(TRUE);
        process->RedrawWindow();
    }
}

void CTorvaneDlg::OnOK()
{
    OnProcess();
}

void CTorvaneDlg::OnProcess()
{
    if (!m_source.IsValid() || m_fullRun)
        return;
    const CString unreadable = UnreadableReason(m_effects.GetSelected());
    if (!unreadable.IsEmpty()) {
        CString message;
        message.Format(u"The effect \u201C%s\u201D cannot be used: %s.\nChoose another effect on the left side.",
                       MakeDisplayName(m_effects.GetItemPath(m_effects.GetSelected())), unreadable);
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
        return;
    }
    if (m_engine.GetLoadedPath().IsEmpty() || !m_effectLoaded) {
        AfxMessageBox(u"Select some effect on the left side first", MB_OK);
        return;
    }
    if (CWnd* process = GetDlgItem(IDOK))
        process->EnableWindow(FALSE);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
        cancel->EnableWindow(TRUE);
        cancel->SetWindowText(u"Abort");
    }
    m_effects.EnableWindow(FALSE);
    m_fullRun = 1;
    m_showProgress = 1;
    m_preview.m_caption.Format(u"Processing Full Image: %d x %d", m_sourceWidth, m_sourceHeight);
    m_preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    CWaitCursor wait;
    m_engine.MultiControlLock(1);
    if (!CNodfxProcess::ProcessFullImage(m_source.GetBits(), m_source.GetWidth(), m_source.GetHeight(), this))
        RetryRefusedStart();
}

void CTorvaneDlg::RetryRefusedStart()
{
    // The engine refuses a start that follows its last run too closely; a
    // start refused again means it cannot run, and the dialog goes back to idle.
    Sleep(kEngineRestartPause + 10);
    if (CNodfxProcess::ProcessFullImage(m_source.GetBits(), m_source.GetWidth(), m_source.GetHeight(), this))
        return;
    EndFullRunState();
}

void CTorvaneDlg::EndFullRunState()
{
    m_fullRun = 0;
    m_showProgress = 0;
    m_engine.MultiControlLock(0);
    if (CWnd* process = GetDlgItem(IDOK))
        process->EnableWindow(TRUE);
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->SetWindowText(u"Cancel");
    m_effects.EnableWindow(TRUE);
    m_preview.m_caption.Empty();
    m_preview.SetProgress(-1);
    m_preview.Invalidate();
}

void CTorvaneDlg::OnCancel()
{
    if (m_aborting)
        return;
    if (!m_fullRun) {
        EndDialog(IDCANCEL);
        return;
    }
    m_aborting = TRUE;
    {
        CWaitCursor wait;
        if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
            cancel->EnableWindow(FALSE);
            cancel->RedrawWindow();
        }
        m_preview.m_message = u"Aborting, Stand by ....";
        m_preview.Invalidate();
        m_engine.Abort(1);
        m_preview.KillTimer(CPreviewWndSimple::kBlinkTimer);
        // The abort waits for the worker's end; a worker still running after
        // it (it never is) gets two more requests, not a fixed pause.
        for (int round = 0; round < 2 && m_engine.IsRunning(); ++round) {
            Sleep(200);
            m_engine.Abort(1);
        }
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!::IsDialogMessage(m_hWnd, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    // A done command handled meanwhile ended the dialog with OK; this later
    // ending is the result, and the caller's pixels stay as they were.
    m_output.Free();
    EndDialog(IDCANCEL);
}
