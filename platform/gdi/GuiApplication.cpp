#include "platform/gdi/GuiApplication.h"

#include <QApplication>

#include <mutex>

bool VsEnsureGuiApplication()
{
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (!QCoreApplication::instance()) {
        // Qt keeps references to argc and argv for the application's life.
        static int argc = 1;
        static char name[] = "Vistrel";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
