#pragma once
// Xlib for the tests, with Bool and Status as types instead of Xlib's
// macros: test sources compile in batches (cmake/Unity.cmake), where a macro
// reaches every later source of the batch, and our headers name an
// enumerator Bool and enums Status. Include it before any other X11 header
// that reads Xlib.

#include <X11/Xlib.h>

#undef Bool
#undef Status
typedef int Bool;
typedef int Status;
