#pragma once
// The box of a drawing object on the canvas. The inner box is kept twice: as
// doubles, which carry the exact position through repeated fractional moves
// and resizes, and as rounded integers, which drawing, hit-testing and
// rendering read. The inner box grown by Border on every side is the outer
// box, the area of the object's rendered image.
//
// Invariants after every operation:
//   RightD = LeftD + WidthD, BottomD = TopD + HeightD;
//   Right = Left + Width, Bottom = Top + Height;
//   when the doubles are the source, each integer edge is the double edge
//   rounded half up, and Width/Height are differences of the rounded edges.

#include "platform/framework/Types.h"

class C2DBox {
public:
    C2DBox() = default;
    virtual ~C2DBox() = default;

    // Takes the OUTER box; the inner box is inset by the border.
    void Set(int x, int y, int width, int height, int border);
    // Takes the INNER box as (left, top, right, bottom).
    void SetRect(const RECT& inner, int border);
    // Takes the inner box as doubles; the integer edges are rounded from them.
    void SetD(double left, double top, double right, double bottom, int border);

    void Offset(int dx, int dy);
    void OffsetD(double dx, double dy);
    // Resize with the left and top edges fixed.
    void Grow(int dw, int dh);
    void GrowD(double dw, double dh);
    // Changes the border and keeps the outer edges where they are.
    void SetBorder(int border);

    int Border = 0;
    int BorderTwice = 0;
    double BottomD = 0;
    double HeightD = 0;
    double LeftD = 0;
    double RightD = 0;
    double TopD = 0;
    double WidthD = 0;
    int Bottom = 0;
    int Height = 0;
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Width = 0;

private:
    void SetBorderWidth(int border);
    // Moves the left/top edges and changes the sizes by whole pixels in both
    // sets (Change) or in the doubles only (ChangeD); right and bottom follow.
    void Change(int dLeft, int dTop, int dWidth, int dHeight);
    void ChangeD(double dLeft, double dTop, double dWidth, double dHeight);
    void CopyIntegersToDoubles();
    void RoundDoublesToIntegers();
};
