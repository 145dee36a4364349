/*
 * Draws a small animated picture of a frame size and rate. A timer calls Tick, which moves a
 * counter on and invalidates the window; OnPaint then has Layout compute the picture from the
 * client area, size, counter and rate, and only fills rectangles. Layout and BounceEase are static
 * and keep no state, so a picture depends on their arguments alone.
 */
#include "animation/AnimSizeWnd.h"

#include "raster/MemDC2.h"

#include <algorithm>

namespace {

constexpr int kMargin = 10;
constexpr int kShadowOffset = 5;
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kBorder = RGB(0x40, 0x40, 0x40);

}  // namespace

BEGIN_MESSAGE_MAP(CAnimSizeWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CAnimSizeWnd::Create(CWnd* parent, CWnd* placeholder)
{
    if (!parent || !placeholder || !placeholder->GetSafeHwnd())
        return FALSE;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    // A child window is placed in its parent's client coordinates, not in screen coordinates.
    parent->ScreenToClient(&rect);
    if (!CWnd::Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kControlId))
        return FALSE;
    ShowWindow(SW_SHOW);
    SetTimer(kTimer, kFirstPeriod, nullptr);
    return TRUE;
}

void CAnimSizeWnd::SetFrameSize(int width, int height)
{
    m_width = width;
    m_height = height;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

UINT CAnimSizeWnd::PeriodFor(int rate)
{
    // The division comes before the doubling: rate 30 gives 33 * 2 = 66 ms, rate 24 gives 41 * 2 =
    // 82 ms.
    return rate > 0 ? static_cast<UINT>(1000 / rate) * 2 : kFirstPeriod;
}

void CAnimSizeWnd::SetRate(int rate)
{
    m_rate = rate;
    m_counter = 0;
    // Setting a timer with the same id replaces the running one, so there is no second timer to
    // stop.
    if (GetSafeHwnd())
        SetTimer(kTimer, PeriodFor(rate), nullptr);
}

void CAnimSizeWnd::Tick()
{
    // The value m_rate itself is included, so that t reaches 1 and the square its far end; rate 30
    // has 31 steps.
    if (++m_counter > m_rate)
        m_counter = 0;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CAnimSizeWnd::OnTimer(UINT_PTR id)
{
    if (id == kTimer)
        Tick();
    else
        CWnd::OnTimer(id);
}

BOOL CAnimSizeWnd::OnEraseBkgnd(CDC*)
{
    // The paint covers the whole client.
    return TRUE;
}

float CAnimSizeWnd::BounceEase(float t, float start, float travel)
{
    float v;
    // Four parabolas that meet at v = 1, the points where the square touches the far end. Between
    // them it falls back to 0.75, 0.9375 and 0.984375.
    if (t < 0.36363637f) {
        v = 7.5625f * t * t;
    } else if (t < 0.72727275f) {
        const float u = t - 0.54545456f;
        v = 7.5625f * u * u + 0.75f;
    } else if (t < 0.9090909090909091) {
        const float u = t - 0.8181818f;
        v = 7.5625f * u * u + 0.9375f;
    } else {
        const float u = t - 0.95454544f;
        v = 7.5625f * u * u + 0.984375f;
    }
    return travel * v + start;
}

AnimSizeScene CAnimSizeWnd::Layout(const CRect& client, int width, int height, int counter, int rate)
{
    CRect area = client;
    area.DeflateRect(kMargin, kMargin);
    double aspect = height != 0 ? static_cast<double>(width) / height : 1.0;
    // A width of 0 would otherwise make fitH a division by zero below.
    if (aspect == 0)
        aspect = 1.0;
    double fitW = width, fitH = height;
    if (fitW > area.Width()) {
        fitW = area.Width();
        fitH = fitW / aspect;
    }
    if (fitH > area.Height()) {
        fitH = area.Height();
        fitW = fitH * aspect;
    }
    const double scale = width != 0 ? fitW / width : 1.0;
    AnimSizeScene scene;
    const int w = static_cast<int>(fitW), h = static_cast<int>(fitH);
    const int left = area.left + (area.Width() - w) / 2;
    const int top = area.top + (area.Height() - h) / 2;
    scene.frame = CRect(left, top, left + w, top + h);

    // Sums in 64 bits: the frame may be as large as any typed size.
    const int s = static_cast<int>(static_cast<long long>((static_cast<long long>(width) + height) / 8) * scale) / 2;
    const int start = scene.frame.left + s;
    // Keeps travel at 1 or more, as p divides by it.
    const int end = std::max(scene.frame.right - s, start + 1);
    const int travel = end - start;
    const float t = rate != 0 ? static_cast<float>(counter) / static_cast<float>(rate) : 0.0f;
    const int position = static_cast<int>(BounceEase(t, static_cast<float>(start), static_cast<float>(travel)));
    const double p = static_cast<double>(position - start) / travel;
    const int cy = scene.frame.top + scene.frame.Height() / 2;
    scene.square = CRect(position - s, cy - s, position + s, cy + s);
    // A counter past the rate gives p above 1; the clamp keeps the colour within a byte.
    const int red = std::clamp(static_cast<int>(255 * p), 0, 255);
    const int blue = std::clamp(static_cast<int>(255 * (1 - p)), 0, 255);
    scene.squareColor = RGB(red, 0x78, blue);
    return scene;
}

void CAnimSizeWnd::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC2 dc(&paint, client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    const AnimSizeScene scene = Layout(client, m_width, m_height, m_counter, m_rate);
    CRect shadow = scene.frame;
    shadow.OffsetRect(kShadowOffset, kShadowOffset);
    dc.FillSolidRect(&shadow, kShadow);
    dc.FillSolidRect(&scene.frame, RGB(255, 255, 255));
    dc.Draw3dRect(&scene.frame, kBorder, kBorder);
    dc.FillSolidRect(&scene.square, scene.squareColor);
}
