#pragma once
// The pictures and pointers of the Options pane and the controls it uses,
// drawn from the program's own icons: the bitmaps of the preset and save
// buttons and of the effect pictures (magenta where they are clear; each also
// at twice the size under its id + 0x10000), the two pictures behind the
// embedded slider, and the colour strip's two pointers.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

#include <vector>

enum : UINT {
    IDB_SAVE_NOW = 143,
    IDB_ADD_PRESET = 704,
    IDB_REMOVE_PRESET = 23331,
    IDB_EFFECT_BORDER = 712,
    IDB_EFFECT_SHADOW = 23332,
    IDB_EFFECT_FRAME = 23333,
    IDB_EFFECT_BUTTONIZE = 23334,
    IDB_EFFECT_FEATHER = 23335,
    IDB_EFFECT_AUTOCROP = 23336,
    IDB_SLIDER_BACK_SHARP = 710,
    IDB_SLIDER_BACK_SOFT = 266,
    IDC_SWATCH_POINTER = 21800,
    IDC_FIELD_POINTER = 135,
};

// The id under which a bitmap's picture at twice the size is kept.
inline constexpr UINT kSharpBitmapId = 0x10000;

// Registers them all the first time; later calls find them there.
void RegisterOptionsArtwork();

// The picture of pointer 21800 or 135 at scale 1 or 2 (BGRA rows top-down,
// side x side) with its hot spot; false for another id.
bool OptionsPointerPicture(UINT id, int scale, std::vector<BYTE>& bgra, int& side, CPoint& hotSpot);
