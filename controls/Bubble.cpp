/*
 * Shows a small hint window at once or after a pause, and hides it again on a timer or when the
 * mouse moves away. Create makes the window and the shared font and must come first, as Show does
 * nothing without a window. ShowNow and ShowDelayed note the cursor's place and set m_bArmed,
 * which turns away further requests until the bubble is hidden. Show sizes and places the window
 * and starts a 100 ms watch; OnTimer counts its ticks and ends the hint through StopWatching.
 * OnPaint takes the text from the window's own caption, where SetBubbleText put it.
 */
#include "controls/Bubble.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CBubble, CWnd)

BEGIN_MESSAGE_MAP(CBubble, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Shared by every bubble: made once, kept for the program's life.
CString g_className;
CFont* g_font = nullptr;
int g_lineHeight = 0;

// Clip precision bits of the shared font: stroke clipping, left-handed angles.
constexpr BYTE kClipStrokeLeftHanded = 0x02 | 0x10;
// The class style that aligns the client area on a byte boundary.
constexpr UINT kByteAlignClient = 0x1000;
// How far the mouse may move before a hint goes.
constexpr int kMoveSlack = 5;
// Watch ticks of 100 ms before a shown hint goes.
constexpr int kWatchLimit = 20;

// A null pointer gives an empty string. The result is a CString of its own, so ShowDelayed can
// hold the text until its timer fires, whatever the caller does with the pointer.
CString TextOf(LPCTSTR text)
{
    const auto value = reinterpret_cast<uintptr_t>(text);
    if (value == 0)
        return CString();
    if (value < 65536)
        return VsLoadString(static_cast<UINT>(value));
    return CString(text);
}

}  // namespace

CBubble::~CBubble()
{
    if (m_hWnd)
        DestroyWindow();
}

// The window starts with no size, as SetBubbleText sizes it for each text. The class name is kept
// only when registration succeeds, so a later bubble tries again after a failure. The font comes
// last because measuring it needs this window's device context.
BOOL CBubble::Create(CWnd* parent)
{
    if (g_className.IsEmpty()) {
        const UINT style = kByteAlignClient | CS_SAVEBITS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
        g_className = AfxRegisterWndClass(style, nullptr, ::GetSysColorBrush(COLOR_INFOBK));
        if (g_className.IsEmpty())
            return FALSE;
    }
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, g_className.GetString(), u"",
                          WS_POPUP | WS_BORDER, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr, nullptr);
    if (m_bCreated) {
        VsSetOverrideRedirect(m_hWnd, TRUE);
        CreateSharedFont();
    }
    return m_bCreated;
}

void CBubble::CreateSharedFont()
{
    if (g_font)
        return;
    CClientDC dc(this);
    LOGFONT lf{};
    // With the default size of -8 at 96 dpi, -8 * 96 / 72 = -10.67 rounds to -11, and the sign
    // change gives a height of 11. A positive height asks for the cell height, a negative one for
    // the character height.
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    // Rounded as the system's multiply-divide rounds: half away from zero.
    lf.lfHeight = -static_cast<LONG>(std::lround(static_cast<double>(m_nFontSize) * dpi / 72.0));
    lf.lfWeight = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfClipPrecision = kClipStrokeLeftHanded;
    lf.lfPitchAndFamily = FF_SWISS;
    g_font = new CFont;
    g_font->CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(g_font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    g_lineHeight = tm.tmHeight + tm.tmExternalLeading + 6 * ::GetSystemMetrics(SM_CYBORDER);
}

int CBubble::GetLineHeight()
{
    return g_lineHeight;
}

BOOL CBubble::DestroyWindow()
{
    m_bCreated = FALSE;
    return CWnd::DestroyWindow();
}

// A delayed show still waiting is not cancelled here, because m_bShown is not set until Show runs.
// m_strText is kept, which is what lets ShowDelayed refuse the same text next time.
void CBubble::Hide()
{
    if (!m_bShown)
        return;
    m_bShown = FALSE;
    m_bArmed = FALSE;
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
        KillTimer(kUnrollTimer);
        KillTimer(kWatchTimer);
    }
}

// Only the first line break splits; any later one stays inside second.
int CBubble::SplitLines(const CString& text, CString& first, CString& second)
{
    const int brk = text.Find(u'\n');
    if (brk < 0) {
        first = text;
        second.Empty();
        return 1;
    }
    first = text.Left(brk);
    second = text.Mid(brk + 1);
    return 2;
}

void CBubble::SetBubbleText(const CString& text)
{
    SetWindowText(text.GetString());
    CString first;
    CString second;
    const int lines = SplitLines(text, first, second);
    // The longer line by characters sets the width; the second on a tie.
    const CString& measured = lines == 2 && second.GetLength() >= first.GetLength() ? second : first;
    // The shared font must be selected before measuring, or the width would fit another font than
    // the one OnPaint draws with.
    CClientDC dc(this);
    CFont* old = g_font ? dc.SelectObject(g_font) : nullptr;
    const CSize extent = dc.GetTextExtent(measured);
    if (old)
        dc.SelectObject(old);
    const int width = extent.cx + 6 * ::GetSystemMetrics(SM_CXBORDER);
    const int height = extent.cy * lines + 4;
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBubble::Show(CPoint point, LPCTSTR text)
{
    if (!m_hWnd)
        return;
    // Read before the window is hidden below, so that a bubble which only changes its text does
    // not unroll again.
    const BOOL wasVisible = IsWindowVisible();
    ShowWindow(SW_HIDE);
    UpdateWindow();
    SetBubbleText(TextOf(text));
    CRect window;
    GetWindowRect(&window);
    const int width = window.Width();
    const int height = window.Height();
    const int desktopRight = ::GetSystemMetrics(SM_CXSCREEN);
    const int desktopBottom = ::GetSystemMetrics(SM_CYSCREEN);
    int y = std::max(0, static_cast<int>(point.y));
    if (y + height > desktopBottom)
        y = desktopBottom - 1 - height;
    // A negative x is a centre: -300 with a width of 80 gives 300 - 40 = 260. The right edge is
    // checked after that, so a centred bubble is pulled back onto the desktop as well.
    int x = point.x;
    if (x < 0)
        x = -x - width / 2;
    if (x + width > desktopRight)
        x = desktopRight - 1 - width;
    m_nWatchTicks = 0;
    m_nFullHeight = height;
    m_nWidth = width;
    m_nCurHeight = 1;
    if (!wasVisible && m_bAnimate) {
        SetWindowPos(&wndTopMost, x, y, width, 1, SWP_NOACTIVATE | SWP_SHOWWINDOW);
        SetTimer(kUnrollTimer, 8);
    } else {
        SetWindowPos(&wndTopMost, x, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    m_bShown = TRUE;
    m_bArmed = TRUE;
    SetTimer(kWatchTimer, 100);
    // The watch measures mouse movement from here, so the place is taken afresh at the moment of
    // showing.
    GetCursorPos(&m_ptShow);
}

void CBubble::ShowNow(LPCTSTR text)
{
    if (m_bArmed)
        return;
    GetCursorPos(&m_ptShow);
    m_ptStart = m_ptShow;
    m_strText = TextOf(text);
    m_bArmed = TRUE;
    Show(CPoint(m_ptShow.x, m_ptShow.y + 20), m_strText.GetString());
}

// The text is compared with m_strText, which ShowNow sets too, but a direct call of Show does not.
void CBubble::ShowDelayed(LPCTSTR text)
{
    const CString wanted = TextOf(text);
    if (m_bArmed || wanted == m_strText)
        return;
    m_strText = wanted;
    GetCursorPos(&m_ptShow);
    m_bArmed = TRUE;
    if (m_hWnd)
        SetTimer(kDelayTimer, 500);
}

// Each axis is tested alone: a move of 5 pixels still counts as resting, 6 does not.
bool CBubble::MovedFrom(CPoint from)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    return std::abs(cursor.x - from.x) > kMoveSlack || std::abs(cursor.y - from.y) > kMoveSlack;
}

void CBubble::StopWatching()
{
    // Hide only acts on a shown bubble; a pending one is hidden here too.
    m_bShown = TRUE;
    Hide();
    KillTimer(kWatchTimer);
    m_bArmed = FALSE;
}

void CBubble::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kUnrollTimer:
        // Grows from 1 in steps of 3 and is cut to the full height: for 30 it runs 1, 4, 7 and so
        // on to 28, and the next step, 31, becomes 30 and stops the timer.
        m_nCurHeight += 3;
        if (m_nCurHeight >= m_nFullHeight) {
            KillTimer(kUnrollTimer);
            m_nCurHeight = m_nFullHeight;
        }
        SetWindowPos(nullptr, 0, 0, m_nWidth, m_nCurHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    case kDelayTimer:
        // A window timer repeats until killed, so this makes the delay a single shot.
        KillTimer(kDelayTimer);
        if (!m_bArmed) {
            Hide();
            return;
        }
        // The mouse moved during the wait, so the hint is dropped without ever being shown.
        if (MovedFrom(m_ptShow)) {
            StopWatching();
            return;
        }
        GetCursorPos(&m_ptShow);
        m_ptStart = m_ptShow;
        Show(CPoint(m_ptShow.x, m_ptShow.y + 20), m_strText.GetString());
        return;
    case kWatchTimer:
        if (!m_bArmed) {
            KillTimer(kWatchTimer);
            Hide();
            return;
        }
        // The hint goes on the 21st tick, after about 2.1 seconds, or earlier if the mouse leaves
        // its place.
        if (++m_nWatchTicks > kWatchLimit || MovedFrom(m_ptShow))
            StopWatching();
        return;
    default:
        CWnd::OnTimer(id);
    }
}

void CBubble::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    CString first;
    CString second;
    const int lines = SplitLines(text, first, second);
    CFont* old = g_font ? dc.SelectObject(g_font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_INFOTEXT));
    if (lines == 1) {
        dc.DrawText(first, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        // An empty first line is measured as a blank, so it keeps its height and the second line
        // does not slide up to the top.
        const int lineHeight = dc.GetTextExtent(first.IsEmpty() ? CString(u" ") : first).cy;
        CRect top(client.left, 0, client.right, lineHeight);
        CRect bottom(client.left, lineHeight, client.right, lineHeight * 2);
        dc.DrawText(first, &top, DT_CENTER | DT_SINGLELINE);
        dc.DrawText(second, &bottom, DT_CENTER | DT_SINGLELINE);
    }
    if (old)
        dc.SelectObject(old);
}
