#pragma once
// Applying a paint style to a drawing: the document's global paint style and
// every object's pen and fill halves take the style's settings, except the
// halves an object keeps as its own (on flag 2 or 3). The canvas view calls
// ApplyPaintStyleFile when the user picks a preset in the styles pane, then
// refreshes its Properties pane and repaints.

#include "platform/framework/String.h"

#include <vector>

class CDrawObject;
class CNPRDlg;
class CVistrelDoc;

// Clears text flag 16 (painting bitmaps is never switched on this way) and
// forces use-layer-transparency to 1, then copies the settings into the
// document's paint style with the preset's position in the pane's list
// (counted from 0, "None.prs" first) and into each object of objects, in
// their order, rendering each object again.
void ApplyPaintStyle(const CNPRDlg& style, int listIndex, CVistrelDoc& document,
                     const std::vector<CDrawObject*>& objects);

// Reads the preset at path and applies it. 0, with nothing changed, when the
// file does not read in full; else 1.
int ApplyPaintStyleFile(const CString& path, int listIndex, CVistrelDoc& document,
                        const std::vector<CDrawObject*>& objects);
