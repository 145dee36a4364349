/*
 * Drains the calling thread's message queue with PeekMessage, which returns at once when nothing
 * is queued.
 */
#include "platform/windowing/PumpDialogMessages.h"

#include "platform/windowing/Windowing.h"

void PumpDialogMessages(CWnd* window)
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Going on would fetch the reposted quit again, without end.
            return;
        }
        if (window && window->GetSafeHwnd() && window->PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
