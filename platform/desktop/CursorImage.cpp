/*
 * Reads the cursor now shown on the X display and turns it into an icon. CCursorImage::Current
 * does this under the connection's lock, which also guards its one-entry cache, keyed by the
 * XFixes serial so that repeated calls for an unchanged cursor reuse the icon. GetCursorInfo
 * repackages the result as a CURSORINFO.
 */
#include "platform/desktop/CursorImage.h"

#include "platform/desktop/XConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <vector>

using vsdesk::XConnection;

namespace {

struct CachedCursor {
    unsigned long serial = 0;
    HICON icon = nullptr;
};

// XFixes hands premultiplied A, R, G, B in the low 32 bits of each unsigned
// long (64 bits wide here); icons take straight B, G, R, A bytes.
std::vector<BYTE> StraightBgra(const unsigned long* pixels, int count)
{
    std::vector<BYTE> bgra(size_t(count) * 4);
    for (int i = 0; i < count; ++i) {
        const uint32_t p = uint32_t(pixels[i] & 0xFFFFFFFFu);
        const uint32_t a = p >> 24;
        // Divides the alpha back out with rounding: at alpha 128 a stored 64 becomes (64 * 255 +
        // 64) / 128 = 128. The cap covers a colour larger than its alpha, and alpha 0 gives 0
        // instead of a division by zero.
        auto straight = [a](uint32_t c) -> BYTE { return a ? BYTE(std::min<uint32_t>(255, (c * 255 + a / 2) / a)) : 0; };
        bgra[i * 4 + 0] = straight(p & 0xFF);
        bgra[i * 4 + 1] = straight((p >> 8) & 0xFF);
        bgra[i * 4 + 2] = straight((p >> 16) & 0xFF);
        bgra[i * 4 + 3] = BYTE(a);
    }
    return bgra;
}

}  // namespace

HCURSOR CCursorImage::Current(POINT* position)
{
    XConnection* x = XConnection::Get();
    if (!x) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    static const bool hasFixes = [x] {
        int eventBase = 0;
        int errorBase = 0;
        return XFixesQueryExtension(x->display(), &eventBase, &errorBase) != 0;
    }();
    if (!hasFixes) return nullptr;
    XFixesCursorImage* image = XFixesGetCursorImage(x->display());
    if (!image) return nullptr;
    if (position) *position = POINT{image->x, image->y};
    static CachedCursor cached;
    // A null icon counts as a miss, so a failed conversion is tried again even under the same
    // serial.
    if (!cached.icon || cached.serial != image->cursor_serial) {
        const int width = image->width;
        const int height = image->height;
        HICON icon = nullptr;
        if (width > 0 && height > 0 && width <= 1024 && height <= 1024) {
            const std::vector<BYTE> bgra = StraightBgra(image->pixels, width * height);
            icon = VsCreateIcon(bgra.data(), width, height, image->xhot, image->yhot);
        }
        // The old icon goes even when no new one could be made, so a cursor no longer shown is not
        // returned as current.
        if (cached.icon) DestroyIcon(cached.icon);
        cached.icon = icon;
        cached.serial = image->cursor_serial;
    }
    XFree(image);
    return reinterpret_cast<HCURSOR>(cached.icon);
}

BOOL GetCursorInfo(PCURSORINFO info)
{
    // The caller must fill in cbSize beforehand; on any failure the structure is left unchanged.
    if (!info || info->cbSize < sizeof(CURSORINFO)) return FALSE;
    POINT position{};
    HCURSOR cursor = CCursorImage::Current(&position);
    if (!cursor) return FALSE;
    info->flags = CURSOR_SHOWING;
    info->hCursor = cursor;
    info->ptScreenPos = position;
    return TRUE;
}
