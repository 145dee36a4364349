#pragma once
// Multiple-document frames: CMDIFrameWnd holds the document windows
// (CMDIChildWnd) inside its client window and keeps which one is active; its
// commands go to the active document window first. A document window is
// maximised inside the client window or has its own place in it.

#include "platform/windowing/FrameWnd.h"

#include <memory>
#include <vector>

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // The client window that holds the document windows (id AFX_IDW_PANE_FIRST).
    HWND m_hWndMDIClient = nullptr;

    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu);
    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    // Document windows from the active one down.
    std::vector<CMDIChildWnd*> GetMDIChildren() const;

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIChildWnd;
    friend class VsMDIClient;
    void ChildCreated(CMDIChildWnd* child);
    void ChildDestroyed(CMDIChildWnd* child);
    // Keeps a maximised document window filling the client window.
    void FitMaximized();
    // A new window's place: down and right of the previous one.
    CRect NextChildRect();

    std::unique_ptr<CWnd> m_client;
    // Activation order: the active window first.
    std::vector<HWND> m_order;
    int m_cascade = 0;
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();

    virtual BOOL Create(LPCTSTR className, LPCTSTR windowName,
                        DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);
    // The window of resource nIDResource inside the MDI frame parent (the main window when null).
    BOOL LoadFrame(UINT nIDResource, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;

    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();

    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The menu the main window shows while this window is active.
    HMENU m_hMenuShared = nullptr;

protected:
    afx_msg void OnMDIActivate(BOOL activate, CWnd* activateWnd, CWnd* deactivateWnd);
    afx_msg int OnMouseActivate(CWnd* topLevel, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIFrameWnd;
    // The place it had before it was maximised.
    CRect m_restoreRect;
};

#define ON_WM_MDIACTIVATE()                                                                                 \
    VS_MESSAGE_ENTRY(WM_MDIACTIVATE, vsThis->OnMDIActivate(reinterpret_cast<HWND>(vsCall.lParam) == vsThis->m_hWnd, \
                                                           VS_WND_LPARAM, VS_WND_WPARAM))
