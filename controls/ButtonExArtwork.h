#pragma once
// The pictures of the text dialog's bitmap buttons, the program's own: a
// square face with a glyph (the size-reset cross, bold, italic and the three
// alignments), each as normal and pressed and the cross also disabled. Each
// is registered at 22 x 22 under its id and at twice the size under id +
// kButtonExSharp, for a screen of two pixels per unit.

#include "platform/framework/Types.h"

enum : UINT {
    IDB_RESET_SIZE_DISABLED = 324,
    IDB_RESET_SIZE_PRESSED = 325,
    IDB_RESET_SIZE = 326,
    IDB_BOLD_PRESSED = 313,
    IDB_BOLD = 314,
    IDB_ITALIC_PRESSED = 315,
    IDB_ITALIC = 316,
    IDB_ALIGN_RIGHT_PRESSED = 317,
    IDB_ALIGN_LEFT_PRESSED = 318,
    IDB_ALIGN_CENTER = 319,
    IDB_ALIGN_CENTER_PRESSED = 320,
    IDB_ALIGN_RIGHT = 321,
    IDB_ALIGN_LEFT = 322,
};

inline constexpr UINT kButtonExSharp = 0x10000;

// Registers them all once; later calls do nothing.
void RegisterButtonExArtwork();
