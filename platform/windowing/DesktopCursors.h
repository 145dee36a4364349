#pragma once
// Pointers the desktop draws itself, registered under the program's own
// resource ids so LoadCursor finds them like any other program cursor.

#include "platform/windowing/WindowTypes.h"

// The desktop's closed-hand (grabbing) pointer.
HCURSOR VsRegisterClosedHandCursor(UINT resourceId);
