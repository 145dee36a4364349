// CVistrelView and the keyboard. The view has no key handler of its own:
// the main window's accelerators turn keys into the view's commands, the
// view's pre-translation plays and stops the animation on the space bar,
// and docked panes that are dialogs hand the accelerator keys on through
// PreTranslatePaneKey instead of using them for dialog navigation.

#include "view/VistrelView.h"

#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/WinApp.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

BOOL CVistrelView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE) {
        if (GetKeyState(VK_CONTROL) < 0) {
            // From the Timeline pane's frame, looping; there is no pane without the main window.
            if (AfxGetMainWnd()) PlayPause(GetDocumentServices().shell->GetTimelineFrame(), TRUE);
        } else {
            PlayPause(0, FALSE);
        }
        // The focused window still gets the key.
        return FALSE;
    }
    return ZoomView::PreTranslateMessage(msg);
}

bool CVistrelView::IsPaneOwnKey(UINT key)
{
    switch (key) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
        return true;
    default:
        return false;
    }
}

BOOL CVistrelView::PreTranslatePaneKey(BOOL& result, MSG* msg, CVistrelView* view)
{
    result = FALSE;
    if (!msg || !view || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const UINT key = static_cast<UINT>(msg->wParam);
    if (IsPaneOwnKey(key))
        return FALSE;
    const bool alt = GetAsyncKeyState(VK_MENU) < 0;
    const bool control = GetAsyncKeyState(VK_CONTROL) < 0;
    const bool shift = GetAsyncKeyState(VK_SHIFT) < 0;
    // Esc leaves the pane for the canvas; the frame's Esc command then reaches the view.
    if (key == VK_ESCAPE && !alt && !control && !shift && view->GetSafeHwnd())
        view->SetFocus();
    if (GetViewServices().application->FindAcceleratorCommand(alt, control, shift, key) == -1) return FALSE;
    result = view->PreTranslateMessage(msg);
    return TRUE;
}
