// The program's parameter panel; the cases are shared with the engine's build.
#include "controls/MultiControlCases.h"
