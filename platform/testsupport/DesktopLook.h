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
// A whole dark palette: window (45, 45, 45) under text (230, 230, 230), lists
// (30, 30, 30) under text (220, 220, 220), selection (42, 130, 218) under
// white, links (110, 175, 255) and visited links (200, 150, 255), tips
// (60, 60, 60) under (235, 235, 235), disabled text (128, 128, 128), and
// bevel shades made from the button colour (53, 53, 53).
void VsTestUseDarkPalette();
// Back to the palette the process started with.
void VsTestRestorePalette();
