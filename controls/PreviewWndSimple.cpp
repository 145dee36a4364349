/*
 * Paints a preview picture in a child window and turns the mouse into pans, hover changes and
 * clicks for the parent. SetSource, SetScaled, SetImage and ShowRegion put pixels into m_display,
 * RebuildMaskView blends a copy of them with m_mask into m_maskView, and OnPaint picks which
 * bitmap to draw. The source picture and mask are held as plain pointers, so the caller must keep
 * them alive while ShowRegion or a pan can still read them. CreateOverControl has to run before a
 * picture is fitted, because it sets the limits m_maxW and m_maxH.
 */
#include "controls/PreviewWndSimple.h"

#include "controls/MenuFont.h"
#include "raster/MemDC2.h"
#include "raster/TwoPassScale.h"
#include "raster/WindowScale.h"

#include <algorithm>
#include <cstring>

namespace {

// Colours as 0x00BBGGRR.
constexpr COLORREF kDetailBack = 0x6F615C;
constexpr COLORREF kLightBack = 0xCCCCCC;
constexpr COLORREF kDarkBack = 0x101010;
constexpr COLORREF kBar = 0x413177;
constexpr COLORREF kMessageBar = 0x0C0CFF;
constexpr COLORREF kCell = 0xB56C52;
constexpr COLORREF kPulse = 0x5151B5;
constexpr COLORREF kLastCell = 0x612C54;

// The picture resampled (two-pass bilinear) into target's own size.
void ScaleInto(const CQuickBitmap& source, CQuickBitmap& target)
{
    // The target must already have its final size: that size alone sets the scale, separately for
    // width and height.
    C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(source.GetBits(), source.GetWidth(), source.GetHeight(),
                                                          target.GetBits(), target.GetWidth(), target.GetHeight());
}

void Bar(CDC& dc, const CRect& rect, COLORREF fill, const CString& text)
{
    dc.FillSolidRect(&rect, fill);
    CFont font;
    CreateMenuFont(font, 1.0, -11);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect box = rect;
    dc.DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font has to leave the DC before it is destroyed at the end of this scope; GDI does not
    // delete a font that is still selected.
    dc.SelectObject(old);
}

} // namespace

IMPLEMENT_DYNAMIC(CPreviewWndSimple, CWnd)

BEGIN_MESSAGE_MAP(CPreviewWndSimple, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSELEAVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPreviewWndSimple::~CPreviewWndSimple()
{
    // Destroyed here, while the members the message handlers use still exist.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CPreviewWndSimple::CreateOverControl(CWnd* parent, CWnd* placeholder)
{
    if (!parent || !placeholder || !placeholder->GetSafeHwnd())
        return FALSE;
    CRect rect;
    // The placeholder's rectangle comes in screen coordinates, while a child window is placed in
    // its parent's client coordinates.
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    if (!Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, parent, kControlId))
        return FALSE;
    m_maxW = rect.Width() - 1;
    m_maxH = rect.Height() - 1;
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Gives 0 × 0 before the window exists, so Reset and ClearCanvas can run without one.
CSize CPreviewWndSimple::ClientSize() const
{
    CRect client;
    if (GetSafeHwnd())
        GetClientRect(&client);
    return client.Size();
}

// A fitted picture 400 pixels wide at two pixels per unit is 200 units wide; with a scale of 1
// both sizes agree.
CSize CPreviewWndSimple::DisplayUnits() const
{
    return CSize(m_display.GetWidth() / m_displayScale, m_display.GetHeight() / m_displayScale);
}

// Posts in the form of a scroll bar message, with this window as the control. The parent handles
// it later from its queue, so it sees the state left after the calling handler has finished.
// SB_ENDSCROLL marks a click or the end of a pan, 0 a change of hover.
void CPreviewWndSimple::Notify(WPARAM code)
{
    if (CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr)
        parent->PostMessage(WM_HSCROLL, code, reinterpret_cast<LPARAM>(m_hWnd));
}

void CPreviewWndSimple::StopProgress()
{
    // -1 hides the strip; 0 would still draw it with its first cell filled.
    m_progress = -1;
    if (GetSafeHwnd())
        KillTimer(kBlinkTimer);
}

void CPreviewWndSimple::Reset()
{
    m_source = nullptr;
    m_sourceMask = nullptr;
    m_caption.Empty();
    m_detail.reset();
    const CSize client = ClientSize();
    m_fixedW = client.cx;
    m_fixedH = client.cy;
    m_fixedSize = FALSE;
    m_zoom = 1.0;
    m_display.Create(client.cx, client.cy);
    m_display.Clear();
    m_displayScale = 1;
    m_region[0] = 0, m_region[1] = 1, m_region[2] = 0, m_region[3] = 1;
    RebuildMaskView();
}

// Leaves m_display alone, so the picture on screen stays as it is.
void CPreviewWndSimple::ClearCanvas()
{
    m_source = nullptr;
    m_sourceMask = nullptr;
    const CSize client = ClientSize();
    m_clean.Create(client.cx, client.cy);
    m_clean.Clear();
}

// With fit the picture takes the largest size of its own proportions within m_maxW × m_maxH, and
// small pictures grow too. For limits of 200 × 100 and a 400 × 400 picture, the width gives 200 ×
// 200, which is too high, so the height decides: 100 × 100 and a zoom of 0.25. Without fit the
// pixels are copied 1:1. A null or invalid picture changes nothing.
void CPreviewWndSimple::SetSource(const CQuickBitmap* picture, BOOL fit)
{
    if (!picture || !picture->IsValid())
        return;
    m_source = picture;
    m_sourceMask = nullptr;
    const int width = picture->GetWidth();
    const int height = picture->GetHeight();
    const double aspect = static_cast<double>(height) / width;
    int w = m_maxW;
    int h = static_cast<int>(w * aspect);
    if (h > m_maxH) {
        h = m_maxH;
        w = static_cast<int>(h / aspect);
    }
    m_detail.reset();
    if (fit && w > 0 && h > 0) {
        // Made at the screen's pixels, shown in w × h units.
        const int scale = WindowPixelScale(*this);
        m_display.Create(w * scale, h * scale);
        ScaleInto(*picture, m_display);
        m_displayScale = scale;
        m_zoom = static_cast<double>(w) / width;
    } else {
        m_display.CopyFrom(*picture);
        m_displayScale = 1;
        m_zoom = 1.0;
    }
    m_region[0] = 0, m_region[1] = 1, m_region[2] = 0, m_region[3] = 1;
    StopProgress();
    m_caption.Empty();
    m_message.Empty();
    RebuildMaskView();
    // m_clean keeps the picture as it was just set; SetScaled later replaces m_display but not
    // this copy.
    m_clean.CopyFrom(m_display);
    if (GetSafeHwnd())
        Invalidate();
}

// Swaps in another frame without moving the layout: it is stretched to the pixel size m_display
// already has, so the scale, zoom and region still hold. m_source stays too, so a later ShowRegion
// reads the old source, not this frame.
void CPreviewWndSimple::SetScaled(const CQuickBitmap* picture)
{
    if (!picture || !picture->IsValid())
        return;
    if (!m_display.IsValid()) {
        SetSource(picture, TRUE);
        return;
    }
    CQuickBitmap scaled;
    scaled.Create(m_display.GetWidth(), m_display.GetHeight());
    ScaleInto(*picture, scaled);
    m_display.CopyFrom(scaled);
    m_detail.reset();
    StopProgress();
    m_caption.Empty();
    m_message.Empty();
    RebuildMaskView();
    if (GetSafeHwnd())
        Invalidate();
}

// Stretches a copy of the mask to the display's size and keeps the pointer to the original for
// ShowRegion to cut from. The result is 1.0 when nothing is measured or the mask is refused.
double CPreviewWndSimple::SetMask(const CQuickBitmap8* mask, BOOL measure)
{
    if (!mask || !mask->IsValid() || !m_display.IsValid())
        return 1.0;
    m_sourceMask = mask;
    m_mask.CopyFrom(mask);
    m_mask.Resize(m_display.GetWidth(), m_display.GetHeight());
    double result = 1.0;
    if (measure) {
        // The highest row, counted from the bottom, that holds any mask.
        const int w = m_mask.GetWidth();
        const int h = m_mask.GetHeight();
        int highest = 0;
        // Row 0 is the bottom, so the scan starts at the top and stops at the first row with a
        // value of 11 or more. In a mask 100 rows high whose topmost such row is 79, the result is
        // 0.79; a mask with no such value gives 0.
        for (int row = h - 1; row >= 0; --row) {
            const BYTE* p = m_mask.GetBits() + static_cast<size_t>(row) * w;
            if (std::any_of(p, p + w, [](BYTE v) { return v >= 11; })) {
                highest = row;
                break;
            }
        }
        result = static_cast<double>(highest) / h;
    }
    RebuildMaskView();
    if (GetSafeHwnd())
        Invalidate();
    return result;
}

// Cuts a rectangle, given in source pixels from the top left, out of m_source at 1:1. It does not
// repaint; the mouse handlers call Invalidate themselves.
void CPreviewWndSimple::ShowRegion(int x0, int y0, int x1, int y1, double zoom)
{
    if (!m_source || !m_source->IsValid())
        return;
    const int W = m_source->GetWidth();
    const int H = m_source->GetHeight();
    x0 = std::clamp(x0, 0, W - 1);
    y0 = std::clamp(y0, 0, H - 1);
    x1 = std::clamp(x1, 0, W);
    y1 = std::clamp(y1, 0, H);
    // The region is stored as fractions of the source: columns 200 to 600 of 800 become 0.25 and
    // 0.75.
    m_region[0] = static_cast<double>(x0) / W;
    m_region[1] = static_cast<double>(x1) / W;
    m_region[2] = static_cast<double>(y0) / H;
    m_region[3] = static_cast<double>(y1) / H;
    m_zoom = zoom;
    // The cut is at least 10 × 10; whatever the source does not cover stays as Clear left it.
    const int w = std::max(x1 - x0, 10);
    const int h = std::max(y1 - y0, 10);
    m_display.Create(w, h);
    m_display.Clear();
    m_displayScale = 1;
    // Rows counted from the top of the picture; both bitmaps keep the bottom row first.
    const int columns = std::min(w, W - x0);
    // Turns top-down rows into stored ones. With H = 100, y0 = 20 and h = 50, the first pass
    // copies stored row 79 of the source to row 49 of the display.
    for (int t = 0; t < h && y0 + t < H; ++t) {
        const BYTE* from = m_source->GetBits() + (static_cast<size_t>(H - 1 - (y0 + t)) * W + x0) * 4;
        BYTE* to = m_display.GetBits() + static_cast<size_t>(h - 1 - t) * w * 4;
        std::memcpy(to, from, static_cast<size_t>(columns) * 4);
    }
    // The mask is cut with the same x0, columns and row length as the picture, so its width must
    // equal W; its height may differ and bounds the loop on its own.
    if (m_sourceMask && m_sourceMask->IsValid() && m_sourceMask->GetWidth() == W) {
        const int maskH = m_sourceMask->GetHeight();
        m_mask.Create(w, h);
        for (int t = 0; t < h && y0 + t < maskH; ++t) {
            const BYTE* from = m_sourceMask->GetBits() + static_cast<size_t>(maskH - 1 - (y0 + t)) * W + x0;
            std::memcpy(m_mask.GetBits() + static_cast<size_t>(h - 1 - t) * w, from, static_cast<size_t>(columns));
        }
    }
    m_clean.CopyFrom(m_display);
    RebuildMaskView();
}

// Unlike a fitted source, this picture is never enlarged. m_display keeps all its pixels and only
// the drawn size is limited: 400 × 200 within 100 × 100 is drawn at 100 × 50.
void CPreviewWndSimple::SetImage(const BYTE* bits, int width, int height, BOOL alpha32)
{
    if (!bits || width < 1 || height < 1)
        return;
    int w = std::min(m_maxW, width);
    int h = static_cast<int>(static_cast<double>(w) * height / width);
    if (h > m_maxH) {
        h = std::min(m_maxH, height);
        w = static_cast<int>(h / (static_cast<double>(height) / width));
    }
    m_detail.reset();
    m_fixedSize = TRUE;
    m_fixedW = w;
    m_fixedH = h;
    m_zoom = 1.0;
    if (alpha32)
        m_display.FromBGRA(bits, width, height);
    else
        m_display.FromRGB24(bits, width, height);
    m_displayScale = 1;
    m_region[0] = 0, m_region[1] = 1, m_region[2] = 0, m_region[3] = 1;
    if (GetSafeHwnd())
        Invalidate();
}

void CPreviewWndSimple::ShowAsMask(COLORREF colour)
{
    if (!m_display.IsValid())
        return;
    // The mask has to be taken before Fill overwrites the pixels it is made from.
    m_mask.FromBGRAMean(m_display.GetBits(), m_display.GetWidth(), m_display.GetHeight());
    m_display.Fill(colour, 255);
    RebuildMaskView();
    if (GetSafeHwnd())
        Invalidate();
}

// m_maskView is a blended copy, so it must be rebuilt after a change to m_display or m_mask. If
// their sizes differ, the view is freed and OnPaint falls back to the plain display.
void CPreviewWndSimple::RebuildMaskView()
{
    if (!m_mask.IsValid() || !m_display.IsValid() || m_mask.GetWidth() != m_display.GetWidth() ||
        m_mask.GetHeight() != m_display.GetHeight()) {
        m_maskView.Free();
        return;
    }
    m_maskView.CopyFrom(m_display);
    m_maskView.SetAlphaFromMask(m_mask.GetBits(), m_mask.GetWidth(), m_mask.GetHeight());
    m_maskView.CompositeOverChecker(40);
}

void CPreviewWndSimple::SetProgress(int percent)
{
    m_progress = percent;
    m_blinkPhase = TRUE;
    if (!GetSafeHwnd())
        return;
    // The timer only blinks the strip; the caller moves it on by calling again.
    if (percent > 0)
        SetTimer(kBlinkTimer, 500);
    // Paints before returning, so the strip advances even while the caller works without handling
    // messages.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CPreviewWndSimple::OnTimer(UINT_PTR id)
{
    if (id != kBlinkTimer) {
        CWnd::OnTimer(id);
        return;
    }
    m_blinkPhase = !m_blinkPhase;
    // SetProgress(-1) hides the strip but leaves the timer running; the next tick ends it here.
    if (m_progress == -1)
        KillTimer(kBlinkTimer);
    Invalidate();
}

// ---- painting ------------------------------------------------------------------------

BOOL CPreviewWndSimple::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area itself, so erasing first would only add flicker.
    return TRUE;
}

void CPreviewWndSimple::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client, m_paintBuffer);
    const int cw = client.Width();
    const int ch = client.Height();
    dc.FillSolidRect(&client, m_detail ? kDetailBack : (m_lightBack ? kLightBack : kDarkBack));
    bool drawn = false;
    // The detail picture hides everything else, then the mask view goes before the plain display.
    if (m_detail && m_detail->IsValid()) {
        m_detail->Draw(&dc, -m_detailOffset.x, -m_detailOffset.y, m_detail->GetWidth(), m_detail->GetHeight());
        drawn = true;
    } else if (m_display.IsValid()) {
        const CSize units = DisplayUnits();
        if (m_maskView.IsValid()) {
            m_maskView.Draw(&dc, (cw - units.cx) / 2, (ch - units.cy) / 2, units.cx, units.cy);
        } else if (m_fixedSize) {
            m_display.Draw(&dc, (cw - m_fixedW) / 2, (ch - m_fixedH) / 2, m_fixedW, m_fixedH);
        } else {
            m_display.Draw(&dc, (cw - units.cx) / 2, (ch - units.cy) / 2, units.cx, units.cy);
        }
        drawn = true;
    }
    if (drawn)
        dc.Draw3dRect(&client, kDarkBack, kDarkBack);
    if (!m_caption.IsEmpty())
        Bar(dc, CRect(0, 2, cw, 18), kBar, m_caption);
    if (!m_message.IsEmpty())
        Bar(dc, CRect(0, ch / 2 - 8, cw, ch / 2 + 8), kMessageBar, m_message);
    if (m_progress >= 0) {
        // The strip has 50 cells of two percent each, with 5 units free at either side. At a width
        // of 310 the step is 6 and each cell is 4 wide. At 50 percent cells 0 to 25 are filled and
        // cell 25 blinks; the limit of 49 keeps the blinking cell inside the strip at 100.
        const double step = (cw - 10) / 50.0;
        const int lastFilled = std::min(49, m_progress / 2);
        for (int k = 0; k < 50; ++k) {
            const int left = 5 + static_cast<int>(k * step);
            CRect cell(left, ch - 30, left + static_cast<int>(step - 2), ch - 10);
            if (2 * k <= m_progress) {
                COLORREF colour = kCell;
                if (m_blinkPhase && m_pulseAll)
                    colour = kPulse;
                else if (m_blinkPhase && k == lastFilled)
                    colour = kLastCell;
                dc.FillSolidRect(&cell, colour);
            } else {
                dc.Draw3dRect(&cell, kCell, kCell);
            }
        }
    }
    if (m_busy > 0)
        Bar(dc, CRect(0, 0, cw, 16), kBar, CString(u"Processing... Wait..."));
}

// ---- mouse ---------------------------------------------------------------------------

void CPreviewWndSimple::OnLButtonDown(UINT, CPoint point)
{
    if (m_detail) {
        // A click only dismisses the detail picture.
        m_detail.reset();
        Invalidate();
    } else if (m_panMode) {
        m_dragging = TRUE;
        // With the capture, the pan goes on when the pointer leaves the window.
        SetCapture();
        m_dragPoint = point;
        Invalidate();
    } else if (m_notifyClicks) {
        SetCapture();
        Invalidate();
        Notify(SB_ENDSCROLL);
    }
}

void CPreviewWndSimple::OnMouseMove(UINT, CPoint point)
{
    const CSize client = ClientSize();
    if (m_detail && m_detail->IsValid() && client.cx > 0 && client.cy > 0) {
        // Maps the pointer across the window to the whole detail picture plus a margin of 50 at
        // each end. For a client width of 300 and a picture of 1000, the offset runs from -50 at
        // the left edge to 750 at the right, where the picture ends 50 short of the border.
        m_detailOffset.x = static_cast<int>(static_cast<double>(100 - client.cx + m_detail->GetWidth()) * point.x / client.cx - 50);
        m_detailOffset.y = static_cast<int>(static_cast<double>(100 - client.cy + m_detail->GetHeight()) * point.y / client.cy - 50);
        Invalidate();
    } else if (m_dragging) {
        // The origin moves against the pointer, so the picture follows the hand: a move of 10 to
        // the right takes an origin of 40 to 30. m_originMax bounds the far end, and a negative
        // bound counts as 0.
        m_origin.x = std::clamp(m_origin.x - (point.x - m_dragPoint.x), 0, std::max(0, static_cast<int>(m_originMax.x)));
        m_origin.y = std::clamp(m_origin.y - (point.y - m_dragPoint.y), 0, std::max(0, static_cast<int>(m_originMax.y)));
        m_dragPoint = point;
        ShowRegion(m_origin.x, m_origin.y, m_origin.x + client.cx, m_origin.y + client.cy, 1.0);
        Invalidate();
    } else if (m_notifyClicks) {
        if (!m_trackingLeave) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            // Windows reports one leave per request, so the flag avoids repeated requests and
            // OnMouseLeave clears it for the next entry.
            m_trackingLeave = TrackMouseEvent(&track);
        }
        if (!m_hover) {
            m_hover = TRUE;
            Notify(0);
            Invalidate();
        }
    }
}

void CPreviewWndSimple::OnLButtonUp(UINT, CPoint)
{
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_dragging) {
        const CSize client = ClientSize();
        ShowRegion(m_origin.x, m_origin.y, m_origin.x + client.cx, m_origin.y + client.cy, 1.0);
        Notify(SB_ENDSCROLL);
    }
    // Cleared for each release, so later moves without the button do not pan.
    m_dragging = FALSE;
    Invalidate();
}

void CPreviewWndSimple::OnMouseLeave()
{
    m_trackingLeave = FALSE;
    if (m_hover)
        Invalidate();
    Notify(0);
    // The posted notice is handled after this, so the parent finds m_hover already off.
    m_hover = FALSE;
}
