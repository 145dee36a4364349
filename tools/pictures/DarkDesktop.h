#pragma once
// "--dark" of the picture tools: the desktop's palette turned dark, which the
// tests' support library provides in builds that have it (VISTREL_RENDER_DARK).

#include <cstdio>

#ifdef VISTREL_RENDER_DARK
#include "platform/testsupport/DesktopLook.h"
#endif

// False, with a message, when this build cannot.
inline bool UseDarkDesktop()
{
#ifdef VISTREL_RENDER_DARK
    VsTestUseDarkPalette();
    return true;
#else
    std::fprintf(stderr, "--dark: this build has no tests' support library\n");
    return false;
#endif
}
