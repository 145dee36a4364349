#pragma once
// The program run inside a test's own process as a user starts it: settings,
// documents and its private socket under a home of the test's own, the
// first-run question answered, choosing to run when needed.

#include "platform/ScratchFolder.h"
#include "platform/framework/Profile.h"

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
