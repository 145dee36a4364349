// CDocument: title and path, its views, and the file life cycle.

#include "platform/windowing/Document.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/windowing/DocTemplate.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/PositionList.h"
#include "platform/windowing/View.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

// Carries a document through opening, saving and closing, and keeps its views and their frames
// informed. Loading and saving pass through Serialize, which a derived class overrides along with
// DeleteContents. The save commands go from DoFileSave to DoSave, which settles the name, and on
// to OnSaveDocument, which writes. m_viewList and m_bAutoDelete together decide lifetime: when the
// last view is removed, OnCloseDocument runs and may delete the object, so callers must not touch
// the document after RemoveView or OnCloseDocument unless they know it survives.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

std::string OsPath(const CString& path)
{
    return path.ToUtf8();
}

// A name beside path that no other save of this process uses at the same time.
CString TemporaryNameBeside(const CString& path)
{
    // The process id separates running processes and the counter separates saves within one, so
    // "a.txt" may become "a.txt.812-0.saving" and then "a.txt.812-1.saving". Staying in the
    // target's folder lets the later rename work within one file system.
    static std::atomic<unsigned> counter{0};
    CString suffix;
    suffix.Format(u".%d-%u.saving", static_cast<int>(getpid()), counter.fetch_add(1));
    return path + suffix;
}

// The name of a path without its folders.
CString FileNameOf(const CString& path) { return VsNameOf(path); }

}  // namespace

CDocument::CDocument() = default;

// Views may outlive the document, so their pointers to it are cleared; the template then drops it
// from its list.
CDocument::~CDocument()
{
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR title)
{
    m_strTitle = title ? title : u"";
    UpdateFrameCounts();
}

// The title becomes the file name without folders, and SetTitle passes it on to the frames.
void CDocument::SetPathName(LPCTSTR path, BOOL addToMru)
{
    m_strPathName = path ? path : u"";
    SetTitle(FileNameOf(m_strPathName).GetString());
    if (addToMru) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName.GetString());
    }
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL modified)
{
    m_bModified = modified;
}

// Null and views already listed are ignored, so a view is never held twice.
void CDocument::AddView(CView* view)
{
    if (!view || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
        return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
    UpdateFrameCounts();
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    view->m_pDocument = nullptr;
    // Frames are renumbered before the close below, which may delete this object.
    UpdateFrameCounts();
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return VsFirstPosition(m_viewList);
}

CView* CDocument::GetNextView(POSITION& position) const
{
    return VsNextAtPosition(m_viewList, position);
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A copy: an update may close views.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views) {
        // The list is searched again before each call, so a view closed by an earlier update is
        // skipped without being dereferenced.
        if (view != sender && std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
            view->OnUpdate(sender, hint, hintObject);
    }
}

// A frame holding several views of the document counts once, and views without a window are passed
// over. A single frame gets number 0; two frames get 1 and 2, in the order their views were added.
void CDocument::UpdateFrameCounts()
{
    // Frames showing this document, numbered when there are several.
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList) {
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
            frames.push_back(frame);
    }
    int number = 1;
    for (CFrameWnd* frame : frames) {
        frame->m_nWindow = frames.size() > 1 ? number++ : 0;
        frame->OnUpdateFrameTitle(TRUE);
    }
}

// Asks the save question only when no other frame shows the document, since closing one of several
// frames loses nothing.
BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    for (CView* view : m_viewList) {
        CFrameWnd* other = view->GetParentFrame();
        if (other && other != frame)
            return TRUE;  // the document stays shown elsewhere
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// The title is left alone, because OpenDocumentFile sets the default one before this call.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, FALSE, 0);
        return FALSE;
    }
    // Reached only once the file is open, so a file that cannot be opened leaves the present
    // contents untouched.
    DeleteContents();
    SetModifiedFlag(TRUE);  // dirty while it loads
    try {
        // With bNoFlushOnDelete the archive does no flushing when an exception unwinds it, so
        // Close must be called explicitly, and before the file is closed.
        CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(loadArchive);
        loadArchive.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        // Drops whatever part had been read before the failure.
        DeleteContents();
        ReportSaveLoadException(path, e, FALSE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The order carries the guarantee: write, flush and close the new file, copy the permissions, then
// rename. Until the rename the target still holds its old contents.
BOOL CDocument::OnSaveDocument(LPCTSTR path)
{
    const CString target(path ? path : u"");
    const CString temporary = TemporaryNameBeside(target);
    CFile file;
    CFileException error;
    if (!file.Open(temporary.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        ReportSaveLoadException(path, &error, TRUE, 0);
        return FALSE;
    }
    try {
        CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(saveArchive);
        saveArchive.Close();
        file.Flush();
        file.Close();
        // The new file keeps the old one's permissions.
        struct stat old{};
        // A target that does not exist yet makes stat fail, and the new file then keeps its
        // default mode. The mask keeps the permission bits and leaves out the file type.
        if (stat(OsPath(target).c_str(), &old) == 0)
            chmod(OsPath(temporary).c_str(), old.st_mode & 07777);
        CFile::Rename(temporary.GetString(), target.GetString());
    } catch (CException* e) {
        file.Abort();
        ::unlink(OsPath(temporary).c_str());
        ReportSaveLoadException(path, e, TRUE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// A file exception's own message is preferred. Without one, an archive error while loading reads
// "Unexpected file format.", and the other cases get the general open or save message.
void CDocument::ReportSaveLoadException(LPCTSTR path, CException* e, BOOL saving, UINT)
{
    CString text;
    if (auto* fileError = dynamic_cast<CFileException*>(e))
        text = fileError->GetErrorMessage();
    if (text.IsEmpty() || !dynamic_cast<CFileException*>(e)) {
        if (dynamic_cast<CArchiveException*>(e))
            text = saving ? CString(u"Failed to save document.") : CString(u"Unexpected file format.");
        else
            text = saving ? CString(u"Failed to save document.") : CString(u"Failed to open document.");
    }
    (void)path;
    AfxMessageBox(text.GetString(), MB_ICONERROR);
}

void CDocument::OnCloseDocument()
{
    // The views' frames go first; the document must outlive them.
    const BOOL autoDelete = m_bAutoDelete;
    // With the flag off, RemoveView does not call back into this method when the last view goes,
    // which would otherwise delete the document in the middle of the loop.
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->m_hWnd ? view->GetParentFrame() : nullptr;
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else if (view->m_hWnd) {
            view->DestroyWindow();
        }
        // A view that is still listed after its window went is let go here.
        if (!m_viewList.empty() && m_viewList.front() == view)
            RemoveView(view);
    }
    // The saved value decides whether the object deletes itself below; nothing may use a member
    // after that.
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // A document that was never saved has no path, so the question names its title.
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    CString prompt;
    prompt.Format(u"Save changes to %s?", name.GetString());
    switch (AfxMessageBox(prompt.GetString(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        // No lets the caller go on, without saving and without clearing the modified flag.
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    // A read-only or vanished file is saved under a new name.
    const std::string path = OsPath(m_strPathName);
    // A null path makes DoSave ask for a name, with the present path as its first suggestion.
    if (m_strPathName.IsEmpty() || access(path.c_str(), F_OK) != 0 || access(path.c_str(), W_OK) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName.GetString());
}

// With replace TRUE the document takes on the new name; with FALSE its path and title stay as they
// are. Returns FALSE when the prompt is cancelled or the write fails.
BOOL CDocument::DoSave(LPCTSTR path, BOOL replace)
{
    CString name(path ? path : u"");
    if (name.IsEmpty()) {
        name = m_strPathName;
        if (replace && name.IsEmpty()) {
            // Builds a suggestion for an unnamed document: the title "Untitled1" with the
            // extension ".txt" gives "Untitled1.txt".
            name = m_strTitle;
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
                name += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(name, replace ? u"Save As" : u"Save Copy As",
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT, FALSE,
                                           m_pDocTemplate))
            return FALSE;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(name.GetString()))
        return FALSE;
    // Only after the write succeeded, so a failed save keeps the old path and title.
    if (replace)
        SetPathName(name.GetString());
    return TRUE;
}

// The document's own handlers come first; a command they leave goes to the template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // Must stay the last statement, since the document may delete itself in it.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}
