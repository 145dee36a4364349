#pragma once
// The recorder's hot keys as the user types them: a virtual-key code shown
// as a name, and typed text taken back to a code (0 when not accepted).

#include "platform/framework/String.h"

CString RecordKeyName(int code);
int RecordKeyCode(const CString& text);
