/*
 * Holds a colour as hue, saturation and value and draws it as a ring, a square and two markers.
 * EnsureRing derives the whole geometry from the client size and must run before painting or hit
 * testing, so OnPaint and OnLButtonDown both begin with it. A press decides which part is dragged,
 * ApplyPoint turns pointer positions into new components, and the release commits the result and
 * posts to the parent. The square's pixels depend on the hue, so code that changes m_hue has to
 * call BuildSquare, and MoveMarkers after any component changes.
 */
#include "controls/ColorWheelCtrl.h"

#include "controls/MenuFont.h"
#include "platform/framework/Constants.h"
#include "platform/gdi/GdiSurface.h"
#include "raster/MemDC2.h"
#include "raster/WindowScale.h"

#include <algorithm>
#include <cmath>

namespace {

// Hue fraction 0..1 (1 taken as 0) at full saturation and value: 0..1 channels.
void HueToRgb(double fraction, double& r, double& g, double& b)
{
    // A fraction of 1 would give sector 6 and fall into the default case as magenta; wrapped to 0
    // it is red.
    if (fraction >= 1)
        fraction = 0;
    // Six sectors of 60 degrees, with f the position inside one: fraction 0.25 gives h6 = 1.5,
    // sector 1, f = q = 0.5, so the channels are 0.5, 1, 0.
    const double h6 = fraction * 6;
    const int sector = static_cast<int>(h6);
    const double f = h6 - sector;
    const double q = 1 - f;
    switch (sector) {
    case 0: r = 1, g = f, b = 0; break;
    case 1: r = q, g = 1, b = 0; break;
    case 2: r = 0, g = 1, b = f; break;
    case 3: r = 0, g = q, b = 1; break;
    case 4: r = f, g = 0, b = 1; break;
    default: r = 1, g = 0, b = q; break;
    }
}

void PutPixel(BYTE* p, COLORREF c)
{
    p[0] = GetBValue(c);
    p[1] = GetGValue(c);
    p[2] = GetRValue(c);
    p[3] = 255;
}

} // namespace

IMPLEMENT_DYNAMIC(CColorWheelCtrl, CWnd)

BEGIN_MESSAGE_MAP(CColorWheelCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CColorWheelCtrl::~CColorWheelCtrl()
{
    // Done here, while this class still exists, so that messages sent during the destruction reach
    // its own handlers.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CColorWheelCtrl::CreateOverParent(CWnd* parent)
{
    if (!parent)
        return FALSE;
    CRect client;
    parent->GetClientRect(&client);
    if (!Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, parent, kChildId))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

COLORREF CColorWheelCtrl::HsvToColor(int hue, int saturation, int value)
{
    const double h = hue;
    const double v = value;
    // c is the spread between the largest and the smallest channel and m the smallest. Hue 30,
    // saturation 128, value 200: c = 100.39 and m = 99.61, so r = 200, g = 0.5 * c + m = 149.8 and
    // b = m, cut to RGB(200, 149, 99).
    const double c = static_cast<double>(saturation) * value / 255;
    const double m = v - c;
    double r = 0, g = 0, b = 0;
    if (h < 61 || h >= 301) {
        r = v;
        if (h < 61)
            g = h / 60 * c + m, b = m;
        else
            g = m, b = m - (h - 360) / 60 * c;
    } else if (h < 180) {
        g = v;
        if (h < 120)
            r = m - (h / 60 - 2) * c, b = m;
        else
            r = m, b = (h / 60 - 2) * c + m;
    } else {
        b = v;
        if (h < 240)
            r = m, g = m - (h / 60 - 4) * c;
        else
            g = m, r = (h / 60 - 4) * c + m;
    }
    auto channel = [](double x) { return static_cast<BYTE>(std::clamp(static_cast<int>(x), 0, 255)); };
    return RGB(channel(r), channel(g), channel(b));
}

void CColorWheelCtrl::ColorToHsv(COLORREF colour, int& hue, int& saturation, int& value)
{
    const int r = GetRValue(colour);
    const int g = GetGValue(colour);
    const int b = GetBValue(colour);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    value = mx;
    // Greys have no hue. Leaving here also keeps d and mx, the divisors below, above zero.
    if (mx == mn) {
        hue = saturation = 0;
        return;
    }
    const double d = mx - mn;
    saturation = static_cast<int>(d / mx * 255);
    double h;
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    h *= 60;
    // Red largest with more blue than green gives a negative angle: RGB(255, 0, 255) yields -60,
    // which becomes 300.
    if (h < 0)
        h += 360;
    if (h >= 360)
        h = 0;
    hue = static_cast<int>(h);
}

void CColorWheelCtrl::SetColor(COLORREF colour)
{
    // The exact colour is kept here, but the three components are cut to whole numbers, so
    // GetColor may return a neighbour: RGB(200, 149, 99) becomes 29, 128, 200 and comes back as
    // RGB(200, 148, 99). Before the first EnsureRing the square's side is 0 and BuildSquare makes
    // nothing.
    m_committed = colour;
    ColorToHsv(colour, m_hue, m_saturation, m_value);
    BuildSquare();
    MoveMarkers();
    if (GetSafeHwnd())
        Invalidate();
}

COLORREF CColorWheelCtrl::GetColor()
{
    m_committed = HsvToColor(m_hue, m_saturation, m_value);
    return m_committed;
}

CPoint CColorWheelCtrl::Centre() const
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    return CPoint(client.Width() / 2, m_ringSize / 2);
}

CRect CColorWheelCtrl::SquareRect() const
{
    const CPoint c = Centre();
    const int left = c.x - m_squareSide / 2;
    const int top = c.y - m_squareSide / 2;
    return CRect(left, top, left + m_squareSide, top + m_squareSide);
}

void CColorWheelCtrl::EnsureRing(int scale)
{
    CRect client;
    GetClientRect(&client);
    const int m = std::max(0, static_cast<int>(std::min(client.Width(), client.Height())));
    scale = std::max(1, scale);
    if (m_ring.IsValid() && m_ringSize == m && m_scale == scale)
        return;
    m_ringSize = m;
    m_scale = scale;
    const int ringOuter = m - m / 8;
    const int ringInner = m - (2 * (m / 8) + 2);
    if (m > 0) {
        // Made at twice the size and shrunk, at the screen's pixels: M per m.
        const int M = m * scale;
        // The picture is 2M pixels wide for m units, so a ring's diameter in units serves as its
        // radius here at scale 1: with m = 160, 140 pixels of 320 become 70 units.
        const int outer = M - M / 8;
        const int inner = M - (2 * (M / 8) + 2 * scale);
        const int side = 2 * M;
        m_ring.Create(side, side);
        BYTE* bits = m_ring.GetBits();
        for (int row = 0; row < side; ++row) {
            // The bitmap's first row is the bottom one.
            BYTE* p = bits + static_cast<size_t>(side - 1 - row) * side * 4;
            const double y = M - row;
            for (int column = 0; column < side; ++column, p += 4) {
                const double x = M - column;
                const double d = std::sqrt(x * x + y * y);
                if (d < inner || d > outer) {
                    // m_back is baked into the picture around the band, so a new background shows
                    // there only after the ring is rebuilt.
                    PutPixel(p, m_back);
                    continue;
                }
                double r, g, b;
                // x and y run from the pixel to the centre, and adding pi turns the direction
                // round. Right of the centre gives hue 0, below it 90 degrees: hue grows
                // clockwise, as in MoveMarkers and ApplyPoint.
                HueToRgb((std::atan2(y, x) + kPi) / (2 * kPi), r, g, b);
                const double edge = (d <= inner + 3 * scale || d >= outer - 3 * scale) ? 0.9 : 1.0;
                p[0] = static_cast<BYTE>(b * edge * 255);
                p[1] = static_cast<BYTE>(g * edge * 255);
                p[2] = static_cast<BYTE>(r * edge * 255);
                p[3] = 255;
            }
        }
        m_ring.Resize(M, M);
    } else {
        m_ring.Free();
    }
    // For m = 160 the diameters 140 and 118 give radii 70 and 59, and the marker runs at 64,
    // mid-band. The square's side is 83 - 8 = 75; its half diagonal of about 53 stays inside the
    // ring.
    m_outer = ringOuter / 2;
    m_inner = ringInner / 2;
    m_markerRadius = ((ringOuter + (2 * (m / 8) + 2) - m) / 2 + ringInner) / 2;
    m_squareSide = std::max(0, static_cast<int>(std::sqrt(2.0) * m_inner) - m / 20);
    const int H = m;
    m_previousSwatch = CRect(10, H, 40, H + 20);
    m_liveSwatch = m_previousSwatch;
    m_liveSwatch.OffsetRect(10, 10);
    m_textArea = CRect(m_liveSwatch.right + 10, H, client.right, H + 20);
    // Both need the sizes just set: the square its side and scale, the markers the ring size and
    // marker radius.
    BuildSquare();
    MoveMarkers();
}

void CColorWheelCtrl::BuildSquare()
{
    const int side = m_squareSide * std::max(1, m_scale);
    if (side <= 0) {
        m_square.Free();
        return;
    }
    m_square.Create(side, side);
    BYTE* bits = m_square.GetBits();
    // Value grows upwards (row 0 is the bottom), saturation to the right.
    for (int j = 0; j < side; ++j) {
        const int value = j * 255 / side;
        BYTE* p = bits + static_cast<size_t>(j) * side * 4;
        for (int i = 0; i < side; ++i, p += 4)
            PutPixel(p, HsvToColor(m_hue, i * 255 / side, value));
    }
}

void CColorWheelCtrl::MoveMarkers()
{
    const CRect square = SquareRect();
    // The inverse of ApplyPoint: full saturation sits at the right edge, full value at the top.
    // Saturation 128 on a width of 75 lands 37 to the right.
    m_squareMarker = CPoint(square.left + static_cast<int>(m_saturation / 255.0 * square.Width()),
                            square.top + static_cast<int>((255 - m_value) / 255.0 * square.Height()));
    const CPoint c = Centre();
    const double angle = m_hue * kPi / 180;
    m_hueMarker = CPoint(c.x + static_cast<int>(std::cos(angle) * (m_markerRadius + 1)),
                         c.y + static_cast<int>(std::sin(angle) * (m_markerRadius + 1)));
}

BOOL CColorWheelCtrl::OnEraseBkgnd(CDC*)
{
    return FALSE;
}

void CColorWheelCtrl::OnPaint()
{
    CPaintDC paint(this);
    // Comes first, as the rectangles and marker positions used below are set by it.
    EnsureRing(VsGetDCScale(paint.GetSafeHdc()));
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint);
    dc.FillSolidRect(&client, m_back);
    if (m_ring.IsValid())
        m_ring.Draw(&dc, client.Width() / 2 - m_ringSize / 2, 0, m_ringSize, m_ringSize);
    const CRect square = SquareRect();
    if (m_square.IsValid()) {
        m_square.Draw(&dc, square.left, square.top, square.Width(), square.Height());
        CRect frame = square;
        frame.InflateRect(1, 1);
        const COLORREF edge = RGB(static_cast<int>(GetRValue(m_back) * 0.9), static_cast<int>(GetGValue(m_back) * 0.9),
                                  static_cast<int>(GetBValue(m_back) * 0.9));
        dc.Draw3dRect(&frame, edge, edge);
    }
    // During a drag m_committed still holds the colour from before it, as ApplyPoint leaves it
    // alone. The live swatch overlaps this one and so is painted later.
    if (GetCapture() == this)
        dc.FillSolidRect(&m_previousSwatch, m_committed);
    CRect grown = m_liveSwatch;
    grown.InflateRect(1, 1);
    dc.FillSolidRect(&grown, RGB(192, 192, 192));
    const COLORREF live = HsvToColor(m_hue, m_saturation, m_value);
    dc.FillSolidRect(&m_liveSwatch, live);

    CFont font;
    CreateMenuFont(font, 0.75);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    // A context's default ink, dark on the wheel's own light grey whatever
    // the desktop's palette.
    dc.SetTextColor(RGB(0, 0, 0));
    CString text;
    text.Format(u"RGB %d, %d, %d", GetRValue(live), GetGValue(live), GetBValue(live));
    CRect line = m_textArea;
    line.OffsetRect(0, 6);
    dc.DrawText(text, &line, DT_SINGLELINE | DT_NOPREFIX);
    text.Format(u"HEX %02X%02X%02X", GetRValue(live), GetGValue(live), GetBValue(live));
    line.OffsetRect(0, 12);
    dc.DrawText(text, &line, DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(oldFont);

    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&white);
    dc.SelectStockObject(NULL_BRUSH);
    const int oldRop = dc.SetROP2(R2_XORPEN);
    // XOR with white inverts what lies beneath, so a marker on pure red shows as cyan. Rectangle
    // leaves out its right and bottom edge, hence +4 for a 7 x 7 box centred on the point.
    for (const CPoint& marker : {m_hueMarker, m_squareMarker})
        dc.Rectangle(marker.x - 3, marker.y - 3, marker.x + 4, marker.y + 4);
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
}

void CColorWheelCtrl::ApplyPoint(CPoint point)
{
    if (m_drag == DRAG_SQUARE) {
        const CRect square = SquareRect();
        const int side = std::max(1, static_cast<int>(square.Width()));
        // Clamping lets a drag go on outside the square and stick to its edge. On a side of 75, a
        // point 30 above the bottom gives 30 * 255 / 75 = 102.
        m_value = std::clamp((square.bottom - point.y) * 255 / side, 0, 255);
        m_saturation = std::clamp((point.x - square.left) * 255 / side, 0, 255);
    } else if (m_drag == DRAG_RING) {
        const CPoint c = Centre();
        const int dx = point.x - c.x;
        const int dy = point.y - c.y;
        // Only the direction counts, so the pointer may leave the band while dragging. Straight up
        // gives -90, which becomes 270.
        int hue = dx == 0 && dy == 0 ? 0 : static_cast<int>(std::atan2(static_cast<double>(dy), dx) * 180 / kPi);
        if (hue < 0)
            hue += 360;
        m_hue = hue;
        BuildSquare();
    }
    MoveMarkers();
    Invalidate();
}

void CColorWheelCtrl::OnLButtonDown(UINT, CPoint point)
{
    // A press may come before the first paint, when no scale is known yet; the window's own is
    // used then.
    EnsureRing(m_scale ? m_scale : WindowPixelScale(*this));
    m_drag = DRAG_NONE;
    if (SquareRect().PtInRect(point)) {
        m_drag = DRAG_SQUARE;
    } else {
        const CPoint c = Centre();
        const double dx = point.x - c.x;
        const double dy = point.y - c.y;
        const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        if (d > m_inner && d < m_outer)
            m_drag = DRAG_RING;
    }
    if (m_drag == DRAG_NONE)
        return;
    SetCapture();
    ApplyPoint(point);
}

void CColorWheelCtrl::OnMouseMove(UINT, CPoint point)
{
    // Capture is tested as well as m_drag, since another window may take the capture while m_drag
    // is still set.
    if (GetCapture() == this && m_drag != DRAG_NONE)
        ApplyPoint(point);
}

void CColorWheelCtrl::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    m_drag = DRAG_NONE;
    m_committed = HsvToColor(m_hue, m_saturation, m_value);
    // With the capture gone, this repaint leaves out the swatch of the earlier colour.
    Invalidate();
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_VSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(m_hWnd));
}
