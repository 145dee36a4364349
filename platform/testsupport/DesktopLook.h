#pragma once
// The desktop's look as a test chooses it: an icon theme folder of the test's
// own, so lookups do not depend on the machine's installed themes, and a
// light or dark palette.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

// Icon themes are looked up only under searchFolder, and themeName is the
// desktop's theme.
void VsTestUseIconTheme(LPCTSTR searchFolder, LPCTSTR themeName);
// Back to the search folders and theme the process started with.
void VsTestRestoreIconTheme();
// The application's palette with these window and window-text colours.
void VsTestUsePalette(COLORREF window, COLORREF windowText);
// Back to the palette the process started with.
void VsTestRestorePalette();
