#pragma once
// The font pictures of the text dialog, the program's own: the character-map
// button's picture (bitmap 173, 20 x 20) and the font combo's kind marks
// (bitmap 357: two 15 x 13 pictures, a printer font's and a TrueType
// font's). Magenta is see-through. Each is registered at its size and at
// twice the size under id | 0x10000 for a screen of two pixels per unit.

#include "platform/framework/Types.h"

enum : UINT {
    IDB_CHARACTER_MAP = 173,
    IDB_FONT_KIND_MARKS = 357,
};

// Registers them all once; later calls do nothing.
void RegisterFontArtwork();
