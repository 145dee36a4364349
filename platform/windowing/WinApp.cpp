/*
 * Keeps track of the application objects, runs the program's one and answers the global questions
 * about it. Each CWinApp enters a mutex-guarded list when built and leaves it when destroyed, and
 * AfxGetApp gives the newest entry. AfxWinMain sets up the toolkit and the command line before
 * InitInstance, so that InitInstance can use both, and then goes on to Run or, on failure,
 * straight to ExitInstance. The profile calls go through GetProfile, so a single SetProfile
 * redirects them together.
 */
#include "platform/windowing/WinApp.h"

#include "platform/windowing/DocTemplate.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/RecentFileList.h"
#include "platform/windowing/MessageBox.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/Wnd.h"

#include <algorithm>
#include <mutex>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

std::mutex g_appsMutex;

// Application objects in the order they were made: a library's object comes
// before the program's, and the program's is the one AfxGetApp gives.
std::vector<CWinApp*>& Apps()
{
    // Made on first use, so it is ready for global application objects whatever order they are
    // constructed in. It is never deleted, because their destructors still use it at program exit.
    static auto* apps = new std::vector<CWinApp*>;
    return *apps;
}

HINSTANCE ProgramInstance()
{
    // Any non-null value: it marks the program's own resources for LoadCursor.
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));
}

CString QuotedArgument(const CString& argument)
{
    // Only a space brings quotes: a b.txt becomes "a b.txt", while a.txt stays as it is.
    return argument.Find(u' ') >= 0 ? CString(u"\"") + argument + u"\"" : argument;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR appName) : m_appName(appName ? appName : u"")
{
    // Points into m_appName's buffer, so m_appName must not change while the pointer is in use.
    // Without a name it stays null, which makes AfxGetAppName use its fallback.
    m_pszAppName = appName ? m_appName.GetString() : nullptr;
    m_hInstance = ProgramInstance();
    std::lock_guard<std::mutex> lock(g_appsMutex);
    Apps().push_back(this);
}

CWinApp::~CWinApp()
{
    // The templates go while this object is still listed and before the lock is taken. A
    // template's destructor can therefore call AfxGetApp without blocking on the mutex, which is
    // not recursive.
    m_templates.clear();
    std::lock_guard<std::mutex> lock(g_appsMutex);
    auto& apps = Apps();
    apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // Without a main window there is nothing to wait for.
    if (!m_pMainWnd)
        PostQuitMessage(0);
    return CWinThread::Run();
}

int CWinApp::ExitInstance()
{
    // AfxWinMain also comes here after a failed InitInstance; nothing is written then unless the
    // recent-file list was already loaded.
    SaveStdProfileSettings();
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinApp::OnIdle(LONG count)
{
    return CWinThread::OnIdle(count);
}

LRESULT CWinApp::ProcessWndProcException(CException* e, const MSG* msg)
{
    return VsDefaultWndProcException(e, msg);
}

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    // Static, so that the buffer m_pszRegistryKey points to outlives the call.
    static CString stored;
    stored = key ? key : u"";
    m_pszRegistryKey = stored.GetString();
}

CProfile& CWinApp::GetProfile()
{
    return m_profile ? *m_profile : AfxGetAppProfile();
}

void CWinApp::SetProfile(CProfile* profile)
{
    // The profile is not owned: the caller keeps it alive as long as it is set. Null goes back to
    // the program's own profile.
    m_profile = profile;
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    return GetProfile().GetProfileInt(section, entry, defaultValue);
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    return GetProfile().GetProfileString(section, entry, defaultValue);
}

BOOL CWinApp::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes)
{
    return GetProfile().GetProfileBinary(section, entry, data, bytes);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    return GetProfile().WriteProfileInt(section, entry, value);
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return GetProfile().WriteProfileString(section, entry, value);
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE data, UINT bytes)
{
    return GetProfile().WriteProfileBinary(section, entry, data, bytes);
}

HCURSOR CWinApp::LoadCursor(UINT resourceId) const
{
    return ::LoadCursor(m_hInstance, MAKEINTRESOURCE(resourceId));
}

void CWinApp::DoWaitCursor(int code)
{
    // CWaitCursor must not be used here: it calls AfxGetApp()->DoWaitCursor, which would lead back
    // to this method without end.
    VsWaitCursor(code);
}

CWinApp* AfxGetApp()
{
    std::lock_guard<std::mutex> lock(g_appsMutex);
    return Apps().empty() ? nullptr : Apps().back();
}

CWnd* AfxGetMainWnd()
{
    // A thread without a thread object of its own gets the application's main window.
    CWinThread* thread = AfxGetThread();
    if (!thread)
        thread = AfxGetApp();
    return thread ? thread->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : u"Vistrel";
}

HINSTANCE AfxGetInstanceHandle()
{
    return ProgramInstance();
}

HINSTANCE AfxGetResourceHandle()
{
    return ProgramInstance();
}

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    VsEnsureToolkit();
    VsUseMessageBoxWindows();
    app->m_nThreadID = GetCurrentThreadId();
    app->m_arguments.clear();
    // Arguments a b.txt and /p give the line "a b.txt" /p, while m_arguments keeps them separate
    // and unquoted.
    CString line;
    for (int i = 1; i < argc; ++i) {
        app->m_arguments.push_back(CString::FromUtf8(argv[i] ? argv[i] : ""));
        if (i > 1)
            line += u' ';
        line += QuotedArgument(app->m_arguments.back());
    }
    app->m_lpCmdLine = line;
    if (!app->InitInstance()) {
        // InitInstance may have made the main window before it failed, and no message loop will
        // follow to close it.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
