// Drawing an object onto a device context: its drop or glow image, the object
// blended by its mixing mode, the lenses that show the canvas beneath them,
// and the marker of an animated object whose frame file was not found.

#include "objects/CurveMath.h"
#include "objects/DrawObject.h"

#include "platform/framework/Constants.h"
#include "platform/gdi/Gdi.h"

#include <cmath>
#include <vector>

namespace {
// A border lens with its lens shadow gets a small fixed drop image.
constexpr int kLensShadowDistance = 5;
constexpr int kLensShadowAngle = 45;
// A sun shadow falls this much lower than its angle and distance say.
constexpr int kSunShadowDrop = 5;

bool DrawsDropImage(int dropType)
{
    return dropType >= EFF_NORMALDROP && dropType <= EFF_DROPGRAD && dropType != EFF_CUTOUT;
}

bool IsBorderLens(int dropType)
{
    return dropType == EFF_BORDERLENS || dropType == EFF_BORDERLENSREV;
}

double FlareFactor(int opacity)
{
    return opacity / 255.0;
}
} // namespace

int CDrawObject::Draw(CDC* dc, int noEffects, int canvasWidth, int canvasHeight, COLORREF canvasColor, int dx,
                      int dy, const CDIBSection* instead, CDIBSection* canvasImage)
{
    if (Hidden || !dc) return 0;
    if (instead) return DrawImageInstead(dc, dx, dy, instead);

    const CRect outer = GetOuterRect();
    const int x = outer.left + dx;
    const int y = outer.top + dy;

    if (!IsBorderLens(DropType)) LensEnvironment = 0;
    CPoint shift;
    if (GetDropShift(false, &shift))
        DropImage.DrawBlended(dc, x + shift.x - DropImageMargin, y + shift.y - DropImageMargin, MODE_NORMAL);

    if (noEffects && (DropType == EFF_LENSFLARE || DropType == EFF_XRAY)) Bitmap.MakeEmpty();

    int result = 0;
    if (DropType == EFF_XRAY) {
        if (!noEffects) RenderedImage.DrawBlended(dc, x, y, MixingMode);
    } else if (DropType >= EFF_MAGNIF && !noEffects && LensEnvironment == 0) {
        result = DrawLens(dc, x, y, canvasWidth, canvasHeight, canvasColor, canvasImage);
    } else {
        RenderedImage.DrawBlended(dc, x, y, MixingMode);
    }

    if (MissingFile) {
        CRect frame(x, y, x + outer.Width(), y + outer.Height());
        dc->Draw3dRect(&frame, RGB(0, 0, 0), RGB(0, 0, 0));
        const int saved = dc->SaveDC();
        dc->SelectStockObject(BLACK_PEN);
        dc->MoveTo(frame.left, frame.top);
        dc->LineTo(frame.right, frame.bottom);
        dc->MoveTo(frame.right, frame.top);
        dc->LineTo(frame.left, frame.bottom);
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(RGB(255, 255, 255));
        dc->SetBkMode(OPAQUE);
        dc->DrawText(CString(_T("Missing File: ")) + MissingFilePath, &frame, DT_WORDBREAK);
        dc->RestoreDC(saved);
    }
    return result;
}

bool CDrawObject::GetDropShift(bool scaled, CPoint* shift) const
{
    const bool lensShadow = IsBorderLens(DropType) && LensShadow > 0;
    if (!DrawsDropImage(DropType) && !lensShadow) return false;
    const double a = (lensShadow ? kLensShadowAngle : DropAngle) * kObjectAnglePi / 180.0;
    const double distance = double(scaled ? RenderScale : 1) * (lensShadow ? kLensShadowDistance : DropOffset);
    int ox = TruncToInt(std::cos(a) * distance);
    int oy = TruncToInt(std::sin(a) * distance);
    if (DropType == EFF_INSETCUTOUT) ox = oy = 0;
    if (DropType == EFF_SUNSHADOW) oy += kSunShadowDrop;
    *shift = CPoint(ox, oy);
    return true;
}

int CDrawObject::DrawImageInstead(CDC* dc, int dx, int dy, const CDIBSection* image)
{
    if (!image) return 0;
    if (DropType == EFF_LENSFLARE) {
        Bitmap.DrawScreenBlended(dc, dx, dy, FlareFactor(GlobalOpacity));
    } else {
        const CRect outer = GetOuterRect();
        image->DrawBlended(dc, outer.left + dx, outer.top + dy, MixingMode);
    }
    return 1;
}

int CDrawObject::DrawLens(CDC* dc, int x, int y, int canvasWidth, int canvasHeight, COLORREF canvasColor,
                          CDIBSection* canvasImage)
{
    if (DropType == EFF_LENSFLARE) {
        const int rebuilt = RenderLensFlare(canvasWidth, canvasHeight);
        Bitmap.DrawScreenBlended(dc, 0, 0, FlareFactor(GlobalOpacity));
        return rebuilt;
    }
    if (RenderedImage.IsEmpty()) return 0;
    const int w = RenderedImage.GetWidth();
    const int h = RenderedImage.GetHeight();
    CDIBSection temporary;
    CDIBSection& view = canvasImage ? *canvasImage : temporary;
    view.CaptureFromDC(dc, x, y, w, h);
    if (view.IsEmpty()) return 0;

    // The minifier gathers from beyond its own area, so it sees the whole
    // canvas; the store keeps the bottom row first.
    CDIBSection wholeCanvas;
    const CDIBSection* source = &view;
    int sourceX = 0;
    int sourceY = 0;
    if (DropType == EFF_MINIFYING) {
        wholeCanvas.CaptureFromDC(dc, 0, 0, canvasWidth, canvasHeight);
        if (wholeCanvas.IsEmpty()) return 0;
        source = &wholeCanvas;
        sourceX = x;
        sourceY = canvasHeight - h - y;
    }
    // The lens is drawn into the view, so it reads from its own copy.
    const std::vector<BYTE> pixels(source->GetBits(), source->GetBits() + source->ByteCount());
    CompositeOnto(view, pixels.data(), source->GetWidth(), source->GetHeight(), sourceX, sourceY, x, y, canvasWidth,
                  canvasHeight, canvasColor, 0, 0, 0);
    view.DrawBlended(dc, x, y, MixingMode);
    return 0;
}
