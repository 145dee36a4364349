// The view's commands that make bitmaps out of several objects or outlines out
// of bitmaps: a bitmap cropped or masked by the object above it, a soft shadow
// of the selection, a bitmap traced into an outline, and the colour trace and
// colour separation that turn one picture into a group of one-colour layers.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "platform/imaging/KitOperations.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/GaussianBlur.h"
#include "raster/OctreeQuantizer.h"
#include "raster/WaveletDenoise.h"
#include "raster/WuQuantizer.h"
#include "view/ColorCountSettings.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Dark colours count this little so that an outline colour ends on top.
constexpr int kNearBlack = 46;
// The shadow is rendered this far beyond the objects, blurred by this radius
// and placed this far right of and below them.
constexpr int kShadowMargin = 10;
// The margin above is twice this radius, which leaves the blur room to fade out before the
// bitmap's edge cuts it off. Raising the radius calls for a wider margin.
constexpr double kShadowRadius = 5.0;
constexpr int kShadowOffset = 5;

}  // namespace

// ---- bottom and top -----------------------------------------------------------------------

bool CVistrelView::ChooseBottomAndTop(CDrawObject*& bottom, CDrawObject*& top, const char16_t* message)
{
    // Both results are cleared first, so every false return leaves them null. With a single
    // selected bitmap the call still succeeds with top null, which is why callers test top.
    bottom = top = nullptr;
    CVistrelDoc* doc = GetDocument();
    if (!doc || selectedObjects.empty())
        return false;
    CDrawObject* first = selectedObjects[0];
    CDrawObject* second = selectedObjects.size() > 1 ? selectedObjects[1] : nullptr;
    // The lower place in the document wins, not the order of selection: picks at index 5 and then
    // 2 make index 2 the bottom. A negative index for the second is not taken as lower. Objects
    // after the second are ignored.
    if (second && doc->IndexOf(second) >= 0 && doc->IndexOf(second) < doc->IndexOf(first))
        std::swap(first, second);
    bottom = first;
    top = second;
    if (!bottom->IsBitmap()) {
        AfxMessageBox(message);
        bottom = top = nullptr;
        return false;
    }
    return true;
}

void CVistrelView::OnCropBitmapToObject()
{
    CDrawObject* bottom;
    CDrawObject* top;
    if (!ChooseBottomAndTop(bottom, top, u"The bottom object must be the Bitmap object you want to crop"))
        return;
    CWaitCursor wait;
    if (top) {
        // The new transparency reaches the picture only through the Render that follows. Nothing
        // is put back, because the top object is deleted once it has cropped the bitmap.
        top->TransparencyValue = 0;
        top->Render();
        bottom->RescaleBitmap(1);
        bottom->CropBitmapToObject(top);
        DeleteObject(top);
    }
    SaveUndo();
    ClearSelectionNoRepaint();
    SetCurrentObject(bottom);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnMaskFromObject(UINT id)
{
    CDrawObject* bottom;
    CDrawObject* top;
    if (!ChooseBottomAndTop(bottom, top, u"The bottom object must be the Bitmap object"))
        return;
    CWaitCursor wait;
    if (top) {
        top->TransparencyValue = 0;
        top->Render();
        bottom->RescaleBitmap(1);
        bottom->MaskBitmapWithObject(top, id == 32849 ? 1 : 0);
        DeleteObject(top);
        ClearSelectionNoRepaint();
        SetCurrentObject(nullptr);
    }
    SaveUndo();
    SetCurrentObject(bottom);
    InvalidateObject(bottom);
    if (m_hWnd)
        Invalidate(TRUE);
}

// Unlike OnMaskFromObject, uses the top object as it stands, without resetting its transparency or
// rendering it again.
void CVistrelView::TransparencyFromObject(int inverted)
{
    CDrawObject* bottom;
    CDrawObject* top;
    if (!ChooseBottomAndTop(bottom, top, u"The bottom object must be the Bitmap object"))
        return;
    CWaitCursor wait;
    // Only the plain form keeps the anchor where the box goes.
    if (!inverted)
        bottom->SaveReshapeOrigin();
    if (top) {
        bottom->RescaleBitmap(1);
        bottom->MaskBitmapWithObject(top, inverted);
        DeleteObject(top);
        ClearSelectionNoRepaint();
        SetCurrentObject(nullptr);
    }
    SaveUndo();
    if (!inverted)
        bottom->FollowAnchorAfterReshape();
    SetCurrentObject(bottom);
    InvalidateObject(bottom);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnFromTopObject()
{
    TransparencyFromObject(0);
}

void CVistrelView::OnFromTopObjectInverted()
{
    TransparencyFromObject(1);
}

// ---- new bitmaps from objects ----------------------------------------------------------

void CVistrelView::OnCreateFromObjects()
{
    MergeToBitmap(FALSE, TRUE);
}

void CVistrelView::OnBitmapShadow()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc || !currentObject || selectedObjects.empty())
        return;
    CWaitCursor wait;
    std::vector<CDrawObject*> list{currentObject};
    // Kept apart because currentObject is cleared before the shadow is moved behind it.
    CDrawObject* reference = currentObject;
    for (const auto& object : doc->Objects)
        if (object.get() != currentObject && IsSelected(object.get()))
            list.push_back(object.get());
    // Inserted after the loop: growing doc->Objects while walking it could break the iteration,
    // and the shadow must not join its own list.
    CDrawObject* shadow = doc->InsertNewObject();
    CRect area(0, 0, 0, 0);
    doc->RenderObjectsToDib(area, shadow->Bitmap, list, kShadowMargin, int(doc->CanvasColor), FALSE, FALSE);
    const int width = shadow->Bitmap.GetWidth();
    const int height = shadow->Bitmap.GetHeight();
    if (BYTE* bits = shadow->Bitmap.GetBits(); bits && width > 0 && height > 0) {
        const size_t count = size_t(width) * size_t(height);
        // The shape of the shadow lives in alpha alone. It is pulled into a buffer of one byte per
        // pixel, blurred there and written back, while the colour bytes turn black.
        std::vector<BYTE> alpha(count);
        for (size_t i = 0; i < count; ++i) {
            alpha[i] = bits[i * 4 + 3];
            bits[i * 4 + 0] = bits[i * 4 + 1] = bits[i * 4 + 2] = 0;
        }
        GaussianBlur().Apply(alpha.data(), width, height, kShadowRadius, 0);
        for (size_t i = 0; i < count; ++i)
            bits[i * 4 + 3] = alpha[i];
    }
    SetCurrentObject(nullptr);
    ClearSelectionNoRepaint();
    shadow->BitmapWidth = width;
    shadow->BitmapHeight = height;
    shadow->ConvertToBitmapObject(CPoint(area.left + kShadowOffset, area.top + kShadowOffset));
    shadow->ObjectName = u"Shadow";
    shadow->Render();
    doc->MoveObjectBehind(shadow, reference);
    SetCurrentObject(shadow);
    InvalidateObject(shadow);
    ClearSelection();
}

// ---- tracing ---------------------------------------------------------------------------

void CVistrelView::OnTraceShape()
{
    CDrawObject* object = currentObject;
    if (!object || !object->IsBitmap())
        return;
    CWaitCursor wait;
    const bool tone = object->RenderHasToneRange();
    const bool alpha = object->RenderHasAlphaRange();
    // Alpha is chosen without asking when it varies and the tone does not. When both vary the user
    // decides, and with no alpha range the colours are traced.
    bool byAlpha = !tone && alpha;
    if (!byAlpha && alpha) {
        const int answer = AfxMessageBox(
            u"This bitmap has an alpha channel: 'Convert to Node Path' would likely trace it better than "
            u"'Trace to Shape'.\n\nYes - use Convert to Node Path, which traces the alpha channel\nNo - "
            u"continue with Trace to Shape, which traces the colors of the bitmap",
            MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        byAlpha = answer == IDYES;
    }
    // Comes after the question, so Cancel leaves the object untouched, and before the trace, whose
    // result FollowAnchorAfterReshape then handles.
    object->SaveReshapeOrigin();
    if (byAlpha) {
        if (!object->TraceBitmap(1, COLORREF(-1)))
            AfxMessageBox(u"Can't trace a shape from this bitmap's mask.\nIt may be too transparent.");
    } else if (!object->TraceRenderedShape(COLORREF(-1), 2.0)) {
        AfxMessageBox(u"Can't trace this bitmap.");
    }
    object->FollowAnchorAfterReshape();
    SetCurrentObject(object);
    UpdatePanes();
    SaveUndo();
}

// ---- colour trace and separation ---------------------------------------------------------

void CVistrelView::OnColorLayers(UINT id)
{
    MakeColorLayers(id == 33207);
}

// Reduces a copy of the source picture to n colours, makes one layer per palette entry and groups
// the layers that hold something. Separation leaves them as bitmaps; otherwise each is traced into
// an outline.
void CVistrelView::MakeColorLayers(bool separation)
{
    CVistrelDoc* doc = GetDocument();
    CDrawObject* source = currentObject;
    if (!doc || !source || !source->IsBitmap())
        return;
    ColorCountSettings s;
    if (!s.Ask(this, separation)) return;
    const int n = s.colors;
    // A setting of 150 gives 1.5, while 10 is raised to 0.2 and 500 lowered to 3.0.
    const double fidelity = std::clamp(s.fidelity100 / 100.0, 0.2, 3.0);
    CWaitCursor wait;
    source->RescaleBitmap(0);
    const CDIBSection& rendered = source->RenderedImage;
    const int width = rendered.GetWidth();
    const int height = rendered.GetHeight();
    if (!rendered.GetBits() || width <= 0 || height <= 0)
        return;
    CDIBSection picture;
    // The recolouring below works on this copy, so the source keeps its own rendering.
    picture.Assign(rendered);
    BYTE* bits = picture.GetBits();
    const size_t count = size_t(width) * size_t(height);
    // Packs the three colour bytes of each pixel without alpha or row padding, so bytes 4 to 6 of
    // the bitmap land at 3 to 5. The order stays that of the bitmap, blue first.
    std::vector<BYTE> rgb(count * 3);
    for (size_t i = 0; i < count; ++i)
        std::copy(bits + i * 4, bits + i * 4 + 3, rgb.begin() + ptrdiff_t(i * 3));
    if (s.wavelet)
        WaveletDenoise(rgb.data(), width, height, s.waveletWindow, 3);
    if (!separation && s.median)
        for (int pass = 0; pass < 3; ++pass)
            _is6_DespeckleImage(rgb.data(), UINT(width), UINT(height), 3, UINT(width) * 3, 7);
    CWuQuantizer wu;
    // A first cut to twice the wanted colours, at most 255: 16 gives 32, 200 gives 255. If Init
    // fails the step is skipped and the octree alone reduces the picture.
    if (wu.Init(UINT(width), UINT(height)))
        wu.Quantize(rgb.data(), UINT(width), UINT(height), std::min(2 * n, 255));
    for (size_t i = 0; i < count; ++i)
        std::copy(rgb.begin() + ptrdiff_t(i * 3), rgb.begin() + ptrdiff_t(i * 3 + 3), bits + i * 4);
    std::vector<BYTE> palette(size_t(n) * 4);
    OctreeQuantize(bits, width, height, n, palette.data());

    // The selection has to be empty here, since the kept layers are collected in selectedObjects
    // and grouped at the end.
    SetCurrentObject(nullptr);
    ClearSelectionNoRepaint();
    struct Entry {
        COLORREF colour;
        int key;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < n; ++i) {
        const BYTE* p = &palette[size_t(i) * 4];
        const COLORREF colour = RGB(p[2], p[1], p[0]);
        int key = picture.CountColor(colour);
        // Near-black entries trade their pixel count for their mean, at most 45, so they sort
        // towards the end and their layers are added late: (30 + 40 + 20) / 3 is 30, behind a
        // colour with 1200 pixels.
        if (s.blackOutline && p[0] < kNearBlack && p[1] < kNearBlack && p[2] < kNearBlack)
            key = (p[0] + p[1] + p[2]) / 3;
        entries.push_back({colour, key});
    }
    // Most frequent first; equal keys keep their order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key > b.key; });

    // One byte per pixel, passed on from colour to colour in the stacked calls, which makes the
    // order of the entries matter. Otherwise it stays empty and unused.
    std::vector<BYTE> used(s.layerKind ? count : 0, 0);
    for (const Entry& entry : entries) {
        CDrawObject* layer = doc->AddNewObject();
        layer->CopyFrom(source);
        // Has to follow CopyFrom, so that the layer is isolated from the reduced picture, in which
        // the entry's colour was counted.
        layer->RenderedImage.Assign(picture);
        bool kept;
        if (separation) {
            kept = (s.layerKind ? layer->IsolateColorBitmapStacked(entry.colour, used.data())
                                : layer->IsolateColorBitmap(entry.colour)) != 0;
            layer->Render();
        } else {
            kept = (s.layerKind ? layer->IsolateColorMaskStacked(entry.colour, used.data())
                                : layer->IsolateColorMask(entry.colour)) != 0 &&
                   layer->TraceRenderedShape(entry.colour, fidelity) != 0;
        }
        if (kept)
            selectedObjects.push_back(layer);
        else
            DeleteObject(layer);
    }
    GroupSelection();
    UpdatePanes();
    // One snapshot after the grouping makes the whole operation a single undo step.
    SaveUndo();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
    AfxMessageBox(separation ? u"A new bitmap group was created on top of the original image."
                             : u"A new vector group was created on top of the original image.");
}
