// ZoomView: the zoomable scroll view under the canvas view.

#include "view/ZoomView.h"

#include "platform/gdi/DC.h"
#include "platform/windowing/PaintDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

IMPLEMENT_DYNAMIC(ZoomView, CScrollView)

BEGIN_MESSAGE_MAP(ZoomView, CScrollView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// A zoomed size is kept inside what the window system can scroll.
int ScaledAxis(long logical, float scale)
{
    // In single precision, as the scale is kept: 200 units at 0.02 are 4 pixels.
    const double device = std::trunc(static_cast<double>(static_cast<float>(logical) * scale));
    // Half the int range leaves room for adding offsets to a size without overflow.
    constexpr double kMax = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(device, 0.0, kMax));
}

}  // namespace

ZoomView::ZoomView()
{
    m_bCenter = TRUE;
    m_nMapMode = MM_ANISOTROPIC;
}

// The first parameter is ignored: the mapping is anisotropic in any case, since the zoom is the
// ratio of device size to logical size. The device size must be set before the scroll bars are
// worked out from it.
void ZoomView::SetLogicalSizes(int, SIZE total, const SIZE& page, const SIZE& line)
{
    m_nMapMode = MM_ANISOTROPIC;
    // An empty axis would make the mapping divide by zero: it becomes one unit.
    m_logicalTotal = CSize(std::max(1L, static_cast<long>(total.cx)), std::max(1L, static_cast<long>(total.cy)));
    m_logicalPage = page;
    m_logicalLine = line;
    SetDeviceTotalFromScale();
    RecalcScrollBars();
    OnZoomChanged();
}

void ZoomView::SetDeviceTotalFromScale()
{
    m_totalLog = m_logicalTotal;
    m_totalDev = CSize(ScaledAxis(m_logicalTotal.cx, m_zoomScale), ScaledAxis(m_logicalTotal.cy, m_zoomScale));
}

void ZoomView::RecalcScrollBars()
{
    // Vertical steps may be given as negative, so their size is taken.
    m_pageDev = CSize(m_logicalPage.cx, std::abs(static_cast<long>(m_logicalPage.cy)));
    m_lineDev = CSize(m_logicalLine.cx, std::abs(static_cast<long>(m_logicalLine.cy)));
    // A step left at zero is derived from the page: a device width of 2000 gives a page step of
    // 200 and a line step of 20. The page steps must be settled first because the line steps use
    // them.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

BOOL ZoomView::SetZoomScale(float scale)
{
    // Both limits at -1 mean that there are none.
    const bool unlimited = m_minScale == -1.0f && m_maxScale == -1.0f;
    // A scale that is not a positive finite number can never be shown
    // (a zero-wide zoom rectangle asks for an infinite one).
    const bool showable = std::isfinite(scale) && scale > 0.0f;
    if (!showable || !(unlimited || (m_minScale <= scale && scale <= m_maxScale))) {
        // The first argument tells whether the scale was below the minimum. A refused scale leaves
        // the zoom, the bars and the position as they were.
        OnZoomLimit(m_minScale > scale, scale);
        return FALSE;
    }
    m_zoomScale = scale;
    // The centre is still right although m_zoomScale has changed: the mapping uses m_totalDev,
    // which keeps the old size until the next line.
    const CPoint centre = GetLogicalCenter();
    SetDeviceTotalFromScale();
    RecalcScrollBars();
    CenterOnLogicalPoint(centre);
    OnZoomChanged();
    return TRUE;
}

void ZoomView::ApplyZoomAround(const CPoint* point)
{
    // Taken while the device size still follows the old scale.
    const CPoint centre = point ? *point : GetLogicalCenter();
    SetDeviceTotalFromScale();
    RecalcScrollBars();
    CenterOnLogicalPoint(centre);
    OnZoomChanged();
}

void ZoomView::ZoomIn(const CPoint* point, float factor)
{
    if (m_zoomMode != MODE_ZOOMIN)
        return;
    // SetZoomScale keeps the old centre; ApplyZoomAround then moves to the point, if one is given.
    // It runs even when the scale was refused, so the view can move without zooming. An accepted
    // zoom calls OnZoomChanged twice.
    SetZoomScale(m_zoomScale * factor);
    ApplyZoomAround(point);
}

void ZoomView::ZoomOut(const CPoint* point, float factor)
{
    // A zero factor is turned away because the scale is divided by it.
    if (m_zoomMode != MODE_ZOOMIN || factor == 0.0f)
        return;
    SetZoomScale(m_zoomScale / factor);
    ApplyZoomAround(point);
}

void ZoomView::ZoomReset(const CPoint* point)
{
    if (m_zoomMode != MODE_ZOOMIN)
        return;
    // Only the scale changes here. m_totalDev keeps the old size, so ApplyZoomAround can still
    // read the old centre.
    m_zoomScale = 1.0f;
    ApplyZoomAround(point);
}

void ZoomView::SetZoomPercent(int percent, const CPoint* point)
{
    // A page cannot be shown at no size at all: such a request changes nothing.
    if (m_zoomMode != MODE_ZOOMIN || percent <= 0)
        return;
    m_zoomScale = static_cast<float>(percent / 100.0);
    ApplyZoomAround(point);
}

void ZoomView::ZoomToRect(CRect rect)
{
    if (m_zoomMode != MODE_ZOOMIN)
        return;
    rect.NormalizeRect();
    const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    constexpr float kInfinite = std::numeric_limits<float>::infinity();
    // The smaller of the two scales fits the whole rectangle. With a client of 799 by 599 and a
    // rectangle of 200 by 100 they are 4 and 6, so 4 is used. A side of zero gives infinity and
    // leaves the choice to the other side; if both are zero, SetZoomScale refuses and the view is
    // only centred.
    const float sx = rect.Width() > 0 ? static_cast<float>(client.Width() + 1) / rect.Width() : kInfinite;
    const float sy = rect.Height() > 0 ? static_cast<float>(client.Height() + 1) / rect.Height() : kInfinite;
    SetZoomScale(std::min(sx, sy));
    SetDeviceTotalFromScale();
    RecalcScrollBars();
    CenterOnLogicalPoint(centre);
    OnZoomChanged();
}

void ZoomView::ZoomToFit()
{
    if (m_zoomMode != MODE_ZOOMFIT || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // An empty client area, as in a minimized window, would give a zero height to divide by and no
    // usable scale.
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    CSize device(client.Width(), client.Height());
    const double pageRatio = static_cast<double>(m_logicalTotal.cx) / m_logicalTotal.cy;
    const double clientRatio = static_cast<double>(device.cx) / device.cy;
    // Shortens the side that would leave the page's proportions. A 1000 by 500 page in a 400 by
    // 400 client has ratio 2 against 1, so the height becomes 200 and the scale 0.4.
    if (pageRatio > clientRatio)
        device.cy = static_cast<LONG>(device.cx / pageRatio);
    else if (pageRatio < clientRatio)
        device.cx = static_cast<LONG>(device.cy * pageRatio);
    m_totalDev = device;
    // If the scale is accepted, the device size is worked out again from it. If the limits refuse
    // it, the fitted size set above stays, and the calls below still bring the bars and the
    // picture up to date.
    SetZoomScale(static_cast<float>(device.cx) / static_cast<float>(m_logicalTotal.cx));
    UpdateBars();
    Invalidate(TRUE);
    OnZoomChanged();
}

CPoint ZoomView::GetLogicalCenter()
{
    // Without a window there is no client area to measure, so the middle of the page serves.
    if (!m_hWnd)
        return CPoint(m_logicalTotal.cx / 2, m_logicalTotal.cy / 2);
    CRect client;
    GetClientRect(&client);
    CPoint centre(client.Width() / 2, client.Height() / 2);
    CClientDC dc(this);
    // Sets the view's mapping on the device context; without it the conversion would return plain
    // client pixels.
    OnPrepareDC(&dc);
    dc.DPtoLP(&centre);
    return centre;
}

void ZoomView::CenterOnLogicalPoint(CPoint point)
{
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.LPtoDP(&point);
    // The converted point is relative to the client area, with scrolling already taken off. Adding
    // the scroll position gives its place on the whole zoomed page, which CenterOnPoint needs.
    const CPoint scroll = GetDeviceScrollPosition();
    CenterOnPoint(CPoint(point.x + scroll.x, point.y + scroll.y));
}

// The largest area with the page's proportions that fits the printable one. A 1000 by 500 page on
// 600 by 800 has ratio 2 against 0.75, so it keeps width 600 and gets height 300. If any size is
// not positive, the printable size is returned unchanged.
CSize ZoomView::PrintViewportExtent(CSize page, CSize printable)
{
    CSize extent = printable;
    if (page.cx <= 0 || page.cy <= 0 || printable.cx <= 0 || printable.cy <= 0)
        return extent;
    const float pageRatio = static_cast<float>(page.cx) / static_cast<float>(page.cy);
    const float printerRatio = static_cast<float>(printable.cx) / static_cast<float>(printable.cy);
    if (pageRatio > printerRatio)
        extent.cy = static_cast<LONG>(printable.cx / pageRatio);
    else if (pageRatio < printerRatio)
        extent.cx = static_cast<LONG>(printable.cy * pageRatio);
    return extent;
}

void ZoomView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // The mode must be set before the extents, which the system accepts only in a scalable mode.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_logicalTotal);
    CPoint origin(0, 0);
    if (dc->IsPrinting()) {
        const CSize printable(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        const CSize extent = PrintViewportExtent(m_logicalTotal, printable);
        dc->SetViewportExt(std::max(1L, static_cast<long>(extent.cx)), std::max(1L, static_cast<long>(extent.cy)));
    } else {
        // A page zoomed below one pixel keeps a one-pixel mapping.
        dc->SetViewportExt(std::max(1L, static_cast<long>(m_totalDev.cx)),
                           std::max(1L, static_cast<long>(m_totalDev.cy)));
        // With zooming off the scroll position is not used and the origin stays at the corner.
        if (m_zoomMode != MODE_ZOOMOFF) {
            const CPoint scroll = GetDeviceScrollPosition();
            origin = CPoint(-scroll.x, -scroll.y);
        }
        if (m_bCenter && m_hWnd) {
            CRect client;
            GetClientRect(&client);
            // An axis smaller than the client is centred in place of its scroll offset: 300 pixels
            // in a client of 500 start at 100. The other axis keeps its scrolling.
            if (m_totalDev.cx < client.Width())
                origin.x = (client.Width() - m_totalDev.cx) / 2;
            if (m_totalDev.cy < client.Height())
                origin.y = (client.Height() - m_totalDev.cy) / 2;
        }
    }
    dc->SetViewportOrg(origin);
    CView::OnPrepareDC(dc, info);
}

BOOL ZoomView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

void ZoomView::OnSize(UINT type, int cx, int cy)
{
    // In fit mode the scale follows the window, so it is worked out again before the base class
    // handles the new size.
    if (m_zoomMode == MODE_ZOOMFIT)
        ZoomToFit();
    CScrollView::OnSize(type, cx, cy);
}
