#pragma once
// Faces several node types share beyond the usual box: the two-input box
// with its inputs named beside their pins (the blends, Screen Mask,
// Displacement), and small outlined labels of text.

#include "engine/GraphNode.h"

namespace torvane {

// Rounded box in the first box colour (lightened when current) with a line
// across at half height and the two input names beside their pins in
// 0x202020 at the given font height × zoom; the dotted frame when current,
// the pins and the status badges.
void DrawNamedInputsBox(CGraphNode& node, CDC* dc, int ox, int oy, int currentId, float z, const CString& first,
                        const CString& second, int fontHeight);

// A small rounded label with its text and outline in one colour, text
// height 11 × zoom, no fill, centred on (x, cy) in pixels, or ending at x
// when endsAtX.
void DrawOutlinedLabel(CDC* dc, const CString& text, int x, int cy, COLORREF colour, float z, bool endsAtX = false);

// The picture at zoom × its size, centred in the area (pixels) and moved
// right by shiftX pixels; from the picture's bitmap cache when unchanged.
void DrawPictureCentred(CQuickBitmap& picture, CDC* dc, const RECT& area, float z, int shiftX);

} // namespace torvane
