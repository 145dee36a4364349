#pragma once
// The program's commands, each defined once: id, menu caption as the menus
// show it, status prompt, tooltip and icon name. The keys of a command are
// never written here: they are read from accelerator table 128. Menus, tool
// bars, the customise dialog and the status bar's prompts all read this table;
// RegisterCommandTable turns it into the resources the main window loads.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <vector>

struct CommandRow {
    UINT id;
    // The menu caption with its '&' mnemonic ("&Copy"); the plain name for
    // commands that sit on no menu.
    const char16_t* caption;
    // The status bar's text while the command is highlighted.
    const char16_t* prompt;
    // The tool bar's tip; the caption without '&' and "..." when null.
    const char16_t* tooltip;
    // A freedesktop standard name or one of the program's own icons; null for none.
    const char16_t* icon;
};

// Every row, in id order; count receives the number of rows.
const CommandRow* CommandRows(int& count);
// The row of the command; null when the table has none.
const CommandRow* FindCommandRow(UINT id);
// The caption without '&' and a trailing "...".
CString CommandName(UINT id);
// The tip the bars show: the tooltip column, or the plain caption.
CString CommandTooltip(UINT id);
// The keys of the command in accelerator table 128 as text ("Ctrl+C, Ctrl+Insert"); empty for none.
CString CommandShortcutText(UINT id);

// The Extras commands ("Plimsor...", "Qadrel...") whose tool is found beside
// the program and reports a name: what Image > Extras lists.
std::vector<UINT> ExtrasCommands();

// Registers everything the main window loads, once per process: the strings
// ("prompt\ntooltip" per command, pane captions, the document template's
// string 128, the failure texts), the icons, the accelerator tables, menu
// 128, tool bars 128, 130 and 147 with their fly-outs 373-387 and the pop-up
// bars 450-456, the Timeline pane's bar 741 and menus 743-745, the pane
// icons of bitmap 414, the tray menu 136 and the icons 701 (tray) and 204
// (balloon).
void RegisterCommandTable();

// The commands of the composed bars, for the tests and the customise sheet.
// Separators are 0. The fly-outs' and pop-up bars' resources have the same ids.
const UINT* ToolBarCommands(UINT toolBarId, int& count);
