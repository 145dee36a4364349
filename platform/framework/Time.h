#pragma once
// Millisecond clock and sleeping as the rest of the system expects them.

#include "platform/framework/Types.h"

// Milliseconds since an arbitrary start on a monotonic clock; wraps after
// about 49.7 days (it is 32 bits wide), so callers compare differences.
DWORD GetTickCount();
// Tests replace the clock with their own; nullptr restores the real one.
void VsSetTickCountHook(DWORD (*hook)());
// Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD milliseconds);
