#pragma once
// A mouse message as a canvas tool sees it: the button and key flags, the
// point in the window and the same point on the canvas.

#include "platform/framework/Rect.h"
#include "platform/windowing/MessageIds.h"

struct ToolInput {
    UINT flags = 0;
    CPoint client{0, 0};
    CPoint canvas{0, 0};
    bool Shift() const { return (flags & MK_SHIFT) != 0; }
    bool Control() const { return (flags & MK_CONTROL) != 0; }
};
