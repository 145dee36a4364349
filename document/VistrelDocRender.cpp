// Every raster result of the drawing is the objects' already rendered images
// composed into a 32-bit image: drop effects, mixing modes, and lenses that
// take their look from what was composed below them. Pixel rows run bottom
// first, so an object whose outer bottom edge is b lies at y = canvas height - b.

#include "document/VistrelDoc.h"

#include "document/DocumentExportServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentShellServices.h"
#include "platform/windowing/WaitCursor.h"

#include <algorithm>

namespace {

// Composes the objects' rendered images into one picture in list order, so that later objects
// cover earlier ones and a lens finds the pixels below it already in the target. RenderObjectInto
// serves files and exports and CompositeObject the view; both end in Composite and differ in the
// rules they pass. RenderToBitmap draws the canvas or a fixed frame, RenderObjectsToDib a given
// set of objects, and RenderPlainImage the shapes without their effects. Each fills its background
// before the first object, because blends and lenses read the target.
constexpr int kRepaintMargin = 5;

// Rests on the order of the effect constants: a value placed at or above EFF_MAGNIF counts as a
// lens.
bool IsLens(const CDrawObject& object) { return object.DropType >= EFF_MAGNIF; }

void ShowProgress(size_t walked, size_t count)
{
    CString text;
    // Truncates, so 3 of 8 shows 37%; an empty drawing counts as 100%.
    text.Format(u"Working: %d%%", count ? int(double(walked) / double(count) * 100.0) : 100);
    GetDocumentServices().shell->SetStatusText(text);
}

// The kind of blend a composition uses: exact for files and exports, the
// integer form for the view's back buffers.
enum class BlendKind { Exact, Fast };

void Blend(CDIBSection& target, const CDIBSection& image, int x, int y, int mode, BlendKind kind)
{
    if (kind == BlendKind::Fast)
        target.BlendFromFast(&image, x, y, mode);
    else
        target.BlendFrom(&image, x, y, mode);
}

struct CompositeRules {
    BlendKind blend;
    bool dropAlways;       // the view draws the drop effect whatever it is asked
    bool scaledDrop;       // the drop offset grows with the render scale
    bool alphaFromBelow;   // lenses vanish where nothing lies below them
};

// One object into a target whose bottom-left pixel is the canvas point
// (x0, y0) counted from the canvas's bottom-left.
void Composite(CDIBSection& target, CDrawObject& object, int x0, int y0, CSize canvas, int areaWidth,
               int areaHeight, COLORREF canvasColor, bool dropEffect, const CompositeRules& rules)
{
    if (target.IsEmpty() || object.Hidden) return;
    const CRect outer = object.GetOuterRect();
    const int left = outer.left - x0;
    // Turns the top-down canvas position into a bottom-up row: canvas height 400, outer bottom 300
    // and y0 20 give 80.
    const int bottom = canvas.cy - outer.bottom - y0;
    const int kind = object.DropType;
    // Cleared before the test below reads it, so a value left from an earlier run can't make
    // another kind of lens draw as a plain image.
    if (kind != EFF_BORDERLENS && kind != EFF_BORDERLENSREV) object.LensEnvironment = 0;

    if (dropEffect || rules.dropAlways) {
        CPoint shift;
        if (object.GetDropShift(rules.scaledDrop, &shift)) {
            const int margin = object.DropImageMargin;
            // The drop image is larger than the object by the margin on each side, and shift.y
            // counts downwards while rows count upwards. Left 100, bottom 80, margin 4 and shift
            // 10, 6 put it at 106, 70. It is drawn first so that it lies under the object.
            Blend(target, object.DropImage, shift.x - margin + left, bottom - margin - shift.y, MODE_NORMAL,
                  rules.blend);
        }
    }

    if (kind <= EFF_SPARKLE || object.LensEnvironment) {
        Blend(target, object.RenderedImage, left, bottom, object.MixingMode, rules.blend);
        return;
    }
    if (kind == EFF_LENSFLARE) {
        // A lens flare is rendered for the whole canvas, so it is placed by x0 and y0 alone and
        // not by the object's box.
        object.RenderLensFlare(canvas.cx, canvas.cy);
        target.ScreenFrom(&object.Bitmap, x0, y0, object.GlobalOpacity / 255.0);
        return;
    }
    if (object.RenderedImage.IsEmpty()) return;
    // The lens works on a copy, as its look depends on this target; RenderedImage stays unchanged
    // for the next composition.
    CDIBSection look;
    look.Assign(object.RenderedImage);
    object.CompositeOnto(look, target.GetBits(), target.GetWidth(), target.GetHeight(), left, bottom, outer.left,
                         outer.top, areaWidth, areaHeight, canvasColor, 1, 0, rules.alphaFromBelow ? 1 : 0);
    // Has to follow CompositeOnto, which reads the target's pixels, and precede the blend, which
    // puts the finished look in their place.
    if (rules.alphaFromBelow) target.SubtractAlpha(&object.RenderedImage, left, bottom);
    Blend(target, look, left, bottom, object.MixingMode, rules.blend);
}

// The values follow the field order of CompositeRules: blend, dropAlways, scaledDrop,
// alphaFromBelow. A field added in between would shift them.
const CompositeRules kDocumentRules{BlendKind::Exact, false, true, true};
const CompositeRules kViewRules{BlendKind::Fast, true, false, false};

} // namespace

void CVistrelDoc::RenderObjectInto(CDIBSection& target, CDrawObject* object, int x0, int y0, int areaWidth,
                                   int areaHeight, BOOL dropEffect)
{
    if (!object) return;
    Composite(target, *object, x0, y0, CanvasSize, areaWidth, areaHeight, CanvasColor, dropEffect != 0,
              kDocumentRules);
}

void CVistrelDoc::CompositeObject(CDIBSection& target, CDrawObject* object, int offsetX, int offsetY,
                                  int canvasWidth, int canvasHeight, int heightOverride)
{
    if (!object) return;
    // The height turns top-down positions into rows, so an override moves every object vertically
    // in the target.
    const int height = heightOverride > 0 ? heightOverride : CanvasSize.cy;
    Composite(target, *object, offsetX, offsetY, CSize(CanvasSize.cx, height), canvasWidth, canvasHeight, CanvasColor,
              true, kViewRules);
}

void CVistrelDoc::RenderToBitmap(CDIBSection& target, BOOL transparent, COLORREF background, CDrawObject* stop,
                                 BOOL noObjects, BOOL inclusive, BOOL fromObject)
{
    CWaitCursor wait;
    if (AnimationMode) GetDocumentServices().exports->StopPlayback(*this);

    const int canvasHeight = CanvasSize.cy;
    int x0 = 0, y0 = 0, width = CanvasSize.cx, height = CanvasSize.cy;
    // In animation mode without the frame flag, the frame is reset to the whole canvas, so a frame
    // left from before doesn't crop the picture.
    if (AnimationMode && !AnimationFrameFlag) FixedFrame = CRect(0, 0, CanvasSize.cx, CanvasSize.cy);
    if (FixedFrameOn || AnimationFrameFlag) {
        x0 = FixedFrame.left;
        y0 = canvasHeight - FixedFrame.bottom;
        width = FixedFrame.Width();
        height = FixedFrame.Height();
    }
    if (width < 1 || height < 1) {
        // Callers recognise a failed size by the empty target.
        target.MakeEmpty();
        return;
    }
    // Every byte is filled next, so a target of this size keeps its memory
    // (a frame renderer's reused bitmap is not freed, cleared and faulted in
    // again) and a new one is not cleared first.
    if (target.IsEmpty() || target.GetSection() || target.GetWidth() != width || target.GetHeight() != height)
        target.CreateUncleared(width, height);
    const BYTE alpha = transparent ? 0 : 255;
    if (!Blueprint.IsEmpty() && (BlueprintShown || noObjects) && !fromObject) {
        target.FillOpaque(background);
        target.BlendFrom(&Blueprint, BlueprintOffset.x - x0,
                         canvasHeight - BlueprintOffset.y - Blueprint.GetHeight() - y0, MODE_NORMAL);
        // Alpha is set for the whole picture after the blueprint has been blended, so the
        // blueprint doesn't decide the transparency of the result.
        target.FillAlpha(alpha);
    } else {
        target.Fill(background, alpha);
    }
    if (noObjects) return;

    // Must run before the walk, which draws the images that this call renders anew.
    RerenderPushBackObjects();
    const size_t count = Objects.size();
    // With objects A B C D and stop at B, the walk draws A, or A and B when inclusive; with
    // fromObject it draws C and D, or B, C and D when inclusive. Without fromObject, a null stop
    // draws them all.
    bool started = !fromObject;
    for (size_t i = 0; i < count; ++i) {
        CDrawObject* object = Objects[i].get();
        object->FlareDirty = 0;
        bool draw = true;
        bool last = false;
        if (!fromObject) {
            if (object == stop) {
                if (!inclusive) break;
                last = true;
            }
        } else if (!started) {
            draw = object == stop && inclusive;
            started = object == stop;
        }
        if (draw && !object->Hidden) RenderObjectInto(target, object, x0, y0, width, height, TRUE);
        ShowProgress(i + 1, count);
        if (last) break;
    }
}

CRect CVistrelDoc::RenderObjectsToDib(CRect& result, CDIBSection& target, const std::vector<CDrawObject*>& objects,
                                      int grow, int background, BOOL canvasSized, BOOL opaque)
{
    // Hidden objects count for the bounds although they aren't drawn below.
    CRect united(0, 0, 0, 0);
    for (CDrawObject* object : objects) {
        if (!object) continue;
        const CRect bounds = object->GetFullBoundRectFrom(object->GetRedrawRect());
        united.UnionRect(&united, &bounds);
    }
    result = united;
    // Returns before the target is created, so it keeps what it held; callers pass a new image and
    // test it for being empty.
    if (united.Width() <= 0 || united.Height() <= 0) return result;
    if (grow != 0) united.InflateRect(grow, grow);

    int x0 = 0, y0 = 0, width = CanvasSize.cx, height = CanvasSize.cy;
    if (!canvasSized) {
        // The target's corner becomes the bottom left of the bounds. Bounds from 20, 30 to 120, 80
        // on a canvas 400 high give x0 20, y0 320 and a picture of 100 x 50.
        x0 = united.left;
        y0 = CanvasSize.cy - united.bottom;
        width = united.Width();
        height = united.Height();
    }
    result = canvasSized ? CRect(0, 0, width, height) : united;
    if (width < 1 || height < 1) return result;
    target.Create(width, height);
    // Any negative background stands for the document's canvas colour.
    target.Fill(background < 0 ? CanvasColor : static_cast<COLORREF>(background), opaque ? 255 : 0);
    for (CDrawObject* object : objects)
        if (object && !object->Hidden) RenderObjectInto(target, object, x0, y0, width, height, TRUE);
    return result;
}

void CVistrelDoc::RenderPlainImage(CDIBSection& target)
{
    const int width = CanvasSize.cx, height = CanvasSize.cy;
    if (width < 1 || height < 1) {
        target.MakeEmpty();
        return;
    }
    target.Create(width, height);
    target.FillOpaque(RGB(255, 255, 255));
    const size_t count = Objects.size();
    for (size_t i = 0; i < count; ++i) {
        const CDrawObject& object = *Objects[i];
        // Plain bitmap objects and sparkles are left out; packages and the other objects are
        // drawn.
        if (!((object.IsBitmap() && !object.IsPackage()) || object.DropType == EFF_SPARKLE)) {
            // The effects are switched off on a copy, so the document's own object keeps its
            // settings.
            CDrawObject plain;
            plain.CopyFrom(&object);
            plain.LightsOn = 0;
            plain.BitmapTransformOn = 0;
            plain.TextureTransp = 0;
            plain.BevelType = 0;
            plain.Grain = 0;
            // With type 0 a former lens takes Composite's ordinary branch and is drawn as its own
            // shape.
            plain.DropType = 0;
            plain.GeneratedTexture = 0;
            plain.Bump3D = 0;
            plain.sTextureName.Empty();
            plain.TranspType.Empty();
            // A package keeps its bitmap, which holds its drawing.
            if (!plain.IsPackage()) plain.Bitmap.MakeEmpty();
            plain.Render();
            if (!plain.Hidden) RenderObjectInto(target, &plain, 0, 0, width, height, TRUE);
        }
        ShowProgress(i + 1, count);
    }
}

CRect CVistrelDoc::GetRepaintRect(CRect& result, CDrawObject* start, CRect rect)
{
    result = rect;
    // Objects before the start are passed over; a null start tests the whole list.
    bool started = start == nullptr;
    for (const auto& each : Objects) {
        CDrawObject& object = *each;
        if (&object == start) started = true;
        if (!started || !IsLens(object)) continue;
        CRect overlap;
        const CRect redraw = object.GetRedrawRect();
        // A lens takes its look from the pixels below it, so one that touches the changed area
        // must be repainted whole.
        if (overlap.IntersectRect(&redraw, &rect) && overlap.Width() > 0 && overlap.Height() > 0)
            result.UnionRect(&result, &redraw);
    }
    // Widens the result on each side: 10 to 50 becomes 5 to 55.
    result.InflateRect(kRepaintMargin, kRepaintMargin);
    return result;
}
