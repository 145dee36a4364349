#pragma once
// The window system's calls by their own names. They take any thread's
// windows: a call on another thread's window is carried out on that thread.

#include "platform/framework/String.h"
#include "platform/windowing/WindowStyles.h"
#include "platform/windowing/WindowTypes.h"

// Messages -----------------------------------------------------------------------
// Runs the window procedure directly on the window's thread; from another
// thread it waits until that thread has served it, serving meanwhile what
// other threads send to the caller.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// FALSE when the message is WM_QUIT.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Waits at most milliseconds for a message; WAIT_OBJECT_0 when one arrived,
// WAIT_TIMEOUT otherwise. Messages sent from other threads are served meanwhile.
DWORD VsWaitForMessage(DWORD milliseconds);
// A number in 0xC000..0xFFFF, the same for the same name (without regard to case).
UINT RegisterWindowMessage(LPCTSTR name);
DWORD GetCurrentThreadId();
// True on the thread that runs the widget toolkit; before the toolkit exists,
// on the process's first thread.
bool VsIsUiThread();
DWORD GetMessagePos();
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Windows ----------------------------------------------------------------------
BOOL IsWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// Hands a drag of a frameless top-level window to the window manager, as a
// press on a frame it drew would: HTCAPTION moves the window, HTLEFT ...
// HTBOTTOMRIGHT resize it from that edge or corner. Called while the left
// button is down; the manager follows the pointer until it is released.
// FALSE when no window manager takes such requests (the caller then moves the
// window itself).
BOOL VsStartManagerDrag(HWND hwnd, int hitCode);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);

HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetAncestor(HWND hwnd, UINT flags);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND dialog, int nID);
int GetDlgCtrlID(HWND hwnd);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);

BOOL SetWindowText(HWND hwnd, LPCTSTR text);
int GetWindowText(HWND hwnd, LPTSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);
CString VsGetWindowText(HWND hwnd);

// Painting ---------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Shapes the window to the region (window coordinates); the window takes the
// region over and deletes it. Null gives the whole rectangle back.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);

// Focus, activation, capture -----------------------------------------------------
HWND SetFocus(HWND hwnd);
// The same for a move the user made with keys (Tab, arrows, access keys): the
// window shows the focus from then on.
HWND VsSetFocusByKeys(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);

// Timers -------------------------------------------------------------------------
// The window's thread receives WM_TIMER from its message loop; with a callback
// the callback runs instead of the window procedure. hwnd null makes a timer of
// the calling thread with a new id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR nIDEvent, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR nIDEvent);

// Scroll bars of windows and scroll-bar controls ------------------------------------
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// Dialog items -----------------------------------------------------------------------
LRESULT SendDlgItemMessage(HWND dialog, int nID, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int nID, LPCTSTR text);
BOOL SetDlgItemInt(HWND dialog, int nID, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int nID, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int nID, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int nID);
BOOL CheckRadioButton(HWND dialog, int firstID, int lastID, int checkID);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
BOOL EndDialog(HWND dialog, INT_PTR result);
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
