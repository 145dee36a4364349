#pragma once
// The desktop's icon theme as a test chooses it: a theme folder of the
// test's own, so lookups do not depend on the machine's installed themes.

#include "platform/framework/String.h"

// Icon themes are looked up only under searchFolder, and themeName is the
// desktop's theme.
void VsTestUseIconTheme(LPCTSTR searchFolder, LPCTSTR themeName);
// Back to the search folders and theme the process started with.
void VsTestRestoreIconTheme();
