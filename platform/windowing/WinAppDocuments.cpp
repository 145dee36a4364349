// The application's side of documents: templates, File New and Open, the
// recent-file list, closing everything, and the start-up shell command.

#include "platform/windowing/CmdUI.h"
#include "platform/windowing/DocTemplate.h"
#include "platform/windowing/Document.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/MDIFrameWnd.h"
#include "platform/windowing/PositionList.h"
#include "platform/windowing/RecentFileList.h"
#include "platform/windowing/View.h"
#include "platform/windowing/WinApp.h"

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

void CCommandLineInfo::ParseParam(LPCTSTR param, BOOL flag, BOOL)
{
    // The first file name wins: with a.txt b.txt, only a.txt is kept. Flags change nothing here,
    // so a command line of flags alone stays at FileNew.
    if (!flag && param && m_strFileName.IsEmpty()) {
        m_strFileName = param;
        m_nShellCommand = FileOpen;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // The unique_ptr deletes the template with the application, so it must come from new and be
    // added only once.
    if (docTemplate)
        m_templates.emplace_back(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return VsFirstPosition(m_templates);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const
{
    return VsNextAtPosition(m_templates, position);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR path)
{
    if (!path || !*path)
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (auto& t : m_templates) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = t->MatchDocType(path, match);
        // The comparison is strict, so among equally confident templates the one added first wins,
        // and one that answers noAttempt is not chosen. The open document is taken over together
        // with its template, so the two always belong together.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = t.get();
            open = match;
        }
    }
    if (!best)
        return nullptr;
    if (bestMatch == CDocTemplate::yesAlreadyOpen && open) {
        // Only the first view's frame is brought forward. A document without a view or frame is
        // still returned as open.
        POSITION pos = open->GetFirstViewPosition();
        if (CView* view = open->GetNextView(pos)) {
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
        }
        return open;
    }
    return best->OpenDocumentFile(path);
}

void CWinApp::AddToRecentFileList(LPCTSTR path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

void CWinApp::LoadStdProfileSettings(UINT maxMru)
{
    // The owner and the raw pointer are cleared together, so m_pRecentFileList never points to a
    // deleted list. With maxMru 0 it stays null, and the other recent-file methods test for that.
    m_recentFiles.reset();
    m_pRecentFileList = nullptr;
    if (maxMru == 0)
        return;
    m_recentFiles = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, u"Recent File List", u"File%d",
                                                      static_cast<int>(maxMru));
    m_pRecentFileList = m_recentFiles.get();
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

BOOL CWinApp::SaveAllModified()
{
    for (auto& t : m_templates) {
        // The first refusal stops the round; documents of earlier templates may have been saved by
        // then.
        if (!t->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (auto& t : m_templates)
        t->CloseAllDocuments(endSession);
}

int CWinApp::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto& t : m_templates) {
        // GetNextDoc moves pos on, and the loop ends when it becomes null.
        for (POSITION pos = t->GetFirstDocPosition(); pos;) {
            if (t->GetNextDoc(pos))
                ++count;
        }
    }
    return count;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, LPCTSTR title, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate)
{
    CString filter;
    CString extension;
    if (docTemplate) {
        CString name;
        // The name Text and the extension .txt give Text|*.txt|All Files (*.*)|*.*||. If either is
        // empty, only the entry for all files is offered.
        if (docTemplate->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            docTemplate->GetDocString(extension, CDocTemplate::filterExt) && !extension.IsEmpty())
            filter = name + u"|*" + extension + u"|";
    }
    filter += u"All Files (*.*)|*.*||";
    // The filter needs the extension's dot, but the dialog's default extension goes without it:
    // .txt becomes txt.
    const CString defaultExtension = extension.Left(1) == u"." ? extension.Mid(1) : extension;
    CFileDialog dialog(openFileDialog, defaultExtension.IsEmpty() ? nullptr : defaultExtension.GetString(),
                       fileName.IsEmpty() ? nullptr : fileName.GetString(), flags, filter.GetString(), m_pMainWnd);
    dialog.m_ofn.lpstrTitle = title;
    // On Cancel the caller's fileName is left untouched.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The application's own File New handler wins over the framework's.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        // Success means that a main window exists, whether or not a document was made.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.GetString()) != nullptr;
    // FileNothing ends up here: having nothing to open is not a failure.
    default:
        return TRUE;
    }
}

void CWinApp::OnFileNew()
{
    // The template added first serves File New, so the order of the AddDocTemplate calls matters.
    // The null path asks for a new document rather than a file.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

// FALSE means the command was not handled, so it can go on to other targets. A failed opening
// still returns TRUE, because the entry was found and dealt with.
BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return FALSE;
    // The ids run on from the first entry, so ID_FILE_MRU_FILE1 + 2 is index 2, the third file.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    // Held as a string of its own, so the path stays valid if opening the file reorders the list.
    const CString path = (*m_pRecentFileList)[index];
    if (path.IsEmpty())
        return FALSE;
    // A file that cannot be opened any more leaves the list.
    if (!OpenDocumentFile(path.GetString()))
        m_pRecentFileList->Remove(index);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(cmdUI);
    else
        cmdUI->Enable(FALSE);
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE rather than DestroyWindow, so that the window's own close handling runs and can
    // still refuse.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}
