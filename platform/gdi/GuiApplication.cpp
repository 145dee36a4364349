/*
 * Creates the Qt application object on first need and settles which platform it runs on.
 * VsEnsureGuiApplication takes its arguments from VsQtArguments, whose argv points into the static
 * buffer that VsChooseToolkitPlatform fills. A choice must be made before the first VsQtArguments
 * call, because the argument count is fixed there.
 */
#include "platform/gdi/GuiApplication.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

char g_platform[32] = "xcb;offscreen";
const char* g_chosenPlatform = nullptr;

}  // namespace

void VsChooseToolkitPlatform(const char* name)
{
    std::snprintf(g_platform, sizeof g_platform, "%s", name);
    g_chosenPlatform = g_platform;
}

char** VsQtArguments(int** argc)
{
    static char name[] = "vistrel";
    static char option[] = "-platform";
    static char* argv[] = {name, option, g_platform, nullptr};
    static int count = [] {
        const char* chosen = std::getenv("QT_QPA_PLATFORM");
        // A count of 3 passes -platform to Qt; 1 leaves it out, so Qt follows QT_QPA_PLATFORM
        // itself. An explicit choice beats the environment.
        return g_chosenPlatform || !chosen || !*chosen ? 3 : 1;
    }();
    *argc = &count;
    return argv;
}

bool VsPlatformChoiceIsWayland(const char* choice)
{
    if (!choice)
        return false;
    for (const char* entry = choice; *entry;) {
        while (*entry == ' ')
            ++entry;
        if (std::strncmp(entry, "wayland", 7) == 0)
            return true;
        const char* next = std::strchr(entry, ';');
        if (!next)
            break;
        entry = next + 1;
    }
    return false;
}

bool VsEnsureGuiApplication()
{
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (!QCoreApplication::instance()) {
        int* argc = nullptr;
        char** argv = VsQtArguments(&argc);
        new QApplication(*argc, argv);
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
