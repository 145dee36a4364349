#pragma once
// The frame of every document window inside the main window: two rulers
// around the canvas view, a second frame resource (another icon) for a
// document that edits a package object of another document, and the first
// document window opened maximised or restored as the user left it.

#include "controls/RulerBar.h"
#include "controls/RulerBarV.h"
#include "platform/windowing/MDIFrameWnd.h"

// Cleared while a document window loads: its size changes then are the
// framework's, not the user's, and are not remembered.
extern int g_bChildFrameReady;

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Loads resource 313, or 315 while a package edit is pending; the id
    // passed in is replaced.
    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;

    CRulerBar m_wndRulerH;
    CRulerBarV m_wndRulerV;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
