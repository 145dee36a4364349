// CCaptureDlg: the frozen picture, the image of Quick Crop and the pointer
// drawn into the picture.

#include "app/CaptureDlg.h"

#include "effects/GaussianBlur2.h"
#include "platform/desktop/CursorImage.h"
#include "platform/desktop/Monitors.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/MessageBox.h"
#include "platform/windowing/PumpDialogMessages.h"

#include <algorithm>
#include <cstring>

std::vector<CRect> CDesktopCaptureScreen::Monitors()
{
    std::vector<CRect> monitors;
    for (const CMonitors::Monitor& m : CMonitors::List())
        monitors.emplace_back(m.rect);
    return monitors;
}

CPoint CDesktopCaptureScreen::PointerPosition()
{
    // Starts at zero, so a query that fails without writing gives the point (0, 0) instead of
    // indeterminate values.
    POINT p{};
    ::GetCursorPos(&p);
    return p;
}

bool CDesktopCaptureScreen::Read(const CRect& area, BYTE* topRow, std::ptrdiff_t pitch)
{
    return CScreenSnapshot::Capture(area.left, area.top, area.Width(), area.Height(), topRow, pitch);
}

CString CDesktopCaptureScreen::Refusal() { return CScreenSnapshot::Refusal(); }

void TellScreenRefused(const CString& reason)
{
    AfxMessageBox(CScreenSnapshot::RefusalText(CScreenSnapshot::Use::screenshot, reason), MB_OK | MB_ICONEXCLAMATION);
}

HICON CDesktopCaptureScreen::Cursor(CPoint* position)
{
    POINT p{};
    // The layer's cursor image is an icon with its hot spot.
    HICON cursor = reinterpret_cast<HICON>(CCursorImage::Current(&p));
    *position = p;
    return cursor;
}

// Replaces the picture with an empty one of the given size. The pointer and both sizes are cleared
// first and set only once a section exists, so after a failure or a zero size m_pScreenBits is
// null. The callers test that pointer instead of a return value.
void CCaptureDlg::MakeScreenBitmap(int width, int height)
{
    // The pixel memory belongs to the bitmap section and goes away with it, so the pointer into it
    // has to be cleared together with the bitmap.
    m_bmpScreen.DeleteObject();
    m_pScreenBits = nullptr;
    m_nScreenWidth = m_nScreenHeight = 0;
    if (width <= 0 || height <= 0)
        return;
    const BITMAPINFO info = VsTopDownBitmapInfo(width, height);
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits)
        return;
    m_bmpScreen.Attach(section);
    m_pScreenBits = static_cast<BYTE*>(bits);
    m_nScreenWidth = width;
    m_nScreenHeight = height;
}

// Picks a monitor, reads it into a new bitmap of its size and then draws the pointer on top if
// that is wanted. m_rcMonitor has to be set before DrawPointer, which uses it to turn desktop
// coordinates into picture coordinates.
void CCaptureDlg::FreezeScreen()
{
    // Windows being hidden or repainted finish before the picture is taken.
    PumpDialogMessages(nullptr);
    ICaptureScreenServices& screen = GetCaptureScreenServices();
    const std::vector<CRect> monitors = screen.Monitors();
    CRect monitor = monitors.empty() ? CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN))
                                     : monitors.front();
    m_strDevice.Empty();
    if (monitors.size() > 1) {
        // The monitor nearest to the pointer.
        const CPoint p = screen.PointerPosition();
        // A negative value means that no monitor has been measured yet; real squared distances are
        // zero or more.
        long best = -1;
        for (size_t i = 0; i < monitors.size(); ++i) {
            const CRect& m = monitors[i];
            // The distance is 0 inside the monitor. The right edge lies outside it, hence the + 1:
            // for a monitor from 0 to 1920, x = 1919 gives 0 and x = 1920 gives 1.
            const long dx = p.x < m.left ? m.left - p.x : (p.x >= m.right ? p.x - m.right + 1 : 0);
            const long dy = p.y < m.top ? m.top - p.y : (p.y >= m.bottom ? p.y - m.bottom + 1 : 0);
            const long d = dx * dx + dy * dy;
            // The strict comparison keeps the earlier monitor when two are equally near.
            if (best < 0 || d < best) {
                best = d;
                monitor = m;
                // The name is numbered by the position in the list, so index 1 gives DISPLAY2. The
                // first monitor is denoted by an empty name, and the else branch is needed to
                // clear a name set in an earlier pass.
                if (i > 0)
                    m_strDevice.Format(u"\\\\.\\DISPLAY%d", int(i + 1));
                else
                    m_strDevice.Empty();
            }
        }
    }
    m_rcMonitor = monitor;
    m_strRefusal.Empty();
    MakeScreenBitmap(monitor.Width(), monitor.Height());
    if (m_pScreenBits && !screen.Read(monitor, m_pScreenBits, std::ptrdiff_t(m_nScreenWidth) * 4)) {
        // A desktop that refuses its screen gets no capture, never a black one.
        m_strRefusal = screen.Refusal();
        // Wipes whatever rows a failed read may already have written, so no partial picture stays
        // behind.
        std::memset(m_pScreenBits, 0, size_t(m_nScreenWidth) * size_t(m_nScreenHeight) * 4);
    }
    // Has to follow the read, which would otherwise overwrite the pointer.
    if (m_bCaptureCursor)
        DrawPointer();
    // The picture may be taken before the window exists; then there is nothing to repaint.
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Builds a picture of the primary display's size, fills it with mid grey and copies the image into
// its centre. From then on the image is painted from the same bitmap as a frozen screen.
void CCaptureDlg::LayOutImage()
{
    PumpDialogMessages(nullptr);
    const int W = ::GetSystemMetrics(SM_CXSCREEN), H = ::GetSystemMetrics(SM_CYSCREEN);
    MakeScreenBitmap(W, H);
    m_rcMonitor.SetRect(0, 0, W, H);
    if (!m_pScreenBits)
        return;
    for (size_t i = 0, n = size_t(W) * size_t(H); i < n; ++i) {
        BYTE* p = m_pScreenBits + i * 4;
        p[0] = p[1] = p[2] = 128;
        p[3] = 255;
    }
    const int w = std::max(m_nImageWidth, 0), h = std::max(m_nImageHeight, 0);
    // Both go negative for an image larger than the display: with W = 1920 and w = 2000, left is
    // -40. The loops below then start at column 40 of the image and end 40 columns before its
    // right edge.
    const int left = (W - w) / 2, top = (H - h) / 2;
    m_rcImage.SetRect(left, top, left + w, top + h);
    m_bImageShown = 1;
    // The part of the image that lies on the display.
    const int x0 = std::max(left, 0), x1 = std::min(left + w, W);
    const int y0 = std::max(top, 0), y1 = std::min(top + h, H);
    for (int y = y0; y < y1; ++y) {
        // Image rows are packed at three bytes a pixel without padding, so the row length is w *
        // 3. The full image width counts here, not the visible part.
        const BYTE* from = m_pImageRGB + (size_t(y - top) * size_t(w) + size_t(x0 - left)) * 3;
        BYTE* to = m_pScreenBits + (size_t(y) * size_t(W) + size_t(x0)) * 4;
        for (int x = x0; x < x1; ++x, from += 3, to += 4) {
            // The image stores red first and the bitmap blue first, so the outer two bytes change
            // places. The fourth byte keeps the 255 from the grey fill.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
}

void CCaptureDlg::DrawPointer()
{
    if (!m_pScreenBits)
        return;
    CPoint position;
    HICON cursor = GetCaptureScreenServices().Cursor(&position);
    if (!cursor)
        return;
    ICONINFO info{};
    CPoint hot(0, 0);
    if (::GetIconInfo(cursor, &info))
        hot.SetPoint(static_cast<int>(info.xHotspot), static_cast<int>(info.yHotspot));
    // In the frozen picture's pixels.
    const CPoint corner(position.x - m_rcMonitor.left - hot.x, position.y - m_rcMonitor.top - hot.y);
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    // The DC now draws straight into the memory behind m_pScreenBits, which is why the pixels can
    // be saved and blended through that pointer below.
    CBitmap* old = dc.SelectObject(&m_bmpScreen);
    if (!m_bCursorShadow && !m_bCursorGlow) {
        ::DrawIconEx(dc.m_hDC, corner.x, corner.y, cursor, 0, 0, 0, nullptr, DI_NORMAL);
    } else {
        // The square as it was, then the pointer drawn where its shadow or glow goes.
        std::vector<BYTE> saved(size_t(kCursorSquare) * kCursorSquare * 4, 0);
        // Pixels of the square outside the picture stay zero in the copy. BlendPointerHalo skips
        // the same pixels, so those zeros never reach the picture.
        for (int y = 0; y < kCursorSquare; ++y)
            for (int x = 0; x < kCursorSquare; ++x) {
                const int sx = corner.x + x, sy = corner.y + y;
                if (sx >= 0 && sy >= 0 && sx < m_nScreenWidth && sy < m_nScreenHeight)
                    std::memcpy(&saved[(size_t(y) * kCursorSquare + x) * 4],
                                m_pScreenBits + (size_t(sy) * m_nScreenWidth + sx) * 4, 4);
            }
        const BOOL glow = m_bCursorGlow;
        // A shadow falls two pixels to the right and down; a glow spreads evenly around the
        // pointer.
        const int offset = glow ? 0 : 2;
        ::DrawIconEx(dc.m_hDC, corner.x + offset, corner.y + offset, cursor, 0, 0, 0, nullptr, DI_NORMAL);
        // This rewrites the square from the saved pixels, which removes the first pointer and
        // leaves only its halo. The sharp pointer therefore has to be drawn once more afterwards.
        BlendPointerHalo(corner, saved, glow);
        ::DrawIconEx(dc.m_hDC, corner.x, corner.y, cursor, 0, 0, 0, nullptr, DI_NORMAL);
    }
    dc.SelectObject(old);
}

// Compares the square with its saved copy to find the pointer's shape, blurs that shape and mixes
// a colour into the saved pixels by the blurred strength.
void CCaptureDlg::BlendPointerHalo(CPoint corner, const std::vector<BYTE>& saved, BOOL glow)
{
    // 255 where the red component is unchanged, 0 where the pointer changed it.
    std::vector<BYTE> mask(size_t(kCursorSquare) * kCursorSquare, 255);
    auto inside = [&](int x, int y) {
        const int sx = corner.x + x, sy = corner.y + y;
        return sx >= 0 && sy >= 0 && sx < m_nScreenWidth && sy < m_nScreenHeight;
    };
    // Valid only where inside() holds; a negative coordinate would wrap in the conversion to
    // size_t.
    auto pixel = [&](int x, int y) {
        return m_pScreenBits + (size_t(corner.y + y) * m_nScreenWidth + size_t(corner.x + x)) * 4;
    };
    for (int y = 0; y < kCursorSquare; ++y)
        for (int x = 0; x < kCursorSquare; ++x)
            if (inside(x, y) && pixel(x, y)[2] != saved[(size_t(y) * kCursorSquare + x) * 4 + 2])
                mask[size_t(y) * kCursorSquare + x] = 0;
    GaussianBlur2 blur;
    blur.Apply(mask.data(), kCursorSquare, kCursorSquare, 1.8);
    // Only red differs: a glow mixes towards a strong red (255, 64, 64), a shadow towards dark
    // grey (64, 64, 64).
    const int c = glow ? 255 : 64;
    for (int y = 0; y < kCursorSquare; ++y)
        for (int x = 0; x < kCursorSquare; ++x) {
            if (!inside(x, y))
                continue;
            // The strength of the halo and the weight of the saved pixel, which add up to 255.
            int a = 255 - mask[size_t(y) * kCursorSquare + x];
            int k = mask[size_t(y) * kCursorSquare + x];
            if (glow) {
                // Widens the glow by tripling all but the faintest strengths: a = 50 becomes 150
                // with k = 105, and anything from 85 up is full.
                if (a > 10)
                    a = std::min(a * 3, 255);
                k = 255 - a;
            }
            const BYTE* s = &saved[(size_t(y) * kCursorSquare + x) * 4];
            BYTE* to = pixel(x, y);
            // The weights sum to 255 and the shift divides by 256, so the result always fits a
            // byte. With s = 200, k = 100 and a = 155 it is 29920 >> 8 = 116.
            to[0] = static_cast<BYTE>((s[0] * k + a * 64) >> 8);
            to[1] = static_cast<BYTE>((s[1] * k + a * 64) >> 8);
            to[2] = static_cast<BYTE>((s[2] * k + a * c) >> 8);
        }
}
