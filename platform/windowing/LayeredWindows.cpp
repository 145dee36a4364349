/*
 * Cuts out and fades layered top-level windows, takes windows out of the window manager's hands
 * and holds input for them. SetLayeredWindowAttributes and UpdateLayeredWindow store what they are
 * given in the window's VsLayeredState, then call VsUpdateLayeredMask, which derives the window's
 * mask from that state. For the mask, a stored picture takes precedence over the colour key. The
 * key is compared with the pixels of the back buffer, so the mask is only as current as the buffer
 * was at the last call.
 */
#include "platform/windowing/LayeredWindows.h"

#include "platform/gdi/GdiInternal.h"
#include "platform/windowing/PickingPointer.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowStyles.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Gives null for a child window, a missing widget or a window without WS_EX_LAYERED, and callers
// turn that into FALSE. The state is made on first use, so after a non-null result w->layered can
// be used without a check.
VsWindow* LayeredTopLevel(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->outer || !w->outer->isWindow() || !(w->exStyle & WS_EX_LAYERED))
        return nullptr;
    if (!w->layered)
        w->layered = std::make_unique<VsLayeredState>();
    return w;
}

// The region of the pixels that are not left out, in banded rectangles.
QRegion KeptRegion(const QImage& image, const std::function<bool(uint32_t)>& leftOut)
{
    std::vector<QRect> rects;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && leftOut(row[x]))
                ++x;
            const int start = x;
            // Each run of kept pixels becomes one rectangle a pixel high: in a row of 6 with
            // pixels 0 and 3 left out, the runs are x 1 width 2 and x 4 width 2.
            while (x < image.width() && !leftOut(row[x]))
                ++x;
            if (x > start)
                rects.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    // setRects takes the rectangles as they are and needs them sorted by y, then x, without
    // overlap. The scan order above gives exactly that, so keep it.
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// The kept region comes in client coordinates while the mask belongs to the outer widget, hence
// the shift by the client's offset. With cut false, kept is ignored and the whole window shows
// again.
void ApplyMask(VsWindow& w, const QRegion& kept, bool cut)
{
    QWidget* outer = w.outer;
    if (!cut) {
        outer->clearMask();
        return;
    }
    const QPoint offset = w.client->mapTo(outer, QPoint(0, 0));
    // An empty mask would mean no mask at all; a window left out entirely keeps one pixel.
    outer->setMask(kept.isEmpty() ? QRegion(0, 0, 1, 1) : kept.translated(offset));
}

}  // namespace

void VsUpdateLayeredMask(VsWindow& w)
{
    if (!w.layered || !w.client || !w.outer || !w.outer->isWindow())
        return;
    const VsLayeredState& state = *w.layered;
    // With a picture, only pixels of alpha 0 are cut; a pixel of alpha 1 stays in the window. The
    // key needs no test here, since UpdateLayeredWindow has already written key pixels as 0.
    if (!state.picture.isNull()) {
        ApplyMask(w, KeptRegion(state.picture, [](uint32_t p) { return (p >> 24) == 0; }), true);
        return;
    }
    if (!(state.flags & LWA_COLORKEY) || w.back.isNull()) {
        ApplyMask(w, QRegion(), false);
        return;
    }
    const uint32_t key = vsgdi::ColorWord(state.key);
    // A unit stays where any of its pixels does.
    ApplyMask(w, vsgdi::ScaleDown(KeptRegion(w.back, [key](uint32_t p) { return (p & 0xFFFFFFu) == key; }),
                                  VsBackScale(w)),
              true);
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags)
{
    VsWindow* w = LayeredTopLevel(hwnd);
    if (!w)
        return FALSE;
    w->layered->key = key & 0xFFFFFFu;
    w->layered->alpha = alpha;
    w->layered->flags = flags & (LWA_ALPHA | LWA_COLORKEY);
    // Opacity runs from 0.0 to 1.0, so alpha 128 gives about 0.502. Without LWA_ALPHA the window
    // is made fully opaque, though the alpha is still stored for GetLayeredWindowAttributes.
    w->outer->setWindowOpacity((flags & LWA_ALPHA) ? alpha / 255.0 : 1.0);
    VsUpdateLayeredMask(*w);
    w->client->update();
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags)
{
    VsWindow* w = LayeredTopLevel(hwnd);
    if (!w)
        return FALSE;
    if (key)
        *key = w->layered->key;
    if (alpha)
        *alpha = w->layered->alpha;
    if (flags)
        *flags = w->layered->flags;
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* screenPoint, const SIZE* size, HDC source, const POINT* sourcePoint,
                         COLORREF key, const BLENDFUNCTION* blend, DWORD flags)
{
    VsWindow* w = LayeredTopLevel(hwnd);
    if (!w)
        return FALSE;
    QSize wanted = w->client->size();
    // A size that is zero or negative fails before the picture or the position is touched.
    if (size) {
        if (size->cx <= 0 || size->cy <= 0)
            return FALSE;
        wanted = QSize(size->cx, size->cy);
    }
    // Without a source the stored picture stays, and the call can still move or resize the window.
    if (source) {
        vsgdi::DcObj* dc = vsgdi::LookupDc(source);
        if (!dc)
            return FALSE;
        const vsgdi::Surface s = dc->GetSurface();
        const int sx = sourcePoint ? sourcePoint->x : 0;
        const int sy = sourcePoint ? sourcePoint->y : 0;
        // The source must hold the whole picture.
        if (!s.Valid() || sx < 0 || sy < 0 || static_cast<int64_t>(sx) + wanted.width() > s.width ||
            static_cast<int64_t>(sy) + wanted.height() > s.height)
            return FALSE;
        QImage picture(wanted, QImage::Format_ARGB32_Premultiplied);
        const uint32_t keyWord = vsgdi::ColorWord(key & 0xFFFFFFu);
        const int constant = blend ? blend->SourceConstantAlpha : 255;
        const bool perPixel = (flags & ULW_ALPHA) && blend && (blend->AlphaFormat & AC_SRC_ALPHA);
        for (int y = 0; y < wanted.height(); ++y) {
            const uint32_t* from = s.Row(sy + y) + sx;
            auto* to = reinterpret_cast<uint32_t*>(picture.scanLine(y));
            for (int x = 0; x < wanted.width(); ++x) {
                uint32_t p = from[x];
                if ((flags & ULW_COLORKEY) && (p & 0xFFFFFFu) == keyWord) {
                    to[x] = 0;
                    continue;
                }
                // Unless the source carries its own alpha, its top byte is not used: the pixel is
                // made opaque first, and the constant alpha then applies to that.
                if (!perPixel)
                    p |= 0xFF000000u;
                if ((flags & ULW_ALPHA) && constant != 255) {
                    // Premultiplied: every channel scales with the constant alpha.
                    uint32_t scaled = 0;
                    // Adding 127 before the division rounds to nearest: a channel of 128 with
                    // constant 128 gives (16384 + 127) / 255 = 64.
                    for (int shift = 0; shift < 32; shift += 8)
                        scaled |= ((((p >> shift) & 0xFFu) * static_cast<uint32_t>(constant) + 127u) / 255u) << shift;
                    p = scaled;
                }
                // Premultiplied colour never exceeds its alpha.
                const uint32_t a = p >> 24;
                const uint32_t r = std::min((p >> 16) & 0xFFu, a), g = std::min((p >> 8) & 0xFFu, a), b = std::min(p & 0xFFu, a);
                to[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        w->layered->picture = picture;
    }
    UINT swp = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!screenPoint)
        swp |= SWP_NOMOVE;
    if (!size)
        swp |= SWP_NOSIZE;
    // The handle is kept because handlers run by SetWindowPos may destroy the window; w is not
    // used after that call, and the handle is looked up again.
    const HWND self = w->hwnd;
    if (screenPoint || size)
        SetWindowPos(self, nullptr, screenPoint ? screenPoint->x : 0, screenPoint ? screenPoint->y : 0, wanted.width(),
                     wanted.height(), swp);
    if (VsWindow* still = VsFindWindow(self)) {
        VsUpdateLayeredMask(*still);
        still->client->update();
    }
    return TRUE;
}

BOOL VsSetOverrideRedirect(HWND hwnd, BOOL unmanaged)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->outer || !w->outer->isWindow())
        return FALSE;
    QWidget* outer = w->outer;
    const Qt::WindowFlags bypass = Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    const Qt::WindowFlags flags = unmanaged ? (outer->windowFlags() | bypass) : (outer->windowFlags() & ~bypass);
    // Leaves early when nothing changes, which spares the window from being hidden and made anew.
    if (flags == outer->windowFlags())
        return TRUE;
    // Must be read before setWindowFlags, which hides the widget.
    const bool visible = outer->isVisible();
    // Changing the kind of a window makes a new one on the server, hidden.
    outer->setWindowFlags(flags);
    if (visible)
        outer->show();
    return TRUE;
}

BOOL VsGrabInput(HWND hwnd, BOOL grab)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->client)
        return FALSE;
    if (grab) {
        VsPickingPointerHandOver(hwnd);
        SetCapture(hwnd);
        if (!VsToolkitOffscreen())
            w->client->grabKeyboard();
    } else {
        if (!VsToolkitOffscreen())
            w->client->releaseKeyboard();
        // The capture is released only if this window still has it, so one taken by another window
        // since then is left alone.
        if (GetCapture() == hwnd)
            ReleaseCapture();
    }
    return TRUE;
}
