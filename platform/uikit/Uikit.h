#pragma once
// Everything of the UI kit: themes, command bars, the status bar, docking
// panes, the kit's frame and tab client, the property grid, colour popup and
// picker button, the hyperlink and the customise dialog.

#include "platform/uikit/KitCommandBar.h"
#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitMDIFrameWnd.h"
#include "platform/uikit/KitPaneManager.h"
#include "platform/uikit/KitStatusBar.h"
#include "platform/uikit/KitTheme.h"
#include "platform/uikit/KitColorPopup.h"
#include "platform/uikit/KitHyperLink.h"
#include "platform/uikit/KitPropertyGrid.h"
#include "platform/uikit/KitCustomizeDialog.h"
