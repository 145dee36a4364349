#include "objects/2DBox.h"

#include <cmath>

namespace {

int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

} // namespace

void C2DBox::SetBorderWidth(int border)
{
    Border = border;
    BorderTwice = 2 * border;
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
    Width = Right - Left;
    Height = Bottom - Top;
}

void C2DBox::Set(int x, int y, int width, int height, int border)
{
    SetBorderWidth(border);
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

void C2DBox::Offset(int dx, int dy)
{
    Left += dx;
    Top += dy;
    Right = Left + Width;
    Bottom = Top + Height;
    LeftD += dx;
    TopD += dy;
    RightD = LeftD + WidthD;
    BottomD = TopD + HeightD;
}

void C2DBox::OffsetD(double dx, double dy)
{
    LeftD += dx;
    TopD += dy;
    RightD = LeftD + WidthD;
    BottomD = TopD + HeightD;
    RoundDoublesToIntegers();
}

void C2DBox::Grow(int dw, int dh)
{
    Width += dw;
    Height += dh;
    Right = Left + Width;
    Bottom = Top + Height;
    WidthD += dw;
    HeightD += dh;
    RightD = LeftD + WidthD;
    BottomD = TopD + HeightD;
}

void C2DBox::GrowD(double dw, double dh)
{
    WidthD += dw;
    HeightD += dh;
    RightD = LeftD + WidthD;
    BottomD = TopD + HeightD;
    RoundDoublesToIntegers();
}

void C2DBox::SetBorder(int border)
{
    const int d = border - Border;
    Left += d;
    Top += d;
    Right -= d;
    Bottom -= d;
    Width = Right - Left;
    Height = Bottom - Top;
    LeftD += d;
    TopD += d;
    RightD -= d;
    BottomD -= d;
    WidthD = RightD - LeftD;
    HeightD = BottomD - TopD;
    SetBorderWidth(border);
}
