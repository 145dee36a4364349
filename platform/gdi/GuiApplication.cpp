#include "platform/gdi/GuiApplication.h"

#include <QApplication>

#include <cstdlib>
#include <mutex>

char** VsQtArguments(int** argc)
{
    static char name[] = "vistrel";
    static char option[] = "-platform";
    static char fallback[] = "xcb;offscreen";
    static char* argv[] = {name, option, fallback, nullptr};
    static int count = [] {
        const char* chosen = std::getenv("QT_QPA_PLATFORM");
        return chosen && *chosen ? 1 : 3;
    }();
    *argc = &count;
    return argv;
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
