#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QDialog>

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

int VsRunToolkitDialog(QDialog& dialog, HWND owner)
{
    owner = owner ? GetAncestor(owner, GA_ROOT) : GetActiveWindow();
    if (VsWindow* w = VsFindWindow(owner)) {
        if (dialog.parentWidget() != w->outer)
            dialog.setParent(w->outer, dialog.windowFlags() | Qt::Dialog);
    }
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    bool finished = false;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] {
        finished = true;
        PostMessage(nullptr, WM_NULL, 0, 0);
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    VsRunModalLoop([&finished] { return finished; });
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return dialog.result();
}
