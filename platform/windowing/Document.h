#pragma once
// CDocument: the data of one open file, shown by one or more views. The
// framework's file life cycle calls its virtual operations: OnNewDocument,
// OnOpenDocument and OnSaveDocument (which read and write the file through
// Serialize and a CArchive), SaveModified before it closes, OnCloseDocument.

#include "platform/framework/Archive.h"
#include "platform/framework/String.h"
#include "platform/windowing/Accelerators.h"
#include "platform/windowing/CmdTarget.h"

#include <vector>

class CDocTemplate;
class CFrameWnd;
class CView;
class CWnd;
struct __POSITION;
typedef __POSITION* POSITION;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Also sets the title to the file's name and, with addToMru, enters it in the recent-file list.
    virtual void SetPathName(LPCTSTR path, BOOL addToMru = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    // Views ----------------------------------------------------------------------
    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;
    // Calls OnUpdate of every view but sender with the hint.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    void UpdateFrameCounts();
    // TRUE when closing frame would leave the document without a frame; then the save question runs.
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame);

    // The file life cycle -----------------------------------------------------------
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR path);
    // Writes through Serialize into a new file beside the old one and puts it
    // in place only after the whole document was written: a failed save keeps
    // the old file and the modified flag.
    virtual BOOL OnSaveDocument(LPCTSTR path);
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // Asks "Save changes to %s?" for a modified document: Yes saves (FALSE when
    // that fails), No goes on, Cancel answers FALSE.
    virtual BOOL SaveModified();
    virtual BOOL DoSave(LPCTSTR path, BOOL replace = TRUE);
    virtual BOOL DoFileSave();
    void Serialize(CArchive& ar) override;
    virtual void ReportSaveLoadException(LPCTSTR path, CException* e, BOOL saving, UINT defaultPrompt);
    virtual HACCEL GetDefaultAccelerator() { return nullptr; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Close the document when its last view goes away.
    BOOL m_bAutoDelete = TRUE;

protected:
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;

private:
    friend class CDocTemplate;
    friend class CMultiDocTemplate;
};
