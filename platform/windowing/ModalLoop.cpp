/*
 * Pumps the thread's messages until a caller's condition holds, and shows a toolkit dialog on top
 * of that pump: the dialog's finished signal sets a flag that the loop tests between messages.
 */
#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QDialog>
#include <QWindow>

bool VsRunModalLoop(const std::function<bool()>& done, HWND idleWindow)
{
    bool idle = true;
    while (!done()) {
        MSG msg;
        // Only looks: the message stays queued for AfxPumpMessage to take.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (idle && idleWindow && IsWindow(idleWindow)) {
                // One kick per quiet spell; its handler may post messages or end the wait, so both
                // are tested again before sleeping.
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
    // The owner's window is the dialog's transient parent, never its parent
    // widget: disabling the owner below must leave the dialog working.
    if (dialog.parentWidget())
        dialog.setParent(nullptr, (dialog.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    else if (dialog.windowType() != Qt::Dialog)
        dialog.setWindowFlags((dialog.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    if (VsWindow* w = VsFindWindow(owner)) {
        QWidget* top = w->outer ? w->outer->window() : nullptr;
        if (top) {
            // winId() creates the native window; windowHandle() can be null before that.
            top->winId();
            dialog.winId();
            dialog.windowHandle()->setTransientParent(top->windowHandle());
        }
    }
    // An owner already disabled, say by an outer dialog, must stay so afterwards.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    bool finished = false;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished] {
        finished = true;
        // Wakes the loop, which may be asleep with no message due, to test the flag.
        PostMessage(nullptr, WM_NULL, 0, 0);
    });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    VsRunModalLoop([&finished] { return finished; });
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    return dialog.result();
}
