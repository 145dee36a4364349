#pragma once
// The icon of each command of the main window's tool bars, fly-outs and panes,
// by command id: a freedesktop standard name where the desktop's theme may
// have one, else the base name of one of the program's own icons. The
// command table takes these names over as its icon column.

#include "platform/framework/Types.h"

struct CommandIcon {
    UINT id;
    const char16_t* name;
};

// Every row, in id order; count rows.
const CommandIcon* CommandIcons(int& count);
// Registers every row with the UI kit, so bars, menus and panes show them.
void RegisterCommandIcons();
