#pragma once
// The program run inside a test's own process as a user starts it: settings,
// documents and its private socket under a home of the test's own, the
// first-run question answered, choosing to run when needed.

#include "common/ScratchFolder.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/WinApp.h"
#include "platform/windowing/Windowing.h"

#include <sys/stat.h>

#include <cstdlib>

inline void UseProgramHome(const ScratchFolder& home)
{
    for (const char* folder : {"config", "config/Orvanta", "run", "Documents"})
        mkdir(home.Child(folder).c_str(), 0700);
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.Child("config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.Child("run").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", home.Child("Documents").c_str(), 1);
    CProfile settings(home.ChildC("config/Orvanta/VstrelZEN5.conf"));
    settings.WriteProfileInt(u"Settings", u"AskStartup", 1);
    settings.WriteProfileInt(u"Settings", u"CloseTray", 0);
}

// Ends the program as its message loop ends it: documents closed, the main
// window destroyed, and the quit that posts taken off the thread's queue, as
// the loop would take it, before the program's own exit. A quit left there
// would end the next modal loop of the thread at once.
inline void EndProgram(CWinApp* app)
{
    CWnd* main = app->m_pMainWnd;
    if (main && main->m_hWnd) {
        app->CloseAllDocuments(TRUE);
        main->DestroyWindow();
    }
    app->m_pMainWnd = nullptr;
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    app->ExitInstance();
}
