#pragma once
// Which cursor the canvas view shows, by tool mode and by what the pointer is
// over, as a rule the cursor message and the tests share; and the cursor of a
// resource number: the program's own picture where it has one, else the
// desktop's cursor of the same shape.

#include "platform/framework/Types.h"
#include "platform/windowing/WindowTypes.h"

// What the view's state says about the cursor.
struct ToolCursorState {
    int toolMode = 0;
    // The selector's hit code: 0 nothing, 1 to 8 the frame's handles, 9 a
    // move, 10 and on the object's own handles.
    int hit = 0;
    bool editMode = true;
    // The pointer rests on something of the capture page that reacts to a click.
    bool handCursor = false;
    // The current object is a lens flare.
    bool lensFlare = false;
    bool dragging = false;
    // A curve or poly-line has points.
    bool pathInProgress = false;
    // Free resizing from the lower right corner (the setting or Ctrl).
    bool freeform = false;
};

// Outcomes other than a cursor resource (which is positive).
enum ToolCursorOutcome : int {
    TOOL_CURSOR_ARROW = 0,
    // The arrow, and the message still goes on to the default handling.
    TOOL_CURSOR_ARROW_THEN_DEFAULT = -1,
    // The cursor stays as it is; the message counts as handled.
    TOOL_CURSOR_UNCHANGED = -2,
    // Not the view's to choose: the default handling.
    TOOL_CURSOR_DEFAULT = -3,
};

// The lower right handle resizes freely: "GSettings"/"Freeform" is on or Ctrl is held.
bool FreeformResizing();

// A cursor resource number, or one of the outcomes.
int ChooseToolCursor(const ToolCursorState& state);

// The cursor behind a resource number (never null: the arrow at worst).
HCURSOR ToolCursorHandle(UINT resource);
