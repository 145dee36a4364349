// The engine library's parameter panel (these tests compile with
// TORVANE_BUILD); the cases are shared with the program's build.
#include "controls/MultiControlCases.h"
