#pragma once
// Icons of commands: one name per command id, looked up in the desktop's icon
// theme first (a freedesktop standard name such as "document-open" shows the
// icon the user's desktop draws for it) and else in the program's own set of
// scalable icons, so every icon is drawn from its vector at the screen's scale.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

// Gives the command the icon of that name: a freedesktop standard name or the
// base name of one of the program's own icons. A null or empty name takes the
// command's icon away.
void KitRegisterCommandIcon(UINT commandId, LPCTSTR iconName);
// The name registered for the command; empty when none.
CString KitCommandIconName(UINT commandId);
// TRUE when the command's icon name is found in the desktop's theme or in
// the program's own set.
BOOL KitHasCommandIcon(UINT commandId);
// The command's icon drawn for a square of logicalSize pixels at the device
// pixel ratio scale: (logicalSize * scale)^2 pixels 0xAARRGGBB (not
// premultiplied), top row first. FALSE and nothing written when it has none.
BOOL KitRenderCommandIcon(UINT commandId, int logicalSize, int scale, std::vector<DWORD>& pixels);
// The base names of the program's own icons, sorted.
std::vector<CString> KitOwnIconNames();
// Outline colour of the program's own icons: as the application's palette
// asks (light outlines on a dark palette), or for a known background.
inline constexpr int kitInkOfPalette = -1;
inline constexpr int kitInkForLight = 0;
inline constexpr int kitInkForDark = 1;
// One of the program's own icons by name, drawn as KitRenderCommandIcon draws.
BOOL KitRenderOwnIcon(LPCTSTR iconName, int logicalSize, int scale, std::vector<DWORD>& pixels,
                      int ink = kitInkOfPalette);
