#pragma once
// Message boxes. The framework's code shows them through AfxMessageBox; who
// answers is set by a handler: the windowing layer installs one that shows a
// real dialog, tests install one that records the text and answers at once.
// Without a handler the text goes to standard error and the default button
// (the first) is the answer.

#include "platform/framework/String.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

typedef int (*VsMessageBoxHandler)(const CString& text, const CString& caption, UINT type);

// Installs the handler and returns the previous one; null restores the default.
VsMessageBoxHandler VsSetMessageBoxHandler(VsMessageBoxHandler handler);

// The caption is the application's name when none is given.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int VsMessageBox(LPCTSTR text, LPCTSTR caption, UINT type);
// The answer a box of this type gives when nobody is asked: its default button.
int VsDefaultMessageBoxAnswer(UINT type);
