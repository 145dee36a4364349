/*
 * Answers questions about monitors by reading the layout afresh on each call, with nothing cached.
 * A handle is a position in that list plus one, so its meaning rests on ReadRandR giving the same
 * order for the same layout. CMonitors::List supplies the list and fills in the virtual screen
 * when RandR gives none. The lookups by point, rectangle and window try for a real hit first and
 * leave the rest to Fallback, which applies the caller's default flag.
 */
#include "platform/desktop/Monitors.h"

#include "platform/desktop/XConnection.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/WindowApi.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <climits>
#include <cstdint>

using vsdesk::XConnection;

namespace {

// An empty result means no X connection, no RandR extension or no monitor with an area; List turns
// it into the single virtual screen. The connection's lock is held to the end because the display
// is shared.
std::vector<CMonitors::Monitor> ReadRandR()
{
    std::vector<CMonitors::Monitor> monitors;
    XConnection* x = XConnection::Get();
    if (!x) return monitors;
    std::lock_guard<std::recursive_mutex> guard(x->lock());
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(x->display(), &eventBase, &errorBase)) return monitors;
    int count = 0;
    XRRMonitorInfo* info = XRRGetMonitors(x->display(), x->root(), True, &count);
    for (int i = 0; info && i < count; ++i) {
        if (info[i].width <= 0 || info[i].height <= 0) continue;
        CMonitors::Monitor m;
        m.rect = RECT{info[i].x, info[i].y, info[i].x + info[i].width, info[i].y + info[i].height};
        m.primary = info[i].primary;
        monitors.push_back(m);
    }
    if (info) XRRFreeMonitors(info);
    // The stable form keeps the server's order among the other monitors, so positions, and with
    // them the handles, repeat while the layout stays the same.
    std::stable_partition(monitors.begin(), monitors.end(), [](const CMonitors::Monitor& m) { return m.primary; });
    if (!monitors.empty()) monitors.front().primary = true;  // a layout without a marked primary
    return monitors;
}

// Zero exactly when the point is inside. The right and bottom edges are outside, hence the + 1:
// for a monitor from 0 to 1920, x = 1919 gives 0, x = 1920 gives 1 and x = -3 gives 9. The square
// is enough, as distances are only compared.
int64_t DistanceSquared(const RECT& r, POINT p)
{
    const int64_t dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? int64_t(p.x) - r.right + 1 : 0);
    const int64_t dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? int64_t(p.y) - r.bottom + 1 : 0);
    return dx * dx + dy * dy;
}

// Rectangles that merely touch or lie apart give 0. The tests on both sides matter: two negative
// extents would otherwise multiply to a positive area.
int64_t OverlapArea(const RECT& a, const RECT& b)
{
    const int64_t w = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const int64_t h = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The + 1 keeps the first monitor's handle from being null, which means no monitor.
HMONITOR HandleOf(size_t index) { return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index + 1)); }

// Needs a list that is not empty, which List guarantees. Position 0 is the primary; the nearest
// search keeps the earlier monitor on a tie, and other flags give null.
HMONITOR Fallback(const std::vector<CMonitors::Monitor>& monitors, DWORD flags, POINT nearTo)
{
    if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
    if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < monitors.size(); ++i)
        if (DistanceSquared(monitors[i].rect, nearTo) < DistanceSquared(monitors[best].rect, nearTo)) best = i;
    return HandleOf(best);
}

}  // namespace

std::vector<CMonitors::Monitor> CMonitors::List()
{
    std::vector<Monitor> monitors = ReadRandR();
    if (monitors.empty()) {
        int width = 0;
        int height = 0;
        VsGetVirtualScreenSize(&width, &height);
        monitors.push_back(Monitor{RECT{0, 0, width, height}, true});
    }
    return monitors;
}

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data)
{
    if (!callback) return FALSE;
    const std::vector<CMonitors::Monitor> monitors = CMonitors::List();
    for (size_t i = 0; i < monitors.size(); ++i) {
        RECT r = monitors[i].rect;
        if (clip) {
            if (!OverlapArea(r, *clip)) continue;
            // The callback gets the part of the monitor inside the clip, in a local copy that it
            // may change without touching the list. A zero from it ends the walk.
            r = RECT{std::max(r.left, clip->left), std::max(r.top, clip->top), std::min(r.right, clip->right),
                     std::min(r.bottom, clip->bottom)};
        }
        if (!callback(HandleOf(i), dc, &r, data)) break;
    }
    return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    const std::vector<CMonitors::Monitor> monitors = CMonitors::List();
    for (size_t i = 0; i < monitors.size(); ++i)
        if (DistanceSquared(monitors[i].rect, point) == 0) return HandleOf(i);
    return Fallback(monitors, flags, point);
}

// Picks the largest overlap, the earlier monitor winning a tie. Without overlap, an empty
// rectangle included, the centre decides; its sums are taken in 64 bits so that large coordinates
// do not overflow.
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags)
{
    if (!rect) return nullptr;
    const std::vector<CMonitors::Monitor> monitors = CMonitors::List();
    size_t best = 0;
    int64_t bestArea = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const int64_t area = OverlapArea(monitors[i].rect, *rect);
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    if (bestArea > 0) return HandleOf(best);
    const POINT centre{int((int64_t(rect->left) + rect->right) / 2), int((int64_t(rect->top) + rect->bottom) / 2)};
    return Fallback(monitors, flags, centre);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags)
{
    RECT r{};
    // Without a usable window the origin stands in for its position when the nearest monitor is
    // asked for.
    if (!window || !GetWindowRect(window, &r)) return Fallback(CMonitors::List(), flags, POINT{0, 0});
    return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info)
{
    if (!info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
    const std::vector<CMonitors::Monitor> monitors = CMonitors::List();
    const uintptr_t index = reinterpret_cast<uintptr_t>(monitor);
    if (index < 1 || index > monitors.size()) return FALSE;
    const CMonitors::Monitor& m = monitors[index - 1];
    info->rcMonitor = m.rect;
    // The work area is the whole monitor; no panel or dock is taken off.
    info->rcWork = m.rect;
    info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize >= sizeof(MONITORINFOEX)) {
        // The prefix is 11 characters, so even a 20-digit index and the closing zero fit the 32 of
        // szDevice.
        const std::u16string name = u"\\\\.\\DISPLAY" + std::u16string(CString(std::to_string(index)).GetString());
        auto* ex = static_cast<MONITORINFOEX*>(info);
        std::copy(name.begin(), name.end(), ex->szDevice);
        ex->szDevice[name.size()] = 0;
    }
    return TRUE;
}
