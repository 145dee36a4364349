// Update regions, WM_PAINT and the back image a window's painting goes into.

#include "platform/windowing/PaintDC.h"

#include "platform/framework/PixelMemory.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/GdiRaster.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/LayeredWindows.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/Wnd.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// Back images a window gave up while a device context may still draw on them;
// freed once no handler of the time can be running.
struct RetiredImage {
    QImage image;
    int depth;
};
thread_local std::vector<RetiredImage> t_retired;

COLORREF BackgroundColor(const VsWindow& w)
{
    return GetSysColor(w.cls->m_backgroundSysColor > 0 ? w.cls->m_backgroundSysColor - 1 : COLOR_WINDOW);
}

HDC ContextOnBackImage(VsWindow& w)
{
    VsEnsureBackImage(w);
    return VsCreateDCOnPixels(w.back.bits(), w.back.bytesPerLine(), w.back.width(), w.back.height(), VsBackScale(w));
}

// Pixels from the pixel allocator: a maximised window's back image is tens
// of megabytes, and huge pages spare every pass over it most of its page
// walks.
QImage NewBackImage(const QSize& size)
{
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    if (void* pixels = VsAllocPixels(size_t(bytesPerLine) * size_t(size.height()))) {
        return QImage(static_cast<uchar*>(pixels), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
                      [](void* p) { VsFreePixels(p); }, pixels);
    }
    return QImage(size, QImage::Format_RGB32);
}

int ScreenScale(const VsWindow& w)
{
    return VsPixelsPerUnit(w.client ? w.client->devicePixelRatioF() : 1.0);
}

// GetDC of a window: drawing goes straight into the back image; the toolkit
// shows it when control returns to the event loop.
HDC WindowDC(HWND hwnd, bool)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !w->client)
        return nullptr;
    HDC dc = ContextOnBackImage(*w);
    QTimer::singleShot(0, w->client, [hwnd] {
        if (VsWindow* still = VsFindWindow(hwnd))
            VsShowBackImage(*still, QRegion(VsBackRect(*still)));
    });
    return dc;
}

const bool g_providerInstalled = [] {
    VsSetWindowDCProvider(&WindowDC);
    return true;
}();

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

int VsPixelsPerUnit(qreal ratio)
{
    return std::clamp(static_cast<int>(std::lround(ratio)), 1, 4);
}

QRect VsBackRect(const VsWindow& w)
{
    const int k = VsBackScale(w);
    return QRect(0, 0, w.back.width() / k, w.back.height() / k);
}

int VsBackScale(const VsWindow& w)
{
    return w.back.isNull() ? 1 : std::max(1, static_cast<int>(std::lround(w.back.devicePixelRatio())));
}

void VsEnsureBackImage(VsWindow& w)
{
    if (!w.client)
        return;
    const QSize size = w.client->size().expandedTo(QSize(1, 1));
    const int k = ScreenScale(w);
    if (w.back.size() == size * k && VsBackScale(w) == k)
        return;
    QImage image = NewBackImage(size * k);
    image.setDevicePixelRatio(k);
    const COLORREF c = BackgroundColor(w);
    image.fill(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    if (!w.back.isNull()) {
        const bool rescaled = VsBackScale(w) != k;
        QPainter p(&image);
        p.drawImage(0, 0, w.back);
        p.end();
        t_retired.push_back(RetiredImage{w.back, VsDispatchDepth()});
        w.back = image;
        // Moved to a screen of another ratio: what was drawn is only a
        // stretched picture until the window paints itself again.
        if (rescaled)
            InvalidateTree(w, nullptr, true, false);
        return;
    }
    w.back = image;
}

void VsReapBackImages()
{
    auto& list = t_retired;
    list.erase(std::remove_if(list.begin(), list.end(), [](const RetiredImage& r) { return r.depth > VsDispatchDepth(); }),
               list.end());
}

void VsFillBackground(VsWindow& w, HDC dc, const QRegion& region)
{
    VsEnsureBackImage(w);
    if (w.cls->m_background) {
        const QRect r = VsBackRect(w);
        RECT all{0, 0, r.width(), r.height()};
        FillRect(dc, &all, w.cls->m_background);
        return;
    }
    // Into the window's own context, as the drawing layer fills: a large
    // fill writes past the cache.
    const COLORREF c = BackgroundColor(w);
    vsgdi::DcObj* d = vsgdi::LookupDc(dc);
    if (d && d->GetSurface().row0 == w.back.constBits()) {
        vsgdi::Spans spans;
        for (const QRect& r : vsgdi::ScaleUp(region.intersected(VsBackRect(w)), d->state.scale)) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                spans.push_back({y, r.left(), r.right() + 1});
        }
        vsgdi::PaintSpans(*d, spans, vsgdi::ColorPaint(*d, c, R2_COPYPEN));
        return;
    }
    QPainter p(&w.back);
    for (const QRect& r : region)
        p.fillRect(r, QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
}

void VsShowBackImage(VsWindow& w, const QRegion& region)
{
    if (!w.client)
        return;
    w.showPending = true;
    if (w.layered && (w.layered->flags & LWA_COLORKEY))
        VsUpdateLayeredMask(w);
    w.client->update(region);
}

bool VsPaintsItself(const VsWindow& w)
{
    return w.cls->IsNative() && w.wnd && w.wnd->FindMessageEntry(WM_PAINT, 0, 0);
}

void VsShowNativePaint(VsWindow& w, QWidget* widget, const QRegion& region)
{
    // A paint the window did not ask for (an exposure, a change of state)
    // is a reason for WM_PAINT, so the window redraws what it shows.
    if (!w.showPending)
        InvalidateRect(w.hwnd, nullptr, TRUE);
    w.showPending = false;
    QPainter painter(widget);
    // A control's widget is not opaque: what it shows must carry full alpha.
    VsDrawBackImage(painter, w, region, true);
}

void VsDrawBackImage(QPainter& painter, const VsWindow& w, const QRegion& region, bool alphaRead)
{
    if (w.layered && !w.layered->picture.isNull()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region)
            painter.drawImage(r, w.layered->picture, r);
        return;
    }
    if (w.back.isNull())
        return;
    // The drawing layer leaves the fourth byte of a pixel 0. The image is
    // shown as it is: an opaque format's fourth byte is not read on the way
    // to the screen, and forcing it to 255 on every paint cost a pass over
    // every pixel shown. Where it is read (a window with an alpha channel of
    // its own, a control's widget) opaque copies of the parts shown go.
    alphaRead = alphaRead || (w.layered && w.outer && w.outer->window()->testAttribute(Qt::WA_TranslucentBackground));
    const int k = VsBackScale(w);
    const QRect all = VsBackRect(w);
    // A screen whose ratio is not a whole number shows the pixels scaled.
    if (painter.device() && painter.device()->devicePixelRatioF() != k)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QRect& area : region) {
        const QRect r = area.intersected(all);
        if (r.isEmpty())
            continue;
        const QRect pixels(r.topLeft() * k, r.size() * k);
        if (!alphaRead) {
            painter.drawImage(r, w.back, pixels);
            continue;
        }
        QImage part = w.back.copy(pixels);
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        part.setDevicePixelRatio(k);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(r.topLeft(), part);
    }
}

void VsAskControlColors(VsWindow& w, QWidget* widget)
{
    const UINT message = w.cls->CtlColorMessage(w);
    if (!message || !w.parent)
        return;
    uint32_t pixel = 0;
    HDC dc = VsCreateDCOnPixels(reinterpret_cast<BYTE*>(&pixel), 4, 1, 1);
    if (!dc)
        return;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const auto brush = reinterpret_cast<HBRUSH>(VsSendMessage(w.parent, message, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(w.hwnd)));
    // The parent's colours hold only when it answers with a brush.
    if (brush) {
        QPalette palette = widget->palette();
        const COLORREF text = GetTextColor(dc);
        const QColor textColor(GetRValue(text), GetGValue(text), GetBValue(text));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, textColor);
        if (vsgdi::BrushObj* b = vsgdi::LookupBrush(brush); b && b->style == BS_SOLID) {
            const QColor back(GetRValue(b->color), GetGValue(b->color), GetBValue(b->color));
            for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
                palette.setColor(role, back);
            widget->setAutoFillBackground(GetBkMode(dc) != TRANSPARENT);
        }
        widget->setPalette(palette);
    }
    DeleteDC(dc);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || !paint)
        return nullptr;
    VsEnsureBackImage(*w);
    const QRegion region = w->update.intersected(VsBackRect(*w));
    w->update = QRegion();
    w->queue->NeedPaint(hwnd, false);
    w->paintRegion = region;
    w->painting = true;
    HDC dc = ContextOnBackImage(*w);
    if (vsgdi::DcObj* d = vsgdi::LookupDc(dc)) {
        d->state.hasClip = true;
        d->state.clip = vsgdi::ScaleUp(region, d->state.scale);
    }
    const QRect box = region.boundingRect();
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    if (w->eraseNeeded) {
        w->eraseNeeded = false;
        paint->fErase = VsSendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (paint && paint->hdc)
        DeleteDC(paint->hdc);
    VsWindow* w = VsFindWindow(hwnd);
    if (!w)
        return FALSE;
    w->painting = false;
    VsShowBackImage(*w, w->paintRegion);
    w->paintRegion = QRegion();
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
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

int SetWindowRgn(HWND hwnd, HRGN region, BOOL)
{
    return VsOnWindowThread(hwnd, [region](VsWindow& w) -> int {
        if (!region) {
            w.outer->clearMask();
            return 1;
        }
        vsgdi::RegionObj* r = vsgdi::LookupRegion(region);
        if (!r)
            return 0;
        w.outer->setMask(r->region);
        DeleteObject(region);
        return 1;
    });
}
