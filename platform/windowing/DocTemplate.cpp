// Document templates: the resource string, and making documents with their frames and views.

#include "platform/windowing/DocTemplate.h"

#include "platform/framework/MessageBox.h"
#include "platform/windowing/Document.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/PositionList.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WinApp.h"

#include <algorithm>

// Builds documents and their frames from runtime class pointers, and keeps the open documents
// listed. CMultiDocTemplate::OpenDocumentFile drives the work: CreateNewDocument makes and enters
// the document, CreateNewFrame makes the window, the document is then reset or loaded, and
// InitialUpdateFrame comes last. AddDocument and RemoveDocument keep the document's back pointer
// and m_docList in step. The base class reaches the documents through GetFirstDocPosition and
// GetNextDoc, so the derived class decides how they are stored.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(nIDResource), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings = VsLoadString(m_nIDResource);
}

// Walks past one line break per preceding field, then copies up to the next break or the end. With
// "App\nDoc\nNew", index 2 moves start from 0 to 4 to 8 and gives "New". Too few fields answer
// FALSE with text empty; a field that is present but blank answers TRUE, so callers test IsEmpty
// as well.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    int start = 0;
    for (int field = 0; field < static_cast<int>(index); ++field) {
        const int next = m_strDocStrings.Find(u'\n', start);
        if (next < 0)
            return FALSE;
        start = next + 1;
    }
    const int end = m_strDocStrings.Find(u'\n', start);
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    doc->m_pDocTemplate = nullptr;
}

// Returns null when there is no document class, or when the object made is not a CDocument.
// AddDocument is virtual, so a CMultiDocTemplate also lists the new document here.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        // The object exists but has the wrong type, so nobody else would own it; deleting null is
        // harmless.
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    // LoadFrame receives the view class and the document through this context.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
        // A frame whose window was never made is not deleted by its window.
        if (!frame->m_hWnd)
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

// An open document with exactly this path wins over the extension test. The extension is compared
// without regard to case against the end of the path: with ".txt" in the string, "NOTES.TXT" gives
// yesAttemptNative and "notes.doc" gives yesAttemptForeign.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR path, CDocument*& match)
{
    match = nullptr;
    const CString wanted(path ? path : u"");
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        if (doc && doc->GetPathName() == wanted) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty() && wanted.GetLength() >= ext.GetLength() &&
        wanted.Right(ext.GetLength()).CompareNoCase(ext) == 0)
        return yesAttemptNative;
    return yesAttemptForeign;
}

// Stops at the first document that refuses; documents saved before it stay saved.
BOOL CDocTemplate::SaveAllModified()
{
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        if (doc && !doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document removes it from the list.
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc)
            break;
        doc->OnCloseDocument();
        if (GetFirstDocPosition() == pos && GetNextDoc(pos) == doc)
            break;  // a document that refused to go would loop for ever
    }
}

// CMultiDocTemplate ------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CDocTemplate(nIDResource, docClass, frameClass, viewClass)
{
    // In a constructor body this virtual call runs CMultiDocTemplate's own version; an override in
    // a class derived further is not reached.
    LoadTemplate();
}

// The loop runs over a copy of the list because a document that deletes itself calls
// RemoveDocument, which erases from m_docList.
CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still open when the template goes are closed with it.
    for (CDocument* doc : std::vector<CDocument*>(m_docList))
        doc->OnCloseDocument();
    // Documents with m_bAutoDelete off survive being closed. Their back pointer is cleared so that
    // their destructor does not call into a template that is gone.
    for (CDocument* doc : m_docList)
        doc->m_pDocTemplate = nullptr;
    if (m_hMenuShared)
        ::DestroyMenu(m_hMenuShared);
}

// Each resource is loaded only while its member is still unset, so a second call reloads nothing
// that was found.
void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    if (!m_hMenuShared)
        m_hMenuShared = ::LoadMenu(nullptr, MAKEINTRESOURCE(m_nIDResource));
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(m_nIDResource));
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return VsFirstPosition(m_docList);
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const
{
    return VsNextAtPosition(m_docList, position);
}

void CMultiDocTemplate::AddDocument(CDocument* doc)
{
    CDocTemplate::AddDocument(doc);
    m_docList.push_back(doc);
}

// Called from the CDocument destructor. A document that is not listed leaves the list as it was.
void CMultiDocTemplate::RemoveDocument(CDocument* doc)
{
    CDocTemplate::RemoveDocument(doc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), doc), m_docList.end());
}

// The counter is raised before use, so the first title ends in 1, as in "Untitled1" when the
// resource gives no new-file name. A number is used up even if OnNewDocument then fails.
void CMultiDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString title;
    if (!GetDocString(title, fileNewName) || title.IsEmpty())
        title = u"Untitled";
    CString number;
    number.Format(u"%d", static_cast<int>(++m_nUntitledCount));
    doc->SetTitle((title + number).GetString());
}

// Until the frame exists the document is deleted here by hand; after that, destroying the frame is
// what disposes of it, through the removal of its last view.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(u"Failed to create empty document.", MB_ICONERROR);
        return nullptr;
    }
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;  // a frame that fails must not take the document with it
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    // Restored before the document is reset or loaded, because the failure paths below rely on
    // RemoveView closing the document.
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        AfxMessageBox(u"Failed to create empty document.", MB_ICONERROR);
        // The destructor also takes the document off the template's list and detaches views it
        // still has.
        delete doc;
        return nullptr;
    }
    if (!path) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow();
            return nullptr;
        }
    } else {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(path)) {
            // The user has been told; the frame and the document go.
            frame->DestroyWindow();
            return nullptr;
        }
        // Set only after a successful load, so a file that failed to open does not enter the
        // recent-file list.
        doc->SetPathName(path);
    }
    // Last, so that the views get their first update with the document's contents already in
    // place.
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
