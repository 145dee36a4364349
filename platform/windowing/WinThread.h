#pragma once
// CWinThread: a thread with a message loop. The application object is the
// user-interface thread's CWinThread; its Run is the program's message loop.

#include "platform/windowing/CmdTarget.h"
#include "platform/windowing/WindowTypes.h"

class CWnd;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};
    DWORD m_nThreadID = 0;

    virtual BOOL InitInstance();
    // The message loop: idle work while the queue is empty, then every message
    // until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    virtual int ExitInstance();
    // Idle work; TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG count);
    // Offers a message to the window it is for and that window's parents, then
    // to the main window; TRUE when one of them handled it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Gets, pre-translates and dispatches one message; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual CWnd* GetMainWnd();

private:
    POINT m_lastMousePos{-1, -1};
    UINT m_lastMouseMessage = 0;
};

// The thread object of the calling thread: the application object on its
// thread, null on threads without one.
CWinThread* AfxGetThread();
// One turn of the calling thread's message loop; FALSE on WM_QUIT (which is
// put back for the outer loop).
BOOL AfxPumpMessage();
// Sends WM_IDLEUPDATECMDUI to a visible main window and all its descendants:
// what the idle turn of the message loop does for bars and frames.
void VsIdleUpdateCmdUI(CWnd* mainWnd);
// Pre-translation of a retrieved message by the thread's objects.
BOOL AfxPreTranslateMessage(MSG* msg);
