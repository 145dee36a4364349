#pragma once
// The script library's interface. Debian builds the library's add-ons (math,
// array) inside namespace AngelScript, so everything of ours that speaks to
// the library sees it there too.

#ifndef AS_USE_NAMESPACE
#define AS_USE_NAMESPACE
#endif
#include <angelscript.h>

namespace torvane {
using namespace AngelScript;
} // namespace torvane
