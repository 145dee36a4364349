/*
 * Wraps dlopen, dlsym and dlclose: a module is the dlopen handle itself, and null arguments give
 * null or false without reaching the loader.
 */
#include "platform/framework/Library.h"

#include <dlfcn.h>

HMODULE LoadLibrary(LPCTSTR path)
{
    if (!path || path[0] != u'/') return nullptr;
    return static_cast<HMODULE>(dlopen(CString(path).ToUtf8().c_str(), RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (!module || !name) return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}

BOOL FreeLibrary(HMODULE module)
{
    return module && dlclose(module) == 0;
}
