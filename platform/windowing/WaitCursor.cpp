#include "platform/windowing/WaitCursor.h"

#include "platform/windowing/WinApp.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QGuiApplication>
#include <QThread>

#include <sys/syscall.h>
#include <unistd.h>

bool VsIsUiThread()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return syscall(SYS_gettid) == getpid();
}

namespace {

// Only the UI thread touches these: pixel work on pool threads creates wait
// cursors too, and the toolkit's cursor is the UI thread's alone.
int g_waitCount = 0;
bool g_overridden = false;


void Apply()
{
    const bool want = g_waitCount > 0;
    if (want == g_overridden || !VsToolkitReady())
        return;
    if (want)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    g_overridden = want;
}

// Off the UI thread a wait cursor does nothing: the UI thread that started
// the long operation shows its own.
void DoWait(int code)
{
    if (!VsIsUiThread())
        return;
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(code);
    else
        VsWaitCursor(code);
}

}  // namespace

void VsWaitCursor(int code)
{
    if (!VsIsUiThread())
        return;
    if (code > 0)
        ++g_waitCount;
    else if (code < 0 && g_waitCount > 0)
        --g_waitCount;
    if (code == 0 && g_overridden && VsToolkitReady())
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    Apply();
}

bool VsWaitCursorShown()
{
    return g_waitCount > 0;
}

CWaitCursor::CWaitCursor()
{
    DoWait(1);
}

CWaitCursor::~CWaitCursor()
{
    DoWait(-1);
}

void CWaitCursor::Restore()
{
    DoWait(0);
}

void CCmdTarget::BeginWaitCursor()
{
    DoWait(1);
}

void CCmdTarget::EndWaitCursor()
{
    DoWait(-1);
}
