// CVistrelApp: the application's own file commands.

#include "app/VistrelApp.h"

#include "platform/desktop/ShellOpen.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"

void CVistrelApp::OnCloseAll()
{
    // Cancel in any document's question keeps every document open.
    if (!SaveAllModified()) return;
    CloseAllDocuments(FALSE);
}

void CVistrelApp::OnOpenProject()
{
    CProfile& profile = GetProfile();
    CString start = profile.GetProfileString(u"Load", u"Path", u"");
    if (start.IsEmpty()) {
        // The samples beside the program, else the user's documents.
        start = VsJoinPath(VsProgramFolder(), u"Samples");
        if (!VsFolderExists(start)) start = VsUserDocumentsFolder();
    }
    CFileDialog dialog(TRUE, nullptr, u"*.pnv;*.idr", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       u"Pentavo Project (*.pnv)| *.pnv|Brevanto Project (*.idr)|*.idr|Pentavo Editable E-JPG|*.jp*|"
                       u"Windows Metafile (*.wmf)|*.wmf|Jpeg File (*.jpg)|*.jpg|PNG File (*.png)|*.png|"
                       u"Bitmap File (*.bmp)|*.bmp||",
                       m_pMainWnd);
    dialog.m_ofn.lpstrTitle = u"Open Project File";
    dialog.m_ofn.lpstrInitialDir = start.GetString();
    if (dialog.DoModal() != IDOK) return;
    const CString path = dialog.GetPathName();
    OpenDocumentFile(path);
    ReportMissingTextures();
    const int slash = path.ReverseFind(u'/');
    if (slash >= 0) profile.WriteProfileString(u"Load", u"Path", path.Left(slash));
}

BOOL CVistrelApp::OnOpenRecentProject(UINT id)
{
    const BOOL opened = OnOpenRecentFile(id);
    ReportMissingTextures();
    return opened;
}

void CVistrelApp::OnHelp()
{
    const CString path = VsJoinPath(VsProgramFolder(), u"VistrelZEN.pdf");
    const auto result = reinterpret_cast<intptr_t>(
        ShellExecute(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, u"open", path, nullptr, nullptr, SW_SHOWNORMAL));
    if (result == 2 || result == 3)
        AfxMessageBox(CString(u"Cannot find ") + path, MB_OK);
    else if (result == 27 || result == 31)
        AfxMessageBox(u"No application is associated with PDF files: install a PDF viewer to read the help.", MB_OK);
}

void CVistrelApp::OnAutoResizeBitmapLayer() { m_bAutoResizeBitmapLayer = !m_bAutoResizeBitmapLayer; }

void CVistrelApp::OnUpdateAutoResizeBitmapLayer(CCmdUI* cmdUI) { cmdUI->SetCheck(m_bAutoResizeBitmapLayer != 0); }
