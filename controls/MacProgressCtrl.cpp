#include "controls/MacProgressCtrl.h"

#include "raster/MemDC2.h"

namespace {

constexpr int kShadeStep = 51;

int Clamp(int v)
{
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

// Each channel moved by delta, held inside 0..255.
COLORREF Shift(COLORREF c, int delta)
{
    return RGB(Clamp(GetRValue(c) + delta), Clamp(GetGValue(c) + delta), Clamp(GetBValue(c) + delta));
}

// Per channel halfway from shadow towards the dark shadow.
COLORREF Between(COLORREF shadow, COLORREF dark)
{
    auto mid = [](int s, int d) { return s + (d - s) / 2; };
    return RGB(mid(GetRValue(shadow), GetRValue(dark)), mid(GetGValue(shadow), GetGValue(dark)),
               mid(GetBValue(shadow), GetBValue(dark)));
}

void Line(CDC& dc, CPen& pen, int x0, int y0, int x1, int y1)
{
    dc.SelectObject(&pen);
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

} // namespace

IMPLEMENT_DYNAMIC(CMacProgressCtrl, CProgressCtrl)

BEGIN_MESSAGE_MAP(CMacProgressCtrl, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(PBM_SETPOS, &CMacProgressCtrl::OnSetPos)
END_MESSAGE_MAP()

CMacProgressCtrl::CMacProgressCtrl()
{
    m_crColor = ::GetSysColor(COLOR_HIGHLIGHT);
    DeriveColors();
}

void CMacProgressCtrl::DeriveColors()
{
    // Every shade is one step from the one before, each capped on its own.
    m_crColorLight = Shift(m_crColor, kShadeStep);
    m_crColorLighter = Shift(m_crColorLight, kShadeStep);
    m_crColorLightest = Shift(m_crColorLighter, kShadeStep);
    m_crColorDark = Shift(m_crColor, -kShadeStep);
    m_crColorDarker = Shift(m_crColorDark, -kShadeStep);
    m_crDkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    m_crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crLiteShadow = Between(m_crShadow, m_crDkShadow);

    const std::pair<CPen*, COLORREF> pens[] = {
        {&m_penColor, m_crColor},           {&m_penColorLight, m_crColorLight}, {&m_penColorLighter, m_crColorLighter},
        {&m_penColorDark, m_crColorDark},   {&m_penColorDarker, m_crColorDarker}, {&m_penDkShadow, m_crDkShadow},
        {&m_penShadow, m_crShadow},         {&m_penLiteShadow, m_crLiteShadow},
    };
    for (const auto& [pen, color] : pens) {
        pen->DeleteObject();
        pen->CreatePen(PS_SOLID, 1, color);
    }
}

void CMacProgressCtrl::SetColor(COLORREF color)
{
    m_crColor = color;
    DeriveColors();
    if (GetSafeHwnd()) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

int CMacProgressCtrl::FilledLength(int pos, int low, int high, int extent)
{
    const double divisor = high == low ? 1.0 : double(high) - low;
    // Past either end the bar is empty or full: the picture has no more to show.
    const double length = (double(pos) - low) * extent / divisor;
    return length <= 0 ? 0 : length >= extent ? extent : int(length);
}

int CMacProgressCtrl::FilledNow() const
{
    CRect client;
    GetClientRect(&client);
    int low = 0, high = 0;
    GetRange(low, high);
    const int extent = (GetStyle() & PBS_VERTICAL) ? client.Height() : client.Width();
    return FilledLength(GetPos(), low, high, extent);
}

LRESULT CMacProgressCtrl::OnSetPos(WPARAM, LPARAM)
{
    // Long work moves the bar far more often than it gains a pixel: a move
    // that leaves the filled part as it was paints nothing.
    // A paint something else asked for before stays.
    const int before = FilledNow();
    const BOOL pending = GetUpdateRect(nullptr);
    const LRESULT previous = Default();
    if (!pending && FilledNow() == before) ValidateRect(nullptr);
    return previous;
}

BOOL CMacProgressCtrl::OnEraseBkgnd(CDC*)
{
    // The paint covers the whole control.
    return TRUE;
}

void CMacProgressCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    int low = 0, high = 0;
    GetRange(low, high);
    const int pos = GetPos();
    CPen* oldPen = dc.GetCurrentPen();
    if (GetStyle() & PBS_VERTICAL)
        DrawVerticalBar(dc, client, FilledLength(pos, low, high, client.Height()));
    else
        DrawHorizontalBar(dc, FilledLength(pos, low, high, client.Width()), client.Height());
    dc.SelectObject(oldPen);
}

// Filled from the left edge: lit lines at the top, dark ones at the bottom,
// the closing edge at the right end in the shadow colours.
void CMacProgressCtrl::DrawHorizontalBar(CDC& dc, int length, int thickness)
{
    if (length <= 0 || thickness <= 0) return;
    const int right = length - 1;
    const int bottom = thickness - 1;
    dc.FillSolidRect(0, 0, length, thickness, m_crColorLightest);
    if (thickness >= 4) {
        Line(dc, m_penColorLight, 0, 0, length, 0);
        Line(dc, m_penColorLighter, 0, 1, length, 1);
        Line(dc, m_penColorDark, 0, bottom - 1, length, bottom - 1);
        Line(dc, m_penColorDarker, 0, bottom, length, bottom);
    }
    if (length >= 3) {
        Line(dc, m_penShadow, right - 2, 1, right - 2, bottom);
        Line(dc, m_penLiteShadow, right - 1, 1, right - 1, bottom);
    }
    Line(dc, m_penDkShadow, right, 0, right, thickness);
    // Rounded corners at the start of the bar.
    dc.SetPixelV(0, 0, m_crShadow);
    dc.SetPixelV(0, bottom, m_crShadow);
}

// The same strip turned upright: filled from the bottom edge, lit on the
// left, dark on the right, closing at the top.
void CMacProgressCtrl::DrawVerticalBar(CDC& dc, const CRect& client, int length)
{
    const int thickness = client.Width();
    if (length <= 0 || thickness <= 0) return;
    const int bottom = client.bottom - 1;
    const int top = client.bottom - length;
    const int right = thickness - 1;
    dc.FillSolidRect(0, top, thickness, length, m_crColorLightest);
    if (thickness >= 4) {
        Line(dc, m_penColorLight, 0, top, 0, client.bottom);
        Line(dc, m_penColorLighter, 1, top, 1, client.bottom);
        Line(dc, m_penColorDark, right - 1, top, right - 1, client.bottom);
        Line(dc, m_penColorDarker, right, top, right, client.bottom);
    }
    if (length >= 3) {
        Line(dc, m_penShadow, 1, top + 2, right, top + 2);
        Line(dc, m_penLiteShadow, 1, top + 1, right, top + 1);
    }
    Line(dc, m_penDkShadow, 0, top, thickness, top);
    dc.SetPixelV(0, bottom, m_crShadow);
    dc.SetPixelV(right, bottom, m_crShadow);
}
