// Update regions, WM_PAINT and the back image a window's painting goes into.

#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QPainter>

namespace {

QRect ToQRect(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

bool VisibleChain(const VsWindow& w)
{
    const VsWindow* p = &w;
    while (p) {
        if (!(p->style & WS_VISIBLE))
            return false;
        p = (p->style & WS_CHILD) ? VsFindWindow(p->parent) : nullptr;
    }
    return true;
}

void NoteUpdate(VsWindow& w)
{
    w.queue->NeedPaint(w.hwnd, !w.update.isEmpty() && VisibleChain(w));
}

void InvalidateTree(VsWindow& w, const QRect* rect, bool erase, bool children)
{
    const QRect all = w.client ? w.client->rect() : QRect();
    const QRect r = rect ? (*rect & all) : all;
    if (!r.isEmpty()) {
        w.update += r;
        if (erase)
            w.eraseNeeded = true;
    }
    NoteUpdate(w);
    if (!children)
        return;
    for (HWND child : w.children) {
        if (VsWindow* c = VsFindWindow(child))
            InvalidateTree(*c, nullptr, erase, true);
    }
}

void UpdateTree(HWND hwnd, bool children)
{
    UpdateWindow(hwnd);
    if (!children)
        return;
    VsWindow* w = VsFindWindow(hwnd);
    if (!w)
        return;
    for (HWND child : std::vector<HWND>(w->children))
        UpdateTree(child, true);
}

}  // namespace

void VsEnsureBackImage(VsWindow& w)
{
    if (!w.client)
        return;
    const QSize size = w.client->size().expandedTo(QSize(1, 1));
    if (w.back.size() == size)
        return;
    QImage image(size, QImage::Format_RGB32);
    const COLORREF c = GetSysColor(w.cls->m_backgroundSysColor > 0 ? w.cls->m_backgroundSysColor - 1 : COLOR_WINDOW);
    image.fill(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    if (!w.back.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, w.back);
    }
    w.back = image;
}

void VsFillBackground(VsWindow& w, const QRegion& region)
{
    VsEnsureBackImage(w);
    if (w.cls->m_backgroundSysColor <= 0 && !w.cls->m_background)
        return;
    const COLORREF c = GetSysColor(w.cls->m_backgroundSysColor > 0 ? w.cls->m_backgroundSysColor - 1 : COLOR_WINDOW);
    QPainter p(&w.back);
    for (const QRect& r : region)
        p.fillRect(r, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

void VsShowBackImage(VsWindow& w, const QRegion& region)
{
    if (w.client)
        w.client->update(region);
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    if (!hwnd)
        return FALSE;
    return VsOnWindowThread(hwnd, [rect, erase](VsWindow& w) -> BOOL {
        const QRect r = rect ? ToQRect(*rect) : QRect();
        InvalidateTree(w, rect ? &r : nullptr, erase != FALSE, false);
        return TRUE;
    });
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    return VsOnWindowThread(hwnd, [rect](VsWindow& w) -> BOOL {
        if (rect)
            w.update -= ToQRect(*rect);
        else
            w.update = QRegion();
        if (w.update.isEmpty())
            w.eraseNeeded = false;
        NoteUpdate(w);
        return TRUE;
    });
}

BOOL UpdateWindow(HWND hwnd)
{
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> BOOL {
        if (w.update.isEmpty() || !VisibleChain(w) || w.painting)
            return TRUE;
        const HWND self = w.hwnd;
        VsSendMessage(self, WM_PAINT, 0, 0);
        if (VsWindow* still = VsFindWindow(self)) {
            still->update = QRegion();
            NoteUpdate(*still);
        }
        return TRUE;
    });
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags)
{
    const bool children = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
        VsOnWindowThread(hwnd, [&](VsWindow& w) -> BOOL {
            const QRect r = rect ? ToQRect(*rect) : QRect();
            InvalidateTree(w, rect ? &r : nullptr, (flags & RDW_ERASE) != 0, children);
            return TRUE;
        });
    }
    if (flags & RDW_VALIDATE)
        ValidateRect(hwnd, rect);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateTree(hwnd, children);
    return IsWindow(hwnd);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL)
{
    return VsOnWindowThread(hwnd, [rect](VsWindow& w) -> BOOL {
        const QRect r = w.update.boundingRect();
        if (rect)
            *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return !w.update.isEmpty();
    });
}
