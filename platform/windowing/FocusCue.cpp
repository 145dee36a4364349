#include "platform/windowing/FocusCue.h"

#include "platform/windowing/WindowCore.h"

#include <QApplication>
#include <QWidget>

void VsShowFocusCues(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->outer)
        return;
    // The styles draw a focus mark only in a window whose focus last moved
    // by the keyboard.
    if (QWidget* top = w->outer->window())
        top->setAttribute(Qt::WA_KeyboardFocusChange, true);
    if (QWidget* focus = QApplication::focusWidget())
        focus->update();
}
