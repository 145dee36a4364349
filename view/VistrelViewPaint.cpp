// CVistrelView: painting of the drawing. The objects are composed at canvas
// resolution (one pixel per canvas unit, as each object's own image is) in a
// memory context, with a cached picture of everything below the current
// object, and that composition is copied onto the window once, stretched by
// the zoom and the window's device pixel ratio. Lines and texts (the canvas
// outline, frames, guides, grid, mat, safe area, timecode) are drawn after it
// straight onto the window, so they stay one physical pixel wide at any
// ratio. Each paint works inside its update rectangle only.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/DesktopShade.h"
#include "platform/windowing/SystemMetrics.h"
#include "view/ToolCommands.h"
#include "view/ViewArtwork.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Rubber-band tools (their marked range is the band being dragged).
bool IsRubberBandTool(int mode)
{
    switch (mode) {
    case 1: case 2: case 3: case 6: case 10: case 18: case 30: case 31: case 34: case 35: case 36: return true;
    default: return false;
    }
}

// Lens objects compose from the pixels beneath them, which may lie outside
// any small update rectangle.
bool IsLens(const CDrawObject& object)
{
    return object.DropType >= EFF_MAGNIF;
}

// Where anything but the canvas colour can appear: the canvas, every
// object's bounds and the blueprint. Outside it a paint fills the colour.
CRect DrawingExtent(const CVistrelDoc& doc)
{
    const CSize size = doc.GetCanvasSize();
    CRect extent(0, 0, size.cx, size.cy);
    for (const auto& object : doc.Objects) {
        if (object->Hidden)
            continue;
        const CRect bounds = object->GetFullBoundRectFrom(object->GetRedrawRect());
        extent.UnionRect(&extent, &bounds);
    }
    if (!doc.Blueprint.IsEmpty()) {
        const CRect blueprint(doc.BlueprintOffset, CSize(doc.Blueprint.GetWidth(), doc.Blueprint.GetHeight()));
        extent.UnionRect(&extent, &blueprint);
    }
    extent.InflateRect(1, 1);
    return extent;
}

// The composition is one pixel per canvas unit: a view zoomed far out over a
// huge drawing would ask for more than this, and shows only its colour.
constexpr long long kMostComposedPixels = 1LL << 26;
// The composition's bitmap is kept between paints up to the size of a large
// screen's drawing: a new one per paint costs the zeroing of every page.
constexpr long long kMostKeptPixels = 1LL << 23;

// Fills the part of clip outside hole (a rectangle inside it, or empty):
// the bands above and below it, then left and right of it.
void FillAround(CDC* dc, const CRect& clip, const CRect& hole, COLORREF colour)
{
    if (hole.IsRectEmpty()) {
        dc->FillSolidRect(&clip, colour);
        return;
    }
    const CRect bands[] = {
        CRect(clip.left, clip.top, clip.right, hole.top),
        CRect(clip.left, hole.bottom, clip.right, clip.bottom),
        CRect(clip.left, hole.top, hole.left, hole.bottom),
        CRect(hole.right, hole.top, clip.right, hole.bottom),
    };
    for (const CRect& band : bands)
        if (!band.IsRectEmpty())
            dc->FillSolidRect(&band, colour);
}

// The view around the page (the canvas). On a light palette the canvas
// colour, as it always was; on a dark one the palette's list ground, so the
// page stands out and no light field is left on a dark desktop. The page
// keeps the document's colour on either.
COLORREF MarginColour(COLORREF canvas)
{
    const CDesktopShade shade;
    return shade.IsDark() ? shade(RGB(255, 255, 255)) : canvas;
}

// Fills the part of clip outside hole with the margin's colour, and of that
// the part on the page with the canvas colour.
void FillGround(CDC* dc, const CRect& clip, const CRect& hole, const CRect& page, COLORREF canvas, COLORREF margin)
{
    FillAround(dc, clip, hole, margin);
    if (margin == canvas) return;
    CRect onPage, pageHole;
    if (!onPage.IntersectRect(&clip, &page)) return;
    pageHole.IntersectRect(&hole, &onPage);
    FillAround(dc, onPage, pageHole, canvas);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// ---- the paint entry --------------------------------------------------------------------

void CVistrelView::OnDraw(CDC* dc)
{
    hotKeyButtonRect.SetRectEmpty();
    startupButtonRect.SetRectEmpty();
    CVistrelDoc* doc = GetDocument();
    if (!doc || !dc)
        return;
    if (doc->EditMode)
        DrawEditCanvas(dc);
    else
        DrawCaptureMode(dc);
}

CRect CVistrelView::ClientCanvasRect(CDC* dc) const
{
    CRect client;
    GetClientRect(&client);
    dc->DPtoLP(&client);
    client.NormalizeRect();
    return client;
}

void CVistrelView::DrawEditCanvas(CDC* dc)
{
    CVistrelDoc* doc = GetDocument();
    for (int i = 9; i <= kHandleCount; ++i) drag.handleRects[i].SetRectEmpty();
    CRect clip;
    dc->GetClipBox(&clip);
    clip.InflateRect(1, 1);
    CRect visible = ClientCanvasRect(dc);
    visible.InflateRect(1, 1);

    if (dc->IsPrinting()) {
        PrintDrawing(dc);
        return;
    }
    if (liquifyDlg)
        return;
    const auto start = std::chrono::steady_clock::now();
    // The colour wheel's window, once its code has made it, is shown or
    // hidden here.
    SyncColorWheel(true);

    // Stretched once onto the window: pixel for pixel where zoom times ratio
    // is whole, averaged where it shrinks.
    const double effective = GetZoomScale() * VsGetDCScale(dc->GetSafeHdc());
    const int oldStretch = dc->SetStretchBltMode(effective < 1.0 ? HALFTONE : COLORONCOLOR);
    // However the paint ends: the stretch mode back, the time it took kept.
    struct Finish {
        CVistrelView* view;
        CDC* dc;
        int stretch;
        std::chrono::steady_clock::time_point start;
        ~Finish()
        {
            if (stretch)
                dc->SetStretchBltMode(stretch);
            view->lastPaintMs = MillisecondsSince(start);
        }
    } finish{this, dc, oldStretch, start};

    const COLORREF margin = MarginColour(doc->CanvasColor);
    const CRect page(CPoint(0, 0), doc->GetCanvasSize());
    // What is composed at all: the visible part of the drawing.
    CRect whole;
    whole.IntersectRect(&visible, DrawingExtent(*doc));
    if (static_cast<long long>(whole.Width()) * whole.Height() > kMostComposedPixels)
        whole.SetRectEmpty();

    // Full or partial, and whether the picture below the current object still fits.
    bool full = currentObject == nullptr || currentObject != backBufferObject;
    backBufferObject = currentObject;
    if (backBuffer && (backBufferSize[0] != whole.Width() || backBufferSize[1] != whole.Height() ||
                       backBufferOrigin != whole.TopLeft() || backBufferMargin != margin)) {
        backBuffer.reset();
    }
    if (!backBuffer && !whole.IsRectEmpty()) {
        backBuffer = std::make_unique<CBitmap>();
        if (!backBuffer->CreateBitmap(whole.Width(), whole.Height(), 1, 32, nullptr))
            backBuffer.reset();
        backBufferSize[0] = whole.Width();
        backBufferSize[1] = whole.Height();
        backBufferOrigin = whole.TopLeft();
        backBufferMargin = margin;
        full = true;
    }
    if (rebuildBackBuffer || doc->RepaintAll)
        full = true;
    rebuildBackBuffer = 0;
    doc->RepaintAll = 0;

    // What this paint composes: its update rectangle, or all that is visible
    // when the picture below the current object is rebuilt or a lens needs
    // the pixels around it.
    CRect area;
    area.IntersectRect(&clip, &whole);
    const bool rebuilds = full && currentObject && renderMode == 0;
    bool lenses = false;
    for (const auto& object : doc->Objects)
        lenses = lenses || (IsLens(*object) && !object->Hidden);
    if (rebuilds || lenses)
        area = whole;
    // The composition covers what this paint shows of it; the rest of the
    // update rectangle is the canvas colour.
    CRect shown;
    shown.IntersectRect(&area, &clip);
    if (area.IsRectEmpty()) {
        FillGround(dc, clip, CRect(), page, doc->CanvasColor, margin);
        DrawFramesAndOverlays(dc);
        return;
    }

    CDC memory;
    CBitmap* picture = ComposeBitmap(area.Size());
    if (!picture || !memory.CreateCompatibleDC(dc)) {
        FillGround(dc, clip, CRect(), page, doc->CanvasColor, margin);
        return;
    }
    FillGround(dc, clip, shown, page, doc->CanvasColor, margin);
    CBitmap* oldPicture = memory.SelectObject(picture);
    memory.SetWindowOrg(area.left, area.top);
    // A kept bitmap may be larger than this paint's area.
    memory.IntersectClipRect(&area);

    memory.FillSolidRect(&area, margin);
    CRect areaOnPage;
    if (margin != doc->CanvasColor && areaOnPage.IntersectRect(&area, &page))
        memory.FillSolidRect(&areaOnPage, doc->CanvasColor);
    if (!doc->Blueprint.IsEmpty() && doc->BlueprintShown && !blueprintOnTop)
        doc->Blueprint.Draw(&memory, doc->BlueprintOffset.x, doc->BlueprintOffset.y);
    DrawObjects(&memory, area, full ? TRUE : FALSE);
    if (!doc->Blueprint.IsEmpty() && blueprintOnTop)
        doc->Blueprint.DrawHalfBlendedClipped(&memory, area.left, area.top, area.Width(), area.Height(),
                                              doc->BlueprintOffset.x, doc->BlueprintOffset.y);

    // Onto the window only what this paint was asked for.
    dc->BitBlt(shown.left, shown.top, shown.Width(), shown.Height(), &memory, shown.left, shown.top, SRCCOPY);
    memory.SelectObject(oldPicture);
    if (static_cast<long long>(composeSize.cx) * composeSize.cy > kMostKeptPixels) {
        // Too large to keep: a view zoomed far out over a huge drawing.
        composeBitmap.reset();
        composeSize = CSize(0, 0);
    }

    DrawFramesAndOverlays(dc);
}

CBitmap* CVistrelView::ComposeBitmap(CSize size)
{
    if (composeBitmap && composeSize.cx >= size.cx && composeSize.cy >= size.cy)
        return composeBitmap.get();
    composeBitmap = std::make_unique<CBitmap>();
    composeSize = size;
    if (static_cast<long long>(size.cx) * size.cy <= kMostKeptPixels) {
        // Room for a slightly larger area next time (a scroll, a resize).
        composeSize.cx += std::min<LONG>(size.cx / 8, 256);
        composeSize.cy += std::min<LONG>(size.cy / 8, 256);
    }
    if (!composeBitmap->CreateBitmap(composeSize.cx, composeSize.cy, 1, 32, nullptr)) {
        composeBitmap.reset();
        composeSize = CSize(0, 0);
    }
    return composeBitmap.get();
}

void CVistrelView::DrawFramesAndOverlays(CDC* dc)
{
    CVistrelDoc* doc = GetDocument();
    // Lines and frames at the window's own resolution.
    DrawCanvasOutline(dc);
    if (doc->StaticCanvasSize)
        DrawStaticCanvasFrame(dc);
    DrawExportFrame(dc);
    DrawToolOverlay(dc);
    DrawMat(dc);
    DrawGuidesAndGrid(dc);
    DrawSafeArea(dc);
    DrawTimecode(dc);
}

// ---- the object loop and its back-buffer rule ----------------------------------------

void CVistrelView::DrawObjects(CDC* memory, const CRect& area, BOOL full)
{
    CVistrelDoc* doc = GetDocument();
    drawnObjects.clear();
    if (renderMode != 0) {
        for (const auto& object : doc->Objects)
            if (ObjectMeets(*object, area)) {
                object->DrawFast(memory);
                drawnObjects.push_back(object.get());
            }
        return;
    }
    CDC buffer;
    CBitmap* oldBuffer = nullptr;
    if (backBuffer && buffer.CreateCompatibleDC(memory)) {
        oldBuffer = buffer.SelectObject(backBuffer.get());
        buffer.SetWindowOrg(backBufferOrigin.x, backBufferOrigin.y);
    }
    bool restored = false;
    for (const auto& owned : doc->Objects) {
        CDrawObject* object = owned.get();
        if (object == currentObject) {
            if (oldBuffer) {
                if (full)
                    buffer.BitBlt(area.left, area.top, area.Width(), area.Height(), memory, area.left, area.top, SRCCOPY);
                else
                    memory->BitBlt(area.left, area.top, area.Width(), area.Height(), &buffer, area.left, area.top, SRCCOPY);
            }
            restored = !full;
            DrawOneObject(memory, object, area);
            continue;
        }
        if (full || restored)
            DrawOneObject(memory, object, area);
    }
    if (oldBuffer)
        buffer.SelectObject(oldBuffer);
}

bool CVistrelView::ObjectMeets(const CDrawObject& object, const CRect& area) const
{
    if (object.DropType == EFF_LENSFLARE)
        return true;
    CRect bounds = object.GetFullBoundRectFrom(object.GetRedrawRect());
    bounds.InflateRect(1, 1);
    CRect common;
    return common.IntersectRect(&bounds, &area) != FALSE;
}

void CVistrelView::DrawOneObject(CDC* memory, CDrawObject* object, const CRect& area)
{
    if (!ObjectMeets(*object, area))
        return;
    CVistrelDoc* doc = GetDocument();
    if (object->DropType == EFF_XRAY && object->XRayNeedsUpdate())
        doc->RenderPushBackObject(object);
    const CSize canvas = doc->GetCanvasSize();
    object->Draw(memory, lensesOff, canvas.cx, canvas.cy, doc->CanvasColor, 0, 0, nullptr, nullptr);
    drawnObjects.push_back(object);
}

// ---- frames drawn with the objects -------------------------------------------------------

void CVistrelView::DrawCanvasOutline(CDC* dc)
{
    CVistrelDoc* doc = GetDocument();
    if (dc->IsPrinting() || doc->FixedFrameOn || !doc->ShowDynamicFrame)
        return;
    const CSize canvas = doc->GetCanvasSize();
    const int saved = dc->SaveDC();
    LOGBRUSH brush{BS_SOLID, RGB(192, 192, 192), 0};
    CPen dots(PS_COSMETIC | PS_ALTERNATE, 1, &brush);
    dc->SelectObject(&dots);
    dc->SelectStockObject(NULL_BRUSH);
    const int X = canvas.cx + 1, Y = canvas.cy + 1;
    if (doc->CaptureCanvas) {
        const POINT marks[8][2] = {{{-21, -1}, {19, -1}},       {{-1, -21}, {-1, 19}},        {{X - 20, -1}, {X + 20, -1}},
                                   {{X, -21}, {X, 19}},         {{X - 20, Y}, {X + 20, Y}},   {{X, Y - 20}, {X, Y + 20}},
                                   {{-21, Y}, {19, Y}},         {{-1, Y - 20}, {-1, Y + 20}}};
        for (const auto& mark : marks) {
            dc->MoveTo(mark[0]);
            dc->LineTo(mark[1]);
        }
    } else {
        dc->Rectangle(-1, -1, X, Y);
    }
    dc->RestoreDC(saved);
}

void CVistrelView::DrawStaticCanvasFrame(CDC* dc)
{
    if (dc->IsPrinting())
        return;
    const CSize canvas = GetDocument()->GetCanvasSize();
    const int saved = dc->SaveDC();
    CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    dc->SelectObject(&black);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(-1, -1, canvas.cx + 1, canvas.cy + 1);
    dc->RestoreDC(saved);
}

void CVistrelView::DrawExportFrame(CDC* dc)
{
    CVistrelDoc* doc = GetDocument();
    const bool shown = doc->AnimationMode ? doc->AnimationFrameFlag != 0 : doc->FixedFrameOn != 0;
    if (!shown)
        return;
    const CRect frame = doc->FixedFrame;
    if (drag.toolMode != 18 && doc->StaticCanvasSize && !doc->AnimationMode) {
        // Kept as the program always did: a degenerate frame with a static
        // canvas size clears the flags while it is painted.
        if (frame.left != frame.right && frame.top != frame.bottom) {
            drag.frameHandlesShown = 0;
            drag.frameHandle1.SetRectEmpty();
            drag.frameHandle2.SetRectEmpty();
        } else {
            doc->FixedFrameOn = 0;
            doc->StaticCanvasSize = 0;
            drag.frameHandlesShown = 0;
        }
        return;
    }
    drag.frameHandlesShown = 1;
    const CRect client = ClientCanvasRect(dc);
    const int saved = dc->SaveDC();
    CPen dotted(PS_DOT, 1, RGB(0, 0, 0));
    dc->SelectObject(&dotted);
    dc->SetROP2(R2_NOTXORPEN);
    dc->MoveTo(frame.left, client.top);
    dc->LineTo(frame.left, client.bottom);
    dc->MoveTo(frame.right - 1, client.top);
    dc->LineTo(frame.right - 1, client.bottom);
    dc->MoveTo(client.left, frame.top);
    dc->LineTo(client.right, frame.top);
    dc->MoveTo(client.left, frame.bottom - 1);
    dc->LineTo(client.right, frame.bottom - 1);
    dc->RestoreDC(saved);
    drag.frameHandle1.SetRect(frame.left - 10, frame.top - 10, frame.left, frame.top);
    drag.frameHandle2.SetRect(frame.right, frame.bottom, frame.right + 10, frame.bottom + 10);
    if (drag.toolMode != 18 && drag.toolMode != 19) {
        DrawViewArtwork(dc, drag.frameHandle1.left, drag.frameHandle1.top, IDC_FRAME_TOP_LEFT);
        DrawViewArtwork(dc, drag.frameHandle2.right, drag.frameHandle2.bottom, IDC_FRAME_BOTTOM_RIGHT);
    }
    for (const CRect& handle : {drag.frameHandle1, drag.frameHandle2}) {
        dc->FillSolidRect(&handle, RGB(0, 0, 0));
        CRect inside(handle);
        inside.DeflateRect(1, 1);
        dc->FillSolidRect(&inside, RGB(255, 200, 200));
    }
}

// ---- overlays on the window ----------------------------------------------------------------

void DrawHatchedRect(CDC* dc, const CRect& r, BOOL dark)
{
    // Rows alternating 0xAA and 0x55: a one-pixel checker.
    const WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    CBitmap pattern;
    pattern.CreateBitmap(8, 8, 1, 1, rows);
    CBrush brush;
    brush.CreatePatternBrush(&pattern);
    CBrush* oldBrush = dc->SelectObject(&brush);
    const COLORREF oldBack = dc->SetBkColor(dark ? RGB(192, 192, 192) : RGB(255, 255, 255));
    const COLORREF oldText = dc->SetTextColor(dark ? RGB(128, 128, 128) : RGB(192, 192, 192));
    dc->PatBlt(r.left, r.top, r.Width(), r.Height(), 0xA000C9);
    dc->SetBkColor(RGB(0, 0, 0));
    dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHT));
    dc->PatBlt(r.left, r.top, r.Width(), r.Height(), 0xFA0089);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    dc->SelectObject(oldBrush);
}

void CVistrelView::DrawMat(CDC* dc)
{
    if (!mateBorders)
        return;
    const CSize canvas = GetDocument()->GetCanvasSize();
    const CRect client = ClientCanvasRect(dc);
    const CRect parts[4] = {CRect(client.left, client.top, 0, client.bottom),
                            CRect(0, canvas.cy, canvas.cx, client.bottom),
                            CRect(canvas.cx, client.top, client.right, client.bottom),
                            CRect(0, client.top, canvas.cx, 0)};
    for (const CRect& part : parts)
        if (part.Width() > 0 && part.Height() > 0)
            DrawHatchedRect(dc, part, TRUE);
}

void CVistrelView::DrawGuidesAndGrid(CDC* dc)
{
    CVistrelDoc* doc = GetDocument();
    const CRect client = ClientCanvasRect(dc);
    CPen locked(PS_DOT, 0, RGB(192, 192, 192));
    CPen* pen = doc->LockGuidelines ? &locked : &guidePen;
    for (int set = 0; set < 2; ++set) {
        const CDWordArray& guides = set == 0 ? doc->VerticalGuides : doc->HorizontalGuides;
        const int saved = dc->SaveDC();
        dc->SelectObject(pen);
        dc->SetBkMode(TRANSPARENT);
        dc->SelectStockObject(NULL_BRUSH);
        for (INT_PTR i = 0; i < guides.GetSize(); ++i) {
            const int at = static_cast<int>(guides[i]);
            if (set == 0) {
                dc->MoveTo(at, client.top);
                dc->LineTo(at, client.bottom);
            } else {
                dc->MoveTo(client.left, at);
                dc->LineTo(client.right, at);
            }
        }
        dc->RestoreDC(saved);
    }
    if (!snapToGrid || doc->GridSize < 1)
        return;
    const CSize canvas = doc->GetCanvasSize();
    const COLORREF dot = doc->CanvasColor != 0 ? RGB(0, 0, 64) : RGB(192, 192, 192);
    CRect box;
    dc->GetClipBox(&box);
    const int g = doc->GridSize;
    // Only the dots inside what this paint shows.
    const int x0 = std::max(0, static_cast<int>(box.left) / g * g);
    const int y0 = std::max(0, static_cast<int>(box.top) / g * g);
    const int x1 = std::min(static_cast<int>(canvas.cx), static_cast<int>(box.right) + 1);
    const int y1 = std::min(static_cast<int>(canvas.cy), static_cast<int>(box.bottom) + 1);
    for (int y = y0; y < y1; y += g)
        for (int x = x0; x < x1; x += g)
            dc->SetPixelV(x, y, dot);
}

void CVistrelView::DrawSafeArea(CDC* dc)
{
    CVistrelDoc* doc = GetDocument();
    if (!showSafeArea || doc->PackageEditing)
        return;
    const CSize canvas = doc->GetCanvasSize();
    const double fx = canvas.cx / 720.0, fy = canvas.cy / 540.0;
    const int saved = dc->SaveDC();
    CPen dotted(PS_DOT, 0, RGB(0, 0, 192));
    dc->SelectObject(&dotted);
    dc->SetBkMode(OPAQUE);
    dc->SelectStockObject(NULL_BRUSH);
    for (const auto& margins : {std::pair<double, double>(36, 27), std::pair<double, double>(72, 54)}) {
        const int mx = static_cast<int>(fx * margins.first), my = static_cast<int>(fy * margins.second);
        const POINT loop[5] = {{mx, my}, {canvas.cx - mx, my}, {canvas.cx - mx, canvas.cy - my}, {mx, canvas.cy - my}, {mx, my}};
        dc->Polyline(loop, 5);
    }
    dc->RestoreDC(saved);
}

CString CVistrelView::TimecodeText(int frame, int rate)
{
    const int r = std::max(1, rate);
    const int s = frame / r, m = s / 60, h = m / 60;
    char text[48];
    std::snprintf(text, sizeof text, " %02d:%02d:%02d;%02d ", h, m - 60 * h, s - 60 * m, frame % r);
    return CString::FromUtf8(text);
}

void CVistrelView::DrawTimecode(CDC* dc)
{
    if (!showTimecode)
        return;
    CVistrelDoc* doc = GetDocument();
    const CString text = TimecodeText(currentFrame, doc->Timeline.GetFPS());
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONT face = metrics.lfMenuFont;
    const double zoom = GetZoomScale() > 0 ? GetZoomScale() : 1.0;
    face.lfHeight = static_cast<LONG>(face.lfHeight * 2 / zoom);
    CFont font;
    font.CreateFontIndirect(&face);
    const int saved = dc->SaveDC();
    dc->SelectObject(&font);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkColor(RGB(64, 64, 64));
    dc->SetBkMode(OPAQUE);
    CRect r = ClientCanvasRect(dc);
    r.top = r.bottom - std::abs(face.lfHeight) - 2;
    dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc->RestoreDC(saved);
}

// ---- ruler markers ---------------------------------------------------------------------------

void CVistrelView::GetRulerMarkers(CRect& canvas, CRect& marked, double& zoom, COLORREF& colour, CRulerBar* ruler,
                                   int& kind)
{
    CVistrelDoc* doc = GetDocument();
    marked.SetRectEmpty();
    if (liquifyDlg) {
        // The rulers measure the editor's picture at the editor's zoom.
        canvas.SetRectEmpty();
        zoom = 1.0;
        GetViewServices().liquifyEditor->PictureArea(*this, canvas, zoom);
        colour = 0xC0FFC0;
        kind = 3;
        return;
    }
    activeRuler = ruler;
    kind = doc && doc->PackageEditing ? 2 : 0;
    const CSize size = doc ? doc->GetCanvasSize() : CSize(0, 0);
    CPoint origin = CanvasToDevicePoint(CPoint(0, 0));
    ClientToScreen(&origin);
    canvas = CRect(origin, size);
    zoom = GetZoomScale();
    if (drag.dragging && IsRubberBandTool(drag.toolMode)) {
        marked = drag.rubberRect;
        colour = 0xFFC0C0;
    } else if (currentObject) {
        marked = currentObject->GetOuterRect();
        marked.DeflateRect(2, 2);
        colour = 0xC0C0FF;
    } else {
        colour = 0xFFC0C0;
        if (HasSelection()) {
            CRect united;
            for (CDrawObject* object : selectedObjects) {
                CRect bounds;
                object->GetFullBoundRect(bounds);
                bounds.InflateRect(4, 4);
                united.UnionRect(&united, &bounds);
            }
            united.DeflateRect(4, 4);
            marked = united;
        }
    }
}

void CVistrelView::OnRulerOk()
{
    CVistrelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (doc->PackageEditing)
        doc->UpdateParentPackage();
    else if (doc->CallerWindow)
        doc->UpdateCallerPackage();
    CloseFromRuler();
}

void CVistrelView::OnRulerCancel()
{
    if (CVistrelDoc* doc = GetDocument())
        doc->SetModifiedFlag(FALSE);
    CloseFromRuler();
}

void CVistrelView::CloseFromRuler()
{
    // The ruler that asked is a child of the frame that closes: the document
    // closes once its button's message has been handled.
    PostMessage(kCloseFromRulerMessage);
}

LRESULT CVistrelView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kCloseFromRulerMessage)
        return ZoomView::WindowProc(message, wParam, lParam);
    if (CVistrelDoc* doc = GetDocument())
        doc->OnCloseDocument();
    return 0;
}
