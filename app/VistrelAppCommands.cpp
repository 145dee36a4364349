// CVistrelApp: the application's own file commands.

#include "app/VistrelApp.h"

#include "app/ColorPickDlg.h"
#include "app/MainFrame.h"
#include "controls/ColorWheelDlg.h"
#include "platform/desktop/ShellOpen.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitMDIFrameWnd.h"
#include "platform/windowing/Accelerators.h"
#include "platform/windowing/CmdUI.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/RememberedFolder.h"
#include "view/VistrelView.h"

#include <cmath>
#include <vector>

// Carries out commands that act on the application as a whole: closing and opening projects,
// showing the help, picking colours and keeping the zoom box current. Closing asks about changed
// documents first, because nothing is asked once closing has begun. Both ways of opening a project
// end in ReportMissingTextures, which shows the names gathered while loading and then empties the
// lists. Colour picking runs through RunColorPicker, which leaves its result in m_crLastPick and
// m_ptLastPick for its callers to use.
void CVistrelApp::OnCloseAll()
{
    // Cancel in any document's question keeps every document open.
    if (!SaveAllModified()) return;
    CloseAllDocuments(FALSE);
}

void CVistrelApp::OnOpenProject()
{
    CRememberedFolder remembered(GetProfile(), u"Load", u"Path");
    CString start = remembered.Folder();
    // An empty remembered folder means there is no earlier choice to start from; otherwise the
    // fallbacks below are skipped.
    if (start.IsEmpty()) {
        // The samples beside the program, else the user's documents.
        start = VsJoinPath(VsProgramFolder(), u"Samples");
        if (!VsFolderExists(start)) start = VsUserDocumentsFolder();
    }
    CFileDialog dialog(TRUE, nullptr, u"*.pnv;*.idr", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       u"Pentavo Project (*.pnv)| *.pnv|Brevanto Project (*.idr)|*.idr|Pentavo Editable E-JPG|*.jp*|"
                       u"Windows Metafile (*.wmf)|*.wmf|Jpeg File (*.jpg)|*.jpg|PNG File (*.png)|*.png|"
                       u"Bitmap File (*.bmp)|*.bmp|GIF File (*.gif)|*.gif|TIFF File (*.tif, *.tiff)|*.tif;*.tiff|"
                       u"ZSoft PCX File (*.pcx)|*.pcx|Targa TGA File (*.tga)|*.tga|Photoshop File (*.psd)|*.psd||",
                       m_pMainWnd);
    dialog.m_ofn.lpstrTitle = u"Open Project File";
    // A cancelled dialog leaves before anything is opened or reported.
    if (remembered.Ask(dialog, start) != IDOK) return;
    OpenDocumentFile(dialog.GetPathName());
    ReportMissingTextures();
}

BOOL CVistrelApp::OnOpenRecentProject(UINT id)
{
    const BOOL opened = OnOpenRecentFile(id);
    // Runs whether or not the project opened, so names noted by a failed attempt do not turn up in
    // the report for the next project.
    ReportMissingTextures();
    return opened;
}

void CVistrelApp::OnHelp()
{
    const CString path = VsJoinPath(VsProgramFolder(), u"VistrelZEN.pdf");
    // ShellExecute returns a number dressed as a handle: values above 32 mean success, smaller
    // ones are error codes, hence the cast before comparing.
    const auto result = reinterpret_cast<intptr_t>(
        ShellExecute(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, u"open", path, nullptr, nullptr, SW_SHOWNORMAL));
    if (result == SE_ERR_FNF || result == SE_ERR_PNF)
        AfxMessageBox(CString(u"Cannot find ") + path, MB_OK);
    else if (result == SE_ERR_ASSOCINCOMPLETE || result == SE_ERR_NOASSOC)
        AfxMessageBox(u"No application is associated with PDF files: install a PDF viewer to read the help.", MB_OK);
}

// Shows the picker modally and returns TRUE only on OK. A cancel, or a missing main window, leaves
// the last colour and point as they were. A missing main frame costs just the status text, not the
// pick.
BOOL CVistrelApp::RunColorPicker(COLORREF start, const CString& title)
{
    if (!m_pMainWnd) return FALSE;
    CColorPickDlg picker(m_pMainWnd);
    picker.m_crOld = picker.m_crNew = start;
    picker.m_strTitle = title;
    if (picker.DoModal() != IDOK) return FALSE;
    m_crLastPick = picker.m_crNew;
    m_ptLastPick = picker.m_ptLast;
    CString text;
    text.Format(u"RGB (%d,%d,%d)", GetRValue(m_crLastPick), GetGValue(m_crLastPick), GetBValue(m_crLastPick));
    if (CMainFrame* frame = GetMainFrame()) frame->SetStatusText(1, text);
    return TRUE;
}

void CVistrelApp::OnColorPick()
{
    // Saved before the picker runs, because RunColorPicker overwrites m_ptLastPick. With (10,20)
    // stored and a pick at (300,40), the member briefly holds (300,40) and then gets (10,20) back.
    const CPoint point = m_ptLastPick;
    if (!RunColorPicker(m_crLastPick, CString())) return;
    // Only the swatch road keeps the point.
    m_ptLastPick = point;
    if (m_pPickedColorTarget) m_pPickedColorTarget->ApplyPickedColor(m_crLastPick);
    // The active view's floating colour wheel takes it and gives it to the current or selected objects.
    CMainFrame* frame = GetMainFrame();
    auto* view = frame ? dynamic_cast<CVistrelView*>(frame->GetActiveEditView()) : nullptr;
    if (view && view->ColorWheel()) {
        // The colour must be in the wheel before the next call, which takes no argument and works
        // from the wheel.
        view->ColorWheel()->SetColor(m_crLastPick);
        view->ApplyColorWheelColor();
    }
}

void CVistrelApp::OnUpdateColorPick(CCmdUI* cmdUI) { (void)cmdUI; }

// Unlike OnColorPick, this keeps the new point in m_ptLastPick and passes the colour to no target
// or view; the caller reads the result from the members.
BOOL CVistrelApp::PickScreenColor(COLORREF start) { return RunColorPicker(start, u"Add Swatch Object"); }

void CVistrelApp::ClearFontCache() { m_mapFonts.clear(); }

void CVistrelApp::OnAutoResizeBitmapLayer() { m_bAutoResizeBitmapLayer = !m_bAutoResizeBitmapLayer; }

void CVistrelApp::OnUpdateAutoResizeBitmapLayer(CCmdUI* cmdUI) { cmdUI->SetCheck(m_bAutoResizeBitmapLayer != 0); }

// Returns the command of the first matching entry, or -1 when there is no frame, no table or no
// match. Commands in an ACCEL are unsigned 16-bit numbers, so -1 cannot be mistaken for one.
int CVistrelApp::FindAcceleratorCommand(BOOL alt, BOOL ctrl, BOOL shift, UINT key) const
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!frame || !frame->m_hAccelTable) return -1;
    // With a null buffer the call copies nothing and returns the number of entries, which sizes
    // the vector for the second call.
    const int count = CopyAcceleratorTable(frame->m_hAccelTable, nullptr, 0);
    if (count <= 0) return -1;
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    CopyAcceleratorTable(frame->m_hAccelTable, entries.data(), count);
    for (const ACCEL& entry : entries) {
        // Both sides are reduced to true or false, so any nonzero argument counts as pressed. The
        // modifiers must agree exactly: asking for Ctrl+S does not find an entry for Ctrl+Shift+S.
        if (((entry.fVirt & FALT) != 0) == (alt != 0) && ((entry.fVirt & FCONTROL) != 0) == (ctrl != 0) &&
            ((entry.fVirt & FSHIFT) != 0) == (shift != 0) && entry.key == key)
            return entry.cmd;
    }
    return -1;
}

void CVistrelApp::SetZoomComboText(double zoom)
{
    auto* frame = dynamic_cast<CKitMDIFrameWnd*>(m_pMainWnd);
    CKitCommandBars* bars = frame ? frame->GetCommandBars() : nullptr;
    if (!bars) return;
    CString text;
    // Rounds to the nearest whole percent: 0.666 gives 66.6, then 67.1 after adding the half, and
    // shows as "67%".
    text.Format(u"%d%%", static_cast<int>(std::floor(zoom * 100.0 + 0.5)));
    for (int b = 0; b < bars->GetCount(); ++b) {
        CKitCommandBar* bar = bars->GetAt(b);
        // The test for a null bar sits in the loop condition, so such a bar is passed over and the
        // search goes on. There is no early exit after a match, so each zoom box on the bars gets
        // the text.
        for (int c = 0; bar && c < bar->GetControlCount(); ++c) {
            CKitControl* control = bar->GetControl(c);
            if (!control || control->GetID() != ID_ZOOM_COMBO || control->GetType() != kitControlComboBox) continue;
            // Selects the list's entry of that text too.
            control->SetEditText(text);
        }
    }
}
