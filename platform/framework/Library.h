#pragma once
// Shared libraries loaded at run time, by absolute path only: a bare or
// relative name would be searched for along paths the user's environment sets.

#include "platform/framework/String.h"

struct VsLoadedModule;
typedef VsLoadedModule* HMODULE;
typedef void (*FARPROC)();

// Null when the path is not absolute or the library cannot be loaded.
HMODULE LoadLibrary(LPCTSTR path);
// Null when the library has no such name.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
