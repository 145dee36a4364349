#pragma once
// One factory per docking pane of the main window: each makes the window the
// pane shows, as a child of the pane, the first time the pane is shown. The
// Quick Palette's styles and library, the Options pane's after-capture
// settings, the Properties pane and the Timeline fill their factory; the
// others show an empty content window until theirs are built.

#include "platform/windowing/Windowing.h"

#include <memory>

std::unique_ptr<CWnd> CreateQuickPaletteContent(CWnd* pane);
// The Options pane's after-capture settings (app/PropertColor.cpp).
std::unique_ptr<CWnd> CreateOptionsContent(CWnd* pane);
// The Properties pane: page buttons over the appearance panel (controls/PaneView.cpp).
std::unique_ptr<CWnd> CreatePropertiesContent(CWnd* pane);
// The Timeline pane (animation/PaneTimelie.cpp), attached to the active view's document.
std::unique_ptr<CWnd> CreateTimelineContent(CWnd* pane);
