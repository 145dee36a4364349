// The render pipeline's own stages: the frame around the fill and effect
// stages (clock, mask and image, the early ends of modes 1 and 2, opacity,
// crop, timing) and the small steps that need no Part of their own.

#include "engine/imaging/GaussianRecBlur.h"
#include "objects/DrawObject.h"
#include "objects/ObjectServices.h"
#include "objects/RenderPipeline.h"
#include "objects/RenderStages.h"
#include "objects/TextureGenerator.h"
#include "objects/TextureLookup.h"
#include "objects/TextureServices.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Time.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Renders slower than this show the wait cursor the next time.
constexpr double kWaitCursorMs = 200.0;
// A live render slower than this stops further live renders of the object.
constexpr DWORD kLiveRenderMs = 16;
constexpr int kSurfaceLibrary = 5;
constexpr COLORREF kBumpGrey = RGB(128, 128, 128);

CDIBSection& Image(CRenderPass& pass) { return pass.object.RenderedImage; }

// A buffer of bytes or the framework's memory exception.
VsPixelBuffer Plane(size_t bytes)
{
    // A size of 0 asks for one byte, so a null buffer after this line stands for a failed
    // allocation and not for an empty request.
    VsPixelBuffer plane(bytes ? bytes : 1);
    if (!plane) AfxThrowMemoryException();
    return plane;
}

// Scales every fourth byte (the alpha) by factor, truncating: each of the
// 256 alphas is scaled once, and the pixels look theirs up.
void ScaleAlpha(CDIBSection& image, double factor)
{
    // Empty images pass through untouched, which lets RenderOpacity hand over DropImage without
    // looking at it first.
    if (image.IsEmpty()) return;
    BYTE scaled[256];
    // With opacity 128 the factor is 128 / 255, so alpha 200 becomes 100.39 and is stored as 100.
    // The max keeps a negative opacity from reaching the BYTE cast, where it would wrap to a high
    // alpha.
    for (int a = 0; a < 256; ++a) scaled[a] = BYTE(std::max(0.0, a * factor));
    BYTE* p = image.GetBits();
    const size_t n = size_t(image.GetWidth()) * size_t(image.GetHeight());
    for (size_t i = 0; i < n; ++i, p += 4) p[3] = scaled[p[3]];
}
} // namespace

CRenderPass::CRenderPass(CDrawObject& o, int renderMode, CRenderProgress* target, int isLive)
    : object(o), mode(renderMode), progress(target), live(isLive)
{
}

// Defined here, where CWaitCursor is a complete type, because a unique_ptr needs the full type to
// delete what it holds.
CRenderPass::~CRenderPass() = default;

// The clock is read before the wait cursor is made, so the time RenderTiming measures covers the
// cursor as well.
void RenderStart(CRenderPass& pass)
{
    pass.startTick = GetTickCount();
    if (RenderShowsWaitCursor(pass.object, pass.live)) pass.waitCursor = std::make_unique<CWaitCursor>();
}

// The cost of the coming render is unknown, so the choice rests on the time RenderTiming stored
// for the previous one. A live render goes without the cursor however slow that one was.
bool RenderShowsWaitCursor(const CDrawObject& object, int live) { return object.LastRenderTime > kWaitCursorMs && !live; }

void RenderAllocate(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    pass.width = o.GetOuterWidth();
    pass.height = o.GetOuterHeight();
    // Marks the pass as finished before anything is allocated. The object's image keeps whatever
    // it held, and the mask is never made.
    if (pass.width < 1 || pass.height < 1) {
        pass.finished = true;
        return;
    }
    pass.mask = Plane(size_t(pass.width) * size_t(pass.height));
    // The mask starts as full cover. An object for which RenderBuildMask picks no builder keeps
    // this, and so renders as a full rectangle.
    std::memset(pass.Mask(), 255, size_t(pass.width) * size_t(pass.height));
    // An image that already has the right size is kept together with its old pixels, so a fill has
    // to write every pixel it wants changed.
    CDIBSection& image = o.RenderedImage;
    if (image.IsEmpty() || image.GetWidth() != pass.width || image.GetHeight() != pass.height)
        image.Create(pass.width, pass.height);
}

// Clears the number on the object itself and not on the pass, so it stays cleared after this
// render.
void RenderSwatchTest(CRenderPass& pass) { pass.object.GeneratedTexture = 0; }

// The first match wins: a ball bevel takes the ball mask even when the object is also a Bézier or
// a polynome. When nothing matches, the mask from RenderAllocate stays as it is.
void RenderBuildMask(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    BYTE* mask = pass.Mask();
    int made = 0;
    if (o.BevelType == BEVEL_3DBALL)
        made = o.BuildBallMask(mask);
    else if (o.IsBezier())
        made = o.BuildBezierMask(mask);
    else if (o.IsPolynome())
        made = o.IsCompoundPath() ? o.BuildSubpathMask(mask) : o.BuildPathMask(mask);
    // Keeps the builder's return value on the object, or 0 when no builder ran.
    o.Transparency = made;
}

void RenderFillColour(CRenderPass& pass) { Image(pass).FillColor(pass.object.FillColor); }

void RenderGeneratedTexture(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    // Stored numbers count from 1; a damaged record's INT_MIN must not wrap.
    const int pattern = o.GeneratedTexture > 0 ? o.GeneratedTexture - 1 : -1;
    // A stored 3 asks for pattern 2, while 0 and negative numbers ask for -1. If the generator
    // returns false, the plain fill colour is used, so a reused image does not show the pixels of
    // an earlier render.
    if (!GenerateProceduralTexture(Image(pass).GetBits(), pass.width, pass.height, pattern, o.GeneratedTextureParams))
        Image(pass).FillColor(o.FillColor);
}

void RenderColourSwatch(CRenderPass& pass) { pass.object.FillColorSwatch(pass.Mask(), pass.width, pass.height); }

void RenderBumpGrey(CRenderPass& pass) { Image(pass).FillColor(kBumpGrey); }

void RenderMultiGradient(CRenderPass& pass) { pass.object.Gradient.Apply(Image(pass).GetBits(), pass.width, pass.height); }

void RenderFeather(CRenderPass& pass) { pass.object.ApplyFeather(pass.Mask()); }

// Writes the mask into the alpha itself, which RenderTransparency does for a render that runs on,
// so the image already has its shape when the pass is marked finished.
void RenderEndEarly(CRenderPass& pass)
{
    Image(pass).SetAlphaFromMask(pass.Mask());
    pass.finished = true;
}

void RenderPainterlySwitch(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    // Polynome text needs bit 0 of NPRTextOn besides UsesNPR; other objects need UsesNPR alone.
    // RenderBitmapLayerStep relies on this result, so the switch has to run before it.
    pass.painterly = o.UsesNPR() && (!o.IsPolynomeText() || (o.NPRTextOn & 1) != 0);
    if (!pass.painterly) o.SetNPRJitterTable(nullptr);
}

void RenderPainterlyMasks(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    const size_t bytes = size_t(pass.width) * size_t(pass.height);
    // The range test rests on the numeric order of the EFF_ constants: a constant added between
    // these two would get a shadow mask too.
    if (o.DropType >= EFF_NORMALDROP && o.DropType <= EFF_DROPGRAD) {
        pass.shadowMask = Plane(bytes);
        // The copy is taken before the object's own mask is shaken or blurred below, so those
        // changes do not reach the shadow's shape.
        std::memcpy(pass.shadowMask.Data(), pass.Mask(), bytes);
        pass.hasShadowMask = true;
        if (o.NPRShakeShadow) RenderShakeMask(pass, pass.shadowMask.Data());
    }
    if (o.NPRShakeTexture && o.PaintLayerOn == 0) RenderShakeMask(pass, pass.Mask());
    // Values of 1 and below mean no blur; from 2 up the value is used directly as the radius in
    // both directions.
    if (o.NPRBlurTexture > 1) {
        const unsigned radius = unsigned(o.NPRBlurTexture);
        CGaussianRecBlur().StackBlur(pass.Mask(), unsigned(pass.width), unsigned(pass.height), radius, radius);
    }
}

void RenderBitmapLayerStep(CRenderPass& pass)
{
    if (pass.painterly && pass.object.PaintLayerOn) RenderPainterlyFill(pass);
    RenderBitmapLayer(pass);
}

void RenderPaintLayerSharpen(CRenderPass& pass)
{
    const CDrawObject& o = pass.object;
    // The two strengths are independent, and when both are set the detail pass works on the
    // already sharpened image.
    if (o.PaintLayerSharpen > 0) Image(pass).Sharpen(o.PaintLayerSharpen);
    if (o.PaintLayerDetail > 0) Image(pass).SharpenDetail(o.PaintLayerDetail);
}

// There are three ways to the final alpha. Without transparency the mask is copied in, except for
// EFF_XRAY, whose alpha is left as the earlier stages made it. With TTLayerTransp the profile goes
// into the alpha, and that stage receives the mask itself. Otherwise the profile changes the
// colours and the mask is copied in afterwards.
void RenderTransparency(CRenderPass& pass)
{
    const CDrawObject& o = pass.object;
    if (o.TransparencyValue <= 0) {
        if (o.DropType != EFF_XRAY) Image(pass).SetAlphaFromMask(pass.Mask());
    } else if (o.TTLayerTransp) {
        RenderTransparencyAlpha(pass);
    } else {
        RenderTransparencyWash(pass);
        Image(pass).SetAlphaFromMask(pass.Mask());
    }
}

void RenderSurfaceLookup(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    // The placeholder name is emptied on the object before the strength is tested, so it goes away
    // even when no surface is looked up.
    if (o.SurfaceFile == _T("None.jpg")) o.SurfaceFile.Empty();
    if (o.SurfaceStrength < 1 || o.SurfaceFile.IsEmpty()) return;
    pass.surface =
        LookupTexture(o.SurfaceFile, TEXTURE_KIND_SURFACE, kSurfaceLibrary,
                      GetObjectServices().textures->MissingTextures(), pass.surfaceWidth, pass.surfaceHeight);
}

void RenderMarkRendered(CRenderPass& pass) { pass.object.Rendered = 1; }

// An opacity of 200 at fade 0.5 gives 100, so alpha 200 becomes 78. The fade is cut to a whole
// number before the 254 test, and a negative fade counts as 0. The drop image is scaled by the
// same factor, so it fades in step with the object.
void RenderOpacity(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    double opacity = o.GlobalOpacity;
    // Only an object on the timeline fades. Its colours stay its own.
    if (o.FadeFactor < 1.0 && o.TimelineTrackId != 0) opacity = std::trunc(opacity * std::max(o.FadeFactor, 0.0));
    // 254 counts as opaque as 255 does.
    if (!(opacity < 254)) return;
    const double factor = opacity / 255.0;
    ScaleAlpha(o.RenderedImage, factor);
    if (o.DropType > 0) ScaleAlpha(o.DropImage, factor);
}

void RenderCrop(CRenderPass& pass)
{
    const CDrawObject& o = pass.object;
    const int w = pass.width, h = pass.height;
    // The clamp keeps the int conversion defined for wild fractions while still leaving room for
    // an edge just outside the image. A fraction that is not finite becomes edge 0.
    const auto edge = [](int size, double fraction) {
        const double v = size * fraction;
        return std::isfinite(v) ? int(std::clamp(v, -1.0, double(size) + 1)) : 0;
    };
    // BitmapCrop holds left, top, right and bottom as fractions, and both ends are kept: at width
    // 100, 0.25 and 0.75 keep columns 25 to 75, which is 51 columns. A right edge of 1.0 gives
    // 100, past the last column, so nothing is cut there.
    const int x0 = edge(w, o.BitmapCrop[0]), y0 = edge(h, o.BitmapCrop[1]);
    const int x1 = edge(w, o.BitmapCrop[2]), y1 = edge(h, o.BitmapCrop[3]);
    BYTE* bits = Image(pass).GetBits();
    for (int r = 0; r < h; ++r) {
        // Rows are stored bottom first while r counts from the top, hence the flip: r = 0 is the
        // last row in memory.
        BYTE* row = bits + size_t(h - 1 - r) * size_t(w) * 4;
        const bool rowKept = r >= y0 && r <= y1;
        for (int c = 0; c < w; ++c) {
            // Only the alpha is cleared; the colours under the cropped area stay in the image.
            if (!rowKept || c < x0 || c > x1) row[size_t(c) * 4 + 3] = 0;
        }
    }
}

void RenderTiming(CRenderPass& pass)
{
    CDrawObject& o = pass.object;
    // The subtraction is unsigned, so the difference stays right when the tick count wraps between
    // the two readings.
    const DWORD elapsed = GetTickCount() - pass.startTick;
    o.LastRenderTime = double(elapsed);
    if (pass.live && elapsed > kLiveRenderMs) o.RenderStat = 0;
    // Gives the cursor back here instead of waiting for the pass to be destroyed.
    pass.waitCursor.reset();
}
