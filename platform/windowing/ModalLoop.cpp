#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

bool VsRunModalLoop(const std::function<bool()>& done, HWND idleWindow)
{
    bool idle = true;
    while (!done()) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (idle && idleWindow && IsWindow(idleWindow)) {
                idle = false;
                SendMessage(idleWindow, WM_KICKIDLE, 0, 0);
                continue;
            }
            VsWaitForMessage(INFINITE);
            continue;
        }
        if (!AfxPumpMessage())
            return false;
        idle = true;
    }
    return true;
}
