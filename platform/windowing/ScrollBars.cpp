// Scroll bars: a window's own (WS_HSCROLL, WS_VSCROLL) and the scroll-bar control.

#include "platform/windowing/ScrollBar.h"

#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowWidgets.h"

#include <QAbstractSlider>
#include <QScrollBar>

namespace {

// Finds the stored state of one bar: for SB_CTL the control object of the window, for SB_HORZ and
// SB_VERT an entry of its scroll array. The result is null when the window is no scroll-bar
// control, when it was created without that bar, or for another value such as SB_BOTH, which must
// never be used as an index. Callers test for null before they use it.
VsScrollState* StateOf(VsWindow& w, int which)
{
    if (which == SB_CTL)
        return dynamic_cast<VsScrollState*>(w.control.get());
    if (which != SB_HORZ && which != SB_VERT)
        return nullptr;
    return w.scroll[which].get();
}

// The widget that goes with StateOf's state. A scroll-bar control is itself the QScrollBar, while
// a window's own bars belong to its frame widget. Null if the outer widget is of another kind or
// the frame has no such bar.
QScrollBar* BarOf(VsWindow& w, int which)
{
    if (which == SB_CTL)
        return qobject_cast<QScrollBar*>(w.outer.data());
    auto* frame = dynamic_cast<VsFrameWidget*>(w.outer.data());
    return frame && (which == SB_HORZ || which == SB_VERT) ? frame->m_bars[which] : nullptr;
}

// Tells the program what the user did. A control's message goes to its parent with the control's
// handle in lParam; a window's own bar reports to that window with lParam 0. The position travels
// in 16 bits, so 70000 arrives as 4464; during a drag, SIF_TRACKPOS gives the whole number.
void Notify(HWND hwnd, int which, Qt::Orientation orientation, UINT code, int pos)
{
    const UINT message = orientation == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    const WPARAM wParam = MAKEWPARAM(code, static_cast<WORD>(pos));
    if (which == SB_CTL) {
        if (VsWindow* w = VsFindWindow(hwnd))
            VsSendMessage(w->parent, message, wParam, reinterpret_cast<LPARAM>(hwnd));
    } else {
        VsSendMessage(hwnd, message, wParam, 0);
    }
}

// Shows what the program set: range, page and position, and for a window's
// own bars whether the bar is there at all.
void Sync(VsWindow& w, int which)
{
    VsScrollState* s = StateOf(w, which);
    QScrollBar* bar = BarOf(w, which);
    if (!s || !bar)
        return;
    {
        // Pairs with the programmatic test in Connect, so that what the program sets is not
        // reported back to it as a user's action.
        VsProgrammatic quiet(w);
        bar->setRange(s->min, s->Limit());
        bar->setPageStep(std::max<int>(1, static_cast<int>(s->page)));
        bar->setSingleStep(1);
        // During a drag the thumb stays under the pointer. The release handler in Connect calls
        // Sync again, and the stored position is shown then.
        if (!bar->isSliderDown())
            bar->setValue(s->pos);
    }
    if (which == SB_CTL)
        return;
    // An own bar with nothing to scroll is hidden, unless SIF_DISABLENOSCROLL asked for it to
    // stay, greyed. A scroll-bar control has returned above and is left visible and enabled.
    const bool canScroll = s->Limit() > s->min;
    if (auto* frame = dynamic_cast<VsFrameWidget*>(w.outer.data())) {
        bar->setEnabled(canScroll);
        frame->ShowBar(which, canScroll || s->disableNoScroll);
        VsReportGeometry(w);
    }
}

// Horizontal bars use the same codes, since SB_LINELEFT and SB_LINERIGHT have the values of
// SB_LINEUP and SB_LINEDOWN. SliderMove does not get here: Connect handles it first.
UINT CodeOfAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    default:
        return SB_ENDSCROLL;
    }
}

// Turns the bar's signals into scroll messages. The handlers keep the HWND and look the window up
// each time, because a pointer to it could outlive the window. The bar is the context object, so
// the connections end with it.
void Connect(QScrollBar* bar, HWND hwnd, int which)
{
    const Qt::Orientation orientation = bar->orientation();
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [=](int action) {
        VsWindow* w = VsFindWindow(hwnd);
        VsScrollState* s = w ? StateOf(*w, which) : nullptr;
        if (!s || w->programmatic || action == QAbstractSlider::SliderNoAction)
            return;
        // Only trackPos follows the drag; s->pos keeps the last position the program set, until it
        // sets another.
        if (action == QAbstractSlider::SliderMove) {
            s->tracking = true;
            s->trackPos = bar->sliderPosition();
            Notify(hwnd, which, orientation, SB_THUMBTRACK, s->trackPos);
            return;
        }
        // The bar stays where it is until the program moves it.
        bar->setSliderPosition(s->pos);
        // Qt takes the slider position as the bar's value after this handler returns. With the
        // step undone before the message, a parent that ignores it sees the bar stay put, and one
        // that calls SetScrollPos moves it through Sync to the new position.
        Notify(hwnd, which, orientation, CodeOfAction(action), 0);
        Notify(hwnd, which, orientation, SB_ENDSCROLL, 0);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [=] {
        VsWindow* w = VsFindWindow(hwnd);
        VsScrollState* s = w ? StateOf(*w, which) : nullptr;
        // A thumb pressed and let go without moving has sent no SB_THUMBTRACK, so its release
        // sends nothing either.
        if (!s || !s->tracking)
            return;
        s->tracking = false;
        Notify(hwnd, which, orientation, SB_THUMBPOSITION, s->trackPos);
        Notify(hwnd, which, orientation, SB_ENDSCROLL, 0);
        // The parent may have destroyed the window while handling the messages, hence the new
        // lookup. Sync then shows the stored position: a thumb dragged from 10 to 40 goes back to
        // 10 if the program never set a position.
        if (VsWindow* still = VsFindWindow(hwnd))
            Sync(*still, which);
    });
}

// The one way by which range, page and position change, for own bars and controls alike. The order
// matters: the page is limited by the new range, and the position by both. Returns the position
// after clamping, or 0 if there is no such bar.
int SetInfo(VsWindow& w, int which, const SCROLLINFO& info)
{
    VsScrollState* s = StateOf(w, which);
    if (!s)
        return 0;
    if (info.fMask & SIF_RANGE) {
        s->min = info.nMin;
        // A maximum below the minimum is raised to it, so 5 to 2 becomes 5 to 5. The clamp below
        // needs ordered bounds.
        s->max = std::max(info.nMin, info.nMax);
    }
    // A page holds at most the whole range: with 0 to 99, a page of 150 is stored as 100.
    if (info.fMask & SIF_PAGE)
        s->page = std::min<UINT>(info.nPage, static_cast<UINT>(s->max - s->min + 1));
    if (info.fMask & SIF_POS)
        s->pos = info.nPos;
    s->disableNoScroll = (info.fMask & SIF_DISABLENOSCROLL) != 0;
    // Done on every call, even without SIF_POS, because a smaller range or a larger page can leave
    // the old position beyond Limit().
    s->pos = std::clamp(s->pos, s->min, s->Limit());
    Sync(w, which);
    return s->pos;
}

// Fills in only the fields named in fMask and leaves the others as the caller had them. Outside a
// drag the track position is the set position.
BOOL GetInfo(VsWindow& w, int which, SCROLLINFO& info)
{
    VsScrollState* s = StateOf(w, which);
    if (!s)
        return FALSE;
    if (info.fMask & SIF_RANGE) {
        info.nMin = s->min;
        info.nMax = s->max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = s->page;
    if (info.fMask & SIF_POS)
        info.nPos = s->pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}

// The window class behind the scroll-bar control. CreateWidget makes the QScrollBar and its state,
// and Proc answers the SBM_ messages through the same SetInfo and GetInfo that serve a window's
// own bars.
class ScrollBarClass : public VsWindowClass {
public:
    ScrollBarClass() : VsWindowClass(CString(WC_SCROLLBAR)) {}
    bool IsNative() const override { return true; }
    CWnd* NewObject() const override { return new CScrollBar; }
    QWidget* CreateWidget(VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        auto* bar = new QScrollBar((cs.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        bar->setMouseTracking(true);
        // The arrow keys step toward the end they point at.
        bar->setInvertedControls(false);
        // The state and w.outer must be in place before Sync, which finds both through w and does
        // nothing if either is missing.
        w.control = std::make_unique<VsScrollState>();
        w.outer = bar;
        w.client = bar;
        Connect(bar, w.hwnd, SB_CTL);
        Sync(w, SB_CTL);
        return bar;
    }
    LRESULT Proc(VsWindow& w, UINT message, WPARAM wParam, LPARAM lParam) const override
    {
        VsScrollState* s = StateOf(w, SB_CTL);
        switch (message) {
        case SBM_SETPOS: {
            // Read before SetInfo, whose own result is the new position; this message answers the
            // old one.
            const int old = s->pos;
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
            SetInfo(w, SB_CTL, info);
            return old;
        }
        case SBM_GETPOS:
            return s->pos;
        case SBM_SETRANGE: {
            SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
            SetInfo(w, SB_CTL, info);
            return s->pos;
        }
        case SBM_GETRANGE:
            // Either pointer may be null when the caller wants only one end of the range.
            if (wParam)
                *reinterpret_cast<int*>(wParam) = s->min;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = s->max;
            return 0;
        case SBM_SETSCROLLINFO:
            return lParam ? SetInfo(w, SB_CTL, *reinterpret_cast<const SCROLLINFO*>(lParam)) : 0;
        case SBM_GETSCROLLINFO:
            return lParam ? GetInfo(w, SB_CTL, *reinterpret_cast<SCROLLINFO*>(lParam)) : FALSE;
        case WM_MOUSEWHEEL:
            // A scroll-bar control leaves the wheel to its parent.
            return VsSendMessage(w.parent, message, wParam, lParam);
        default:
            return VsGenericProc(w, message, wParam, lParam);
        }
    }
};

const VsClassRegistration<ScrollBarClass> g_registration;

}  // namespace

// Gives each bar the frame has its state and its signal handlers. A bar the frame lacks gets no
// state, and the scroll functions then answer 0 or FALSE for it. window.outer must already be the
// frame, or Sync cannot find the bar.
void VsConnectWindowScrollBars(VsWindow& window, VsFrameWidget* frame)
{
    for (int which : {SB_HORZ, SB_VERT}) {
        if (QScrollBar* bar = frame->m_bars[which]) {
            window.scroll[which] = std::make_unique<VsScrollState>();
            Connect(bar, window.hwnd, which);
            Sync(window, which);
        }
    }
}

// A control is reached by message, so its own Proc does the work; a window's own bars are changed
// directly through VsOnWindowThread. The redraw flag is ignored: Sync updates the bar in any case.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL)
{
    if (!info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(info)));
    return VsOnWindowThread(hwnd, [&](VsWindow& w) { return SetInfo(w, bar, *info); });
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (!info)
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    return VsOnWindowThread(hwnd, [&](VsWindow& w) { return GetInfo(w, bar, *info); });
}

// Reads the old position first, since SetScrollInfo returns the new one. If the read fails,
// old.nPos keeps its 0 and that is the result.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    SCROLLINFO old{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &old);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

// The result tells only that the window exists, not that it has this bar.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return IsWindow(hwnd);
}

// Both outputs are written even on failure, as 0, because info starts zeroed.
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    const BOOL ok = GetScrollInfo(hwnd, bar, &info);
    if (minPos)
        *minPos = info.nMin;
    if (maxPos)
        *maxPos = info.nMax;
    return ok;
}

// Shows or hides without recording it in the state: for a window's own bars, the next Sync decides
// again from the range.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    return VsOnWindowThread(hwnd, [bar, show](VsWindow& w) -> BOOL {
        if (bar == SB_CTL) {
            w.outer->setVisible(show != FALSE);
            return TRUE;
        }
        auto* frame = dynamic_cast<VsFrameWidget*>(w.outer.data());
        if (!frame)
            return FALSE;
        for (int which : {SB_HORZ, SB_VERT}) {
            if (bar == which || bar == SB_BOTH)
                frame->ShowBar(which, show != FALSE);
        }
        VsReportGeometry(w);
        return TRUE;
    });
}

// CScrollBar --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar* VsScrollBarFromHandle(HWND hwnd)
{
    // The object of whatever control sent the message (a slider as well), as the
    // framework hands it out: compare it with the control's object.
    return reinterpret_cast<CScrollBar*>(CWnd::FromHandle(hwnd));
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID)
{
    return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, nID);
}

int CScrollBar::GetScrollPos() const
{
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

int CScrollBar::SetScrollPos(int pos, BOOL redraw)
{
    return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw);
}

void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const
{
    ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos);
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw)
{
    ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw)
{
    ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const
{
    if (!info)
        return FALSE;
    // Replaces the mask the caller put in the structure; fields outside it come back unchanged.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

// The last position that still shows a full page: 0 to 99 with a page of 10 gives 99 - 10 + 1 =
// 90. Without a page it is the maximum itself. The lower bound matters when the range shrinks
// after the page was set: 0 to 9 with an older page of 100 gives 0, not -90.
int CScrollBar::GetScrollLimit() const
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_hWnd, SB_CTL, &info);
    return info.nPage > 0 ? std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1) : info.nMax;
}

void CScrollBar::ShowScrollBar(BOOL show)
{
    ::ShowScrollBar(m_hWnd, SB_CTL, show);
}
