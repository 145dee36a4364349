#include "animation/RecordToolBar.h"

#include "animation/RecordDlg.h"
#include "animation/RecordFinishDlg.h"

namespace {

const VsDialogTemplate& RecordToolBarTemplate()
{
    static const VsDialogTemplate t = [] {
        using D = CRecordDlg;
        VsDialogTemplate d{CRecordToolBar::IDD, DS_SETFONT | WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                           0, 0, 190, 18, u"", nullptr, 0, {}};
        d.items = {
            VsCheckBox(u"Include Cursor", D::ID_REC_INCLUDE_CURSOR, 2, 2, 56, 14, BS_PUSHLIKE | WS_TABSTOP),
            VsPushButton(u"Settings", D::ID_REC_SETTINGS, 60, 2, 40, 14, WS_TABSTOP),
            VsCheckBox(u"Start", D::ID_REC_START, 106, 2, 40, 14, BS_PUSHLIKE | WS_TABSTOP),
            VsPushButton(u"Stop", D::ID_REC_STOP, 148, 2, 40, 14, WS_TABSTOP),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(RecordToolBarTemplate());

} // namespace

BEGIN_MESSAGE_MAP(CRecordToolBar, CDialogEx)
END_MESSAGE_MAP()

CRecordToolBar::CRecordToolBar(CRecordDlg& recorder) : CDialogEx(&RecordToolBarTemplate(), nullptr), m_recorder(recorder)
{
    m_nIDTemplate = IDD;
}

BOOL CRecordToolBar::Create(CWnd* owner)
{
    return CreateIndirect(&RecordToolBarTemplate(), owner);
}

void CRecordToolBar::UpdateButtons()
{
    if (!m_hWnd)
        return;
    CheckDlgButton(CRecordDlg::ID_REC_INCLUDE_CURSOR, m_recorder.GetIncludeCursor() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(CRecordDlg::ID_REC_START,
                   m_recorder.GetState() == CRecordCapture::stateRecording ? BST_CHECKED : BST_UNCHECKED);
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
        m_recorder.PostStop();
        return TRUE;
    default:
        return CDialogEx::OnCommand(wParam, lParam);
    }
}

BOOL CRecordToolBar::PreTranslateMessage(MSG* msg)
{
    if (RecordKeepsDialogKeys(msg))
        return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}
