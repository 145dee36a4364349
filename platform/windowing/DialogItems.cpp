// The dialog manager: items by id, tab and group order, dialog keys.

#include "platform/windowing/Dialog.h"
#include "platform/windowing/DialogCore.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <algorithm>

namespace {

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
}

// Only the control's own style bits are read, so a control inside a hidden or disabled parent
// still counts as usable.
bool Usable(HWND hwnd)
{
    const DWORD style = StyleOf(hwnd);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Takes a snapshot of the direct children in z-order, topmost first; tab and group order both
// follow it. Deeper descendants are left out, so callers map a window through DirectChild before
// looking it up here.
std::vector<HWND> Children(HWND dialog)
{
    std::vector<HWND> list;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        list.push_back(child);
    return list;
}

// The control of the dialog that holds hwnd (hwnd itself or its ancestor).
HWND DirectChild(HWND dialog, HWND hwnd)
{
    // The parent of a window without WS_CHILD can be its owner, so the climb ends there with null
    // instead of straying into another top-level window.
    while (hwnd && GetParent(hwnd) != dialog)
        hwnd = (StyleOf(hwnd) & WS_CHILD) ? GetParent(hwnd) : nullptr;
    return hwnd;
}

bool IsPushButton(UINT code)
{
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Sends the dialog the command a click would cause, without touching the button itself. A disabled
// control only beeps. An id with no control still sends, with a null lParam, so Escape delivers
// IDCANCEL even to a dialog without a Cancel button.
void Click(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

}  // namespace

LRESULT SendDlgItemMessage(HWND dialog, int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(GetDlgItem(dialog, nID), message, wParam, lParam);
}

BOOL SetDlgItemText(HWND dialog, int nID, LPCTSTR text)
{
    const HWND control = GetDlgItem(dialog, nID);
    return control ? SetWindowText(control, text) : FALSE;
}

// The same bits are written either way: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
// not.
BOOL SetDlgItemInt(HWND dialog, int nID, UINT value, BOOL isSigned)
{
    CString text;
    if (isSigned)
        text.Format(u"%d", static_cast<int>(value));
    else
        text.Format(u"%u", value);
    return SetDlgItemText(dialog, nID, text);
}

// Accepts surrounding blanks, a leading minus when signed, and then nothing but digits; "12a" or
// an empty text gives 0. Since 0 is also a valid number, only translated tells the two apart, and
// it turns TRUE on the last step alone.
UINT GetDlgItemInt(HWND dialog, int nID, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    const HWND control = GetDlgItem(dialog, nID);
    if (!control)
        return 0;
    CString text = VsGetWindowText(control);
    text.Trim();
    bool negative = false;
    int i = 0;
    if (isSigned && i < text.GetLength() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    if (i >= text.GetLength())
        return 0;
    long long value = 0;
    for (; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
        // Checked after every digit so that a long text cannot overflow value. The signed limit is
        // one above the largest int because the sign is applied later: "-2147483648" must pass.
        if (value > (isSigned ? 0x80000000LL : 0xFFFFFFFFLL))
            return 0;
    }
    if (negative)
        value = -value;
    // Without a minus, 2147483648 got through the loop's limit and is refused here.
    if (isSigned && value > 0x7FFFFFFFLL)
        return 0;
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int nID, UINT check)
{
    const HWND button = GetDlgItem(dialog, nID);
    SendMessage(button, BM_SETCHECK, check, 0);
    return button != nullptr;
}

UINT IsDlgButtonChecked(HWND dialog, int nID)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, nID, BM_GETCHECK, 0, 0));
}

// Visits every id from firstID to lastID inclusive, so the ids of a radio group must be
// consecutive. A checkID outside the range leaves all of them unchecked.
BOOL CheckRadioButton(HWND dialog, int firstID, int lastID, int checkID)
{
    for (int id = firstID; id <= lastID; ++id)
        SendDlgItemMessage(dialog, id, BM_SETCHECK, id == checkID ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

// Gives null only when the dialog has no usable tab stop. If control is null or not within the
// dialog, the search starts at the first stop, or at the last one when going back.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> all = Children(dialog);
    std::vector<HWND> stops;
    for (HWND h : all) {
        if ((StyleOf(h) & WS_TABSTOP) && Usable(h))
            stops.push_back(h);
    }
    if (stops.empty())
        return nullptr;
    const HWND from = DirectChild(dialog, control);
    auto at = std::find(all.begin(), all.end(), from);
    if (!from || at == all.end())
        return previous ? stops.back() : stops.front();
    // Walk the z-order from the control, wrapping, to the next tab stop.
    const size_t n = all.size();
    size_t index = static_cast<size_t>(at - all.begin());
    for (size_t step = 1; step <= n; ++step) {
        // Adding n before subtracting keeps the unsigned index from going below zero: with n = 5,
        // index 0 and step 1, going back gives 4. The last step, n, comes back to the starting
        // control, so a lone tab stop finds itself.
        const size_t i = previous ? (index + n - step) % n : (index + step) % n;
        if ((StyleOf(all[i]) & WS_TABSTOP) && Usable(all[i]))
            return all[i];
    }
    return from;
}

// Moves within the control's group and wraps at its ends, skipping hidden and disabled members.
// Returns the starting control when no member is usable, and null when control is not within the
// dialog.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    const std::vector<HWND> all = Children(dialog);
    const HWND from = DirectChild(dialog, control);
    auto at = std::find(all.begin(), all.end(), from);
    if (at == all.end())
        return nullptr;
    // The group runs from a control with WS_GROUP up to the next one.
    size_t first = static_cast<size_t>(at - all.begin());
    while (first > 0 && !(StyleOf(all[first]) & WS_GROUP))
        --first;
    size_t end = first + 1;
    while (end < all.size() && !(StyleOf(all[end]) & WS_GROUP))
        ++end;
    const size_t count = end - first;
    const size_t index = static_cast<size_t>(at - all.begin()) - first;
    for (size_t step = 1; step <= count; ++step) {
        // For a group at positions 3 to 5, first is 3 and count is 3; going forward from 5, index
        // 2 becomes (2 + 1) % 3 = 0, which is position 3 again.
        const size_t i = first + (previous ? (index + count - step) % count : (index + step) % count);
        if (Usable(all[i]))
            return all[i];
    }
    return from;
}

// TRUE means the key was used up here and the caller must not dispatch the message as well. Keys
// other than the ones handled, and messages for windows outside the dialog, give FALSE.
BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    // The control that gets the key is asked first, with the message itself in lParam, so its
    // answer can depend on the key.
    const UINT code = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    if (code & DLGC_WANTALLKEYS)
        return FALSE;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return FALSE;
        const bool back = GetKeyState(VK_SHIFT) < 0;
        if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), back)) {
            VsSetFocusByKeys(next);
            // Tabbing into a text field selects its whole text, so typing replaces it.
            if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessage(next, EM_SETSEL, 0, -1);
        }
        return TRUE;
    }
    case VK_RETURN: {
        const HWND focus = GetFocus();
        // A focused push button takes Enter ahead of the dialog's default button.
        if (focus && IsPushButton(static_cast<UINT>(SendMessage(focus, WM_GETDLGCODE, 0, 0))) && IsChild(dialog, focus)) {
            Click(dialog, GetDlgCtrlID(focus));
            return TRUE;
        }
        const DWORD def = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
        Click(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
        return TRUE;
    }
    case VK_ESCAPE:
        Click(dialog, IDCANCEL);
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return FALSE;
        const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        if (HWND next = GetNextDlgGroupItem(dialog, GetFocus(), back)) {
            VsSetFocusByKeys(next);
            // Arrow keys check a radio button as they reach it; other controls only take the
            // focus.
            if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                SendMessage(next, BM_CLICK, 0, 0);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Only a CDialog has a modal result to store; other windows are merely hidden.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    if (auto* d = dynamic_cast<CDialog*>(CWnd::FromHandle(dialog))) {
        d->EndDialog(static_cast<int>(result));
        return TRUE;
    }
    return ShowWindow(dialog, SW_HIDE) || IsWindow(dialog);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    // Fails when the window keeps no VsDialogState or rect is null. The new rectangle is built in
    // full from the old values before it overwrites them.
    return VsOnWindowThread(dialog, [rect](VsWindow& w) -> BOOL {
        auto* state = dynamic_cast<VsDialogState*>(w.control.get());
        if (!state || !rect)
            return FALSE;
        *rect = RECT{state->ToPixelsX(rect->left), state->ToPixelsY(rect->top), state->ToPixelsX(rect->right),
                     state->ToPixelsY(rect->bottom)};
        return TRUE;
    });
}
