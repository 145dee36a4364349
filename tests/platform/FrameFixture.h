#pragma once
// A small multiple-document application for the framework tests: a main
// frame, a document template of resource 600 joining a document that stores
// one line of text, a document window and a view. Every level of the
// command route handles a range of commands and of update requests and
// records who answered.

#include "platform/testsupport/TestInput.h"
#include "platform/windowing/Windowing.h"

#include <memory>
#include <string>

inline constexpr UINT kFrameResource = 600;

// Who ran the last command, who answered the last update request.
extern std::string g_commandHandler;

class CFixtureDoc : public CDocument {
    DECLARE_DYNCREATE(CFixtureDoc)
public:
    std::string text;
    // Serialize throws while this is set, as a disk-full error would.
    static bool failWrites;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override { text.clear(); }

protected:
    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnUpdateRange(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};

class CFixtureView : public CView {
    DECLARE_DYNCREATE(CFixtureView)
public:
    int updates = 0;
    LPARAM lastHint = -1;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

protected:
    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnUpdateRange(CCmdUI* cmdUI);
    afx_msg void OnDisabledCommand();
    afx_msg void OnUpdateDisabledCommand(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};

class CFixtureChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CFixtureChild)
public:
    std::vector<UINT> sizeTypes;

protected:
    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnUpdateRange(CCmdUI* cmdUI);
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CFixtureMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CFixtureMainFrame)
public:
    CToolBar toolBar;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnUpdateRange(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()
};

class CFixtureApp : public CWinApp {
public:
    CFixtureApp();
    ~CFixtureApp() override;
    // Registers the resources, makes the template and the main window; false on failure.
    bool Start();
    CFixtureMainFrame* Main() const { return static_cast<CFixtureMainFrame*>(m_pMainWnd); }

    CProfile profile;

protected:
    afx_msg void OnCommandRange(UINT nID);
    afx_msg void OnUpdateRange(CCmdUI* cmdUI);
    DECLARE_MESSAGE_MAP()

private:
    std::string m_profilePath;
};

// A command-UI object that only records what handlers set.
class CRecordingCmdUI : public CCmdUI {
public:
    int enabled = -1;  // -1 never set
    int checked = -1;
    CString text;
    void Enable(BOOL on) override
    {
        enabled = on ? 1 : 0;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCTSTR t) override { text = t; }
};
