// Fitting an object's bitmap to its box: rescaling, resizing the paint
// layer, baking the rotation into the pixels, panning, cropping (for good,
// or to another object), the transformation resets and envelope editing,
// and baking a rendered look into the bitmap.

#include "objects/BitmapFit.h"
#include "objects/DrawObject.h"

#include "platform/framework/MessageBox.h"

#include <cmath>
#include <cstdint>

namespace {
// The picture resampled (two-pass bilinear) to width x height; false when
// the turn by angle gave nothing.
bool Refit(CDIBSection& bitmap, int width, int height, int angle)
{
    CDIBSection fitted;
    fitted.Create(width, height);
    // The result goes into a second section because the source is still being read. When the fit
    // fails, bitmap keeps its old pixels and size.
    if (!FitBitmap(bitmap.GetBits(), bitmap.GetWidth(), bitmap.GetHeight(), angle, fitted.GetBits(), width, height))
        return false;
    bitmap.Swap(fitted);
    return true;
}

// The crop holds left, top, right and bottom as fractions of the bitmap. Exact comparison works
// after a reset because MakeCropPermanent writes exactly 0 and 1.
bool IsFullCrop(const double (&crop)[4]) { return crop[0] == 0 && crop[1] == 0 && crop[2] == 1 && crop[3] == 1; }
} // namespace

// With exact set, any difference in size leads to a refit. Otherwise the bitmap is refitted only
// when at least one side exceeds the target.
void CDrawObject::RescaleBitmap(int exact)
{
    if (!IsBitmap() || IsPackage() || Bitmap.IsEmpty()) return;
    const int bw = Bitmap.GetWidth(), bh = Bitmap.GetHeight();
    const int tw = GetOuterWidth();
    // With an angle set, the height follows the bitmap's own proportions instead of the box: a 400
    // x 200 bitmap at outer width 100 gets 100 * 200 / 400 = 50 rows.
    const int th = BitmapAngle == 0 ? GetOuterHeight() : int(std::trunc(double(tw) * bh / bw));
    if (tw < 1 || th < 1) return;
    if (exact && bw == tw && bh == th) return;
    if (!exact && bw <= tw && bh <= th) return;
    // The angle passed is 0 because BitmapAngle stays set; turning the pixels here as well would
    // apply it twice.
    Refit(Bitmap, tw, th, 0);
    BitmapWidth = tw;
    BitmapHeight = th;
    Render();
}

void CDrawObject::ResizeBitmapLayerToObject()
{
    if (Bitmap.IsEmpty() || BitmapAngle != 0 || IsPackage()) return;
    const int w = GetOuterWidth(), h = GetOuterHeight();
    if (w < 1 || h < 1) return;
    if (Bitmap.GetWidth() != w || Bitmap.GetHeight() != h) Refit(Bitmap, w, h, 0);
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
    // The mask takes the same size as the bitmap, so the two keep matching pixel for pixel.
    if (!TranspMaskImage.IsEmpty()) Refit(TranspMaskImage, w, h, 0);
}

void CDrawObject::ApplyBitmapRotation()
{
    if (Bitmap.IsEmpty() || BitmapAngle == 0 || IsPackage()) return;
    const int w = GetOuterWidth(), h = GetOuterHeight();
    if (w < 1 || h < 1) return;
    // The turned corners take the first pixel's colour, fully transparent.
    if (!Refit(Bitmap, w, h, BitmapAngle)) return;
    // Cleared only after the refit has succeeded, so a failed turn leaves both the pixels and the
    // angle as they were.
    BitmapAngle = 0;
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
}

void CDrawObject::PanBitmap(int dx, int dy)
{
    const int w = GetOuterWidth(), h = GetOuterHeight();
    if (Bitmap.IsEmpty() || w < 1 || h < 1) return;
    // Offsets are stored as fractions of the outer size, but the step is added in whole pixels: at
    // width 200, offset 0.25 is 50 pixels, and dx 10 makes it 60 / 200 = 0.3.
    BitmapOffsetX = (std::trunc(w * BitmapOffsetX) + dx) / w;
    BitmapOffsetY = (std::trunc(h * BitmapOffsetY) + dy) / h;
}

void CDrawObject::MakeCropPermanent()
{
    if (!IsBitmap() || BitmapWidth < 1 || Bitmap.IsEmpty() || IsFullCrop(BitmapCrop)) return;
    const int W = Bitmap.GetWidth(), H = Bitmap.GetHeight();
    const int l = int(std::trunc(W * BitmapCrop[0]));
    const int t = int(std::trunc(H * BitmapCrop[1]));
    const int r = int(std::trunc(W * BitmapCrop[2]));
    const int b = int(std::trunc(H * BitmapCrop[3]));
    // The crop is reset before the size check, so one that spans less than a pixel is dropped and
    // the bitmap stays whole.
    BitmapCrop[0] = BitmapCrop[1] = 0;
    BitmapCrop[2] = BitmapCrop[3] = 1;
    if (b - t < 1 || r - l < 1) return;
    // Box units per bitmap pixel, taken from the width and used for both axes. A box 100 wide over
    // 200 pixels gives 0.5, so cutting 50 pixels off the left moves the box by 25.
    const double s = double(Box.Width) / W;
    CRect part(l, t, r, b);
    CDIBSection cut;
    cut.CopyRectFrom(&Bitmap, &part);
    if (cut.IsEmpty()) return;
    Bitmap.Swap(cut);
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
    const CRect outer = GetOuterRect();
    Box.Set(int(std::trunc(double(outer.left) + l * s)), int(std::trunc(double(outer.top) + t * s)),
            int(std::trunc(BitmapWidth * s)), int(std::trunc(BitmapHeight * s)), GetOutlineMargin());
    BevelType = 0;
    BitmapAngle = 0;
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::CropBitmapToObject(const CDrawObject* other)
{
    if (!other || other == this || !IsBitmap() || Bitmap.IsEmpty()) return;
    // Sizes must match one to one, since canvas distances are used below directly as bitmap
    // pixels.
    if (Bitmap.GetWidth() != GetOuterWidth() || Bitmap.GetHeight() != GetOuterHeight()) return;
    const CRect outer = GetOuterRect();
    const CRect path = other->GetPathRect();
    CRect overlap;
    if (!overlap.IntersectRect(&path, &outer)) {
        AfxMessageBox(_T("The Bitmap and the Object doesn't overlap.\n(The result would be fully transparent)"));
        return;
    }
    CRect part = overlap;
    // From canvas to bitmap coordinates: with outer.left at 100, an overlap starting at 130 begins
    // at bitmap column 30.
    part.OffsetRect(-outer.left, -outer.top);
    if (part.left < 0 || part.top < 0 || part.right > Bitmap.GetWidth() || part.bottom > Bitmap.GetHeight()) {
        AfxMessageBox(_T("Error croping rectangle"));
        return;
    }
    CDIBSection cut;
    cut.CopyRectFrom(&Bitmap, &part);
    if (cut.IsEmpty()) return;
    Bitmap.Swap(cut);
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
    // The box moves by as much as was cut off at the left and top, so the remaining pixels keep
    // their place on the canvas.
    Box.Offset(overlap.left - outer.left, overlap.top - outer.top);
    SetSize(part.Width(), part.Height());
    MaskBitmapWithObject(other, 0);
}

namespace {
// Angle and envelope off, the box and the rendered image back at the
// bitmap's own size.
void ResetToBitmapSize(CDrawObject& o)
{
    o.BitmapAngle = 0;
    o.Polynome.ResetEnvelope();
    if (o.Bitmap.IsEmpty()) return;
    o.BitmapWidth = o.Bitmap.GetWidth();
    o.BitmapHeight = o.Bitmap.GetHeight();
    o.RenderedImage.Create(o.BitmapWidth, o.BitmapHeight);
    // Grow receives the difference, not the new size: a bitmap 200 wide in an outer width of 120
    // passes 80, and a smaller bitmap passes a negative number.
    o.Box.Grow(o.BitmapWidth - o.GetOuterWidth(), o.BitmapHeight - o.GetOuterHeight());
}
} // namespace

void CDrawObject::ResetBitmapTransformation()
{
    if (!IsBitmap()) return;
    ResetToBitmapSize(*this);
    ResetPerspective();
    Render();
}

void CDrawObject::ResetBitmapEnvelope()
{
    if (!IsBitmap() || IsPackage()) return;
    // This makes the whole bitmap opaque, so transparency stored in its own alpha is given up too.
    // Perspective is kept, unlike in ResetBitmapTransformation.
    Bitmap.FillAlpha(255);
    ResetToBitmapSize(*this);
    Render();
}

void CDrawObject::EnableBitmapEnvelope()
{
    if (!IsBitmap()) return;
    if (AfxMessageBox(_T("This will set the Envelope editing on this bitmap object.\nIf you decide to go back to normal "
                         "editing use Reset Transformation.\nContinue?"),
                      MB_OKCANCEL) != IDOK)
        return;
    // Angle and perspective are discarded here, hence the question first; envelope editing then
    // starts from the bitmap's own size.
    ResetBitmapTransformation();
    Polynome.ResetEnvelope();
    Polynome.envelopeOn = 1;
    RefitEnvelopeBox();
    SetSize(GetOuterWidth(), GetOuterHeight());
}

void CDrawObject::BakeToBitmap(const CDIBSection& image)
{
    // Brings RenderedImage up to date before its size is compared with the image.
    Render();
    if (image.IsEmpty() || RenderedImage.GetWidth() != image.GetWidth() ||
        RenderedImage.GetHeight() != image.GetHeight()) {
        AfxMessageBox(_T("Can't convert to the bitmap.\nDifferent Texture and bitmap size."));
        return;
    }
    // The pixels are copied before the closing Render, which would redraw them if the caller
    // passed RenderedImage itself.
    Bitmap.Assign(image);
    BitmapWidth = Bitmap.GetWidth();
    BitmapHeight = Bitmap.GetHeight();
    // What the bitmap now shows would otherwise apply twice.
    DropType = 0;
    BevelType = 0;
    BitmapAngle = 0;
    Transparency = 0;
    TextureTransp = 0;
    Grain = 0;
    FB = 0;
    Polynome.envelopeOn = 0;
    Bump3D = 0;
    sTextureName.Empty();
    TranspType.Empty();
    Render();
}
