// CCaptureDlg: painting the frozen picture, the marks, the loupe and the
// size label. Everything is copied from the frozen picture; the live screen
// is never read again.

#include "app/CaptureDlg.h"

#include "raster/MemDC2.h"

#include <algorithm>

namespace {

// Pattern AND destination, pattern OR destination.
constexpr DWORD kRopDPa = 0x00A000C9;
constexpr DWORD kRopDPo = 0x00FA0089;

// LineTo leaves out the end point, so a line from x - 20 to x + 20 covers 40 pixels.
void Line(CDC* dc, int x0, int y0, int x1, int y1)
{
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}

}  // namespace

// Reports the background as erased, so nothing is cleared to a plain colour before OnPaint covers
// it; that would flicker.
BOOL CCaptureDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CCaptureDlg::OnPaint()
{
    // Declared before the buffer, so it is destroyed after it and the buffer has a valid target
    // for its whole life.
    CPaintDC paint(this);
    CMemDC2 buffer(&paint);
    PaintOverlay(&buffer);
}

// Paints from back to front: the picture or a black area, the hint or status text, then the marks
// of the current mode. The mapping is changed on entry and put back at the end, so the caller gets
// its DC back in plain pixels.
void CCaptureDlg::PaintOverlay(CDC* dc)
{
    // Drawn in the screen's pixels: one of them to a device pixel.
    const bool scaled = m_nScale > 1;
    const CPoint origin = dc->GetWindowOrg();
    if (scaled) {
        dc->SetMapMode(MM_ANISOTROPIC);
        // With m_nScale = 2, two logical units make one device pixel. All drawing below can then
        // use the coordinates of the frozen picture.
        dc->SetWindowExt(m_nScale, m_nScale);
        dc->SetViewportExt(1, 1);
        // A buffer over part of the window starts at its corner, in pixels now.
        dc->SetWindowOrg(origin.x * m_nScale, origin.y * m_nScale);
    }
    int width = m_nScreenWidth, height = m_nScreenHeight;
    if (m_pScreenBits) {
        CDC source;
        source.CreateCompatibleDC(dc);
        CBitmap* old = source.SelectObject(&m_bmpScreen);
        dc->BitBlt(0, 0, width, height, &source, 0, 0, SRCCOPY);
        source.SelectObject(old);
    } else {
        width = ::GetSystemMetrics(SM_CXSCREEN) * m_nScale;
        height = ::GetSystemMetrics(SM_CYSCREEN) * m_nScale;
        dc->FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
    }
    if (m_bImageShown) {
        CFont* oldFont = dc->SelectObject(&m_font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(255, 255, 255));
        const UINT oldAlign = dc->SetTextAlign(TA_BOTTOM);
        dc->TextOut(10, height - 10,
                    CString(u"Right Click (or Z key) - Zoom ON/OFF    Fine Adjustment - use Arrow keys/Enter     Esc - "
                            u"Cancel"));
        dc->SetTextAlign(oldAlign);
        dc->SelectObject(oldFont);
    }
    // Starts at the same point as the Quick Crop hint and is painted later with an opaque
    // background, so a status text covers the hint where they overlap.
    if (!m_strStatus.IsEmpty()) {
        CFont* oldFont = dc->SelectObject(&m_font);
        dc->SetBkMode(OPAQUE);
        dc->SetBkColor(RGB(0, 0, 0));
        dc->SetTextColor(RGB(255, 255, 255));
        const UINT oldAlign = dc->SetTextAlign(TA_BOTTOM);
        dc->TextOut(10, height - 10, CString(u" ") + m_strStatus + u" ");
        dc->SetTextAlign(oldAlign);
        dc->SelectObject(oldFont);
    }
    // Outside window mode, -1 in both of the first two values means that there is no point to mark
    // yet.
    if (m_bWindowMode)
        PaintWindowMode(dc);
    else if (m_rcSel[0] != -1 || m_rcSel[1] != -1) {
        if (m_bZoom)
            PaintLoupe(dc);
        else
            PaintRegion(dc);
        PaintSizeLabel(dc);
    }
    if (scaled) {
        dc->SetMapMode(MM_TEXT);
        dc->SetWindowOrg(origin);
    }
}

// Tints a band in two passes with a pattern brush. For a monochrome pattern, one kind of dot takes
// the text colour and the other the background colour, so the colours set before a pass decide
// what happens to each kind.
void CCaptureDlg::VeilBand(CDC* dc, const CRect& band)
{
    if (band.IsRectEmpty())
        return;
    CBrush* oldBrush = dc->SelectObject(&m_brushPattern);
    const COLORREF oldBk = dc->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = dc->SetTextColor(RGB(255, 0, 0));
    // Dots in the text colour keep only the red of the picture; the others are ANDed with white
    // and stay as they are. A pixel (10, 20, 30) becomes (10, 0, 0) or is unchanged.
    dc->PatBlt(band.left, band.top, band.Width(), band.Height(), kRopDPa);
    dc->SetBkColor(RGB(0, 0, 0));
    dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHT));
    // Now the text dots gain the highlight colour and the others are ORed with black, which
    // changes nothing. With a highlight of (0, 120, 215), the pixel (10, 0, 0) ends as (10, 120,
    // 215).
    dc->PatBlt(band.left, band.top, band.Width(), band.Height(), kRopDPo);
    dc->SelectObject(oldBrush);
    dc->SetBkColor(oldBk);
    dc->SetTextColor(oldText);
}

void CCaptureDlg::PaintWindowMode(CDC* dc)
{
    // All four values have to be -1 here, so a rectangle that merely begins at (-1, -1) is still
    // marked.
    if (m_rcSel[0] == -1 && m_rcSel[1] == -1 && m_rcSel[2] == -1 && m_rcSel[3] == -1)
        return;
    CRect sel = NormalSelection();
    sel.InflateRect(1, 1);
    if (m_bShadeOutside) {
        CRect client;
        GetClientRect(&client);
        // The client area comes in window units, while the selection is in picture pixels.
        client = CRect(client.left * m_nScale, client.top * m_nScale, client.right * m_nScale,
                       client.bottom * m_nScale);
        // Without a client area yet, the size of the picture takes its place.
        if (client.IsRectEmpty())
            client.SetRect(0, 0, m_nScreenWidth, m_nScreenHeight);
        // The side bands run the full height, and the top and bottom bands fill only the gap
        // between them. Clamping keeps them inside the client area; a selection that touches an
        // edge gives an empty band, which VeilBand skips.
        const LONG left = std::clamp(sel.left, client.left, client.right);
        const LONG right = std::clamp(sel.right, client.left, client.right);
        VeilBand(dc, CRect(client.left, client.top, left, client.bottom));
        VeilBand(dc, CRect(right, client.top, client.right, client.bottom));
        VeilBand(dc, CRect(left, client.top, right, std::clamp(sel.top, client.top, client.bottom)));
        VeilBand(dc, CRect(left, std::clamp(sel.bottom, client.top, client.bottom), right, client.bottom));
    }
    CPen* oldPen = dc->SelectObject(&m_penThick);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&sel);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void CCaptureDlg::PaintRegion(CDC* dc)
{
    // The pen is combined with what lies under it, a black one inverting it, so the mark stays
    // visible on light and dark areas. A pixel drawn twice with the same pen colour gets its old
    // colour back.
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    CPen* oldPen = dc->SelectObject(&m_penThin);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    if (!m_bStarted) {
        const CPoint a = AnchorPoint();
        Line(dc, a.x - 20, a.y, a.x + 20, a.y);
        Line(dc, a.x, a.y - 20, a.x, a.y + 20);
    } else {
        {
        const CRect sel = NormalSelection();
        dc->Rectangle(&sel);
    }
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
}

// Shows the surroundings of the current point enlarged three times, with a cross in the middle
// and, once started, the selection's edges at the same scale. The point is the anchor before the
// start and the moving corner afterwards.
void CCaptureDlg::PaintLoupe(CDC* dc)
{
    // Drops or repeats whole pixels instead of mixing them, so the enlarged pixels keep their
    // exact colours.
    dc->SetStretchBltMode(COLORONCOLOR);
    CPoint centre = m_bStarted ? MovingPoint() : AnchorPoint();
    const CPoint frameCentre = centre;
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    CPen* oldPen = dc->SelectObject(&m_penThin);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    if (m_bStarted)
        {
        const CRect sel = NormalSelection();
        dc->Rectangle(&sel);
    }

    const int half = m_nZoomSize / 2;
    const int s = m_bStarted ? 1 : -1;
    if (m_pScreenBits && m_nZoomSize > 0) {
        // The square around the centre, cut at the picture's edges; what is
        // cut off leaves its place in the loupe empty, so what remains keeps
        // its position and scale.
        int sx = centre.x - half, sy = centre.y - half;
        int sw = m_nZoomSize, sh = m_nZoomSize;
        int dx = centre.x - 3 * half + s, dy = centre.y - 3 * half + s;
        // A pixel cut from the source moves the target by three. With half = 20 and centre.x = 5,
        // sx is -15: the width shrinks from 40 to 25 and the target starts 45 further right.
        if (sx < 0) {
            sw += sx;
            dx -= 3 * sx;
            sx = 0;
        }
        if (sy < 0) {
            sh += sy;
            dy -= 3 * sy;
            sy = 0;
        }
        // At the right and bottom edges only the size shrinks, since the start of the target is
        // not affected.
        sw = std::min(sw, m_nScreenWidth - sx);
        sh = std::min(sh, m_nScreenHeight - sy);
        if (sw > 0 && sh > 0) {
            CDC source;
            source.CreateCompatibleDC(dc);
            CBitmap* old = source.SelectObject(&m_bmpScreen);
            dc->SetROP2(R2_COPYPEN);
            dc->StretchBlt(dx, dy, sw * 3, sh * 3, &source, sx, sy, sw, sh, SRCCOPY);
            dc->SetROP2(R2_NOTXORPEN);
            source.SelectObject(old);
        }
    }
    if (m_bStarted)
        centre.Offset(-1, -1);
    // Three lines side by side are as thick as one enlarged pixel. Where the two directions cross,
    // a solid pen hits pixels twice and so restores them, which leaves the pixel in the middle
    // visible.
    for (int d = -1; d <= 1; ++d) {
        Line(dc, centre.x - 20, centre.y + d, centre.x + 20, centre.y + d);
        Line(dc, centre.x + d, centre.y - 20, centre.x + d, centre.y + 20);
    }
    dc->SetROP2(R2_COPYPEN);
    if (m_bStarted) {
        const int selW = m_rcSel[2] - m_rcSel[0], selH = m_rcSel[3] - m_rcSel[1];
        // Keeps the enlarged edges within the loupe. With half = 20 the limits are -57 and 62, so
        // a width of 10 gives 30 and a width of 100 gives 62 instead of 300. For half = 0 the
        // limits come out as 3 and 2, hence min and max: std::clamp needs them in order.
        const int lo = 3 - 3 * half, hi = 3 * half + 2;
        const int dx = std::clamp(3 * selW, std::min(lo, hi), std::max(lo, hi));
        const int dy = std::clamp(3 * selH, std::min(lo, hi), std::max(lo, hi));
        Line(dc, centre.x, centre.y, centre.x - dx + 2, centre.y);
        Line(dc, centre.x, centre.y, centre.x, centre.y - dy + 3);
        Line(dc, centre.x - dx + 3, centre.y, centre.x - dx + 3, centre.y - dy + 3);
        Line(dc, centre.x, centre.y - dy + 3, centre.x - dx + 3, centre.y - dy + 3);
    }
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    dc->SelectObject(&black);
    dc->Rectangle(frameCentre.x - 3 * half, frameCentre.y - 3 * half, frameCentre.x + 3 * half,
                  frameCentre.y + 3 * half);
    // The old pen has to be back in the DC before the local black pen is destroyed at the end of
    // the method.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
}

// Returns the text and, if asked, the box around it. An empty text with an empty box means no
// label: in window mode, before the start, or when the right or bottom value is not beyond the
// left or top one.
CString CCaptureDlg::SizeLabel(CRect* box) const
{
    if (box)
        box->SetRectEmpty();
    const int w = m_rcSel[2] - m_rcSel[0], h = m_rcSel[3] - m_rcSel[1];
    if (m_bWindowMode || !m_bStarted || w <= 0 || h <= 0)
        return CString();
    CString text;
    text.Format(u" %d x %d ", w, h);
    if (box) {
        const int half = m_nZoomSize / 2;
        // The top right corner of the text. With the loupe on it moves to the loupe's lower right,
        // otherwise it sits just below the selection.
        const CPoint corner = m_bZoom ? CPoint(m_rcSel[2] - 1 + 3 * half, m_rcSel[3] - 14 + 3 * half)
                                      : CPoint(m_rcSel[2] - 2, m_rcSel[3] + 2);
        CDC measure;
        measure.CreateCompatibleDC(nullptr);
        CFont* old = measure.SelectObject(const_cast<CFont*>(&m_font));
        const CSize extent = measure.GetTextExtent(text);
        measure.SelectObject(old);
        // One pixel wider than the text on all sides: with corner.x = 300 and a text 60 wide, the
        // box runs from 239 to 301.
        box->SetRect(corner.x - extent.cx - 1, corner.y - 1, corner.x + 1, corner.y + extent.cy + 1);
    }
    return text;
}

void CCaptureDlg::PaintSizeLabel(CDC* dc)
{
    CRect box;
    const CString text = SizeLabel(&box);
    if (text.IsEmpty())
        return;
    CFont* oldFont = dc->SelectObject(&m_font);
    dc->FillSolidRect(&box, RGB(64, 64, 64));
    dc->SetBkMode(OPAQUE);
    const COLORREF oldBk = dc->SetBkColor(RGB(255, 255, 224));
    const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
    const UINT oldAlign = dc->SetTextAlign(TA_RIGHT | TA_TOP);
    // Right-aligned at the corner SizeLabel started from, one pixel inside the box, so the grey
    // fill remains as a thin border.
    dc->TextOut(box.right - 1, box.top + 1, text);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
    dc->SelectObject(oldFont);
}
