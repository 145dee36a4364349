// Rotating and flipping an object: the path turns inside its box, the box is
// refitted to the turned path, and the object re-renders at the new size.

#include "objects/DrawObject.h"
#include "platform/framework/Constants.h"
#include "raster/GenericFilter.h"
#include "raster/TwoPassData.h"
#include "raster/TwoPassScale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Brings a sum of angles into 0..359. The remainder in C++ keeps the sign of the dividend, so -90
// gives -90 and needs the 360 added to become 270.
int ReduceDegrees(int degrees)
{
    const int reduced = degrees % 360;
    return reduced < 0 ? reduced + 360 : reduced;
}

// Moves whole 32-bit pixels, so alpha travels with its colour. A vertical flip swaps rows from
// both ends and leaves the middle row of an odd height in place.
void MirrorPixels(CDIBSection& bitmap, BOOL vertical)
{
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    auto* pixels = reinterpret_cast<DWORD*>(bitmap.GetBits());
    if (vertical) {
        for (int y = 0; y < height / 2; ++y) {
            std::swap_ranges(pixels + size_t(y) * width, pixels + size_t(y + 1) * width,
                             pixels + size_t(height - 1 - y) * width);
        }
    } else {
        for (int y = 0; y < height; ++y) std::reverse(pixels + size_t(y) * width, pixels + size_t(y + 1) * width);
    }
}
}  // namespace

void CDrawObject::Rotate(int angle)
{
    Rotate(angle, Box.LeftD + Box.WidthD / 2, Box.TopD + Box.HeightD / 2);
}

void CDrawObject::Rotate(int angle, double pivotX, double pivotY)
{
    if (angle == 0) return;
    // Bitmaps count their turn in BitmapAngle instead, which RotateBitmapBox updates.
    if (!IsBitmap()) RotationAngle = ReduceDegrees(RotationAngle + angle);

    double x = Box.LeftD;
    double y = Box.TopD;
    double width = Box.WidthD;
    double height = Box.HeightD;
    if (IsBitmap() && !IsEnvelopeMode()) {
        RotateBitmapBox(x, y, width, height, pivotX, pivotY, angle);
        // The box is moved and grown by differences, so x, y, width and height must hold the
        // complete new box by now.
        Box.OffsetD(x - Box.LeftD, y - Box.TopD);
        Box.GrowD(width - Box.WidthD, height - Box.HeightD);
        RenderedImage.Create(GetOuterWidth(), GetOuterHeight());
        Render();
        return;
    }
    if (IsPolynomeText() || IsBitmap()) {
        Polynome.RotateEnvelope(x, y, width, height, pivotX, pivotY, angle);
    } else if (IsPolynome()) {
        Polynome.Rotate(x, y, width, height, pivotX, pivotY, angle);
    } else if (IsBezier()) {
        Bezier.Rotate(&x, &y, &width, &height, pivotX, pivotY, angle);
    } else {
        return;
    }
    Box.OffsetD(x - Box.LeftD, y - Box.TopD);
    Box.GrowD(width - Box.WidthD, height - Box.HeightD);
    SetSize(GetOuterWidth(), GetOuterHeight());
}

// Finds the box around the turned picture from its unturned size, the angle so far and the new
// turn. Starting from the old bounding box would make it grow with each turn: a 100 x 50 picture
// turned by 45 degrees needs about 106 x 106, and after another 45 it needs 50 x 100, not 150 x
// 150.
void CDrawObject::RotateBitmapBox(double& left, double& top, double& width, double& height, double pivotX,
                                  double pivotY, int angle)
{
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
    // Only at angle 0 does the box have the picture's own proportions; later it is a bounding box
    // and says nothing about the picture's size. A stretched picture is therefore resampled to the
    // box now, and Bitmap keeps the new pixels.
    if (BitmapAngle == 0 && !Bitmap.IsEmpty() && Box.Width > 0 && Box.Height > 0 &&
        (BitmapWidth != Box.Width || BitmapHeight != Box.Height)) {
        CDIBSection resized;
        resized.Create(Box.Width, Box.Height);
        C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(Bitmap.GetBits(), UINT(BitmapWidth),
                                                             UINT(BitmapHeight), resized.GetBits(),
                                                             UINT(Box.Width), UINT(Box.Height));
        Bitmap.Assign(resized);
        BitmapWidth = Box.Width;
        BitmapHeight = Box.Height;
    }
    const double a = BitmapAngle * kPi / 180;
    const double b = angle * kPi / 180;
    const double cx = Box.LeftD + Box.WidthD / 2;
    const double cy = Box.TopD + Box.HeightD / 2;
    const double hw = BitmapWidth / 2.0;
    const double hh = BitmapHeight / 2.0;
    const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const double dx = corners[i][0];
        const double dy = corners[i][1];
        // With y growing downward a positive angle turns counter-clockwise: at 90 degrees the
        // offset (10, 0) becomes (0, -10). The first turn is about the box centre, the second
        // about the pivot.
        const double x1 = cx + dx * std::cos(a) + dy * std::sin(a);
        const double y1 = cy - dx * std::sin(a) + dy * std::cos(a);
        const double x2 = pivotX + (x1 - pivotX) * std::cos(b) + (y1 - pivotY) * std::sin(b);
        const double y2 = pivotY - (x1 - pivotX) * std::sin(b) + (y1 - pivotY) * std::cos(b);
        if (i == 0 || x2 < minX) minX = x2;
        if (i == 0 || x2 > maxX) maxX = x2;
        if (i == 0 || y2 < minY) minY = y2;
        if (i == 0 || y2 > maxY) maxY = y2;
    }
    left = minX;
    top = minY;
    width = maxX - minX;
    height = maxY - minY;
    // Stored last, because the corners above need the old angle and the new turn separately.
    BitmapAngle = ReduceDegrees(BitmapAngle + angle);
}

void CDrawObject::Flip(BOOL vertical)
{
    if (IsBezier()) {
        Bezier.Mirror(vertical);
    } else if (IsPolynomeText()) {
        Polynome.MirrorEnvelope(vertical);
    } else if (IsPolynome()) {
        Polynome.Mirror(vertical);
    }
    // Runs whatever the path type, so an object with both an outline and a picture has both
    // mirrored. The box keeps its size, so rendering again is enough.
    if (!Bitmap.IsEmpty()) {
        MirrorPixels(Bitmap, vertical);
        BitmapWidth = Bitmap.GetWidth();
        BitmapHeight = Bitmap.GetHeight();
    }
    Render();
}
