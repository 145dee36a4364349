#pragma once
// The docking panes of the program's main window. The floors below it name a
// pane by its id when they ask the main window for it (controls/MainFrameLink.h);
// stored layouts carry the ids, so they never change.

#include "platform/framework/Types.h"

// Docking panes: their ids are also the string ids of their captions.
inline constexpr UINT ID_PANE_QUICK_PALETTE = 33067;
inline constexpr UINT ID_PANE_OPTIONS = 33068;
inline constexpr UINT ID_PANE_TIMELINE = 33086;
inline constexpr UINT ID_PANE_PROPERTIES = 33087;
// Panes of the Options and Properties families that only carry an icon here.
inline constexpr UINT ID_PANE_LIGHTS = 33077;
inline constexpr UINT ID_PANE_LIGHTS_COMPANION = 33080;
