/*
 * Captures the mouse, averages the screen pixels around the pointer into a colour and leaves that
 * colour in m_crNew, which holds the result when the dialog ends with IDOK. Mouse moves outside
 * the window go through SampleAt, which fills m_sample, copies it to the bitmap OnPaint draws and
 * recomputes m_crNew. Those moves arrive here through the capture, so activation, a timer and the
 * move handler itself take it again when it may be lost. Position and averaging mode are read from
 * the profile in OnInitDialog and written back in OnDestroy, after a cancel as well.
 */
#include "app/ColorPickDlg.h"

#include "app/CaptureDlg.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/Profile.h"
#include "raster/MemDC2.h"

#include <algorithm>
#include <cstring>

namespace {

const VsDialogTemplate& ColorPickTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{CColorPickDlg::IDD, DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW,
                           0, 0, 93, 52, u"Color Pick", nullptr, 0, {}};
        // Frames that only mark where the window paints: old colour, new
        // colour with its numbers below, the sample box.
        d.items = {
            VsControl(u"", CColorPickDlg::IDC_OLD_COLOR, u"Static", SS_BLACKFRAME, 5, 4, 38, 13),
            VsControl(u"", CColorPickDlg::IDC_NEW_COLOR, u"Static", SS_BLACKFRAME, 5, 20, 38, 13),
            VsControl(u"", CColorPickDlg::IDC_SAMPLE, u"Static", SS_BLACKFRAME, 49, 4, 39, 44),
        };
        // Hidden frames draw nothing themselves, yet they exist as windows, so ItemRect can still
        // read their places for OnPaint and for the click test.
        for (VsDialogItem& item : d.items)
            item.style &= ~DWORD(WS_VISIBLE);
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ColorPickTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CColorPickDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_WM_ACTIVATE()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CColorPickDlg::CColorPickDlg(CWnd* parent) : CDialog(&ColorPickTemplate(), parent)
{
    m_cursorDropper = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_EYEDROPPER));
    m_cursorArrow = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDC_PICK_ARROW));
    m_font.CreateFont(9, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, u"Arial");
}

CColorPickDlg::~CColorPickDlg() = default;

COLORREF CColorPickDlg::SampleColor(const BYTE* bgra, int mode)
{
    if (mode < 0 || mode > 3)
        mode = 3;
    if (mode == 0) {
        // Row 5, column 5 is the pointer's pixel: byte (5 * 10 + 5) * 4 = 220. Bytes run B, G, R,
        // so red is p[2].
        const BYTE* p = bgra + (5 * kSample + 5) * 4;
        return RGB(p[2], p[1], p[0]);
    }
    const int n = 2 * mode + 1;
    // The square is centred on index 5: mode 1 covers 4 to 6, mode 2 covers 3 to 7, mode 3 covers
    // 2 to 8, which stays inside the sample's 0 to 9.
    const int start = 5 - n / 2;
    int r = 0, g = 0, b = 0;
    for (int y = start; y < start + n; ++y)
        for (int x = start; x < start + n; ++x) {
            const BYTE* p = bgra + (y * kSample + x) * 4;
            b += p[0];
            g += p[1];
            r += p[2];
        }
    // The largest sum, 49 * 255 = 12495, fits an int easily. The division drops the fraction.
    return RGB(r / (n * n), g / (n * n), b / (n * n));
}

CString CColorPickDlg::ModeLabel(int mode)
{
    switch (mode) {
    case 0:
        return u"Pixel\n1 x 1";
    case 1:
        return u"Average\n3 x 3";
    case 2:
        return u"Average\n5 x 5";
    default:
        return u"Average\n7 x 7";
    }
}

BOOL CColorPickDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CProfile& app = AfxGetAppProfile();
    const int x = static_cast<int>(app.GetProfileInt(u"ColorPick", u"X", -1));
    const int y = static_cast<int>(app.GetProfileInt(u"ColorPick", u"Y", -1));
    m_nAverage = static_cast<int>(app.GetProfileInt(u"ColorPick", u"Aver", 3));
    // A damaged value knows no step of its own: the widest average stands.
    if (m_nAverage < 0 || m_nAverage > 3)
        m_nAverage = 3;
    // -1 is the default asked for above, so without a stored position the window stays where the
    // dialog was created.
    if (x != -1 && y != -1) {
        // Keeps the window reachable after the screen has shrunk: on a width of 1920 a stored 5000
        // becomes 1820, and -40 becomes 0.
        const int left = std::max(0, std::min(x, ::GetSystemMetrics(SM_CXSCREEN) - 100));
        const int top = std::max(0, std::min(y, ::GetSystemMetrics(SM_CYSCREEN) - 100));
        SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_nCaptionHeight = ::GetSystemMetrics(SM_CYSMCAPTION);
    SetCapture();
    // The display grants the mouse only to a window it shows: once more
    // when the window is up.
    SetTimer(kCaptureTimer, 100);
    // Same size, depth and row order as m_sample, so SampleAt can copy the block whole. If the
    // section can't be made, m_pSampleBits stays null, and SampleAt and OnPaint leave the picture
    // out.
    const BITMAPINFO info = VsTopDownBitmapInfo(kSample, kSample);
    void* bits = nullptr;
    if (HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)) {
        m_bmpSample.Attach(section);
        m_pSampleBits = static_cast<BYTE*>(bits);
    }
    if (!m_strTitle.IsEmpty())
        SetWindowText(m_strTitle);
    return TRUE;
}

void CColorPickDlg::OnDestroy()
{
    // The rectangle has to be read while the window still exists.
    CRect window;
    GetWindowRect(&window);
    CProfile& app = AfxGetAppProfile();
    app.WriteProfileInt(u"ColorPick", u"X", window.left);
    app.WriteProfileInt(u"ColorPick", u"Y", window.top);
    app.WriteProfileInt(u"ColorPick", u"Aver", m_nAverage);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CDialog::OnDestroy();
}

void CColorPickDlg::OnActivate(UINT state, CWnd* other, BOOL minimized)
{
    CDialog::OnActivate(state, other, minimized);
    if (state != WA_INACTIVE)
        TakeMouse();
}

void CColorPickDlg::OnTimer(UINT_PTR id)
{
    if (id != kCaptureTimer)
        return CDialog::OnTimer(id);
    // One shot: without this the capture would be dropped and taken again every 100 ms.
    KillTimer(kCaptureTimer);
    TakeMouse();
}

void CColorPickDlg::TakeMouse()
{
    // Releasing first turns the SetCapture below into a new request, even when this window already
    // counts as the owner.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetCapture();
}

CRect CColorPickDlg::ItemRect(UINT id) const
{
    // Stays empty when the control is missing. An empty rectangle contains no point, so no click
    // can hit it.
    CRect r(0, 0, 0, 0);
    if (CWnd* item = GetDlgItem(id)) {
        item->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

bool CColorPickDlg::OverDialog(CPoint clientPoint) const
{
    CRect area;
    GetClientRect(&area);
    // Client y is 0 just below the caption, so the caption has negative y. With a height of 20,
    // points from y = -20 down count as over the dialog.
    area.top -= m_nCaptionHeight;
    return area.PtInRect(clientPoint) != FALSE;
}

void CColorPickDlg::UpdateCursor()
{
    HCURSOR cursor = m_bOverDialog ? m_cursorArrow : m_cursorDropper;
    ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, m_bOverDialog ? IDC_ARROW : IDC_CROSS));
}

void CColorPickDlg::SampleAt(CPoint screenPoint)
{
    m_ptLast = screenPoint;
    // The screen's extent: what lies beyond it samples as black.
    CRect screen(0, 0, 0, 0);
    for (const CRect& m : GetCaptureScreenServices().Monitors()) screen.UnionRect(&screen, &m);
    std::memset(m_sample, 0, sizeof(m_sample));
    // Right and bottom are exclusive: a pointer at x = 100 gives columns 95 to 104, with the
    // pointer at index 5.
    CRect want(screenPoint.x - 5, screenPoint.y - 5, screenPoint.x + 5, screenPoint.y + 5);
    CRect have;
    if (have.IntersectRect(&want, &screen)) {
        // Skips the part that hangs off the screen. With the pointer at (3, 2) and a screen
        // starting at (0, 0), 2 rows and 2 columns are missing, so writing starts at byte (2 * 10
        // + 2) * 4 = 88.
        BYTE* to = m_sample + ((have.top - want.top) * kSample + (have.left - want.left)) * 4;
        ReadScreen(have, screen, to);
    }
    if (m_pSampleBits)
        std::memcpy(m_pSampleBits, m_sample, sizeof(m_sample));
    m_crNew = SampleColor(m_sample, m_nAverage);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

bool CColorPickDlg::ReadScreen(const CRect& area, const CRect& screen, BYTE* to)
{
    if (!CScreenSnapshot::CapturesThroughPortal()) return GetCaptureScreenServices().Read(area, to, kSample * 4);
    // Each read through the portal is a picture of the whole screen: one,
    // taken at the first sample, serves the picker's whole run.
    if (m_refused)
        return false;
    // A change in the monitors' common extent makes the held picture stale, so a new one is read.
    if (m_held.empty() || m_rcHeld != screen) {
        m_held.assign(size_t(screen.Width()) * size_t(screen.Height()) * 4, 0);
        if (!GetCaptureScreenServices().Read(screen, m_held.data(), std::ptrdiff_t(screen.Width()) * 4)) {
            m_held.clear();
            // Set before the message is shown, so a further sample returns at once instead of
            // asking the portal again.
            m_refused = true;
            ::ReleaseCapture();
            TellScreenRefused(GetCaptureScreenServices().Refusal());
            EndDialog(IDCANCEL);
            return false;
        }
        m_rcHeld = screen;
    }
    // Copies row by row because the strides differ: 40 bytes in the sample, the full screen width
    // in the held picture. Subtracting the screen's origin allows for monitors at negative
    // coordinates.
    for (int y = 0; y < area.Height(); ++y)
        std::memcpy(to + std::ptrdiff_t(y) * kSample * 4,
                    m_held.data() + (size_t(area.top - screen.top + y) * size_t(screen.Width()) + size_t(area.left - screen.left)) * 4,
                    size_t(area.Width()) * 4);
    return true;
}

void CColorPickDlg::OnMouseMove(UINT, CPoint point)
{
    // Takes the capture back after a caption drag, for which OnLButtonDown released it.
    if (::GetCapture() != m_hWnd)
        SetCapture();
    const bool over = OverDialog(point);
    if (over != (m_bOverDialog != 0)) {
        m_bOverDialog = over;
        UpdateCursor();
    }
    // Over the window the last sample stands, so a click on the sample box averages the same
    // pixels anew.
    if (over)
        return;
    CPoint screen = point;
    ClientToScreen(&screen);
    SampleAt(screen);
    UpdateCursor();
}

void CColorPickDlg::OnLButtonDown(UINT flags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    if (point.y < client.top && point.y >= window.top && point.x >= window.left && point.x < window.right) {
        // The caption: let the window be dragged; the capture comes back on the next move inside.
        ::ReleaseCapture();
        return;
    }
    if (ItemRect(IDC_SAMPLE).PtInRect(point)) {
        // Steps 3, 0, 1, 2 and back to 3. The colour is recomputed from m_sample without reading
        // the screen.
        m_nAverage = (m_nAverage + 1) % 4;
        m_crNew = SampleColor(m_sample, m_nAverage);
        Invalidate(FALSE);
        return;
    }
    // A click inside the client area but off the sample box does nothing. One outside accepts the
    // last sampled colour.
    if (!client.PtInRect(point)) {
        CDialog::OnLButtonDown(flags, point);
        EndDialog(IDOK);
    }
}

void CColorPickDlg::OnRButtonDown(UINT flags, CPoint point)
{
    CDialog::OnRButtonDown(flags, point);
    EndDialog(IDCANCEL);
}

BOOL CColorPickDlg::OnSetCursor(CWnd*, UINT, UINT)
{
    UpdateCursor();
    return TRUE;
}

// OnPaint fills the whole client area itself, so erasing first would only add flicker.
BOOL CColorPickDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CColorPickDlg::OnPaint()
{
    CPaintDC paint(this);
    CMemDC2 dc(&paint);
    CRect client;
    GetClientRect(&client);
    // The desktop's face and its 3-D edges, so the window reads on a dark
    // palette as on a light one.
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    const COLORREF grey = GetSysColor(COLOR_BTNSHADOW), white = GetSysColor(COLOR_BTNHIGHLIGHT);

    CRect old = ItemRect(IDC_OLD_COLOR);
    dc.FillSolidRect(&old, m_crOld);
    dc.Draw3dRect(&old, grey, white);

    CRect fresh = ItemRect(IDC_NEW_COLOR);
    dc.FillSolidRect(&fresh, m_crNew);
    dc.Draw3dRect(&fresh, grey, white);
    CString numbers;
    numbers.Format(u"%d,%d,%d", GetRValue(m_crNew), GetGValue(m_crNew), GetBValue(m_crNew));
    CRect strip(fresh.left, fresh.bottom, fresh.right, fresh.bottom + 14);
    dc.DrawText(numbers, &strip, DT_CENTER | DT_SINGLELINE | DT_VCENTER);

    CRect box = ItemRect(IDC_SAMPLE);
    dc.Draw3dRect(&box, white, grey);
    box.DeflateRect(2, 2);
    CRect label(box.left, box.top + 6, box.right, box.bottom);
    dc.DrawText(ModeLabel(m_nAverage), &label, DT_CENTER);
    if (m_pSampleBits) {
        const int x = box.left + (box.Width() - kSample) / 2;
        const int y = box.bottom - 4 - kSample;
        CDC source;
        source.CreateCompatibleDC(&dc);
        CBitmap* oldBitmap = source.SelectObject(&m_bmpSample);
        dc.BitBlt(x, y, kSample, kSample, &source, 0, 0, SRCCOPY);
        // The member bitmap must be out of the temporary DC before that DC is destroyed.
        source.SelectObject(oldBitmap);
        dc.Draw3dRect(x - 1, y - 1, kSample + 2, kSample + 2, white, grey);
    }
    dc.SelectObject(oldFont);
}
