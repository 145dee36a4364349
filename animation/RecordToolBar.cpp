/*
 * Shows the recorder's buttons in a small topmost window filled by one command bar. The
 * constructor registers the button list, OnInitDialog loads it into the bar and fits the window
 * around a single row, and OnSize lays the bar out again for a new width. Clicks reach OnCommand
 * and go on to the recorder. No recording state is kept here: UpdateButtons copies it from the
 * recorder when called. The recorder is held by reference and must outlive this window.
 */
#include "animation/RecordToolBar.h"

#include "animation/RecordDlg.h"
#include "animation/RecordFinishDlg.h"
#include "platform/uikit/KitIcons.h"
#include "platform/windowing/Resources.h"

#include <algorithm>

namespace {

// The bar is laid out in one row for this length.
constexpr int kRowLength = 1000;

// The size given here is only a start; OnInitDialog replaces it once the bar can be measured.
const VsDialogTemplate& RecordToolBarTemplate()
{
    // The command bar fills the window; it is made when the window opens.
    static const VsDialogTemplate t{CRecordToolBar::IDD, DS_SETFONT | WS_POPUP | WS_BORDER,
                                    WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 0, 0, 80, 16, u"", nullptr, 0, {}};
    return t;
}

const VsDialogTemplateRegistration registration(RecordToolBarTemplate());

void RegisterToolBarResource()
{
    // The static's initializer runs once, however many tool bars are made, so nothing is
    // registered twice.
    static const bool registered = [] {
        using D = CRecordDlg;
        VsToolBarResource bar;
        bar.items = {D::ID_REC_INCLUDE_CURSOR, D::ID_REC_SETTINGS, 0, D::ID_REC_START, D::ID_REC_STOP};
        VsRegisterToolBar(CRecordToolBar::IDR_TOOLBAR, bar);
        // As in MFC command strings, the text after the newline is the tooltip and the empty part
        // before it the prompt.
        VsRegisterString(D::ID_REC_INCLUDE_CURSOR, u"\nInclude Cursor");
        VsRegisterString(D::ID_REC_START, u"\nStart");
        VsRegisterString(D::ID_REC_STOP, u"\nStop");
        KitRegisterCommandIcon(D::ID_REC_INCLUDE_CURSOR, u"record-include-cursor");
        KitRegisterCommandIcon(D::ID_REC_SETTINGS, u"preferences-system");
        KitRegisterCommandIcon(D::ID_REC_START, u"media-record");
        KitRegisterCommandIcon(D::ID_REC_STOP, u"media-playback-stop");
        return true;
    }();
    (void)registered;
}

} // namespace

BEGIN_MESSAGE_MAP(CRecordToolBar, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CRecordToolBar::CRecordToolBar(CRecordDlg& recorder) : CDialogEx(&RecordToolBarTemplate(), nullptr), m_recorder(recorder)
{
    m_nIDTemplate = IDD;
    // Has to happen before the window opens, because OnInitDialog loads the bar from this
    // resource.
    RegisterToolBarResource();
}

BOOL CRecordToolBar::Create(CWnd* owner)
{
    return CreateIndirect(&RecordToolBarTemplate(), owner);
}

BOOL CRecordToolBar::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // If either step fails, the window still opens and keeps its template size.
    if (!m_bar.CreateBar(this, IDR_TOOLBAR, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOOLTIPS,
                         kBarId) ||
        !m_bar.LoadToolBar(IDR_TOOLBAR))
        return TRUE;
    // Makes this window the receiver of the bar's commands, which is how they get to OnCommand.
    m_bar.SetOwner(this);
    // The window takes the size of the bar's row, where it stands.
    const CSize bar = GetBarSize();
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // Window size less client size is what the border takes. A row 120 wide in a window whose
    // border takes 2 needs a width of 122.
    SetWindowPos(nullptr, 0, 0, bar.cx + window.Width() - client.Width(), bar.cy + window.Height() - client.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

CSize CRecordToolBar::GetBarSize()
{
    // The size is 0 by 0 until the bar has been created.
    if (!m_bar.m_hWnd)
        return CSize();
    // The toolkit's own row wins where it needs more: what does not fit
    // would go behind an extension button (Stop first).
    const CSize laid = m_bar.CalcDynamicLayout(kRowLength, LM_HORZ | LM_COMMIT);
    const CSize row = m_bar.GetRowSize();
    // Width and height are chosen apart: 110 by 22 laid out and a row of 118 by 20 give 118 by 22.
    return CSize(std::max(laid.cx, row.cx), std::max(laid.cy, row.cy));
}

void CRecordToolBar::OnSize(UINT type, int cx, int cy)
{
    CDialogEx::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the window is being created, before there is a bar to lay out.
    if (!m_bar.m_hWnd)
        return;
    const CSize laid = m_bar.CalcDynamicLayout(cx, LM_HORZ | LM_COMMIT);
    // The height comes from the layout and not from cy, so a low window doesn't squeeze the row.
    m_bar.MoveWindow(0, 0, cx, std::max(laid.cy, m_bar.GetRowSize().cy));
    m_bar.Invalidate();
}

void CRecordToolBar::UpdateButtons()
{
    if (!m_bar.m_hWnd)
        return;
    if (CKitControl* cursor = m_bar.FindControl(CRecordDlg::ID_REC_INCLUDE_CURSOR))
        cursor->SetChecked(m_recorder.GetIncludeCursor() != 0);
    // Only the recording state shows Start pressed; while paused it is up, and a click on it
    // resumes.
    if (CKitControl* start = m_bar.FindControl(CRecordDlg::ID_REC_START))
        start->SetChecked(m_recorder.GetState() == CRecordCapture::stateRecording);
}

BOOL CRecordToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case CRecordDlg::ID_REC_INCLUDE_CURSOR:
        m_recorder.ToggleIncludeCursor();
        return TRUE;
    case CRecordDlg::ID_REC_SETTINGS:
        m_recorder.OnSettings();
        return TRUE;
    case CRecordDlg::ID_REC_START:
        m_recorder.StartPause();
        return TRUE;
    case CRecordDlg::ID_REC_STOP:
        // Stopping directly could delete the recorder, and this window with it, while this handler
        // is still running.
        m_recorder.PostStop();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

BOOL CRecordToolBar::PreTranslateMessage(MSG* msg)
{
    // This window is a dialog too, so Escape would otherwise dismiss it.
    if (RecordKeepsDialogKeys(msg))
        return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}
