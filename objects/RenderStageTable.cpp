// The render pipeline's table: the order of the stages, the condition of
// each and what it announces. The texts are the ones users have always seen,
// spelling included.

#include "objects/DrawObject.h"
#include "objects/RenderPipeline.h"
#include "objects/RenderStages.h"

#include <iterator>
#include <utility>

namespace {
// The pass holds its object by plain reference, so even a const pass would let a condition change
// it; going through this const reference keeps the conditions read-only.
const CDrawObject& O(const CRenderPass& pass) { return pass.object; }

// The compare is exact, with no tolerance: {0, 0, 1, 1} means the whole area and skips the slice
// or crop stage, while {0, 0, 0.999, 1} runs it.
bool IsUnitRect(const double r[4]) { return r[0] == 0 && r[1] == 0 && r[2] == 1 && r[3] == 1; }
bool IsBorderLens(int drop) { return drop == EFF_BORDERLENS || drop == EFF_BORDERLENSREV; }

bool Swatch(const CRenderPass& p) { return O(p).IsColorSwatch(); }
bool Bitmap(const CRenderPass& p) { return O(p).IsBitmap(); }
bool NotBitmap(const CRenderPass& p) { return !O(p).IsBitmap(); }
bool Sliced(const CRenderPass& p) { return NotBitmap(p) && !IsUnitRect(O(p).SliceRect); }
// For an object that is not a bitmap, exactly one of PlainFill and Generated holds. SwatchFill is
// independent of both, so a swatch's stage runs after whichever fill came first.
bool PlainFill(const CRenderPass& p) { return NotBitmap(p) && O(p).GeneratedTexture == 0; }
bool Generated(const CRenderPass& p) { return NotBitmap(p) && O(p).GeneratedTexture != 0; }
bool SwatchFill(const CRenderPass& p) { return NotBitmap(p) && Swatch(p); }
bool BumpBevel(const CRenderPass& p) { return O(p).BevelType == BEVEL_BUMP; }
bool OutlineBevel(const CRenderPass& p) { return O(p).BevelType == BEVEL_OUTLINE; }
// Reads what the texture stage left in the pass, so the gradient is not applied twice. It gives
// the right answer only while its entry stays below the texture entry.
bool GradientLeft(const CRenderPass& p) { return !p.gradientApplied; }
// Also depends on the texture stage, which sets textured; with lights on, the relief is left out.
bool Relief(const CRenderPass& p) { return O(p).Bump3D && p.textured && O(p).LightsOn == 0; }
bool Feathered(const CRenderPass& p) { return O(p).BevelType == BEVEL_FEATHER; }
bool Mode2(const CRenderPass& p) { return p.mode == 2; }
bool Mode1(const CRenderPass& p) { return p.mode == 1; }
bool Warped(const CRenderPass& p) { return O(p).WarpGrid != nullptr; }
bool WarpedBitmap(const CRenderPass& p) { return Bitmap(p) && Warped(p); }
// The painterly flag is set by the painterly switch at step 16, so this entry has to come after
// it.
bool PainterlyMasks(const CRenderPass& p)
{
    return p.painterly && p.mask && O(p).DropType != EFF_XRAY && NotBitmap(p);
}
// XRayLayer and BitmapLayer split on DropType, so at most one of them lays the bitmap in a render.
// Only the X-ray case accepts bitmap objects too.
bool XRayLayer(const CRenderPass& p) { return O(p).DropType == EFF_XRAY && O(p).HasBitmap(); }
bool BitmapLayer(const CRenderPass& p) { return O(p).DropType != EFF_XRAY && NotBitmap(p) && O(p).HasBitmap(); }
bool PaintLayer(const CRenderPass& p) { return O(p).DropType != EFF_XRAY && NotBitmap(p) && O(p).PaintLayerOn; }
bool MaskImage(const CRenderPass& p) { return !O(p).TranspMaskImage.IsEmpty(); }
bool Environment(const CRenderPass& p) { return IsBorderLens(O(p).DropType) && O(p).LensEnvironment == 1; }
bool Outlined(const CRenderPass& p) { return O(p).OutlineType > 0; }
bool Perspective(const CRenderPass& p) { return (Bitmap(p) || O(p).IsPackage()) && O(p).HasPerspective(); }
// The range test leans on the numeric order of the EFF_ constants: an effect numbered between
// EFF_NORMALDROP and EFF_SPARKLE gets a drop image without being named here. A border lens outside
// that range needs LensShadow of at least 1.
bool DropMask(const CRenderPass& p)
{
    const int drop = O(p).DropType;
    return (drop >= EFF_NORMALDROP && drop <= EFF_SPARKLE) || (IsBorderLens(drop) && O(p).LensShadow >= 1);
}
bool Lit(const CRenderPass& p) { return O(p).LightsOn != 0; }
bool SurfaceFound(const CRenderPass& p) { return p.surface != nullptr; }
// Bitmap objects need bit 16 of NPRTextOn and no bitmap transform: 20 (16 + 4) qualifies, 15 does
// not. An object with package data is left out whatever its kind.
bool PainterlyPass(const CRenderPass& p)
{
    const CDrawObject& o = O(p);
    const bool bitmapQualifies = (o.NPRTextOn & 16) != 0 && o.BitmapTransformOn == 0;
    return p.painterly && o.PackageDataSize <= 0 && (NotBitmap(p) || bitmapQualifies);
}
bool Cropped(const CRenderPass& p) { return !IsUnitRect(O(p).BitmapCrop); }

// Position decides the order; the step numbers are labels the walk never reads. Progress numbers
// need not rise: perspective announces 13 before the drop mask announces 11. Keep the timing entry
// last, because the walk singles out the last entry by position.
const CRenderStage kStages[] = {
    {1, "start", 0, nullptr, nullptr, RenderStart},
    {2, "allocate", 0, nullptr, nullptr, RenderAllocate},
    {3, "swatch-test", 0, nullptr, Swatch, RenderSwatchTest},
    {4, "bitmap-alpha", 2, _T("Aplying Bitmap Alpha"), Bitmap, RenderBitmapAlpha},
    {5, "mask", 1, _T("Preparing Mask"), NotBitmap, RenderBuildMask},
    {6, "slice-mask", 0, nullptr, Sliced, RenderSliceMask},
    {7, "fill-colour", 0, nullptr, PlainFill, RenderFillColour},
    {7, "generated-texture", 2, _T("Aplying Morvix"), Generated, RenderGeneratedTexture},
    {7, "colour-swatch", 0, nullptr, SwatchFill, RenderColourSwatch},
    {8, "bump-grey", 0, nullptr, BumpBevel, RenderBumpGrey},
    {9, "outline-mask", 3, _T("Outlining..."), OutlineBevel, RenderOutlineMask},
    {10, "texture", 4, _T("Applying Texture"), nullptr, RenderTexture},
    {11, "multi-gradient", 0, nullptr, GradientLeft, RenderMultiGradient},
    {12, "3d-texture", 4, _T("3D Texture"), Relief, Render3DTexture},
    {13, "feather", 5, _T("Feathering"), Feathered, RenderFeather},
    {14, "mode-2-end", 0, nullptr, Mode2, RenderEndEarly},
    {15, "warp-mask", 0, nullptr, Warped, RenderWarpMask},
    {16, "painterly-switch", 0, nullptr, nullptr, RenderPainterlySwitch},
    {17, "mode-1-end", 0, nullptr, Mode1, RenderEndEarly},
    {18, "warp-image", 0, nullptr, WarpedBitmap, RenderWarpImage},
    {19, "painterly-masks", 0, nullptr, PainterlyMasks, RenderPainterlyMasks},
    {20, "xray-layer", 6, _T("Adding XRAY Layer"), XRayLayer, RenderXRayLayer},
    {20, "bitmap-layer", 6, _T("Adding Bitmap Layer"), BitmapLayer, RenderBitmapLayerStep},
    {20, "paint-layer-sharpen", 0, nullptr, PaintLayer, RenderPaintLayerSharpen},
    {21, "transparency", 7, _T("Transparency"), nullptr, RenderTransparency},
    {22, "transparency-mask-image", 0, nullptr, MaskImage, RenderTranspMaskImage},
    {23, "environment", 8, _T("Calculating Environment"), Environment, RenderEnvironment},
    {24, "outline", 9, _T("Adding Outline"), Outlined, RenderOutlineGlow},
    {25, "bevel", 10, _T("Applying Bevel"), nullptr, RenderBevel},
    {26, "perspective", 13, _T("Applying Perspective Transformation"), Perspective, RenderPerspective},
    {27, "drop-mask", 11, _T("Creating Drop Mask"), DropMask, RenderDropMask},
    {28, "lights", 12, _T("Rendering Lights... (long operation)"), Lit, RenderLights},
    {29, "surface-lookup", 0, nullptr, nullptr, RenderSurfaceLookup},
    {29, "surface", 13, _T("Surface "), SurfaceFound, RenderSurface},
    {30, "colour-correction", 13, _T("Applying Color Correction"), nullptr, RenderColorCorrection},
    {30, "rendered", 0, nullptr, nullptr, RenderMarkRendered},
    {31, "painterly", 0, nullptr, PainterlyPass, RenderPainterly},
    {32, "opacity", 0, nullptr, nullptr, RenderOpacity},
    {33, "crop", 0, nullptr, Cropped, RenderCrop},
    {34, "timing", 0, nullptr, nullptr, RenderTiming},
};

RenderStageObserver& StageObserver()
{
    // Built on first use, so an observer can be set even during another file's static
    // initialisation.
    static RenderStageObserver observer;
    return observer;
}
} // namespace

// An empty function removes the observer. The assignment takes no lock, so change it only while no
// render is running.
void SetRenderStageObserver(RenderStageObserver observer) { StageObserver() = std::move(observer); }

void RunRenderStages(CRenderPass& pass)
{
    const size_t last = std::size(kStages) - 1;
    for (size_t i = 0; i <= last; ++i) {
        const CRenderStage& stage = kStages[i];
        // Skips rather than breaks, so a finished pass still reaches the timing entry.
        if (pass.finished && i != last) continue;
        // Tested only when the walk arrives here, so a condition sees what the earlier stages
        // wrote into the pass.
        if (stage.condition && !stage.condition(pass)) continue;
        if (StageObserver()) StageObserver()(pass.object, stage);
        if (pass.progress && stage.text) pass.progress->SetProgressStep(stage.progressStep, stage.text);
        stage.run(pass);
    }
}

// A wrong false only costs parallel work, but a wrong true lets CRenderBatch run the object beside
// others it may depend on. A stage that starts reading outside its object needs a matching test
// here.
bool RendersOnItsOwn(const CDrawObject& o)
{
    if (CDrawObject::HasRenderObserver() || StageObserver() || RenderShowsWaitCursor(o, 0)) return false;
    // The stages that run for a plain shape or picture and read nothing
    // else: mask or fitted picture, colour, transparency, colour correction,
    // opacity, crop. Anything that brings in more keeps the render in turn.
    const bool shape = o.IsBezier() && !o.HasBitmap() && o.GeneratedTexture == 0 && !o.IsColorSwatch() &&
                       IsUnitRect(o.SliceRect);
    const bool picture = o.IsBitmap() && o.HasBitmap() && !o.IsPackage() && o.BitmapTransformOn == 0 &&
                         !o.IsEnvelopeMode() && IsUnitRect(o.SliceRect) && o.PaintLayerSharpen <= 0 &&
                         o.PaintLayerDetail <= 0 && !o.HasPerspective();
    // The placeholder file name counts as no texture, just like an empty name; the surface test
    // below does the same with its own placeholder.
    const bool untextured = o.sTextureName.IsEmpty() || o.sTextureName == _T("No Texture.bmp");
    const bool noSurface = o.SurfaceStrength < 1 || o.SurfaceFile.IsEmpty() || o.SurfaceFile == _T("None.jpg");
    // Each test keeps optional stages out of the render: NOBEVEL, for one, rules out bump-grey,
    // outline-mask and feather. A plain outline with TransparencyValue 0 can wait in the batch;
    // with 30 it makes the batch flush and renders at once. BitmapCrop is not tested, since
    // cropping needs only the object itself.
    return (shape || picture) && untextured && noSurface && o.FBFID == 0 && o.BevelType == NOBEVEL && !o.Bump3D &&
           o.LightsOn == 0 && !o.WarpGrid && !o.UsesNPR() && o.DropType == NO_EFFECT && o.PaintLayerOn == 0 &&
           o.TranspMaskImage.IsEmpty() && o.OutlineType == 0 && o.TransparencyValue <= 0;
}
