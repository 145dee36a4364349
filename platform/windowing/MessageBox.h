#pragma once
// Message boxes. Tests answer them through a hook instead of a person.

#include "platform/framework/String.h"
#include "platform/windowing/ControlIds.h"
#include "platform/windowing/WindowTypes.h"

#include <functional>

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONSTOP = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONWARNING = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFMASK = 0x00000F00;

// Shows a modal message box owned by owner (its top-level window); returns
// IDOK, IDCANCEL, IDYES, IDNO, ... Messages keep flowing while it is open.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
// The same with the application's name as the caption and its main window as the owner.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

struct VsMessageBoxRequest {
    HWND owner;
    CString text;
    CString caption;
    UINT type;
};
// Answers every message box instead of showing it; an empty hook shows them
// again. Returns the previous hook. On the offscreen platform a box without a
// hook answers with its default button, so a test never waits for a person.
typedef std::function<int(const VsMessageBoxRequest&)> VsMessageBoxHook;
VsMessageBoxHook VsSetMessageBoxHook(VsMessageBoxHook hook);
// The button a box of this type answers with when nobody chooses (its default button).
int VsDefaultMessageBoxAnswer(UINT type);
