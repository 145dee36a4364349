#pragma once
// What a control needs to show its own text whole, for checks of a dialog's
// layout: the text measured with the control's font, with the margins, check
// mark and frame the widget style draws around it, in the units the control's
// rectangle is given in.

#include "platform/windowing/WindowTypes.h"

struct VsTextRoom {
    SIZE needed;  // what the text takes with the style's margins
    SIZE room;    // what the control has
};

// False for controls that show no text of their own (edits, lists, sliders,
// pictures, owner-drawn items) and for those whose text is empty.
bool VsControlTextRoom(HWND control, VsTextRoom& room);

// The rectangle a group box draws its frame line along, in the coordinates of
// its parent's client area, its top never above the title's bottom (styles
// that set the title above the line start the line there); false for any
// other window.
bool VsGroupBoxFrame(HWND control, RECT& frame);
