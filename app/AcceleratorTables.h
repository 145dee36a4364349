#pragma once
// The program's keyboard accelerator tables, registered as resources at
// start: 128, the canvas table the main window and the document template
// load, and 383, the same without the Shift- and Ctrl+Shift-arrow resize keys.

#include "platform/framework/Types.h"

inline constexpr UINT IDR_CANVAS_ACCELERATORS = 128;
inline constexpr UINT IDR_CANVAS_ACCELERATORS_NO_RESIZE = 383;

void RegisterAcceleratorTables();
