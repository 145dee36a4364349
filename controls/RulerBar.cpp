// The rulers of a document window: what both draw and how they take the
// mouse (CRulerBase), and the horizontal master's poll of the view and its
// OK and X buttons.

#include "controls/RulerBar.h"

#include "controls/RulerBarV.h"
#include "platform/windowing/DesktopShade.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/View.h"
#include "platform/windowing/WindowApi.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kSmallStep = 10;
constexpr int kLargeStep = 50;
constexpr int kSmallTick = 3;
constexpr int kLargeTick = 6;
constexpr int kLabelStep = 50;
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Position values past this many pixels are clamped before they meet int
// arithmetic: a canvas far off the ruler draws as one that just left it.
constexpr double kFarAway = 1.0e7;

int Truncate(double value)
{
    // A double outside the range of int has no defined conversion, so the clamp must come before
    // the cast.
    return static_cast<int>(std::clamp(value, -kFarAway, kFarAway));
}

// The first of start, start + step, start + 2 step ... that is not below
// from: the ruler's loops begin at the canvas origin, which may lie far off
// the ruler, and skip the steps that fall before its visible length.
int FirstAtOrAfter(int start, int step, int from)
{
    if (start >= from)
        return start;
    // Rounds the number of skipped steps up, in 64 bits so that the difference cannot overflow.
    // Start -95, step 10, from -10: (85 + 9) / 10 = 9 steps, which gives -5.
    const long long steps = (static_cast<long long>(from) - start + step - 1) / step;
    return static_cast<int>(start + steps * step);
}

// The last of start, start - step, ... that is not above upTo.
int LastAtOrBefore(int start, int step, int upTo)
{
    if (start <= upTo)
        return start;
    // The mirror of the above: start 1203, step 50, upTo 850 gives (353 + 49) / 50 = 8 steps back,
    // to 803.
    const long long steps = (static_cast<long long>(start) - upTo + step - 1) / step;
    return static_cast<int>(start - steps * step);
}

CString Number(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return CString::FromUtf8(text);
}

}  // namespace

// CRulerBase ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRulerBase, CControlBar)

BEGIN_MESSAGE_MAP(CRulerBase, CControlBar)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SYSCOLORCHANGE, &CRulerBase::OnSysColorChange)
END_MESSAGE_MAP()

CRulerBase::CRulerBase(bool vertical) : m_vertical(vertical)
{
    // The angle is in tenths of a degree: 900 turns the vertical ruler's numbers to read upwards.
    m_font.CreateFont(-9, 0, vertical ? 900 : 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"Arial");
    m_penCursor.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    if (vertical) {
        SetBorders(3, 0, 5, 6);
    } else {
        m_rcCanvas.SetRect(50, 20, 100, 20);
        SetBorders(0, 3, 0, 3);
    }
}

BOOL CRulerBase::Create(CWnd* parent, DWORD style, UINT id)
{
    m_dwStyle = style & CBRS_ALL;
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    return CWnd::Create(className, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(), parent, id);
}

CSize CRulerBase::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    // The base class decides the length along the frame; just the thickness is fixed here.
    CSize size = CControlBar::CalcFixedLayout(stretch, horz);
    if (m_vertical)
        size.cx = kThickness;
    else
        size.cy = kThickness;
    return size;
}

int CRulerBase::Length() const
{
    CRect client;
    GetClientRect(&client);
    return m_vertical ? client.Height() : client.Width();
}

CRect CRulerBase::MarkStrip(int at) const
{
    // The right and bottom edges of a rectangle are exclusive, so the strip holds pixels at - 1
    // and at, enough for the one-pixel cursor line.
    return m_vertical ? CRect(0, at - 1, kThickness, at + 1) : CRect(at - 1, 0, at + 1, kThickness);
}

CRulerClient* CRulerBase::ActiveClient() const
{
    CFrameWnd* frame = GetParentFrame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    // The cast of a null view is null too, so no frame, no view and a view that is no CRulerClient
    // all give null. Callers have to test for it.
    return dynamic_cast<CRulerClient*>(view);
}

BOOL CRulerBase::SetRulerInfo(const CRect& canvas, double zoom, const CRect& selection, COLORREF colour, int mode)
{
    CRect local(canvas);
    if (m_hWnd) {
        // Only the origin moves into the ruler; the size stays in canvas units.
        CPoint origin = local.TopLeft();
        ScreenToClient(&origin);
        // With the ruler's client area starting at screen x 250, a canvas at screen x 300 gets
        // left = 50. Width and height must not be scaled here, as OnPaint multiplies them by the
        // zoom.
        local.OffsetRect(origin.x - local.left, origin.y - local.top);
    }
    // The horizontal ruler calls this on each idle poll that finds a client; without this test the
    // rulers would repaint all the time. The comparison uses the converted rectangle, so a move of
    // the ruler itself counts as a change.
    if (local == m_rcCanvas && zoom == m_dZoom && selection == m_rcSelection && colour == m_crSelection &&
        mode == m_nMode)
        return FALSE;
    m_rcCanvas = local;
    m_dZoom = zoom;
    m_rcSelection = selection;
    m_crSelection = colour;
    m_nMode = mode;
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

void CRulerBase::SetCursorMark(double x, double y)
{
    const double along = m_vertical ? y : x;
    const int origin = m_vertical ? m_rcCanvas.top : m_rcCanvas.left;
    // Canvas units to ruler pixels: 120 at zoom 2 with the origin at 50 gives 290.
    const int mark = Truncate(along * m_dZoom + origin);
    m_ptMark = m_vertical ? CPoint(0, mark) : CPoint(mark, 0);
    if (m_hWnd) {
        InvalidateRect(MarkStrip(mark), FALSE);
        // The strip of the previous mark has to be repainted as well, or the old line would stay.
        // That is why m_ptLastMark changes only after both calls.
        InvalidateRect(MarkStrip(Along(m_ptLastMark)), FALSE);
    }
    m_ptLastMark = m_ptMark;
}

void CRulerBase::BandColours(COLORREF& outer, COLORREF& inner) const
{
    if (m_nMode == 2) {
        outer = RGB(192, 192, 224);
        inner = RGB(224, 224, 255);
    } else if (m_nMode == 3 && !m_vertical) {
        outer = RGB(224, 192, 224);
        inner = RGB(255, 224, 255);
    } else {
        outer = RGB(192, 192, 192);
        inner = RGB(224, 224, 224);
    }
}

BOOL CRulerBase::OnEraseBkgnd(CDC*)
{
    // Claims the erase as done: OnPaint fills the background itself, and an erase before it would
    // flicker.
    return TRUE;
}

void CRulerBase::OnPaint()
{
    CPaintDC paint(this);
    CMemDC2 dc(&paint);
    const int length = Length();
    // Rectangles and lines given along the ruler (a) and across it (c).
    auto box = [this](int a0, int c0, int a1, int c1) {
        return m_vertical ? CRect(c0, a0, c1, a1) : CRect(a0, c0, a1, c1);
    };
    auto line = [this, &dc](int a0, int c0, int a1, int c1) {
        dc.MoveTo(m_vertical ? CPoint(c0, a0) : CPoint(a0, c0));
        dc.LineTo(m_vertical ? CPoint(c1, a1) : CPoint(a1, c1));
    };
    // The labels divide by the zoom, so a zero or negative one is replaced by 1.
    const double zoom = m_dZoom > 0.0 ? m_dZoom : 1.0;
    const int a0 = m_vertical ? m_rcCanvas.top : m_rcCanvas.left;
    const int extent = m_vertical ? m_rcCanvas.Height() : m_rcCanvas.Width();
    // The far end of the canvas on the ruler: 800 units at zoom 0.5 from an origin at 50 end at
    // 450.
    const int a1 = Truncate(extent * zoom + a0);

    // The designed light bands, labels and edge on the desktop's palette;
    // ticks and the cursor are in its text colour already.
    const CDesktopShade shade;
    COLORREF outer, inner;
    BandColours(outer, inner);
    outer = shade(outer);
    inner = shade(inner);
    // Three bands in order: before the canvas, the canvas, and after it. The limits to -1 and
    // length + 1 keep a canvas larger than the ruler from giving huge rectangles.
    dc.FillSolidRect(box(-1, 0, std::min(a0, length + 1), kThickness), outer);
    if (a1 > a0)
        dc.FillSolidRect(box(std::max(a0, -1), 0, std::min(a1, length + 1), kThickness), inner);
    dc.FillSolidRect(box(std::max(a1, a0), 0, length + 1, kThickness), outer);
    CRect client;
    GetClientRect(&client);
    CPen white(PS_SOLID, 1, shade(RGB(255, 255, 255)));
    CPen* oldPen = dc.SelectObject(&white);
    dc.MoveTo(0, 0);
    dc.LineTo(0, client.bottom);
    if (!m_vertical) {
        dc.MoveTo(0, 0);
        dc.LineTo(client.right, 0);
    }

    if (m_rcSelection.Width() > 0 && m_rcSelection.Height() > 0) {
        const int s0 = m_vertical ? m_rcSelection.top : m_rcSelection.left;
        const int s1 = m_vertical ? m_rcSelection.bottom : m_rcSelection.right;
        // The selection is relative to the canvas origin: 100 to 300 at zoom 2 with a0 = 50 fills
        // 250 to 650. It starts at 13 across the ruler, which leaves the upper part to the
        // numbers.
        dc.FillSolidRect(box(Truncate(s0 * zoom + a0), 13, Truncate(s1 * zoom + a0), kThickness), m_crSelection);
    }

    // Ticks, then labels: forward from the origin across the ruler, then
    // backward to the corner the other ruler fills (the vertical one runs to its top).
    const int corner = m_vertical ? 0 : kThickness;
    CPen ink(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    dc.SelectObject(&ink);
    // Steps are screen pixels, not canvas units, so the ticks keep their spacing at any zoom and
    // only the numbers change.
    const int ticks[2][2] = {{kSmallStep, kSmallTick}, {kLargeStep, kLargeTick}};
    for (const auto& [step, tick] : ticks) {
        // Starts at most one step before the visible part, however far the origin has scrolled
        // away. LineTo leaves out its end point, so a small tick covers 19 down to 16.
        for (int a = FirstAtOrAfter(a0, step, -step); a < length; a += step)
            line(a, 19, a, 18 - tick);
        for (int a = LastAtOrBefore(a0, step, length + step); a > corner; a -= step)
            line(a, 19, a, 18 - tick);
    }
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    auto label = [&](int a, COLORREF colour) {
        // Turns the pixel distance back into canvas units: at zoom 2 the label 50 pixels from the
        // origin reads 25. Fractions are cut off, so at zoom 3 it reads 16.
        const CString text = Number(Truncate((a - a0) / zoom));
        const CSize size = dc.GetTextExtent(text);
        dc.SetTextColor(colour);
        // The turned text runs upwards from its starting point, so it starts half its length below
        // the tick to be centred on it.
        if (m_vertical)
            dc.TextOut(8 - size.cy / 2, a + size.cx / 2, text);
        else
            dc.TextOut(a - size.cx / 2, 8 - size.cy / 2, text);
    };
    for (int a = FirstAtOrAfter(a0, kLabelStep, -kLabelStep); a < length; a += kLabelStep)
        label(a, shade(RGB(0, 0, 0)));
    // Begins one step before the origin, as the forward loop has already drawn the 0. These
    // numbers are negative and grey.
    for (int a = LastAtOrBefore(a0 - kLabelStep, kLabelStep, length + kLabelStep); a > corner; a -= kLabelStep)
        label(a, shade(kGrey));

    dc.SelectObject(&m_penCursor);
    const int mark = Along(m_ptMark);
    line(mark, 0, mark, kThickness);

    if (m_bDragging) {
        CPen dotted(PS_DOT, 1, shade(kGrey));
        dc.SelectObject(&dotted);
        const int across = m_vertical ? m_ptDrag.x : m_ptDrag.y;
        const int end = std::max(length, 0);
        if (m_vertical) {
            dc.MoveTo(across, 0);
            dc.LineTo(across, end);
        } else {
            dc.MoveTo(0, across);
            dc.LineTo(end, across);
        }
        // The dotted pen dies at the end of this block, and a pen must not be deleted while it is
        // selected, so another takes its place first.
        dc.SelectObject(&ink);
    }
    // Comes after the scale so that the buttons cover it, and before the old font is restored,
    // since their captions use the font selected here.
    PaintButtons(dc);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

void CRulerBase::OnMouseMove(UINT flags, CPoint point)
{
    // The point is already in the ruler's client pixels, unlike the canvas units that
    // SetCursorMark takes.
    m_ptMark = point;
    InvalidateRect(MarkStrip(Along(m_ptLastMark)), FALSE);
    InvalidateRect(MarkStrip(Along(point)), FALSE);
    m_ptLastMark = point;
    if (m_bDragging) {
        m_ptDrag = point;
        CRect client;
        GetClientRect(&client);
        // Only the side towards the view counts: right of the vertical ruler, below the horizontal
        // one. The capture keeps the moves coming once the pointer is outside.
        const bool left = m_vertical ? point.x >= client.Width() : point.y >= client.Height();
        if (left) {
            // Out into the view: a new guideline's drag takes over there.
            ReleaseCapture();
            // Capture and drag state are given up before the view is told, so that a capture taken
            // in StartGuideDrag is not released again here.
            m_bDragging = FALSE;
            if (CRulerClient* client = ActiveClient())
                client->StartGuideDrag(m_vertical ? 1 : 0);
        }
        Invalidate(FALSE);
    }
    CControlBar::OnMouseMove(flags, point);
}

void CRulerBase::OnLButtonDown(UINT flags, CPoint point)
{
    // A press on OK or X ends here and starts no guideline drag. The capture brings the release
    // back to this ruler even when the pointer has left it.
    if (PressButton(point)) {
        SetCapture();
        Invalidate(FALSE);
        return;
    }
    m_ptDrag = point;
    m_bDragging = TRUE;
    SetCapture();
    Invalidate(FALSE);
    CControlBar::OnLButtonDown(flags, point);
}

void CRulerBase::OnLButtonUp(UINT flags, CPoint point)
{
    m_bDragging = FALSE;
    // The capture may have gone to another window meanwhile, and that one must keep it.
    if (GetCapture() == this)
        ReleaseCapture();
    Invalidate(FALSE);
    CControlBar::OnLButtonUp(flags, point);
    // Comes last, because it may call the view's OK or X handler; nothing here uses the ruler
    // after that.
    ReleaseButton();
}

void CRulerBase::OnRButtonDown(UINT flags, CPoint point)
{
    if (CRulerClient* client = ActiveClient())
        client->EditGuidelines();
    CControlBar::OnRButtonDown(flags, point);
}

void CRulerBase::OnSize(UINT type, int cx, int cy)
{
    // The strip at the old right edge is stale and the one at the new edge is not yet drawn.
    // Growing from 800 to 1000 repaints 798 to 800 and 998 to 1000.
    CControlBar::OnSize(type, cx, cy);
    // The corner the two borders meet in moves with the width.
    for (int width : {m_lastWidth, cx})
        InvalidateRect(CRect(width - 2, cy - 6, width, cy), FALSE);
    m_lastWidth = cx;
}

LRESULT CRulerBase::OnSysColorChange(WPARAM, LPARAM)
{
    // A pen keeps the colour it was made with, so it is made anew; the old one has to go before
    // the object can take another.
    m_penCursor.DeleteObject();
    m_penCursor.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    Invalidate(FALSE);
    return 0;
}

// CRulerBar ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRulerBar, CRulerBase)

CRulerBar::CRulerBar() : CRulerBase(false) {}

void CRulerBar::SetCursorMark(double x, double y)
{
    // This hides the base method, which is not virtual: a call through a CRulerBase pointer would
    // move one mark only. Each ruler applies its own axis and origin.
    if (m_pPartner)
        m_pPartner->SetCursorMark(x, y);
    CRulerBase::SetCursorMark(x, y);
}

void CRulerBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    CFrameWnd* frame = GetParentFrame();
    CView* view = frame ? frame->GetActiveView() : (target ? target->GetActiveView() : nullptr);
    auto* client = dynamic_cast<CRulerClient*>(view);
    // Without a client both rulers keep the data they last had.
    if (!client)
        return;
    CRect canvas, selection;
    double zoom = 1.0;
    COLORREF colour = 0;
    int mode = 0;
    client->GetRulerMarkers(canvas, selection, zoom, colour, this, mode);
    // Both get the untouched screen rectangle, because each converts it with its own window
    // position and decides on its own whether to repaint.
    if (m_pPartner)
        m_pPartner->SetRulerInfo(canvas, zoom, selection, colour, mode);
    SetRulerInfo(canvas, zoom, selection, colour, mode);
}

BOOL CRulerBar::PressButton(CPoint point)
{
    if (!ButtonsShown())
        return FALSE;
    const int h = kThickness;
    CRect client;
    GetClientRect(&client);
    // The buttons are squares as wide as the ruler is high. At 20 pixels, x 0 to 19 is OK, 20 to
    // 39 is X, and from 40 on the press goes to the drag.
    const int side = client.Height() > 0 ? client.Height() : h;
    if (point.x < side)
        m_nPressedButton = 1;
    else if (point.x < 2 * side)
        m_nPressedButton = 2;
    return m_nPressedButton != 0;
}

void CRulerBar::ReleaseButton()
{
    const int pressed = m_nPressedButton;
    // Cleared before the view is called, so a repaint during the call shows no pressed button.
    m_nPressedButton = 0;
    if (pressed == 0)
        return;
    if (CRulerClient* client = ActiveClient()) {
        if (pressed == 1)
            client->OnRulerOk();
        else
            client->OnRulerCancel();
    }
}

void CRulerBar::PaintButtons(CDC& dc)
{
    if (!ButtonsShown())
        return;
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    struct Button {
        CRect square;
        COLORREF fill;
        COLORREF pressedFill;
        LPCTSTR text;
        int number;
    };
    // These squares must match the ranges tested in PressButton.
    const Button buttons[] = {{CRect(0, 0, h, h), RGB(156, 255, 91), RGB(76, 139, 86), u"OK", 1},
                              {CRect(h, 0, 2 * h, h), RGB(255, 103, 113), RGB(148, 57, 63), u"X", 2}};
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    for (const Button& button : buttons) {
        const bool pressed = m_nPressedButton == button.number;
        CRect r(button.square);
        // A black and white outline, then one pixel further in the face with its edges; a press
        // swaps the light and grey edges so that the button looks sunk.
        dc.Draw3dRect(&r, RGB(0, 0, 0), RGB(255, 255, 255));
        r.DeflateRect(1, 1);
        dc.FillSolidRect(&r, pressed ? button.pressedFill : button.fill);
        if (pressed)
            dc.Draw3dRect(&r, kGrey, RGB(255, 255, 255));
        else
            dc.Draw3dRect(&r, RGB(255, 255, 255), kGrey);
        dc.DrawText(button.text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}
