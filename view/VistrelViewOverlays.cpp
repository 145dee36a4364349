// CVistrelView: the editing overlays the mouse needs: the frame and handles
// of the current object or of a multiple selection, which also lay out the
// handle rectangles the mouse hit-tests, and the rubber bands drawn while a
// button is held. Bands are drawn in not-xor mode on a client device
// context: drawing one twice leaves the window as it was, so a band is
// erased by drawing it again with the same arguments.

#include "view/VistrelView.h"

#include "document/VistrelDoc.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/PaintDC.h"

namespace {

constexpr COLORREF kResizeHandleColour = 0x808080;
constexpr COLORREF kSelectionColour = 0xFF0000;
constexpr COLORREF kGroupColour = 0x0000FF;
constexpr COLORREF kBandColour = 0x000000;
constexpr int kSelectionGrowth = 4;

// A client device context in canvas units, pen and brush set for a band.
class BandDC {
public:
    BandDC(CVistrelView& view, int style = PS_DOT) : dc(&view)
    {
        view.OnPrepareDC(&dc);
        saved = dc.SaveDC();
        pen.CreatePen(style, 1, kBandColour);
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.SetROP2(R2_NOTXORPEN);
    }
    ~BandDC() { dc.RestoreDC(saved); }
    BandDC(const BandDC&) = delete;
    BandDC& operator=(const BandDC&) = delete;
    CClientDC dc;

private:
    CPen pen;
    int saved = 0;
};

}  // namespace

void CVistrelView::DrawRubberRect(const CRect& rect)
{
    if (!m_hWnd || (rect.left == rect.right && rect.top == rect.bottom))
        return;
    CRect r = rect;
    r.NormalizeRect();
    BandDC band(*this);
    band.dc.Rectangle(&r);
}

void CVistrelView::DrawSelectionMoveBand(CPoint topLeft)
{
    // Only slow paints move outlines; fast ones move the objects themselves.
    if (!m_hWnd || !IsPaintSlow() || selectedObjects.empty())
        return;
    const CSize offset = topLeft - GetSelectionRect(false).TopLeft();
    BandDC band(*this);
    for (const CDrawObject* object : selectedObjects) {
        CRect outline = object->GetOuterRect();
        outline.OffsetRect(offset);
        band.dc.Rectangle(&outline);
    }
}

void CVistrelView::DrawGuideBand(int position, BOOL vertical)
{
    CVistrelDoc* doc = GetDocument();
    if (!m_hWnd || !doc)
        return;
    BandDC band(*this);
    CRect client;
    GetClientRect(&client);
    band.dc.DPtoLP(&client);
    client.NormalizeRect();
    if (vertical) {
        band.dc.MoveTo(position, client.top);
        band.dc.LineTo(position, client.bottom);
    } else {
        band.dc.MoveTo(client.left, position);
        band.dc.LineTo(client.right, position);
    }
}

void CVistrelView::DrawMoveOutline(CDrawObject* object, BOOL)
{
    // Erasing and drawing are the same not-xor stroke; the flag only says which.
    if (!m_hWnd || !object)
        return;
    BandDC band(*this);
    const CRect outline = object->GetOuterRect();
    band.dc.Rectangle(&outline);
}

void CVistrelView::DrawDragPreviewOnClient(CDrawObject* object)
{
    // The newly picked object with its handles shows at once, before the drag.
    if (object)
        InvalidateObject(object);
}

void CVistrelView::LayoutStandardHandles(const CRect& rect, BOOL middle)
{
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const int mx = L + (R - L) / 2, my = T + (B - T) / 2;
    const CRect layout[9] = {
        CRect(),
        CRect(L - 2, T - 2, L + 4, T + 4),
        CRect(L - 2, B - 4, L + 4, B + 2),
        CRect(R - 4, B - 4, R + 2, B + 2),
        CRect(R - 4, T - 2, R + 2, T + 4),
        CRect(mx - 4, T - 2, mx + 2, T + 4),
        CRect(R - 4, my - 2, R + 2, my + 4),
        CRect(mx - 4, B - 4, mx + 2, B + 2),
        CRect(L - 2, my - 2, L + 4, my + 4),
    };
    for (int i = 1; i <= 8; ++i) {
        handleRects[i] = layout[i];
        handleRects[i].NormalizeRect();
        if (i > 4 && !middle)
            handleRects[i].SetRectEmpty();
    }
}

void CVistrelView::DrawSelectionFrame(CDC* dc, const CRect& rect, int, BOOL handles, BOOL middle)
{
    const int saved = dc->SaveDC();
    CPen pen;
    pen.CreatePen(handles ? PS_SOLID : PS_DOT, 1, handles ? kBandColour : 0xC0C0C0);
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
    if (handles) {
        LayoutStandardHandles(rect, middle);
        for (int i = 1; i <= 8; ++i) {
            if (!handleRects[i].IsRectEmpty())
                dc->FillSolidRect(&handleRects[i], i == 3 ? kResizeHandleColour : kBandColour);
        }
    }
    dc->RestoreDC(saved);
}

void CVistrelView::DrawSelectionHandles(CDC* dc)
{
    CRect united(0, 0, 0, 0);
    for (const CDrawObject* object : selectedObjects)
        united |= object->GetFullBoundRectFrom(object->GetRedrawRect());
    united.InflateRect(kSelectionGrowth, kSelectionGrowth);
    pendingRedraw = united;
    CRect frame = united;
    frame.DeflateRect(2, 2);
    const COLORREF colour = selectedGroup ? kGroupColour : kSelectionColour;
    const int saved = dc->SaveDC();
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, colour);
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&frame);
    dc->RestoreDC(saved);
    if (!selectedGroup) {
        const int count = GetSelectedCount();
        for (int i = 0; i < count; ++i)
            DrawSelectionFrame(dc, selectedObjects[i]->GetOuterRect(), count > 20 ? 0 : i + 1, FALSE, TRUE);
    }
    LayoutStandardHandles(frame, TRUE);
    for (int i = 1; i <= 8; ++i)
        dc->FillSolidRect(&handleRects[i], i == 3 ? kResizeHandleColour : colour);
}

void CVistrelView::DrawToolOverlay(CDC* dc)
{
    if (!currentObject) {
        for (int i = 1; i <= 8; ++i)
            handleRects[i].SetRectEmpty();
        if (!selectedObjects.empty())
            DrawSelectionHandles(dc);
        return;
    }
    if (toolMode == 0)
        DrawSelectionFrame(dc, currentObject->GetRedrawRect(), 0, TRUE, selectorPage == 0);
}
