// CVistrelView: the editing overlays the mouse needs: the frame and handles
// of the current object or of a multiple selection, which also lay out the
// handle rectangles the mouse hit-tests, and the rubber bands drawn while a
// button is held. Bands are drawn in not-xor mode on a client device
// context: drawing one twice leaves the window as it was, so a band is
// erased by drawing it again with the same arguments.

#include "view/BandDC.h"
#include "view/VistrelView.h"
#include "view/tools/CanvasTool.h"

#include "document/ObjectLinks.h"
#include "document/VistrelDoc.h"
#include "objects/PolynomeMapping.h"
#include "platform/gdi/DC.h"
#include "platform/windowing/PaintDC.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr COLORREF kResizeHandleColour = 0x808080;
constexpr COLORREF kSelectionColour = 0xFF0000;
constexpr COLORREF kGroupColour = 0x0000FF;
constexpr int kSelectionGrowth = 4;

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kDefaultFrameColour = 0xFF8000;
constexpr COLORREF kBitmapFrameColour = 0x0080FF;
constexpr COLORREF kNodePathFrameColour = 0x008000;
constexpr COLORREF kTextFrameColour = 0xFF0080;
constexpr COLORREF kPushBackFrameColour = 0xFF0000;
constexpr COLORREF kUnselectedFrameColour = 0xC0C0C0;
constexpr COLORREF kPaintLayerFrameColour = 0x0000FF;
constexpr COLORREF kOwnPixelsFrameColour = 0xFF0000;
constexpr COLORREF kPaintLayerBadgeColour = 0x0080FF;
constexpr COLORREF kPackageButtonColour = 0xD2D2D2;
constexpr COLORREF kSharpnessButtonColour = 0xE0E0E0;
constexpr COLORREF kCrispnessButtonColour = 0xD6D6FF;
constexpr COLORREF kButtonLight = 0x808080;
constexpr COLORREF kButtonDark = 0x404040;
constexpr COLORREF kCloneText = 0x40FFFF;
constexpr COLORREF kFirstNumberColour = 0xFDF082;
constexpr COLORREF kNumberColour = 0x50FFFF;
constexpr COLORREF kAnchorLineColour = 0xBEBEBE;
// Badges are written only into frames larger than this, in window pixels.
constexpr int kBadgeMinimum = 16;
// Larger selections are too crowded for numbered member frames.
constexpr int kMostNumbered = 20;
constexpr int kSharpnessEntry = 9;   // handle 11
constexpr int kCrispnessEntry = 11;  // handle 13
constexpr int kRotateTool = 9;
constexpr int kLightTool = 27;
constexpr int kGradientTool = 28;
constexpr int kPerspectiveTool = 29;
constexpr int kTextureTool = 13;
constexpr int kCropTool = 39;
constexpr int kSqueezeTool = 40;
constexpr int kSkewTool = 15;
constexpr int kShapeTool = 5;
constexpr int kAddPointTool = 7;
// The square that marks where a moved path starts.
constexpr int kFirstNodeHalf = 3;

// Switches a DC that maps canvas units to plain window pixels until it goes.
class WindowPixels {
public:
    explicit WindowPixels(CDC& dc) : dc(dc), saved(dc.SaveDC())
    {
        dc.SetMapMode(MM_TEXT);
        dc.SetWindowOrg(0, 0);
        dc.SetViewportOrg(0, 0);
    }
    ~WindowPixels() { dc.RestoreDC(saved); }
    WindowPixels(const WindowPixels&) = delete;
    WindowPixels& operator=(const WindowPixels&) = delete;

private:
    CDC& dc;
    int saved;
};

struct FrameLook {
    COLORREF colour = kDefaultFrameColour;
    bool framed = true;
};

FrameLook FrameLookOf(const CDrawObject& object)
{
    FrameLook look;
    if (object.IsBitmap()) {
        // A package shows as its handles only: its picture is its frame.
        if (object.IsPackage())
            look = FrameLook{0, false};
        else
            look.colour = kBitmapFrameColour;
    } else if (object.Type == OBJ_TEXT || object.IsPolynomeText()) {
        look.colour = kTextFrameColour;
    } else if (object.IsPolynome()) {
        look.colour = kNodePathFrameColour;
    }
    if (object.DropType == EFF_XRAY)
        look.colour = kPushBackFrameColour;
    return look;
}

COLORREF Darkened(COLORREF colour)
{
    auto less = [](int v) { return std::max(0, v - 64); };
    return RGB(less(GetRValue(colour)), less(GetGValue(colour)), less(GetBValue(colour)));
}

// A filled badge with its text centred, four pixels wider than the text
// and its right edge at most limit.
void DrawBadge(CDC& dc, CFont& font, const CString& text, CPoint at, int limit, COLORREF ink, COLORREF fill)
{
    CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    const CSize extent = dc.GetTextExtent(text);
    CRect box(at.x, at.y, std::min(limit, at.x + 4 + extent.cx), at.y + extent.cy);
    dc.FillSolidRect(&box, fill);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    dc.DrawText(text, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    if (old)
        dc.SelectObject(old);
}

// "Clone" and "Source" sit at the frame's bottom-left whatever its size.
void DrawCornerBadge(CDC& dc, CFont& font, const CRect& frame, const char16_t* text, COLORREF ink, COLORREF fill)
{
    CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    const CString label(text);
    const CSize extent = dc.GetTextExtent(label);
    const int top = std::max(frame.top + 2, frame.bottom - extent.cy);
    CRect box(frame.left + 4, top, std::min(frame.right - 2, frame.left + 4 + extent.cx), frame.bottom);
    dc.FillSolidRect(&box, fill);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    dc.DrawText(label, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    if (old)
        dc.SelectObject(old);
}

// The anchor's pin, 11 x 13 grey levels; 219 leaves the window as it is.
constexpr BYTE kAnchorMarker[13][11] = {
    {219, 219, 219, 219, 96, 96, 96, 219, 219, 219, 219},
    {219, 219, 219, 96, 240, 240, 240, 96, 219, 219, 219},
    {219, 219, 219, 96, 240, 160, 240, 96, 219, 219, 219},
    {219, 219, 219, 96, 240, 240, 240, 96, 219, 219, 219},
    {219, 219, 219, 219, 96, 128, 96, 219, 219, 219, 219},
    {219, 219, 219, 219, 219, 64, 219, 219, 219, 219, 219},
    {96, 219, 219, 219, 219, 64, 219, 219, 219, 219, 96},
    {96, 96, 219, 219, 219, 64, 219, 219, 219, 96, 96},
    {219, 96, 96, 219, 219, 64, 219, 219, 96, 96, 219},
    {219, 219, 96, 96, 219, 64, 219, 96, 96, 219, 219},
    {219, 219, 219, 96, 96, 64, 96, 96, 219, 219, 219},
    {219, 219, 219, 219, 96, 64, 96, 219, 219, 219, 219},
    {219, 219, 219, 219, 219, 32, 219, 219, 219, 219, 219},
};
constexpr BYTE kClearLevel = 219;

void DrawAnchorMarker(CDC& dc, CPoint anchor)
{
    for (int row = 0; row < 13; ++row)
        for (int column = 0; column < 11; ++column) {
            const BYTE level = kAnchorMarker[row][column];
            if (level != kClearLevel)
                dc.SetPixelV(anchor.x - 5 + column, anchor.y - 1 + row, RGB(level, level, level));
        }
}

// The turn bands: an orange not-xor pen over the band context, so the
// centre marks and the start square stand out from the outline.
class RotateBandDC {
public:
    explicit RotateBandDC(ZoomView& view) : band(view, PS_SOLID)
    {
        pen.CreatePen(PS_SOLID, 1, COLORREF(0xFF8000));
        band.dc.SelectObject(&pen);
    }
    CDC& dc() { return band.dc; }

private:
    CPen pen;
    BandDC band;
};

void DrawCentreMark(CDC& dc, CPoint centre)
{
    for (const int radius : {1, 7})
        dc.Ellipse(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius);
}

void DrawFirstNodeMark(CDC& dc, CPoint node)
{
    dc.Rectangle(node.x - kFirstNodeHalf, node.y - kFirstNodeHalf, node.x + kFirstNodeHalf, node.y + kFirstNodeHalf);
}

// The object's outline turned by angle about (cx, cy): a path as its path,
// any other object as its box, drawn from a path of its own (the object's
// path is saved with it, so an outline must not replace it). Answers where a
// Bezier path starts; nothing for other objects or an empty path.
std::optional<CPoint> TraceOutline(CDC& dc, CDrawObject& object, int angle, double cx, double cy)
{
    if (object.IsBezier()) {
        if (object.Bezier.GetCount() == 0) return std::nullopt;
        return object.DrawBezierOutlineRotated(nullptr, &dc, angle, cx, cy, 1);
    }
    if (object.IsPolynome()) {
        if (object.Polynome.GetCount() > 0) object.DrawPolynomeOutlineRotated(&dc, angle, cx, cy, 1);
        return std::nullopt;
    }
    const CRect box = object.GetBoxRect();
    CBezier rectangle;
    rectangle.MakeRectangle();
    rectangle.DrawRotated(&dc, box.left, box.top, box.Width(), box.Height(), angle, cx, cy, 1);
    return std::nullopt;
}

void TraceRotateBand(CDC& dc, CDrawObject& object, int angle, double cx, double cy, bool centreMark)
{
    if (centreMark) DrawCentreMark(dc, object.GetBoxRect().CenterPoint());
    if (const std::optional<CPoint> first = TraceOutline(dc, object, angle, cx, cy)) DrawFirstNodeMark(dc, *first);
}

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
    const CRect box = object->GetBoxRect();
    std::optional<CPoint> first =
        TraceOutline(band.dc, *object, 0, box.left + box.Width() / 2.0, box.top + box.Height() / 2.0);
    // A text's nodes trace its glyphs: where the first one starts means nothing to the user.
    if (object->IsPolynome() && object->Polynome.GetCount() > 0 && !object->IsPolynomeText())
        first = MapPolynomeEnveloped(object->Polynome, 0, 1, box.left, box.top, box.Width(), box.Height(), 0)
                    .points.front();
    if (!first) return;
    band.dc.SelectStockObject(BLACK_PEN);
    DrawFirstNodeMark(band.dc, *first);
}

void CVistrelView::DrawRotateBand(CDrawObject* object, int angle, double cx, double cy, BOOL centreMark)
{
    ClearPendingRedraw();
    if (!m_hWnd || !object) return;
    RotateBandDC band(*this);
    TraceRotateBand(band.dc(), *object, angle, cx, cy, centreMark);
}

void CVistrelView::DrawSelectionRotateBand(int angle, double cx, double cy)
{
    if (!m_hWnd) return;
    // Whole units, so the mark sits on the same pixels at every step.
    const CPoint centre(static_cast<int>(std::floor(cx + 0.5)), static_cast<int>(std::floor(cy + 0.5)));
    RotateBandDC band(*this);
    DrawCentreMark(band.dc(), centre);
    for (CDrawObject* object : selectedObjects) TraceRotateBand(band.dc(), *object, angle, centre.x, centre.y, false);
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
        drag.handleRects[i] = layout[i];
        drag.handleRects[i].NormalizeRect();
        if (i > 4 && !middle) drag.handleRects[i].SetRectEmpty();
    }
}

void CVistrelView::DrawSelectionFrame(CDC* dc, const CRect& rect, int number, BOOL handles, BOOL middle)
{
    // The frame, badges and handles are drawn in window pixels, so that they
    // keep their size at every zoom.
    const CDrawObject* object = currentObject;
    CRect window = rect;
    dc->LPtoDP(&window);
    window.NormalizeRect();
    // The window positions of the mini buttons and the anchor, taken while
    // the DC still maps canvas units.
    CPoint buttons[2] = {CPoint(rect.left + 8, rect.top), CPoint(rect.left + 16, rect.top)};
    dc->LPtoDP(buttons, 2);
    CPoint anchor = object ? CPoint(object->AnchorX, object->AnchorY) : CPoint(0, 0);
    dc->LPtoDP(&anchor);
    WindowPixels pixels(*dc);
    const FrameLook look = object ? FrameLookOf(*object) : FrameLook{};
    CPen pen;
    pen.CreatePen(handles ? PS_SOLID : PS_DOT, 1, handles ? Darkened(look.colour) : kUnselectedFrameColour);
    dc->SelectObject(&pen);
    dc->SelectStockObject(NULL_BRUSH);
    // The dotted frame of an object's own pixels lies on the solid one: its gaps show it.
    dc->SetBkMode(TRANSPARENT);
    if (drag.toolMode == kRotateTool) return;
    CRect frame = window;
    frame.DeflateRect(2, 2);
    if (look.framed)
        dc->Rectangle(&frame);
    for (int entry = 9; entry <= 11; ++entry) drag.handleRects[entry].SetRectEmpty();
    const bool roomForBadge = frame.Width() > kBadgeMinimum && frame.Height() > kBadgeMinimum;

    if (object) {
        if (object->HasOwnPixels() && handles) {
            CPen dots;
            dots.CreatePen(PS_DOT, 1, object->HasPaintLayer() ? kPaintLayerFrameColour : kOwnPixelsFrameColour);
            dc->SelectObject(&dots);
            dc->Rectangle(&frame);
            dc->SelectObject(&pen);
            if (object->HasPaintLayer() && roomForBadge)
                DrawBadge(*dc, uiFont, u"Paint layer", CPoint(frame.left + 6, frame.top + 4), frame.right - 2,
                          kBlack, kPaintLayerBadgeColour);
            // The sharpness and crispness buttons at the object's top-left.
            drag.handleRects[kSharpnessEntry].SetRect(rect.left + 8, rect.top, rect.left + 14, rect.top + 6);
            drag.handleRects[kCrispnessEntry].SetRect(rect.left + 16, rect.top, rect.left + 22, rect.top + 6);
            const COLORREF faces[2] = {object->IsPackage() ? kPackageButtonColour : kSharpnessButtonColour,
                                       kCrispnessButtonColour};
            for (int i = 0; i < 2; ++i) {
                const CRect button(buttons[i].x, buttons[i].y, buttons[i].x + 6, buttons[i].y + 6);
                dc->FillSolidRect(&button, faces[i]);
                dc->Draw3dRect(&button, kButtonLight, kButtonDark);
            }
        }
        if (CloneOfNumber(*object) > 0)
            DrawCornerBadge(*dc, uiFont, frame, u"Clone", kCloneText, kBlack);
        else if (CloneNumber(*object) > 0)
            DrawCornerBadge(*dc, uiFont, frame, u"Source", kBlack, kCloneText);
        else if (const int shown = object->GetSubpictureNumber(); shown >= 1 && roomForBadge) {
            CString text;
            text.Format(u"SUB%d", shown);
            DrawBadge(*dc, uiFont, text, CPoint(frame.left + 6, frame.top + 3), frame.right - 2, kBlack,
                      kCloneText);
        }
        if (object->HasAnchor()) {
            CPen line;
            line.CreatePen(PS_DOT, 1, kAnchorLineColour);
            dc->SelectObject(&line);
            dc->MoveTo(frame.TopLeft());
            dc->LineTo(anchor);
            dc->SelectObject(&pen);
            DrawAnchorMarker(*dc, anchor);
        }
    } else if (number >= 1 && roomForBadge) {
        CString text;
        if (number == 1)
            text = u"1*";
        else
            text.Format(u"%d", number);
        DrawBadge(*dc, uiFont, text, CPoint(frame.left + 6, frame.top + 3), frame.right - 2, kBlack,
                  number == 1 ? kFirstNumberColour : kNumberColour);
    }

    LayoutStandardHandles(rect, middle);
    if (handles) {
        const CRect shown[9] = {CRect(),
                                CRect(frame.left - 2, frame.top - 2, frame.left + 4, frame.top + 4),
                                CRect(frame.left - 2, frame.bottom - 4, frame.left + 4, frame.bottom + 2),
                                CRect(frame.right - 4, frame.bottom - 4, frame.right + 2, frame.bottom + 2),
                                CRect(frame.right - 4, frame.top - 2, frame.right + 2, frame.top + 4),
                                CRect(frame.CenterPoint().x - 4, frame.top - 2, frame.CenterPoint().x + 2, frame.top + 4),
                                CRect(frame.right - 4, frame.CenterPoint().y - 2, frame.right + 2, frame.CenterPoint().y + 4),
                                CRect(frame.CenterPoint().x - 4, frame.bottom - 4, frame.CenterPoint().x + 2, frame.bottom + 2),
                                CRect(frame.left - 2, frame.CenterPoint().y - 2, frame.left + 4, frame.CenterPoint().y + 4)};
        for (int i = 1; i <= 8; ++i)
            if (!drag.handleRects[i].IsRectEmpty())
                dc->FillSolidRect(&shown[i], i == 3 ? kResizeHandleColour : look.colour);
    }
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
            DrawSelectionFrame(dc, selectedObjects[i]->GetOuterRect(), count > kMostNumbered ? 0 : i + 1, FALSE, TRUE);
    }
    LayoutStandardHandles(frame, TRUE);
    for (int i = 1; i <= 8; ++i) dc->FillSolidRect(&drag.handleRects[i], i == 3 ? kResizeHandleColour : colour);
}

void CVistrelView::DrawNodeOverlay()
{
    // The node marks are painted with the object; its area is painted again.
    if (!currentObject) return;
    CRect area = currentObject->GetShapeBoundRect() | currentObject->GetRedrawRect();
    area.InflateRect(6, 6);
    InvalidateCanvasRect(area);
}

void CVistrelView::DrawToolOverlay(CDC* dc)
{
    goToFlag = 0;
    if (!currentObject) {
        if (selectedObjects.empty())
            return;
        DrawSelectionHandles(dc);
        if (drag.toolMode == kLightTool) DrawLightEditor(dc, selectedObjects.front());
        return;
    }
    CDrawObject* object = currentObject;
    if (drag.toolMode == 0) {
        if (drag.selectorPage == 1) {
            DrawSelectionFrame(dc, object->GetRedrawRect(), 0, TRUE, FALSE);
            DrawGradientHandles(dc, object);
        } else if (object->DropType == EFF_LENSFLARE || object->DropType == EFF_SPARKLE) {
            DrawRaysEditor(dc, object);
        } else if (object->IsClosedShape()) {
            DrawSelectionFrame(dc, object->GetRedrawRect(), 0, TRUE, TRUE);
            if (object->DropType >= EFF_MAGNIF && object->DropType <= EFF_DEFOCUS)
                DrawLensEditor(dc, object);
        } else {
            // An open path's own overlay belongs to the path tools; its frame serves until then.
            DrawSelectionFrame(dc, object->GetRedrawRect(), 0, TRUE, TRUE);
        }
    }
    switch (drag.toolMode) {
    case kLightTool:
        DrawLightEditor(dc, object);
        break;
    case kGradientTool:
        DrawGradientHandles(dc, object);
        break;
    case kPerspectiveTool:
        DrawPerspectiveEditor(dc, object);
        break;
    case kTextureTool:
    case kCropTool:
    case kSqueezeTool:
    case kSkewTool:
    case kShapeTool:
    case kAddPointTool: CurrentTool().DrawOverlay(dc, object); break;
    default:
        break;
    }
}
