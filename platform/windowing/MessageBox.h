#pragma once
// Message boxes with an owner window. The framework's AfxMessageBox and its
// replaceable handler (platform/framework/MessageBox.h) answer every box:
// tests install a handler that answers at once; the application object
// installs the one that shows a real box (VsUseMessageBoxWindows).

#include "platform/framework/MessageBox.h"
#include "platform/windowing/WindowTypes.h"

#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u
#define MB_SETFOREGROUND 0x00010000u

// The owner's top-level window is disabled while the box is open; messages
// keep flowing. The caption is the application's name when none is given.
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

// The desktop icon theme's name of the picture a box of the type shows
// ("dialog-question", "dialog-warning", "dialog-error",
// "dialog-information"); nullptr for a box without one.
const char* VsMessageBoxIconName(UINT type);

// Makes the framework's message boxes real modal boxes over the active window.
void VsUseMessageBoxWindows();
