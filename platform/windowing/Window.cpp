// Creating and destroying windows, their placement, visibility, relations and text.

#include "platform/windowing/BlockedInput.h"
#include "platform/windowing/ForeignWindows.h"
#include "platform/windowing/ManagerFrame.h"
#include "platform/windowing/OffScreen.h"
#include "platform/windowing/SystemMetrics.h"
#include "platform/windowing/ThreadQueue.h"
#include "platform/windowing/WinThread.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowWidgets.h"
#include "platform/windowing/Wnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <atomic>

namespace {

// Picks the relation and the coordinates for a window: a child hangs on w.parent and is placed in
// its parent's client area, any other window hangs on w.owner and is placed on the screen.
bool IsChildStyle(DWORD style)
{
    return (style & WS_CHILD) != 0;
}

// Climbs the parent links as long as the style says child. The result is null when w is null or a
// parent's handle no longer finds a window; a child without a parent handle is returned as it is,
// so callers test the result.
VsWindow* TopLevelOf(VsWindow* w)
{
    while (w && IsChildStyle(w->style) && w->parent)
        w = VsFindWindow(w->parent);
    return w;
}

// Whether the window manager puts a frame of its own around the window.
bool HasManagerFrame(const VsWindow& w)
{
    // Qt's pop-up and tool-tip window types fall out here as well as frameless windows, since a
    // manager leaves them bare. The offscreen platform has no manager at all.
    return w.outer && w.outer->isWindow() && !(w.outer->windowFlags() & Qt::FramelessWindowHint) &&
           (w.outer->windowType() == Qt::Window || w.outer->windowType() == Qt::Dialog ||
            w.outer->windowType() == Qt::Tool) &&
           !VsToolkitOffscreen();
}

// The frame the window manager put around the last captioned window shown,
// in the screen's pixels; before one has been seen, what the manager says it
// will put around the first one placed, else what the caption and border
// metrics suggest.
struct LearntFrame {
    // Kept in device pixels, so that one learnt frame serves screens of different ratios;
    // ManagerFrameUnits converts it for the ratio at hand.
    QMargins pixels;
    bool known = false;
};

LearntFrame& ManagerFrame()
{
    static LearntFrame frame;
    return frame;
}

// Without a learnt frame the top margin is caption plus frame: a caption of 20 and a frame of 4
// would give margins of 4, 24, 4 and 4. These metrics are taken as units and are not divided by
// the ratio.
QMargins ManagerFrameUnits(qreal ratio)
{
    const LearntFrame& frame = ManagerFrame();
    if (frame.known)
        return VsFrameInUnits(frame.pixels, ratio);
    return QMargins(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME),
                    GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
}

// The toolkit's frame around a window: each side rounded to units.
QMargins FrameOf(const QWidget* outer)
{
    // QRect's right() and bottom() are one less than the position plus the size, but the same
    // offset is in both rectangles and cancels. A frame at x 10 of width 100 ends at 109, an inner
    // area at 12 of width 96 ends at 107, so the left and right margins are both 2.
    const QRect frame = outer->frameGeometry();
    const QRect inner = outer->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                    frame.bottom() - inner.bottom());
}

// Rounds each side on its own, as the toolkit does, so that pixels can be compared with FrameOf's
// result. At a ratio of 2, one pixel gives qRound(0.5) = 1, so two one-pixel sides count as two
// units although together they are one.
QMargins RoundedEach(const QMargins& pixels, qreal ratio)
{
    return QMargins(qRound(pixels.left() / ratio), qRound(pixels.top() / ratio), qRound(pixels.right() / ratio),
                    qRound(pixels.bottom() / ratio));
}

// The frame around a shown top-level window in units. At one pixel per unit
// the toolkit's frame is exact; at a ratio of 2 it rounds each side, and the
// manager's one-pixel borders would count a unit each, so the frame comes
// from the server's pixels (read again once the toolkit's rounding no longer
// matches them) with the sums of its sides exact.
QMargins FrameUnits(VsWindow& w)
{
    const QMargins rounded = FrameOf(w.outer);
    const qreal ratio = w.outer->devicePixelRatioF();
    // Without a created native window there is nothing the server could be asked about, so the
    // toolkit's margins have to do.
    if (ratio == 1.0 || !HasManagerFrame(w) || !w.outer->testAttribute(Qt::WA_WState_Created))
        return rounded;
    // The stored pixels stay good while their rounding equals what the toolkit reports now. This
    // saves asking the server again at each call.
    if (!w.framePixelsKnown || RoundedEach(w.framePixels, ratio) != rounded) {
        QMargins pixels;
        // When the server gives no answer the rounded margins are used and the stored pixels stay
        // untouched, so the next call tries again.
        if (!VsReadFrameExtents(w.outer->window()->winId(), pixels))
            return rounded;
        w.framePixels = pixels;
        w.framePixelsKnown = true;
    }
    return VsFrameInUnits(w.framePixels, ratio);
}

// Stores the frame of a window on the screen for those that have not been shown yet. Hidden
// windows and windows without a manager's frame are passed over, so callers may offer any
// top-level window.
void LearnManagerFrame(VsWindow& w)
{
    if (!HasManagerFrame(w) || !w.outer->isVisible() || !w.outer->windowHandle())
        return;
    // The platform reads the frame from the server when it has changed.
    const QMargins m = w.outer->windowHandle()->frameMargins();
    // All-zero margins say nothing about the manager's frame. Storing them would set known and so
    // shut out both AskManagerFrame and the metrics.
    if (m.isNull() || m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return;
    const qreal ratio = w.outer->devicePixelRatioF();
    // At this ratio units and pixels are the same, so the margins can be stored without
    // conversion.
    if (ratio == 1.0) {
        ManagerFrame() = LearntFrame{m, true};
        return;
    }
    // Called for its effect on w.framePixels, which it fills or refreshes; the margins in units
    // that it returns are not needed here.
    FrameUnits(w);
    if (w.framePixelsKnown)
        ManagerFrame() = LearntFrame{w.framePixels, true};
}

// Before any window has shown, the window manager is asked what frame it
// puts around a captioned window. Once a run: a manager that never answers costs
// a single short wait, and the caption and border metrics stand in.
void AskManagerFrame(VsWindow& w)
{
    static bool asked = false;
    if (asked || ManagerFrame().known || !HasManagerFrame(w))
        return;
    asked = true;
    QMargins pixels;
    if (VsAskManagerFrame(pixels, 250))
        ManagerFrame() = LearntFrame{pixels, true};
}

// The owner's window is the transient parent of an owned one: the window
// manager keeps it above the owner and treats it as the owner's dialog. The
// owner is not its parent widget, so disabling the owner leaves it alone.
void TieToOwner(VsWindow& w)
{
    if (IsChildStyle(w.style) || !w.outer || !w.outer->isWindow())
        return;
    // Uses the top-level widget around the owner, because a transient parent must itself be a
    // window of the window system.
    VsWindow* owner = VsFindWindow(w.owner);
    QWidget* ownerTop = owner && owner->outer ? owner->outer->window() : nullptr;
    // With no owner and no native window there is no old tie to undo, so no native window is
    // created just to clear it.
    if (!ownerTop && !w.outer->windowHandle())
        return;
    // winId() makes the toolkit create the native window; before that, windowHandle() can be null
    // and the call below would go through a null pointer. The owner needs the same.
    w.outer->winId();
    if (ownerTop)
        ownerTop->winId();
    // A null transient parent takes away an earlier tie, as when SetWindowLongPtr clears the
    // owner.
    w.outer->windowHandle()->setTransientParent(ownerTop ? ownerTop->windowHandle() : nullptr);
}

// A captioned top-level window without a sizing frame gets equal least and
// greatest sizes, so the window manager offers neither resizing nor maximise:
// not every manager learns that from the Motif hints alone. The program still
// sizes it at will; each size it sets becomes the fixed one.
bool HasFixedSize(const VsWindow& w)
{
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole value is compared. A
    // window with a plain border only has one of them and does not count as captioned.
    return !IsChildStyle(w.style) && (w.style & WS_CAPTION) == WS_CAPTION && !(w.style & WS_THICKFRAME);
}

// Callers subtract frame margins from the size asked for, which can go below zero: a width of 5
// less margins of 8 is -3 and becomes 0. A fixed-size window needs setFixedSize, because a plain
// resize would be held to its old least and greatest sizes.
void ResizeOuter(VsWindow& w, int width, int height)
{
    const QSize size(std::max(0, width), std::max(0, height));
    if (HasFixedSize(w))
        w.outer->setFixedSize(size);
    else
        w.outer->resize(size);
}

// A style change that gives or takes the sizing frame frees or fixes the size.
void FollowSizingFrame(VsWindow& w, bool wasFixed)
{
    // wasFixed must be taken before the style changes, as SetWindowLongPtr does; afterwards the
    // old answer can no longer be worked out from w.
    if (!w.outer || HasFixedSize(w) == wasFixed || (IsChildStyle(w.style) && !wasFixed))
        return;
    if (HasFixedSize(w)) {
        w.outer->setFixedSize(w.outer->size());
    } else {
        // Puts back the toolkit's default limits. If they stayed equal, the window would keep its
        // size in spite of its new sizing frame.
        w.outer->setMinimumSize(0, 0);
        w.outer->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

// The fixed size has to change before the geometry is set. With limits still at 300 by 200,
// setGeometry for 400 by 300 would move the window but leave it at 300 by 200.
void SetOuterGeometry(VsWindow& w, const QRect& rect)
{
    if (HasFixedSize(w))
        w.outer->setFixedSize(rect.size());
    w.outer->setGeometry(rect);
}

// Before a top-level window is first shown after the program placed it: the
// rectangle it asked for is the frame's, so the widget gets what is left
// inside the window manager's frame, and the frame stays on the monitor's
// work area.
void PlaceBeforeShow(VsWindow& w)
{
    // The flag is cleared before any return, so the margins are taken off once for each placement
    // and a window does not shrink each time it is hidden and shown.
    const bool pending = w.framePending;
    w.framePending = false;
    if (!pending || !HasManagerFrame(w))
        return;
    QWidget* outer = w.outer;
    // While framePending is set, the widget's geometry still holds the rectangle the program asked
    // for, which is meant for the whole frame.
    QRect frame = outer->geometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Right and bottom are corrected first, left and top last, so a frame larger than the work
        // area keeps its top left corner in view. With a work area from 0 to 1919 and a frame 2000
        // wide at 0, moveRight puts the left edge at -80 and moveLeft brings it back to 0.
        const QRect work = screen->availableGeometry();
        if (frame.right() > work.right())
            frame.moveRight(work.right());
        if (frame.bottom() > work.bottom())
            frame.moveBottom(work.bottom());
        if (frame.left() < work.left())
            frame.moveLeft(work.left());
        if (frame.top() < work.top())
            frame.moveTop(work.top());
    }
    // The frame of a window already on the screen tells best what this one will get.
    for (HWND other : VsAllWindows()) {
        if (VsWindow* o = VsFindWindow(other); o && o != &w && !IsChildStyle(o->style))
            LearnManagerFrame(*o);
    }
    // Comes after the loop above, because a frame learnt from a shown window makes the question to
    // the manager needless.
    AskManagerFrame(w);
    const QMargins m = ManagerFrameUnits(screen ? screen->devicePixelRatio() : 1.0);
    // A frame of 800 by 600 with margins of 4, 24, 4 and 4 leaves a widget of 792 by 572.
    ResizeOuter(w, frame.width() - m.left() - m.right(), frame.height() - m.top() - m.bottom());
    // The native window must exist before its handle is used. setFramePosition places the outer
    // corner of the manager's frame, where the widget's own geometry would place the inner one.
    outer->winId();
    outer->windowHandle()->setFramePosition(frame.topLeft());
    if (auto* f = dynamic_cast<VsFrameWidget*>(outer))
        f->Layout();
}

// A top-level window's rectangle on the screen, the window manager's frame included.
QRect TopLevelRect(VsWindow& w)
{
    // A visible window is measured with its real frame, one that is hidden falls back on the
    // learnt or estimated one.
    if (w.outer->isVisible())
        return w.outer->geometry().marginsAdded(FrameUnits(w));
    // Before the frame has been taken off, the geometry is already the frame's rectangle; adding
    // margins would count them twice.
    if (w.framePending || !HasManagerFrame(w))
        return w.outer->geometry();
    // Hidden after it was shown: its frame is as it was.
    return w.outer->geometry().marginsAdded(ManagerFrameUnits(w.outer->devicePixelRatioF()));
}

// A layered top-level window has an alpha channel of its own; one that
// stops being layered shows its painting whole again.
void ApplyLayered(VsWindow& w)
{
    if (!w.outer || !w.outer->isWindow())
        return;
    const bool layered = (w.exStyle & WS_EX_LAYERED) != 0;
    // The attribute doubles as the record of the present state, so a style change that leaves the
    // layered bit alone does no work and keeps the mask and opacity.
    if (layered == w.outer->testAttribute(Qt::WA_TranslucentBackground))
        return;
    w.outer->setAttribute(Qt::WA_TranslucentBackground, layered);
    // The mask and opacity stay on the widget until they are reset, and would go on hiding or
    // fading parts of a window that is no longer layered.
    if (!layered) {
        w.layered.reset();
        w.outer->clearMask();
        w.outer->setWindowOpacity(1.0);
    }
    if (w.client)
        w.client->update();
}

// The window rectangle in the coordinates MoveWindow takes: the parent's
// client area for a child, the screen for a top-level window.
QRect WindowRectLocal(VsWindow& w)
{
    if (!w.outer)
        return QRect();
    if (IsChildStyle(w.style))
        return w.outer->geometry();
    return TopLevelRect(w);
}

// Takes the rectangle in the terms of WindowRectLocal, which for a top-level window include the
// manager's frame. It ends by reporting the geometry, which sends messages whose handlers may
// destroy the window, so a caller must look the handle up again before using w.
void ApplyGeometry(VsWindow& w, const QRect& rect)
{
    if (!w.outer)
        return;
    QRect r(rect.topLeft(), QSize(std::max(0, rect.width()), std::max(0, rect.height())));
    // A negative result means that the class leaves the height free; otherwise the class's height
    // replaces the one asked for.
    const int fixed = w.cls->FixedHeight(w, r.height());
    if (fixed >= 0)
        r.setHeight(fixed);
    if (!IsChildStyle(w.style) && w.outer->isVisible()) {
        // The window manager's frame sits outside the widget's geometry.
        LearnManagerFrame(w);
        // For a top-level widget move() places the frame's corner while the size is that of the
        // inside, so only the size has the margins taken off. With margins of 4, 24, 4 and 4, a
        // rectangle of 400 by 300 gives a widget of 392 by 272.
        const QMargins m = FrameUnits(w);
        w.outer->move(r.topLeft());
        ResizeOuter(w, r.width() - m.left() - m.right(), r.height() - m.top() - m.bottom());
    } else {
        // A hidden top-level window stores the frame's rectangle unreduced, and framePending
        // leaves it to PlaceBeforeShow to take off the margins. A child has no manager's frame, so
        // its rectangle is final.
        SetOuterGeometry(w, r);
        if (!IsChildStyle(w.style))
            w.framePending = true;
    }
    if (auto* frame = dynamic_cast<VsFrameWidget*>(w.outer.data()))
        frame->Layout();
    VsReportGeometry(w);
}

QRect DefaultTopLevelRect(const CREATESTRUCT& cs)
{
    QRect screen(0, 0, 1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
    if (cx == CW_USEDEFAULT) {
        cx = screen.width() * 3 / 4;
        cy = screen.height() * 3 / 4;
    }
    if (x == CW_USEDEFAULT) {
        x = screen.left() + screen.width() / 8;
        y = screen.top() + screen.height() / 8;
    }
    return QRect(x, y, cx, cy);
}

// A child's order is kept twice, in the toolkit's stacking and in the parent's children list,
// which GetWindow and ChildWindowFromPoint read. Both have to move together; a top-level window
// has no such list and place does nothing for it.
void SetZOrder(VsWindow& w, HWND after)
{
    if (!w.outer)
        return;
    // The parent's list runs from the top of the order to the bottom.
    VsWindow* parent = IsChildStyle(w.style) ? VsFindWindow(w.parent) : nullptr;
    auto place = [&](auto position) {
        if (!parent)
            return;
        auto& list = parent->children;
        // The window is taken out before the position is worked out, so the iterator belongs to
        // the shortened list and no handle appears twice. Moving C behind A in A, B, C leaves A,
        // B, then finds the place before B and gives A, C, B.
        list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
        list.insert(position(list), w.hwnd);
    };
    using List = std::vector<HWND>;
    if (after == HWND_TOP) {
        VsRaise(w.outer);
        place([](List& list) { return list.begin(); });
    } else if (after == HWND_BOTTOM) {
        w.outer->lower();
        place([](List& list) { return list.end(); });
    } else if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        const bool topmost = after == HWND_TOPMOST;
        w.exStyle = topmost ? (w.exStyle | WS_EX_TOPMOST) : (w.exStyle & ~WS_EX_TOPMOST);
        if (w.outer->isWindow()) {
            const bool visible = w.outer->isVisible();
            w.outer->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
            // Changing window flags hides a window; show it again without activating it.
            if (visible) {
                w.outer->setAttribute(Qt::WA_ShowWithoutActivating, true);
                w.outer->show();
                w.outer->setAttribute(Qt::WA_ShowWithoutActivating, (w.exStyle & WS_EX_NOACTIVATE) != 0);
            }
        }
        VsRaise(w.outer);
    } else if (VsWindow* other = VsFindWindow(after)) {
        // The toolkit stacks only widgets of the same parent against each other.
        if (other->outer && other->outer->parentWidget() == w.outer->parentWidget())
            w.outer->stackUnder(other->outer);
        place([after](List& list) {
            // When the window to follow is not in this parent's list, the moved one goes to the
            // end, the bottom of the order.
            auto it = std::find(list.begin(), list.end(), after);
            return it == list.end() ? it : it + 1;
        });
    }
}

// Goes by the style bits, not by the widgets. A child counts as visible only if its parents up to
// the top-level window are visible too; an owner's state plays no part, because the walk ends at a
// window without the child style.
bool IsVisibleStyle(HWND hwnd)
{
    for (VsWindow* w = VsFindWindow(hwnd); w; w = IsChildStyle(w->style) ? VsFindWindow(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE))
            return false;
    }
    // For an unknown handle the loop does not run at all, and this test turns that into false.
    return VsFindWindow(hwnd) != nullptr;
}

}  // namespace

// Gives the width and height the manager's frame adds to the widget, for shown and unshown windows
// alike. Margins of 4, 24, 4 and 4 give 8 by 28; a child, a frameless window or the offscreen
// platform gives 0 by 0.
SIZE VsManagerFrameExtra(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    if (!w || IsChildStyle(w->style) || !HasManagerFrame(*w))
        return SIZE{0, 0};
    for (HWND other : VsAllWindows()) {
        if (VsWindow* o = VsFindWindow(other); o && o != w && !IsChildStyle(o->style))
            LearnManagerFrame(*o);
    }
    AskManagerFrame(*w);
    const QMargins m = ManagerFrameUnits(w->outer->devicePixelRatioF());
    return SIZE{m.left() + m.right(), m.top() + m.bottom()};
}

// Registers the record, builds the widget, places it hidden, sends WM_CREATE, reports the geometry
// and shows the window last. It returns null on failure, and also when a handler has destroyed the
// window on the way, so wnd may already be gone then.
HWND VsCreateWindow(CWnd* wnd, CREATESTRUCT& cs)
{
    VsEnsureToolkit();
    std::shared_ptr<VsThreadQueue> queue = VsThreadQueue::CurrentShared();
    // Widgets live on the toolkit's thread only.
    if (!queue->IsGuiThread())
        return nullptr;
    const bool child = IsChildStyle(static_cast<DWORD>(cs.style));
    VsWindow* parent = VsFindWindow(cs.hwndParent);
    if (child && !parent)
        return nullptr;

    auto* w = new VsWindow;
    w->wnd = wnd;
    w->cls = &VsFindWindowClass(cs.lpszClass);
    w->queue = queue;
    // The visible bit is held back until ShowWindow sets it. If it were set here, ShowWindow would
    // take the window for visible and leave out WM_SHOWWINDOW and the placement's first redraw.
    w->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    w->exStyle = cs.dwExStyle;
    w->text = cs.lpszName ? CString(cs.lpszName) : CString();
    if (child) {
        w->parent = cs.hwndParent;
        // For a child the hMenu field carries the control's number, not a menu.
        w->id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu));
    } else if (VsWindow* owner = TopLevelOf(parent)) {
        w->owner = owner->hwnd;
    }
    // The handle is registered and stored in wnd before the widget is made, so that code running
    // during creation can already find the window by its handle.
    const HWND hwnd = VsRegisterWindow(w);
    wnd->m_hWnd = hwnd;

    // An owned window is no child widget of its owner (see TieToOwner).
    QWidget* parentWidget = child ? parent->client.data() : nullptr;
    QWidget* outer = w->cls->CreateWidget(*w, cs, parentWidget);
    if (!outer) {
        // Undoes the registration by hand, because DestroyWindow would send messages to a window
        // that was never created.
        VsUnregisterWindow(hwnd);
        wnd->m_hWnd = nullptr;
        delete w;
        return nullptr;
    }
    if (!child && outer->windowType() == Qt::Window && w->owner)
        outer->setWindowFlags(VsTopLevelFlags(w->style, w->exStyle, true));
    // A class may set outer and client itself when its frame and client area are separate widgets.
    // Otherwise the one widget serves as both.
    if (!w->outer)
        w->outer = outer;
    if (!w->client)
        w->client = outer;
    if (!child)
        ApplyLayered(*w);
    if (!child && (w->exStyle & WS_EX_NOACTIVATE))
        w->outer->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->bridge = new VsWindowBridge(hwnd, w->outer);
    w->bridge->Own(w->outer);
    if (w->client != w->outer)
        w->bridge->Own(w->client);
    for (QWidget* part : w->cls->InputParts(*w))
        w->bridge->Watch(part);
    VsTagWidget(w->outer, hwnd);
    VsTagWidget(w->client, hwnd);
    if (!child)
        w->outer->setWindowTitle(QString::fromStdU16String(w->text.Str()));
    // A new child joins at the end, so it is below its earlier siblings in the order.
    if (child)
        parent->children.push_back(hwnd);

    // An explicit hide keeps a child widget hidden when its parent is shown; it then appears only
    // through ShowWindow.
    w->outer->hide();
    if (w->style & WS_DISABLED)
        w->outer->setEnabled(false);
    QRect rect = child ? QRect(cs.x == CW_USEDEFAULT ? 0 : cs.x, cs.y == CW_USEDEFAULT ? 0 : cs.y,
                               cs.cx == CW_USEDEFAULT ? 0 : cs.cx, cs.cy == CW_USEDEFAULT ? 0 : cs.cy)
                       : DefaultTopLevelRect(cs);
    const int fixed = w->cls->FixedHeight(*w, rect.height());
    if (fixed >= 0)
        rect.setHeight(fixed);
    SetOuterGeometry(*w, rect);
    // The rectangle just set is meant for the frame, so PlaceBeforeShow has to take the margins
    // off at the first show.
    w->framePending = !child;
    if (auto* frame = dynamic_cast<VsFrameWidget*>(w->outer.data()))
        frame->Layout();

    // A result of -1 refuses the creation, and DestroyWindow then clears up the registered window,
    // its widget and any children the handler made.
    if (VsSendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The handler may have destroyed the window and with it the record, so w is not used from here
    // on.
    VsWindow* created = VsFindWindow(hwnd);
    if (!created)
        return nullptr;
    // Comes after WM_CREATE, so the first WM_SIZE finds the children that the handler created. The
    // style is then read from cs, not from the record, where the visible bit was left out.
    VsReportGeometry(*created);
    if (VsFindWindow(hwnd) && (cs.style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOW);
    return VsFindWindow(hwnd) ? hwnd : nullptr;
}

// Owned windows go first, then WM_DESTROY is sent, then the children go, then WM_NCDESTROY is sent
// as the last message. Only after that are the record and the widget given up, so handlers of both
// messages can still use the handle.
BOOL DestroyWindow(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    // Only the window's own thread may destroy it.
    if (!w || w->destroying)
        return FALSE;
    // Set before anything is sent, so a handler that calls DestroyWindow on the same window gets
    // FALSE and the teardown does not run twice.
    w->destroying = true;

    for (HWND other : VsAllWindows()) {
        // Each handle is looked up afresh, because destroying one owned window may already have
        // taken others in the list with it.
        VsWindow* o = VsFindWindow(other);
        if (o && o->owner == hwnd)
            DestroyWindow(other);
    }
    if (VsCaptureWindow() == hwnd)
        ReleaseCapture();
    if (w->outer)
        w->outer->hide();
    VsSendMessage(hwnd, WM_DESTROY, 0, 0);
    // Walks a copy, since each child takes itself out of w->children while it is destroyed.
    for (HWND child : std::vector<HWND>(w->children))
        DestroyWindow(child);
    // Timers and pending paint go after the children and their handlers, which could still have
    // asked for either.
    w->queue->KillTimersOf(hwnd);
    w->queue->NeedPaint(hwnd, false);
    VsSendMessage(hwnd, WM_NCDESTROY, 0, 0);

    if (VsWindow* parent = VsFindWindow(w->parent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    }
    if (w->bridge)
        w->bridge->Detach();
    VsUnregisterWindow(hwnd);
    // The pointers needed below are copied out before the record is deleted.
    CWnd* wnd = w->wnd;
    CWnd* owned = w->ownedObject;
    QWidget* outer = w->outer;
    delete w;
    VsBuryWidget(outer);

    if (wnd)
        wnd->m_hWnd = nullptr;
    CWinThread* thread = AfxGetThread();
    // The loss of the thread's main window ends the program's message loop: the posted quit makes
    // PumpMessage return FALSE and Run return. The pointer is cleared so that idle work and
    // pre-translation no longer reach the object.
    if (thread && wnd && thread->m_pMainWnd == wnd) {
        thread->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    // Runs last, because the object may be gone afterwards: an owned one is deleted here, and
    // PostNcDestroy is where a window object may delete itself. Its m_hWnd has already been
    // cleared by then.
    if (owned)
        delete owned;
    else if (wnd)
        wnd->PostNcDestroy();
    return TRUE;
}

// Compares the client area with what was last reported and sends WM_SIZE or WM_MOVE only for what
// changed; the first call reports both. Handlers may destroy the window, so w must not be used
// afterwards without a new lookup.
void VsReportGeometry(VsWindow& w)
{
    if (!w.client || !w.outer)
        return;
    const QSize size = w.client->size();
    QPoint pos = w.client->mapTo(w.outer, QPoint(0, 0));
    // A child's position is relative to its parent's client area, a top-level window's is on the
    // screen. The offset of the client widget inside the outer one is added in both cases.
    pos += IsChildStyle(w.style) ? w.outer->pos() : w.outer->geometry().topLeft();
    const bool first = !w.reported;
    const bool resized = first || size != w.reportedSize;
    const bool moved = first || pos != w.reportedPos;
    // Stored before anything is sent, so a handler that causes another report does not get the
    // same size again and recurse without end.
    w.reported = true;
    w.reportedSize = size;
    w.reportedPos = pos;
    // The handle is copied because the record may be gone once WM_SIZE has been handled; the check
    // before WM_MOVE relies on this copy.
    const HWND hwnd = w.hwnd;
    if (resized) {
        InvalidateRect(hwnd, nullptr, TRUE);
        UINT type = SIZE_RESTORED;
        if (w.outer->isWindow() && w.outer->isMinimized())
            type = SIZE_MINIMIZED;
        else if (w.outer->isWindow() && w.outer->isMaximized())
            type = SIZE_MAXIMIZED;
        else if (!w.outer->isWindow() && (w.style & WS_MAXIMIZE))
            type = SIZE_MAXIMIZED;  // a document window filling its frame's client window
        VsSendMessage(hwnd, WM_SIZE, type, MAKELPARAM(size.width(), size.height()));
    }
    if (moved && VsFindWindow(hwnd))
        VsSendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(pos.x(), pos.y()));
}

namespace {

std::atomic<VsForeignWindows*> g_foreignWindows{nullptr};

// The provider, when hwnd is another program's window.
VsForeignWindows* Foreign(HWND hwnd)
{
    // Null for this program's own handles and also while no provider is set; callers then go on to
    // their own windows.
    return VsIsForeignHandle(hwnd) ? g_foreignWindows.load() : nullptr;
}

}  // namespace

void VsSetForeignWindows(VsForeignWindows* provider)
{
    // Only the pointer is kept and nothing here deletes it, so the provider must outlive its use
    // or be replaced with null first.
    g_foreignWindows = provider;
}

VsForeignWindows* VsGetForeignWindows()
{
    return g_foreignWindows;
}

BOOL IsWindow(HWND hwnd)
{
    if (VsForeignWindows* foreign = Foreign(hwnd))
        return foreign->Exists(hwnd);
    return VsFindAnyWindow(hwnd) != nullptr;
}

// Returns whether the window was visible before, not whether the call worked. The order is
// WM_SHOWWINDOW, then the style bit, then the widget, then the geometry report.
BOOL ShowWindow(HWND hwnd, int command)
{
    return VsOnWindowThread(hwnd, [command](VsWindow& w) -> BOOL {
        const BOOL wasVisible = (w.style & WS_VISIBLE) != 0;
        const HWND self = w.hwnd;
        if (command == SW_HIDE) {
            if (wasVisible) {
                VsSendMessage(self, WM_SHOWWINDOW, FALSE, 0);
                // The handler may have destroyed the window, so the record is looked up again
                // before it is written to.
                VsWindow* still = VsFindWindow(self);
                if (still) {
                    still->style &= ~WS_VISIBLE;
                    still->outer->hide();
                }
            }
            return wasVisible;
        }
        if (!wasVisible) {
            VsSendMessage(self, WM_SHOWWINDOW, TRUE, 0);
            if (!VsFindWindow(self))
                return wasVisible;
        }
        w.style |= WS_VISIBLE;
        QWidget* outer = w.outer;
        const bool topLevel = outer->isWindow();
        // A window manager restores an iconic window it is asked to activate,
        // so a minimised window is never activated (nor raised).
        const bool minimise = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                              command == SW_SHOWMINNOACTIVE || command == SW_FORCEMINIMIZE;
        const bool activate = topLevel && !(w.exStyle & WS_EX_NOACTIVATE) && command != SW_SHOWNA &&
                              command != SW_SHOWNOACTIVATE && !minimise;
        // Set before the widget is shown and put back after the switch to what WS_EX_NOACTIVATE
        // asks for, so one quiet show does not make later ones quiet.
        if (topLevel && !activate)
            outer->setAttribute(Qt::WA_ShowWithoutActivating, true);
        // The owner and the frame's placement have to be settled before the window manager first
        // sees the window. A window already on the screen skips both.
        if (topLevel && !outer->isVisible()) {
            TieToOwner(w);
            PlaceBeforeShow(w);
        }
        switch (command) {
        case SW_SHOWMAXIMIZED:
            topLevel ? outer->showMaximized() : outer->show();
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            // A window minimised from maximised comes back maximised, as the
            // desktop's own restore brings it back.
            if (topLevel && outer->isMinimized() && (outer->windowState() & Qt::WindowMaximized))
                outer->showMaximized();
            else
                topLevel ? outer->showNormal() : outer->show();
            break;
        default:
            topLevel && minimise ? outer->showMinimized() : outer->show();
            break;
        }
        if (topLevel && !activate)
            outer->setAttribute(Qt::WA_ShowWithoutActivating, (w.exStyle & WS_EX_NOACTIVATE) != 0);
        if (activate) {
            VsRaise(outer);
            outer->activateWindow();
        }
        // Done only when the window turns visible; the children are included because they come
        // into view with it.
        if (!wasVisible)
            RedrawWindow(self, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // Showing can change the size, as maximising does, and the redraw may have run handlers,
        // hence the new lookup.
        if (VsWindow* still = VsFindWindow(self))
            VsReportGeometry(*still);
        return wasVisible;
    });
}

BOOL IsWindowVisible(HWND hwnd)
{
    if (VsForeignWindows* foreign = Foreign(hwnd))
        return foreign->IsVisible(hwnd);
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> BOOL { return IsVisibleStyle(w.hwnd); });
}

// Returns whether the window was disabled before, so a caller can restore that state later. Asking
// for the state it already has sends no WM_ENABLE.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    return VsOnWindowThread(hwnd, [enable](VsWindow& w) -> BOOL {
        const BOOL wasDisabled = (w.style & WS_DISABLED) != 0;
        if (static_cast<bool>(enable) == !wasDisabled)
            return wasDisabled;
        w.style = enable ? (w.style & ~WS_DISABLED) : (w.style | WS_DISABLED);
        if (w.outer->isWindow())
            VsBlockWindowInput(w.outer, enable == FALSE);
        else
            w.outer->setEnabled(enable != FALSE);
        VsSendMessage(w.hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        return wasDisabled;
    });
}

// Reads the window's own bit only: a control in a disabled dialog still counts as enabled.
BOOL IsWindowEnabled(HWND hwnd)
{
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> BOOL { return (w.style & WS_DISABLED) == 0; });
}

BOOL IsIconic(HWND hwnd)
{
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> BOOL { return w.outer->isWindow() && w.outer->isMinimized(); });
}

// FALSE covers several cases: a child window, a platform other than xcb, and a wait that did not
// succeed in the given time.
BOOL VsWaitUntilOffScreen(HWND hwnd, int milliseconds)
{
    return VsOnWindowThread(hwnd, [milliseconds](VsWindow& w) -> BOOL {
        if (!w.outer->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb"))
            return FALSE;
        return VsWaitFrameUnmapped(w.outer->winId(), milliseconds) ? TRUE : FALSE;
    });
}

BOOL IsZoomed(HWND hwnd)
{
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> BOOL { return w.outer->isWindow() && w.outer->isMaximized(); });
}

// SWP_NOZORDER keeps the null insertAfter from being read as HWND_TOP, which would raise the
// window at each move.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Order, geometry and visibility are applied in that sequence, so a window shown by this call is
// placed by PlaceBeforeShow with its new rectangle.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return VsOnWindowThread(hwnd, [=](VsWindow& w) -> BOOL {
        const HWND self = w.hwnd;
        if (!(flags & SWP_NOZORDER))
            SetZOrder(w, insertAfter);
        if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
            // Starts from the present rectangle, so with SWP_NOMOVE or SWP_NOSIZE the part left
            // out keeps its value.
            QRect r = WindowRectLocal(w);
            if (!(flags & SWP_NOMOVE))
                r.moveTo(x, y);
            if (!(flags & SWP_NOSIZE))
                r.setSize(QSize(std::max(0, cx), std::max(0, cy)));
            ApplyGeometry(w, r);
        }
        // The size and move messages may have destroyed the window. The call still reports
        // success, since the change itself was made.
        if (!VsFindWindow(self))
            return TRUE;
        if (flags & SWP_SHOWWINDOW)
            ShowWindow(self, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
        else if (flags & SWP_HIDEWINDOW)
            ShowWindow(self, SW_HIDE);
        if (VsWindow* still = VsFindWindow(self)) {
            // Read back instead of passing the arguments on, because a class's fixed height or the
            // screen's edges can have changed the rectangle.
            const QRect r = WindowRectLocal(*still);
            WINDOWPOS pos{self, insertAfter, r.x(), r.y(), r.width(), r.height(), flags};
            VsSendMessage(self, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
        }
        return TRUE;
    });
}

// Hands a move or resize over to the window manager. FALSE means that no drag was started: for a
// child, a window without a native handle, the offscreen platform, a hit code outside the table,
// or a request the toolkit could not make.
BOOL VsStartManagerDrag(HWND hwnd, int hitCode)
{
    static const struct {
        int hit;
        Qt::Edges edges;
    } kEdges[] = {
        {HTLEFT, Qt::LeftEdge},
        {HTRIGHT, Qt::RightEdge},
        {HTTOP, Qt::TopEdge},
        {HTTOPLEFT, Qt::TopEdge | Qt::LeftEdge},
        {HTTOPRIGHT, Qt::TopEdge | Qt::RightEdge},
        {HTBOTTOM, Qt::BottomEdge},
        {HTBOTTOMLEFT, Qt::BottomEdge | Qt::LeftEdge},
        {HTBOTTOMRIGHT, Qt::BottomEdge | Qt::RightEdge},
    };
    return VsOnWindowThread(hwnd, [hitCode](VsWindow& w) -> BOOL {
        QWindow* window = w.outer->isWindow() ? w.outer->windowHandle() : nullptr;
        if (!window || VsToolkitOffscreen())
            return FALSE;
        // The toolkit sends the manager's move-resize request (and lets go of
        // the pointer for it) when the manager announces that it takes one.
        if (hitCode == HTCAPTION)
            return window->startSystemMove();
        for (const auto& e : kEdges) {
            if (e.hit == hitCode)
                return window->startSystemResize(e.edges);
        }
        return FALSE;
    });
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    if (VsForeignWindows* foreign = Foreign(hwnd))
        return rect && foreign->GetRect(hwnd, rect);
    return VsOnWindowThread(hwnd, [rect](VsWindow& w) -> BOOL {
        // RECT's right and bottom lie one past the last pixel, QRect's right() and bottom() on it.
        // They are therefore built from position and size: left 10 and width 100 give 110, where
        // right() would give 109.
        QRect r;
        if (w.outer->isWindow())
            r = TopLevelRect(w);
        else
            r = QRect(w.outer->mapToGlobal(QPoint(0, 0)), w.outer->size());
        *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        return TRUE;
    });
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    return VsOnWindowThread(hwnd, [rect](VsWindow& w) -> BOOL {
        *rect = RECT{0, 0, w.client->width(), w.client->height()};
        return TRUE;
    });
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    return VsOnWindowThread(hwnd, [point](VsWindow& w) -> BOOL {
        const QPoint p = w.client->mapToGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
        return TRUE;
    });
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    return VsOnWindowThread(hwnd, [point](VsWindow& w) -> BOOL {
        const QPoint p = w.client->mapFromGlobal(QPoint(point->x, point->y));
        *point = POINT{p.x(), p.y()};
        return TRUE;
    });
}

// Shifts the points by the distance between the two client origins; a null window stands for the
// screen, with its origin at 0. From an origin of (100, 50) to one of (30, 20), each point moves
// by 70 and 30, and these two are returned in the low and high halves.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT origin{0, 0};
    if (from)
        ClientToScreen(from, &origin);
    POINT target{0, 0};
    if (to)
        ClientToScreen(to, &target);
    const int dx = origin.x - target.x;
    const int dy = origin.y - target.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

HWND WindowFromPoint(POINT point)
{
    if (!VsToolkitReady())
        return nullptr;
    QWidget* widget = QApplication::widgetAt(point.x, point.y);
    // A shaped window (SetWindowRgn) is not there outside its region.
    if (QWidget* top = widget ? widget->window() : nullptr) {
        const QRegion mask = top->mask();
        // An empty mask means that no shape was set, so the whole window counts.
        if (!mask.isEmpty() && !mask.contains(top->mapFromGlobal(QPoint(point.x, point.y))))
            return nullptr;
    }
    return VsWindowOfWidget(widget);
}

// The point is in the parent's client coordinates. The children run from top to bottom, so the
// first hit is the uppermost one; hidden children count too. A point on no child gives the parent
// itself, one outside its client area gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return VsOnWindowThread(parent, [point](VsWindow& w) -> HWND {
        if (!w.client->rect().contains(point.x, point.y))
            return nullptr;
        for (HWND child : w.children) {
            VsWindow* c = VsFindWindow(child);
            if (c && c->outer && c->outer->geometry().contains(point.x, point.y))
                return child;
        }
        return w.hwnd;
    });
}

HWND GetParent(HWND hwnd)
{
    if (VsForeignWindows* foreign = Foreign(hwnd))
        return foreign->GetParent(hwnd);
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> HWND { return IsChildStyle(w.style) ? w.parent : w.owner; });
}

// GA_PARENT does not fall back on the owner, as GetParent does. For a button in a dialog owned by
// a frame, GA_ROOT gives the dialog and GA_ROOTOWNER the frame; CWinThread's pre-translation
// relies on the former to tell a window of its own from the main window.
HWND GetAncestor(HWND hwnd, UINT flags)
{
    return VsOnWindowThread(hwnd, [flags](VsWindow& w) -> HWND {
        if (flags == GA_PARENT)
            return IsChildStyle(w.style) ? w.parent : nullptr;
        VsWindow* top = TopLevelOf(&w);
        if (flags == GA_ROOTOWNER) {
            while (top && top->owner)
                top = TopLevelOf(VsFindWindow(top->owner));
        }
        return top ? top->hwnd : nullptr;
    });
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    return VsOnWindowThread(hwnd, [newParent](VsWindow& w) -> HWND {
        VsWindow* np = VsFindWindow(newParent);
        const HWND old = IsChildStyle(w.style) ? w.parent : w.owner;
        if (VsWindow* op = VsFindWindow(w.parent)) {
            auto& list = op->children;
            list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
        }
        // The toolkit hides a widget when its parent changes, so the state is noted here and
        // restored at the end.
        const bool visible = (w.style & WS_VISIBLE) != 0;
        if (np && IsChildStyle(w.style)) {
            w.parent = newParent;
            np->children.push_back(w.hwnd);
            w.outer->setParent(np->client);
        } else {
            w.owner = np ? TopLevelOf(np)->hwnd : nullptr;
            if (!w.outer->isWindow())
                w.outer->setParent(nullptr, VsTopLevelFlags(w.style, w.exStyle, w.owner != nullptr));
            TieToOwner(w);
        }
        w.outer->setVisible(visible);
        return old;
    });
}

HWND GetWindow(HWND hwnd, UINT command)
{
    if (VsForeignWindows* foreign = Foreign(hwnd))
        return foreign->GetWindow(hwnd, command);
    return VsOnWindowThread(hwnd, [command](VsWindow& w) -> HWND {
        // The front of the list is the top of the order, so this is the uppermost child.
        if (command == GW_CHILD)
            return w.children.empty() ? nullptr : w.children.front();
        if (command == GW_OWNER)
            return w.owner;
        VsWindow* parent = IsChildStyle(w.style) ? VsFindWindow(w.parent) : nullptr;
        VsForeignWindows* foreign = g_foreignWindows.load();
        // Other programs' windows can be neighbours of a top-level one, so the provider answers.
        // internalWinId() does not create a native window as winId() would.
        if (!parent && foreign && (command == GW_HWNDNEXT || command == GW_HWNDPREV))
            return foreign->NextToOwn(static_cast<unsigned long long>(w.outer->internalWinId()), command);
        // A top-level window without a provider has no known neighbours: it is its own first and
        // last, and has no next or previous.
        if (!parent)
            return command == GW_HWNDFIRST || command == GW_HWNDLAST ? w.hwnd : nullptr;
        const auto& list = parent->children;
        auto it = std::find(list.begin(), list.end(), w.hwnd);
        switch (command) {
        case GW_HWNDFIRST:
            return list.front();
        case GW_HWNDLAST:
            return list.back();
        case GW_HWNDNEXT:
            return it == list.end() || it + 1 == list.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == list.begin() || it == list.end() ? nullptr : *(it - 1);
        default:
            return nullptr;
        }
    });
}

// True at any depth, but not for the window itself. The climb ends at the first window without the
// child style, so an owned dialog is no child of its owner.
BOOL IsChild(HWND parent, HWND hwnd)
{
    return VsOnWindowThread(hwnd, [parent](VsWindow& w) -> BOOL {
        for (VsWindow* p = &w; p && IsChildStyle(p->style);) {
            if (p->parent == parent)
                return TRUE;
            p = VsFindWindow(p->parent);
        }
        return FALSE;
    });
}

// Searches direct children only and returns the uppermost one when several share a number.
HWND GetDlgItem(HWND dialog, int nID)
{
    return VsOnWindowThread(dialog, [nID](VsWindow& w) -> HWND {
        for (HWND child : w.children) {
            VsWindow* c = VsFindWindow(child);
            if (c && static_cast<int>(c->id) == nID)
                return child;
        }
        return nullptr;
    });
}

int GetDlgCtrlID(HWND hwnd)
{
    return VsOnWindowThread(hwnd, [](VsWindow& w) -> int { return IsChildStyle(w.style) ? static_cast<int>(w.id) : 0; });
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    return VsOnWindowThread(hwnd, [index](VsWindow& w) -> LONG_PTR {
        switch (index) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w.style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w.exStyle);
        case GWL_ID:
            return static_cast<LONG_PTR>(w.id);
        case GWLP_USERDATA:
            return w.userData;
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(IsChildStyle(w.style) ? w.parent : w.owner);
        default:
            return 0;
        }
    });
}

// Returns the previous value, or 0 for an index it does not handle. As 0 can also be a genuine old
// value, it does not tell failure from success.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    return VsOnWindowThread(hwnd, [index, value](VsWindow& w) -> LONG_PTR {
        LONG_PTR old = 0;
        switch (index) {
        case GWL_STYLE: {
            old = static_cast<LONG_PTR>(w.style);
            // The visible and disabled bits follow the widget; the rest is the class's to read.
            const DWORD keep = w.style & (WS_VISIBLE | WS_DISABLED);
            // Taken before the style is replaced, because FollowSizingFrame compares the old
            // answer with the new style.
            const bool wasFixed = HasFixedSize(w);
            w.style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) | keep;
            FollowSizingFrame(w, wasFixed);
            VsSendMessage(w.hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
            break;
        }
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w.exStyle);
            w.exStyle = static_cast<DWORD>(value);
            if (!IsChildStyle(w.style))
                ApplyLayered(w);
            VsSendMessage(w.hwnd, WM_STYLECHANGED, static_cast<WPARAM>(GWL_EXSTYLE), 0);
            break;
        case GWL_ID:
            old = static_cast<LONG_PTR>(w.id);
            w.id = static_cast<UINT>(value);
            break;
        case GWLP_USERDATA:
            old = w.userData;
            w.userData = value;
            break;
        case GWLP_HWNDPARENT:
            // A top-level window's owner; a child keeps its parent (SetParent moves children).
            if (!IsChildStyle(w.style)) {
                old = reinterpret_cast<LONG_PTR>(w.owner);
                VsWindow* owner = TopLevelOf(VsFindWindow(reinterpret_cast<HWND>(value)));
                // A window is never made its own owner: GetAncestor's climb with GA_ROOTOWNER
                // would then not end. A child given as owner stands for its top-level window.
                w.owner = owner && owner != &w ? owner->hwnd : nullptr;
                TieToOwner(w);
            }
            break;
        default:
            break;
        }
        return old;
    });
}

// Narrows the result to LONG, so indexes that hold a handle or pointer belong to GetWindowLongPtr.
LONG GetWindowLong(HWND hwnd, int index)
{
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

// Goes through WM_SETTEXT, so the window's own handler decides what its text is. A null text is
// sent as an empty string.
BOOL SetWindowText(HWND hwnd, LPCTSTR text)
{
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")));
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int maxCount)
{
    if (!buffer || maxCount <= 0)
        return 0;
    // Ends the buffer first, so the caller gets an empty string even if nothing is written later.
    buffer[0] = 0;
    if (VsForeignWindows* foreign = Foreign(hwnd)) {
        const CString text = foreign->GetText(hwnd);
        // One place is kept for the terminator: with maxCount 5, a text of 9 characters gives 4
        // and the closing zero.
        const int count = std::min(text.GetLength(), maxCount - 1);
        std::copy(static_cast<LPCTSTR>(text), static_cast<LPCTSTR>(text) + count, buffer);
        buffer[count] = 0;
        return count;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    if (VsForeignWindows* foreign = Foreign(hwnd))
        return foreign->GetText(hwnd).GetLength();
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

CString VsGetWindowText(HWND hwnd)
{
    const int length = GetWindowTextLength(hwnd);
    if (length <= 0)
        return CString();
    CString text;
    char16_t* buffer = text.GetBuffer(length + 1);
    // Length and text are fetched in two steps and may disagree, so the count is held between 0
    // and the length the buffer was made for.
    const int got = GetWindowText(hwnd, buffer, length + 1);
    text.ReleaseBuffer(std::max(0, std::min(got, length)));
    return text;
}

// On the offscreen platform top-level windows are left alone, while child widgets are still raised
// among their siblings. Null is ignored.
void VsRaise(QWidget* widget)
{
    if (widget && !(widget->isWindow() && VsToolkitOffscreen()))
        widget->raise();
}
