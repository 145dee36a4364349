// The program's entry: the application object runs on the X display. The
// toolkit's X platform is chosen unless the user chose another that is not
// Wayland (on a Wayland desktop XWayland serves it); without a display the
// program says so and ends.

#include "app/VistrelApp.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/Log.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/windowing/WinApp.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    // A native Wayland window would get no key grabs, no window tree and no
    // screen: the program keeps to X11, which XWayland serves there.
    if (VsPlatformChoiceIsWayland(chosen)) {
        VsConsoleMessage("Vistrel: QT_QPA_PLATFORM=\"%s\" is ignored: Vistrel runs on X11 only and opens its "
                         "windows through XWayland.",
                         chosen);
        chosen = nullptr;
    }
    if (!chosen || !*chosen) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || !CScreenSnapshot::IsAvailable()) {
            VsConsoleMessage("Vistrel: no X display to show the window on (DISPLAY is %s%s%s).\n"
                             "Start it in an X11 session, or on Wayland with XWayland running.",
                             display && *display ? "\"" : "", display && *display ? display : "not set",
                             display && *display ? "\" and cannot be reached" : "");
            return 1;
        }
        VsChooseToolkitPlatform("xcb");
    }
    GetVistrelApp();
    return AfxWinMain(argc, argv);
}
