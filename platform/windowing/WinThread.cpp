#include "platform/windowing/WinThread.h"

#include "platform/windowing/PopupState.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/Wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() : m_nThreadID(GetCurrentThreadId()) {}

CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinThread::OnIdle(LONG count)
{
    // The first idle turn brings the states of bars and frames up to date.
    if (count <= 0)
        VsIdleUpdateCmdUI(m_pMainWnd);
    return FALSE;
}

void VsIdleUpdateCmdUI(CWnd* mainWnd)
{
    if (!mainWnd || !mainWnd->m_hWnd || !mainWnd->IsWindowVisible())
        return;
    mainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    mainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg)
{
    CWnd* main = GetMainWnd();
    const HWND mainHwnd = main ? main->m_hWnd : nullptr;
    // While a modal window holds the main window, or a pop-up is open, keys
    // stay with the window that has them: no accelerator of the frame or the
    // view behind runs (an owned window's walk would climb to its owner).
    const bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    if (key && msg->hwnd && mainHwnd && (!IsWindowEnabled(mainHwnd) || VsIsPopupOpen()))
        return CWnd::WalkPreTranslateTree(GetAncestor(msg->hwnd, GA_ROOT), msg);
    if (CWnd::WalkPreTranslateTree(mainHwnd, msg))
        return TRUE;
    // A modeless window of its own still lets the main window see its keys.
    if (main && mainHwnd && msg->hwnd) {
        const HWND top = GetAncestor(msg->hwnd, GA_ROOT);
        if (top != mainHwnd)
            return main->PreTranslateMessage(msg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    if (!GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::IsIdleMessage(MSG* msg)
{
    if (msg->message == WM_MOUSEMOVE) {
        const bool same = msg->pt.x == m_lastMousePos.x && msg->pt.y == m_lastMousePos.y &&
                          m_lastMouseMessage == msg->message;
        m_lastMousePos = msg->pt;
        m_lastMouseMessage = msg->message;
        return !same;
    }
    return msg->message != WM_PAINT && msg->message != WM_TIMER;
}

int CWinThread::Run()
{
    bool idle = true;
    LONG idleCount = 0;
    while (true) {
        MSG peeked;
        while (idle && !PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = false;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    }
}

CWinThread* AfxGetThread()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_nThreadID == GetCurrentThreadId() ? app : nullptr;
}

BOOL AfxPreTranslateMessage(MSG* msg)
{
    if (CWinThread* thread = AfxGetThread())
        return thread->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

BOOL AfxPumpMessage()
{
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
        // The outer loop sees the quit request too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    if (!AfxPreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}
