/*
 * Shows a child dialog at its full size inside a QScrollArea, which scrolls when the host window
 * is smaller. The area holds a plain inner widget that serves as the host's client, and SetContent
 * reparents the dialog into it. From then on a ContentSizer watches the dialog and resizes the
 * inner widget, from which Qt works out the scroll bars. The host keeps only the dialog's handle,
 * so each use checks that the window still exists.
 */
#include "platform/windowing/ScrollHost.h"

#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// The handle does not own the dialog and may outlast it, so readers test it with IsWindow before
// use.
struct HostState : VsControlState {
    HWND content = nullptr;
};

// Keeps the scrolled area the size of the dialog in it.
class ContentSizer : public QObject {
public:
    // Being a child object of the content, the sizer is deleted with it. The first Fit is called
    // directly, as a dialog that already has its size may send no resize event.
    ContentSizer(QWidget* content, QWidget* area) : QObject(content), m_area(area)
    {
        content->installEventFilter(this);
        Fit(content);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Moves count too, because Fit measures from the area's origin to the dialog's far corner.
        // Returning false lets the dialog handle the event as usual.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            Fit(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void Fit(QWidget* content)
    {
        // QRect's right and bottom are the last pixels inside, hence the + 1: a dialog at 0 that
        // is 300 wide ends at 299 and needs an area of 300.
        if (m_area)
            m_area->resize(content->geometry().bottomRight().x() + 1, content->geometry().bottomRight().y() + 1);
    }
    QPointer<QWidget> m_area;
};

QScrollArea* AreaOf(const VsWindow& w)
{
    return qobject_cast<QScrollArea*>(w.outer.data());
}

// The narrowest the host may be without scrolling sideways: the content's
// width beside a vertical scroll bar (a tall content scrolls up and down
// whatever the host's height), with the host's frame.
void MinimumWidth(const VsWindow& w, MINMAXINFO& info)
{
    QScrollArea* area = AreaOf(w);
    const HWND content = static_cast<HostState*>(w.control.get())->content;
    VsWindow* inside = IsWindow(content) ? VsFindWindow(content) : nullptr;
    if (!area || !inside || !inside->outer)
        return;
    RECT window{};
    GetWindowRect(w.hwnd, &window);
    // What the host window adds around the viewport. With a window of 204, an area of 200 and no
    // area frame this is 4; content 300 wide and a bar of 16 then make the minimum 300 + 16 + 4 =
    // 320.
    const int frame = (window.right - window.left) - area->width() + 2 * area->frameWidth();
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area->verticalScrollBar());
    info.ptMinTrackSize.x = std::max<LONG>(info.ptMinTrackSize.x, inside->outer->geometry().right() + 1 + bar + frame);
}

class ScrollHostClass : public VsWindowClass {
public:
    ScrollHostClass() : VsWindowClass(CString(VS_SCROLLHOST_CLASS)) {}
    CWnd* NewObject() const override { return new CScrollHost; }

    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT&, QWidget* parent) const override
    {
        w.control = std::make_unique<HostState>();
        auto* area = new QScrollArea(parent);
        area->setFrameShape(QFrame::NoFrame);
        // The inner widget's size belongs to ContentSizer. If the area could resize it to fit the
        // viewport, there would be nothing to scroll.
        area->setWidgetResizable(false);
        auto* inside = new QWidget;
        inside->resize(0, 0);
        area->setWidget(inside);
        w.outer = area;
        w.client = inside;
        // A control taking the focus is scrolled into view, however it got it.
        QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
            // The signal covers the whole application, so focus changes outside this host are
            // passed over.
            if (now && area->widget() && area->widget()->isAncestorOf(now))
                area->ensureWidgetVisible(now);
        });
        return area;
    }

    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
            // The dialog's commands and notifications arrive here because the host is its parent;
            // the host's own parent gets them unchanged, and its answer is returned.
            if (const HWND parent = GetParent(w.hwnd))
                return SendMessage(parent, message, wParam, lParam);
            return 0;
        case WM_GETMINMAXINFO:
            MinimumWidth(w, *reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        default:
            return VsWindowClass::Proc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<ScrollHostClass> g_registration;

}  // namespace

IMPLEMENT_DYNAMIC(CScrollHost, CWnd)

BOOL CScrollHost::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(VS_SCROLLHOST_CLASS, nullptr, style | WS_CHILD, rect, parent, nID);
}

// Takes only an existing WS_CHILD dialog and returns FALSE otherwise. The dialog is reparented
// first and then moved, so that 0, 0 means the host's top-left.
BOOL CScrollHost::SetContent(CWnd* dialog)
{
    VsWindow* host = VsFindWindow(m_hWnd);
    if (!host || !dialog || !dialog->m_hWnd || !(dialog->GetStyle() & WS_CHILD))
        return FALSE;
    ::SetParent(dialog->m_hWnd, m_hWnd);
    ::SetWindowPos(dialog->m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    VsWindow* content = VsFindWindow(dialog->m_hWnd);
    if (!content || !content->outer)
        return FALSE;
    host->State<HostState>()->content = dialog->m_hWnd;
    new ContentSizer(content->outer, host->client);
    return TRUE;
}

CWnd* CScrollHost::GetContent() const
{
    VsWindow* host = VsFindWindow(m_hWnd);
    if (!host)
        return nullptr;
    const HWND content = host->State<HostState>()->content;
    // A dialog since destroyed, or moved to another parent, no longer counts as content.
    return ::IsWindow(content) && ::GetParent(content) == m_hWnd ? CWnd::FromHandle(content) : nullptr;
}

void CScrollHost::EnsureVisible(CWnd* inside)
{
    VsWindow* host = VsFindWindow(m_hWnd);
    VsWindow* target = inside ? VsFindWindow(inside->m_hWnd) : nullptr;
    // A window outside the scrolled area is ignored, as the area cannot scroll to it.
    if (!host || !target || !target->outer || !host->client->isAncestorOf(target->outer))
        return;
    AreaOf(*host)->ensureWidgetVisible(target->outer, 0, 0);
}

CPoint CScrollHost::GetScrollOffset() const
{
    VsWindow* host = VsFindWindow(m_hWnd);
    if (!host)
        return CPoint(0, 0);
    QScrollArea* area = AreaOf(*host);
    return CPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
}

CSize CScrollHost::GetScrollRange() const
{
    VsWindow* host = VsFindWindow(m_hWnd);
    if (!host)
        return CSize(0, 0);
    QScrollArea* area = AreaOf(*host);
    // Qt sets each bar's maximum to the content's size less the viewport's: 300 in a viewport of
    // 200 gives 100.
    return CSize(area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum());
}
