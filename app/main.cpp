// The program's entry: the application object runs on the X display. The
// toolkit's X platform is chosen unless the user chose one (on a Wayland
// desktop XWayland serves it); without a display the program says so and ends.

#include "app/VistrelApp.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/gdi/GuiApplication.h"
#include "platform/windowing/WinApp.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (!chosen || !*chosen) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || !CScreenSnapshot::IsAvailable()) {
            std::fprintf(stderr, "Vistrel: no X display to show the window on (DISPLAY is %s%s%s).\n"
                                 "Start it in an X11 session, or on Wayland with XWayland running.\n",
                         display && *display ? "\"" : "", display && *display ? display : "not set",
                         display && *display ? "\" and cannot be reached" : "");
            return 1;
        }
        VsChooseToolkitPlatform("xcb");
    }
    GetVistrelApp();
    return AfxWinMain(argc, argv);
}
