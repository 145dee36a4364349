#pragma once
// Private to the windowing layer: what a dialog window keeps.

#include "platform/windowing/ControlIds.h"
#include "platform/windowing/WindowCore.h"

#define VS_DIALOG_CLASS u"#32770"

struct VsDialogState : VsControlState {
    ~VsDialogState() override;
    int baseX = 6;
    int baseY = 13;
    HFONT font = nullptr;
    UINT defId = IDOK;
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
};
