/*
 * Shows a shaped pop-up and hides it again by means of two timers. Show only stores the text and
 * anchor and starts the show timer; when that fires, OnTimer measures the body, cuts the window to
 * its outline, places it and starts the check timer, which polls the cursor. MakeRegion serves
 * both the window's shape and OnPaint, so both must pass it the same body size and see the same
 * m_bLeftOfPoint. Create has to come before Show, which without a window starts no timer.
 */
#include "controls/XInfoTip.h"

#include "raster/MemDC2.h"

IMPLEMENT_DYNAMIC(CXInfoTip, CWnd)

BEGIN_MESSAGE_MAP(CXInfoTip, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// Margins of the text inside the body, and the pointer's reach below it.
constexpr int kMarginX = 12;
constexpr int kMarginY = 10;
// Added to the body's height for the window; the pointer's tip lies 15 pixels below the body,
// inside this strip.
constexpr int kPointerDepth = 25;

}  // namespace

CXInfoTip::CXInfoTip() = default;

CXInfoTip::~CXInfoTip()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CXInfoTip::Create(CWnd* owner)
{
    m_strClass = AfxRegisterWndClass(0);
    m_pOwner = owner;
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, m_strClass.GetString(), u"", WS_POPUP, 0, 0,
                  0, 0, owner ? owner->m_hWnd : nullptr, nullptr))
        return FALSE;
    // A balloon is not a window the window manager should frame or place.
    VsSetOverrideRedirect(m_hWnd, TRUE);
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = FW_NORMAL;
    // BodySize and OnPaint both select this font, so the measured size fits the drawn text.
    m_pFont = std::make_unique<CFont>();
    m_pFont->CreateFontIndirect(&lf);
    return TRUE;
}

void CXInfoTip::Show(const CString& text, const CPoint* point)
{
    if (point)
        m_ptAnchor = *point;
    else
        GetCursorPos(&m_ptAnchor);
    m_strText = text;
    // A second Show before the timer fires replaces the text and restarts the delay, because the
    // id is the same.
    if (m_hWnd)
        m_nTimerId = SetTimer(kShowTimer, static_cast<UINT>(m_nShowDelay));
}

void CXInfoTip::SetIcon(HICON icon)
{
    m_hIcon = icon;
    m_nIconWidth = 0;
    m_nIconHeight = 0;
    ICONINFO info{};
    if (icon && ::GetIconInfo(icon, &info)) {
        // An icon's hotspot is its centre, so doubling it gives the size: 16 becomes 32.
        m_nIconWidth = static_cast<BYTE>(info.xHotspot * 2);
        m_nIconHeight = static_cast<BYTE>(info.yHotspot * 2);
        // GetIconInfo hands out new bitmaps that the caller must delete, or each call would leak
        // them.
        if (info.hbmMask)
            ::DeleteObject(info.hbmMask);
        if (info.hbmColor)
            ::DeleteObject(info.hbmColor);
    }
    if (m_hWnd)
        RedrawWindow();
}

// Needs the window, whose device context does the measuring; DT_CALCRECT grows the empty rectangle
// to the text without drawing. A text of 100 x 26 gives 124 x 46, and with a 32-pixel icon 161 x
// 46.
CSize CXInfoTip::BodySize()
{
    CClientDC dc(this);
    CFont* old = m_pFont ? dc.SelectObject(m_pFont.get()) : nullptr;
    CRect text(0, 0, 0, 0);
    dc.DrawText(m_strText, &text, DT_CALCRECT);
    if (old)
        dc.SelectObject(old);
    int w = text.Width() + 2 * kMarginX;
    int h = text.Height() + 2 * kMarginY;
    if (m_hIcon) {
        w += m_nIconWidth + 5;
        h = std::max(h, m_nIconHeight);
    }
    return CSize(w, h);
}

// The triangle starts 10 pixels above the body's lower edge, so the union has no gap. For a body
// of 200 x 50 left of the point, the corners are (188, 40), (188, 65) and (163, 40), the second
// being the tip.
void CXInfoTip::MakeRegion(CRgn& region, CSize body) const
{
    const int w = body.cx;
    const int h = body.cy;
    const int x = m_bLeftOfPoint ? w - 12 : 12;
    const int x2 = m_bLeftOfPoint ? w - 37 : 37;
    const POINT pointer[] = {{x, h - 10}, {x, h + 15}, {x2, h - 10}};
    CRgn body_;
    body_.CreateRoundRectRgn(0, 0, w, h, 12, 10);
    CRgn triangle;
    triangle.CreatePolygonRgn(pointer, 3, ALTERNATE);
    // CombineRgn needs an existing region as its target, hence the empty one.
    region.CreateRectRgn(0, 0, 0, 0);
    region.CombineRgn(&body_, &triangle, RGN_OR);
}

void CXInfoTip::OnTimer(UINT_PTR id)
{
    if (id == kShowTimer) {
        KillTimer(m_nTimerId);
        const CSize body = BodySize();
        const RECT work = VsWorkAreaAt(m_ptAnchor);
        const bool noWorkArea = work.right <= work.left || work.bottom <= work.top;
        // The body goes to the left of the anchor if it fits inside the work area there, otherwise
        // to the right. MakeRegion reads this flag, so it is set first.
        m_bLeftOfPoint = m_ptAnchor.x - body.cx >= (noWorkArea ? 0 : work.left);
        CRgn region;
        MakeRegion(region, body);
        // The system owns the region after SetWindowRgn; Detach keeps the CRgn from deleting it.
        SetWindowRgn(static_cast<HRGN>(region.Detach()), TRUE);
        // These offsets put the tip on the anchor. With anchor (500, 300) and a body of 200 x 50
        // on the left, the window starts at (312, 235), and the tip at (188, 65) inside it lands
        // on (500, 300).
        const int x = m_bLeftOfPoint ? m_ptAnchor.x - body.cx + 12 : m_ptAnchor.x - 12;
        const int y = m_ptAnchor.y - (body.cy + kPointerDepth) + 10;
        SetWindowPos(&wndTopMost, x, y, body.cx, body.cy + kPointerDepth, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        m_nTimerId = SetTimer(kCheckTimer, static_cast<UINT>(m_nCheckInterval));
        return;
    }
    if (id == kCheckTimer) {
        CPoint cursor;
        GetCursorPos(&cursor);
        // The comparison is exact: one pixel of movement hides the balloon at the next check, as
        // does a point given to Show where the cursor is not.
        if (cursor != m_ptAnchor) {
            KillTimer(m_nTimerId);
            KillTimer(kShowTimer);
            ShowWindow(SW_HIDE);
        }
        return;
    }
    CWnd::OnTimer(id);
}

void CXInfoTip::OnDestroy()
{
    KillTimer(m_nTimerId);
    CWnd::OnDestroy();
}

BOOL CXInfoTip::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, since OnPaint fills the whole client area through a
    // buffer; erasing here would only flicker.
    return TRUE;
}

void CXInfoTip::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CRgn region;
    MakeRegion(region, CSize(client.Width(), client.Height() - kPointerDepth));
    CBrush window(::GetSysColor(COLOR_WINDOW));
    CBrush frame(::GetSysColor(COLOR_SCROLLBAR));
    CBrush ink(::GetSysColor(COLOR_WINDOWTEXT));
    dc.FillRgn(&region, &window);
    // The one-pixel line drawn next covers the outer part of this wider frame, leaving a softer
    // edge inside it.
    dc.FrameRgn(&region, &frame, 3, 3);
    dc.FrameRgn(&region, &ink, 1, 1);
    int textX = kMarginX;
    if (m_hIcon) {
        ::DrawIconEx(dc.m_hDC, kMarginX, kMarginY, m_hIcon, m_nIconWidth, m_nIconHeight, 0, nullptr, DI_NORMAL);
        // 17 is the margin of 12 plus the gap of 5 that BodySize also adds beside the icon; the
        // two must change together.
        textX = 17 + m_nIconWidth;
    }
    CFont* old = m_pFont ? dc.SelectObject(m_pFont.get()) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect text(textX, kMarginY, client.right, client.bottom);
    dc.DrawText(m_strText, &text, DT_LEFT);
    if (old)
        dc.SelectObject(old);
}

void CXInfoTip::RelayEvent(const MSG* msg)
{
    if (!msg || !m_hWnd)
        return;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        // The balloon's own presses reach it through its handlers.
        if (msg->hwnd != m_hWnd)
            PressAnywhere();
        break;
    default:
        break;
    }
}

void CXInfoTip::PressAnywhere()
{
    // A press while the balloon is still hidden leaves a pending show timer running.
    if (!IsWindowVisible())
        return;
    if (m_nClickMessage) {
        CPoint cursor;
        GetCursorPos(&cursor);
        CRect window;
        GetWindowRect(&window);
        CWnd* owner = m_pOwner ? m_pOwner : GetOwner();
        // Relayed presses elsewhere also arrive here, so the click is reported only with the
        // cursor inside the window's rectangle. Posting lets this handler finish before the owner
        // reacts.
        if (window.PtInRect(cursor) && owner && owner->m_hWnd)
            owner->PostMessage(m_nClickMessage, 0, 0);
    }
    KillTimer(kShowTimer);
    ShowWindow(SW_HIDE);
}

void CXInfoTip::OnLButtonDown(UINT, CPoint)
{
    PressAnywhere();
}

void CXInfoTip::OnRButtonDown(UINT, CPoint)
{
    PressAnywhere();
}

void CXInfoTip::OnMButtonDown(UINT, CPoint)
{
    PressAnywhere();
}
