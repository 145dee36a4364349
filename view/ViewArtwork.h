#pragma once
// The canvas view's own pictures: the key caps of the start page's hot-keys,
// the start page's capture and tray pictures and the two corner pointers of
// the export frame. They are drawn as shapes and text through the device
// context, so they are as sharp at a device pixel ratio of 2 as at 1; each
// keeps the size in units its place on the page was laid out for.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

class CDC;

// The pictures by the numbers the view names them by.
inline constexpr UINT IDB_KEYCAP = 137;
inline constexpr UINT IDB_KEYCAP_SHIFT = 138;
inline constexpr UINT IDB_KEYCAP_WINDOWS = 23328;
inline constexpr UINT IDB_KEYCAP_CTRL = 23329;
inline constexpr UINT IDB_KEYCAP_ALT = 23330;
inline constexpr UINT IDB_START_TRAY = 711;
inline constexpr UINT IDB_START_CAPTURE = 717;
// The export frame's corner pointers; their hot spot is the corner they mark.
inline constexpr UINT IDC_FRAME_TOP_LEFT = 21828;
inline constexpr UINT IDC_FRAME_BOTTOM_RIGHT = 21829;

// The size in units of a picture; empty for an unknown number.
CSize ViewArtworkSize(UINT id);
// Draws picture id with its top-left at (x, y) (a corner pointer: with its
// hot spot there). FALSE for an unknown number.
BOOL DrawViewArtwork(CDC* dc, int x, int y, UINT id);
