#pragma once
// Pointers drawn from strokes and outlines at the scale asked for, so they
// stay sharp at a device pixel ratio of 2: black strokes with a white rim,
// readable over any picture. The capture overlay and the canvas view keep
// their pointers as tables of these.

#include "platform/framework/Rect.h"
#include "platform/framework/Types.h"

#include <vector>

struct CursorStroke {
    float x0, y0, x1, y1;
};

struct StrokeCursorShape {
    UINT id;
    CPoint hot;
    std::vector<CursorStroke> strokes;
    // A closed outline filled black (an arrow head, a bulb); may be empty.
    std::vector<CPoint> fill;
};

// The picture of a 32-unit shape at scale 1 to 4: B, G, R, A rows top-down,
// with its hot spot; false for another scale.
bool DrawStrokeCursor(const StrokeCursorShape& shape, int scale, std::vector<BYTE>& bgra, int& side, CPoint& hotSpot);
// Registers each shape under its id, with its picture at twice the size.
void RegisterStrokeCursors(const std::vector<StrokeCursorShape>& shapes);

// An arc as strokes, angles in degrees clockwise on the screen from the right.
void AddArc(std::vector<CursorStroke>& strokes, float cx, float cy, float r, float from, float to);
// A magnifying glass, its hot spot at the lens's centre; sign 1 puts a plus
// in the lens, -1 a minus, 0 nothing.
StrokeCursorShape Magnifier(UINT id, int sign);
