#pragma once
// Parts of the program's self-drawn controls in the desktop style's look:
// sliders, the pop-up slider's button and lists of fixed choices, drawn by
// the style as it draws its own controls. The control keeps its own value,
// its own mapping from pointer to value and what it shows inside.
//
// Sliders: the style draws the groove, the part filled up to the handle and
// the handle, as it draws its own slider without tick marks, the handle where
// the control's own mapping puts it.

#include "platform/windowing/Windowing.h"

struct KitSliderFace {
    bool vertical = false;
    // False draws the slider disabled whatever the window's state.
    bool enabled = true;
    // The handle is held (a drag is on).
    bool pressed = false;
};

// The room the style's slider without marks takes across its travel, in
// units (the height of a horizontal slider).
int KitSliderThickness(bool vertical = false);

// Draws the slider over rect of the context, its handle centred at `centre`
// along the travel (the x of a horizontal slider, the y of a vertical one,
// in the context's units; the handle stops at the ends). The window lends its
// palette, enabled state and keyboard focus, as the style's own slider takes
// them from itself. A vertical slider has its minimum at the bottom.
void KitDrawSlider(HWND window, HDC dc, const RECT& rect, int centre, const KitSliderFace& face);

// The button that opens a pop-up slider, as the style draws a push button
// with a down arrow: its bevel (sunk while pressed) over rect, the arrow in
// the text colour of the window's state.
void KitDrawSliderButton(HWND window, HDC dc, const RECT& rect, bool pressed);

// A closed list of fixed choices, as the style draws its own: one piece,
// the arrow at its end, over rect; nothing inside. `field` receives the
// part the chosen item's text goes in. The window lends its palette.
void KitDrawDropList(HWND window, HDC dc, const RECT& rect, bool enabled, RECT* field);
