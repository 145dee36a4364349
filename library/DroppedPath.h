#pragma once
// A text dragged inside the program taken as the path of an object file, as
// the canvas and the object library pane accept it.

#include "platform/desktop/DragDrop.h"
#include "platform/framework/String.h"

// The most UTF-16 units a dropped text may hold to be taken as a path, as
// for dropped files.
constexpr int kMaxDroppedPathUnits = 520;

// The Unicode text first, else the 8-bit one; empty when there is neither or
// it is longer than kMaxDroppedPathUnits.
CString DroppedPath(COleDataObject* data);
