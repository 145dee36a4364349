/*
 * Writes the pictures of a recording into one FBF file from a small modal dialog. OK reads the
 * check boxes, asks for a target and passes it to WriteFrameFile, which takes the pictures in list
 * order and adds each as a JPEG record or as a reference to the last stored one. The pictures are
 * deleted only after the file has closed well, so a failed save can be tried again. The save runs
 * on the dialog's own thread and handles messages between pictures; m_busy and the disabled
 * buttons keep a second save or a close out until it ends.
 */
#include "animation/RecordFinishDlg.h"

#include "animation/BlockStorage.h"
#include "animation/FormatFileSize.h"
#include "animation/FrameRecord.h"
#include "animation/LibraryPaths.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/ProgressCtrl.h"
#include "platform/windowing/RememberedFolder.h"
#include "raster/ISImageEx.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Pixels that may differ before a picture counts as changed: JPEG noise and
// a blinking caret should not each store a frame.
constexpr UINT kSameImageTolerance = 2;

// Built on first use, because the registration below already asks for it during static
// initialization.
const VsDialogTemplate& RecordFinishTemplate()
{
    static const VsDialogTemplate t = [] {
        using D = CRecordFinishDlg;
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE, 0, 0, 0, 260, 170, u"Create FBF Animation File", nullptr, 0, {}};
        d.items = {
            VsLText(u"Capture FPS", IDC_STATIC, 7, 9, 50, 8),
            VsEditText(D::IDC_RECFIN_CAPTURE_FPS, 60, 7, 30, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"Project FPS", IDC_STATIC, 100, 9, 45, 8),
            VsEditText(D::IDC_RECFIN_PROJECT_FPS, 148, 7, 30, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsLText(u"Frames", IDC_STATIC, 188, 9, 30, 8),
            VsEditText(D::IDC_RECFIN_FRAMES, 220, 7, 33, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsCheckBox(u"Remove Redundant Frames", D::IDC_RECFIN_REMOVE_REDUNDANT, 7, 30, 246, 10, WS_TABSTOP),
            VsCheckBox(u"Add Reference Frames to play at correct speed for Project FPS", D::IDC_RECFIN_ADD_REFERENCES,
                       7, 44, 246, 10, WS_TABSTOP),
            VsLText(u"The FBF Animation Files are external files, save them to a folder where they won't get "
                    u"accidentally deleted!",
                    IDC_STATIC, 7, 62, 246, 18),
            VsControl(u"", D::IDC_RECFIN_PROGRESS, u"msctls_progress32", WS_CHILD | WS_VISIBLE | WS_BORDER, 7, 86,
                      246, 10),
            VsEditText(D::IDC_RECFIN_STATUS, 7, 102, 246, 14, ES_AUTOHSCROLL | ES_READONLY),
            VsDefPushButton(u"Save", IDOK, 149, 149, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 203, 149, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(RecordFinishTemplate());

void RemoveFile(const CString& path)
{
    // With an error_code a missing or locked file is passed over instead of throwing into the
    // save.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(path.ToUtf8()), ignored);
}

// Keeps the progress and status painted while the save runs on this thread.
void PumpWaitingMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessage has already taken WM_QUIT off the queue. Posting it again lets the outer
            // message loop see it once the save returns.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

// True only for the key-down of Enter or Escape. Callers then return FALSE from
// PreTranslateMessage, which skips the base dialog handling that would turn these keys into OK and
// Cancel.
BOOL RecordKeepsDialogKeys(const MSG* msg)
{
    return msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
}

BEGIN_MESSAGE_MAP(CRecordFinishDlg, CDialogEx)
END_MESSAGE_MAP()

CRecordFinishDlg::CRecordFinishDlg(CWnd* parent) : CDialogEx(&RecordFinishTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

CString CRecordFinishDlg::FormatSize(uint64_t bytes)
{
    // Clamped first, as a count above INT64_MAX would turn negative in the cast.
    return FormatFileSize(int64_t(std::min<uint64_t>(bytes, uint64_t(INT64_MAX))));
}

void CRecordFinishDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Text(dx, IDC_RECFIN_CAPTURE_FPS, m_captureRate);
    DDX_Check(dx, IDC_RECFIN_ADD_REFERENCES, m_addReferenceFrames);
    DDX_Check(dx, IDC_RECFIN_REMOVE_REDUNDANT, m_removeRedundant);
    DDX_Text(dx, IDC_RECFIN_PROJECT_FPS, m_projectRateShown);
    DDX_Text(dx, IDC_RECFIN_FRAMES, m_frames);
}

BOOL CRecordFinishDlg::OnInitDialog()
{
    // Both values must be set before the base call, which copies the members into the controls.
    m_projectRateShown = m_projectRate;
    m_frames = int(m_recordedFiles.GetSize());
    return CDialogEx::OnInitDialog();
}

BOOL CRecordFinishDlg::PreTranslateMessage(MSG* msg)
{
    if (RecordKeepsDialogKeys(msg))
        return FALSE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CRecordFinishDlg::OnOK()
{
    // A second OK can be dispatched by PumpWaitingMessages while the first is still inside
    // WriteFrameFile.
    if (m_busy)
        return;
    if (m_hWnd)
        UpdateData(TRUE);
    // A cancelled file choice or a failed write gives 0 and leaves the dialog open for another
    // try.
    if (SaveFBF() == 1)
        EndDialog(IDOK);
}

void CRecordFinishDlg::OnCancel()
{
    // Closing now would destroy the window under a save that is still running on this thread.
    if (!m_busy)
        CDialogEx::OnCancel();
}

int CRecordFinishDlg::SaveFBF()
{
    CFileDialog dialog(FALSE, u"*.fbf", u"", 0, u"FBF Buffer (*.fbf)|*.fbf||");
    dialog.m_ofn.Flags |= OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    dialog.m_ofn.lpstrTitle = u"Export FBF Sequence Animation";
    if (CRememberedFolder(AfxGetAppProfile(), u"Export", u"Path").Ask(dialog) != IDOK) return 0;
    const CString path = dialog.GetPathName();
    if (path.IsEmpty()) return 0;
    return WriteFrameFile(path);
}

void CRecordFinishDlg::EnableButtons(BOOL enable)
{
    // WriteFrameFile can run without a window; this method and the next two then do nothing.
    if (!m_hWnd)
        return;
    for (int id : {IDOK, IDCANCEL})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(enable);
}

void CRecordFinishDlg::SetProgress(int position, int range)
{
    if (!m_hWnd)
        return;
    if (auto* bar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_RECFIN_PROGRESS))) {
        // A range of 0 keeps the bar's present range, so SetProgress(0, 0) just rewinds it.
        if (range > 0)
            bar->SetRange32(0, range);
        bar->SetPos(position);
    }
}

void CRecordFinishDlg::SetStatus()
{
    if (!m_hWnd)
        return;
    CString status;
    status.Format(u"Added: %d, Redundant: %d, Size: %s", m_added, m_redundant,
                  static_cast<LPCTSTR>(FormatSize(m_bytes)));
    SetDlgItemText(IDC_RECFIN_STATUS, status);
}

int CRecordFinishDlg::WriteFrameFile(const CString& path)
{
    // Locked before the file is created, since the message box shown on failure handles messages
    // too. Every way out of this method has to undo both the buttons and m_busy.
    EnableButtons(FALSE);
    m_busy = 1;
    CBlockStorage storage;
    if (!storage.Create(path)) {
        AfxMessageBox(u"The file is open. Choose a different name or close the project that uses it.");
        EnableButtons(TRUE);
        m_busy = 0;
        return 0;
    }
    // A capture rate of 0 must not divide: the file then plays one record a tick.
    const int captureRate = std::max(1, m_captureRate);
    // Project ticks for each recorded picture, rounded down: 30 over 15 gives 2, 30 over 20 gives
    // 1. A project rate below the capture rate divides to 0 and is raised to 1, which means no
    // padding.
    const int k = std::max(1, m_projectRate / captureRate);
    // Number of the last frame written, counted from 1. It is raised before each record, so at the
    // end it is also the frame total; lastStored is the frame that references point to.
    int frame = 0;
    int lastStored = 0;
    // Cleared for each attempt, so that a retry doesn't add to the counts of the one before.
    m_added = 0;
    m_redundant = 0;
    m_bytes = 0;
    CISImageEx previous;
    const int count = int(m_recordedFiles.GetSize());
    for (int i = 0; i < count; ++i) {
        CISImageEx current;
        current.LoadFile(m_recordedFiles[i]);
        // A picture that doesn't load takes no frame number, which keeps the numbering free of
        // gaps.
        if (!current.IsEmpty()) {
            // The comparison is with the last stored picture, not the one just before. Small
            // changes that build up over several pictures therefore get stored in the end.
            const bool redundant = i >= 1 && m_removeRedundant && !previous.IsEmpty() &&
                                   current.IsSimilar(previous, kSameImageTolerance);
            if (redundant) {
                ++m_redundant;
                AddReferenceFrame(storage, ++frame, lastStored);
            } else {
                previous.CopyFrom(current);
                UINT recordBytes = 0;
                ++frame;
                if (AddPictureFrame(storage, frame, FBF_KIND_JPEG, current, &recordBytes) > 0) {
                    ++m_added;
                    m_bytes += recordBytes;
                }
                lastStored = frame;
            }
            // Padding follows redundant pictures as well, so each loaded picture fills k frames.
            // With k = 2 and three pictures, the second redundant, frame 1 is a picture, 2 to 4
            // refer to 1, frame 5 is a picture and 6 refers to 5.
            if (k >= 2 && m_addReferenceFrames)
                for (int r = 0; r < k - 1; ++r) AddReferenceFrame(storage, ++frame, lastStored);
        }
        PumpWaitingMessages();
        SetStatus();
        SetProgress(i, count);
    }
    // The file keeps the capture rate; reference frames alone make it play at the project's.
    storage.SetFrameInfo(UINT(captureRate), UINT(frame));
    // The result of Close decides the whole save; nothing recorded may be deleted before it is
    // known.
    const bool closed = storage.Close();
    SetProgress(0, 0);
    m_busy = 0;
    EnableButtons(TRUE);
    if (!closed) {
        // Removes the incomplete file. The recorded pictures are still all there for the next
        // attempt.
        RemoveFile(path);
        CString text;
        text.Format(u"Can't write the file %s", static_cast<LPCTSTR>(path));
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return 0;
    }
    // Set on success only, so after a failed save it still holds its earlier value.
    m_outputPath = path;
    // Only this recording's frames go: other files of the folder may be the
    // user's, or an earlier recording's still waiting to be saved.
    for (int i = 0; i < count; ++i)
        if (VsFileExists(m_recordedFiles[i]))
            RemoveFile(m_recordedFiles[i]);
    return 1;
}
