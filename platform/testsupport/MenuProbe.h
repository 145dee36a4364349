#pragma once
// Where the menus that are open show their entries, for tests that choose
// them with the real pointer: an entry of a command by its id, an entry that
// opens a sub-menu by its caption (its access key's mark, given or not, does
// not count). Toolkit thread only.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

// The entry's place on the program's screen (where the pointer calls of
// XTestInput.h take points); FALSE while no open menu shows it. checked, when
// given, tells whether it shows its check mark.
bool VsTestOpenMenuEntryRect(UINT commandId, RECT& screen, bool* checked = nullptr);
bool VsTestOpenSubMenuRect(const CString& caption, RECT& screen);
