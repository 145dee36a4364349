#pragma once
// Draws a picture into a rectangle of logical units with the device's own
// pixels: on a screen of two pixels per unit a thumbnail that has the pixels
// fills the rectangle with twice as many, so it stays sharp; elsewhere it is
// resampled to the rectangle's size first, never left to a nearest-pixel
// stretch.

#include "platform/gdi/Gdi.h"

class CISImageEx;

void DrawPictureInUnits(CDC& dc, const CISImageEx& picture, const CRect& units);
// The same for top-down R, G, B rows without gaps.
void DrawRGBInUnits(CDC& dc, const BYTE* rgb, int width, int height, const CRect& units);
// The largest rectangle of the picture's shape in the box, no larger than
// the picture's own size, centred in the box.
CRect FitPictureInBox(int width, int height, const CRect& box);
