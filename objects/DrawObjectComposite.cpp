// Lens and environment objects against the canvas under them: the effect of
// DropType is computed into a copy of the rendered image, then the picture
// layer and the bevel are applied over it again, kept to the object's own
// coverage.

#include "objects/DrawObject.h"

#include "objects/CanvasLens.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/WorkerPool.h"

#include <cstring>

namespace {
using Effect = void (*)(const CLensTarget&, const CLensCanvas&, const CLensSettings&);

struct CanvasEffect {
    int kind;
    Effect run;
    bool clearsEnvironment;  // computed live every time, never kept from the render
};

const CanvasEffect kCanvasEffects[] = {
    {EFF_MAGNIF, CompositeLens, false},      {EFF_MAGNIFCON, CompositeLens, false},
    {EFF_MAGNIFREV, CompositeLens, false},   {EFF_RIPPLE, CompositeRipple, false},
    {EFF_MINIFYING, CompositeLens, false},   {EFF_SPECIALLENS, CompositeLens, false},
    {EFF_BORDERLENS, CompositeLens, false},  {EFF_BORDERLENSREV, CompositeLens, false},
    {EFF_DEFOCUS, CompositeDefocus, true},   {EFF_HAZE, CompositeHaze, true},
};

const CanvasEffect* FindCanvasEffect(int kind)
{
    for (const CanvasEffect& e : kCanvasEffects)
        if (e.kind == kind) return &e;
    return nullptr;
}

VsPixelBuffer CopyOf(const CDIBSection& image)
{
    VsPixelBuffer copy(image.ByteCount());
    if (!copy) AfxThrowMemoryException();
    std::memcpy(copy.Data(), image.GetBits(), image.ByteCount());
    return copy;
}
} // namespace

void CDrawObject::MixByAlpha(BYTE* destination, const BYTE* alphaSource, const BYTE* other, int width, int height)
{
    if (!destination || !alphaSource || !other || width < 1 || height < 1) return;
    const size_t stride = size_t(width) * 4;
    CWorkerPool::Shared().ForBands(size_t(height), CWorkerPool::RowsPerBand(stride), [&](size_t first, size_t last) {
        for (size_t i = first * stride; i < last * stride; i += 4) {
            const int a = alphaSource[i + 3];
            if (a == 255) continue;
            BYTE* d = destination + i;
            const BYTE* o = other + i;
            if (a == 0) {
                d[0] = o[0];
                d[1] = o[1];
                d[2] = o[2];
                continue;
            }
            for (int c = 0; c < 3; ++c) d[c] = BYTE((o[c] * (255 - a) + d[c] * a) >> 8);
            d[3] = BYTE(a);
        }
    });
}

void CDrawObject::CompositeOnto(CDIBSection& output, const BYTE* canvas, int cw, int ch, int sampleX, int sampleY,
                                int positionX, int positionY, int boundsWidth, int boundsHeight, COLORREF fill,
                                int unbounded, int skipTail, int canvasAlpha)
{
    const int W = RenderedImage.GetWidth(), H = RenderedImage.GetHeight();
    if (RenderedImage.IsEmpty() || output.IsEmpty() || output.GetWidth() != W || output.GetHeight() != H) return;

    VsPixelBuffer alphaPlane;
    if (const CanvasEffect* effect = FindCanvasEffect(DropType)) {
        alphaPlane = VsPixelBuffer(size_t(W) * size_t(H));
        if (!alphaPlane) AfxThrowMemoryException();
        CLensCanvas view;
        view.pixels = canvas;
        view.width = cw;
        view.height = ch;
        view.offsetX = sampleX;
        view.offsetY = sampleY;
        view.fill = fill;
        view.useAlpha = canvasAlpha != 0;
        view.bounded = unbounded == 0;
        view.positionX = positionX;
        view.positionY = positionY;
        view.boundsWidth = boundsWidth;
        view.boundsHeight = boundsHeight;
        const CLensSettings settings{DropType, DropOffset, DropWidthD, DropAngle, DropIntensity, RenderScale};
        effect->run({RenderedImage.GetBits(), output.GetBits(), W, H, alphaPlane.Data()}, view, settings);
        if (effect->clearsEnvironment) LensEnvironment = 0;
    } else {
        // No effect of its own: the object shows as rendered (drawing hands
        // in the picture under the object, the document a copy already).
        std::memcpy(output.GetBits(), RenderedImage.GetBits(), RenderedImage.ByteCount());
    }
    if (skipTail) return;

    // The picture layer and the bevel again over the effect, each kept to
    // the object's own coverage: restored where the object is transparent,
    // mixed by its alpha where it is partly.
    if (!IsBitmap() && HasBitmap()) {
        const VsPixelBuffer before = CopyOf(output);
        MapBitmapLayer(alphaPlane.Data(), output, 0, nullptr);
        MixByAlpha(output.GetBits(), RenderedImage.GetBits(), before.Data(), W, H);
    }
    if (BevelType > 0 && alphaPlane && BevelType != BEVEL_FEATHER) {
        const VsPixelBuffer before = CopyOf(output);
        if (BevelType != BEVEL_EXTRUDE && BevelType != BEVEL_EXTRUDEBAR) ApplyBevel(alphaPlane.Data(), output);
        MixByAlpha(output.GetBits(), RenderedImage.GetBits(), before.Data(), W, H);
    }
}
