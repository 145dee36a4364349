#pragma once
// The canvas view's tool modes as data: one row per mode 0 to 41 with what
// its tool draws and snaps (ToolTraits) and how its tool is made. The view
// makes one tool per row (tools/ToolBox.h) and hands the mouse to the tool
// of its mode after the frame every mode shares. The commands that enter a
// mode are the tool commands' rows (ToolCommands.h) and the few commands
// with handlers of their own.

#include "view/tools/CanvasTool.h"

struct ToolModeRow {
    int mode;
    ToolTraits traits;
    // Null for a mode without mouse work.
    ToolFactory make;
};

inline constexpr int kToolModeCount = 42;

// The row of a tool mode; a mode outside 0 to 41 gets an empty row.
const ToolModeRow& GetToolModeRow(int mode);
