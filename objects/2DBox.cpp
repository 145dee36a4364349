/*
 * Keeps a box's integer and double edges in step through moves, resizes and border changes.
 * Whole-pixel operations change both sets by the same amount, while fractional ones change the
 * doubles and then round all the integer edges from them again.
 */
#include "objects/2DBox.h"

#include <cmath>

namespace {

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A shift by whole pixels
// therefore never changes the rounded size.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// One set of edges: the left and top edges move, the sizes change, the right
// and bottom edges follow.
template <class T>
void MoveEdges(T& left, T& top, T& width, T& height, T& right, T& bottom, T dLeft, T dTop, T dWidth, T dHeight)
{
    left += dLeft;
    top += dTop;
    width += dWidth;
    height += dHeight;
    right = left + width;
    bottom = top + height;
}

// One set of edges moves inwards by d on every side; the sizes are the
// differences of the new edges.
template <class T>
void InsetEdges(T& left, T& top, T& right, T& bottom, T& width, T& height, T d)
{
    // A negative d moves the edges outwards.
    left += d;
    top += d;
    right -= d;
    bottom -= d;
    width = right - left;
    height = bottom - top;
}

} // namespace

void C2DBox::SetBorderWidth(int border)
{
    Border = border;
    BorderTwice = 2 * border;
}

void C2DBox::ChangeD(double dLeft, double dTop, double dWidth, double dHeight)
{
    MoveEdges(LeftD, TopD, WidthD, HeightD, RightD, BottomD, dLeft, dTop, dWidth, dHeight);
}

void C2DBox::Change(int dLeft, int dTop, int dWidth, int dHeight)
{
    MoveEdges(Left, Top, Width, Height, Right, Bottom, dLeft, dTop, dWidth, dHeight);
    ChangeD(dLeft, dTop, dWidth, dHeight);
}

void C2DBox::CopyIntegersToDoubles()
{
    LeftD = Left;
    TopD = Top;
    RightD = Right;
    BottomD = Bottom;
    WidthD = Width;
    HeightD = Height;
}

void C2DBox::RoundDoublesToIntegers()
{
    Left = RoundHalfUp(LeftD);
    Top = RoundHalfUp(TopD);
    Right = RoundHalfUp(RightD);
    Bottom = RoundHalfUp(BottomD);
    // Taken from the rounded edges, not from WidthD: edges 0.5 and 2.4 round to 1 and 2, so Width
    // is 1 although WidthD is 1.9.
    Width = Right - Left;
    Height = Bottom - Top;
}

void C2DBox::Set(int x, int y, int width, int height, int border)
{
    SetBorderWidth(border);
    // For x 10, width 100 and border 5, Left is 15, Width 90 and Right 105.
    Left = x + border;
    Top = y + border;
    Width = width - 2 * border;
    Height = height - 2 * border;
    Right = Left + Width;
    Bottom = Top + Height;
    CopyIntegersToDoubles();
}

void C2DBox::SetRect(const RECT& inner, int border)
{
    SetBorderWidth(border);
    Left = inner.left;
    Top = inner.top;
    Right = inner.right;
    Bottom = inner.bottom;
    Width = Right - Left;
    Height = Bottom - Top;
    CopyIntegersToDoubles();
}

void C2DBox::SetD(double left, double top, double right, double bottom, int border)
{
    SetBorderWidth(border);
    LeftD = left;
    TopD = top;
    RightD = right;
    BottomD = bottom;
    WidthD = right - left;
    HeightD = bottom - top;
    RoundDoublesToIntegers();
}

void C2DBox::Offset(int dx, int dy) { Change(dx, dy, 0, 0); }

void C2DBox::OffsetD(double dx, double dy)
{
    // Fractions add up in the doubles: from 0, two moves by 0.25 bring Left to 1.
    ChangeD(dx, dy, 0, 0);
    RoundDoublesToIntegers();
}

void C2DBox::Grow(int dw, int dh) { Change(0, 0, dw, dh); }

void C2DBox::GrowD(double dw, double dh)
{
    ChangeD(0, 0, dw, dh);
    RoundDoublesToIntegers();
}

void C2DBox::SetBorder(int border)
{
    // Needs the old Border, so SetBorderWidth comes last. From 5 to 8, each edge moves in by 3.
    const int d = border - Border;
    InsetEdges(Left, Top, Right, Bottom, Width, Height, d);
    InsetEdges(LeftD, TopD, RightD, BottomD, WidthD, HeightD, static_cast<double>(d));
    SetBorderWidth(border);
}
