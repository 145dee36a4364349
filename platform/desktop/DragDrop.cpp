/*
 * Turns Qt drag events into calls on COleDropTarget handlers or WM_DROPFILES messages, and runs
 * drags that start here through QDrag. Register and DragAcceptFiles share one DropFilter per
 * window, kept in Filters() and removed once neither needs it. During a drag, the enter event
 * decides who handles it, moves refresh the stored effect, and the drop acts on the last one
 * stored. In the other direction, COleDataSource owns the cached blocks and converts them to MIME
 * data when a drag starts. The test player sends the same kinds of events straight to the client
 * widget.
 */
#include "platform/desktop/DragDrop.h"

#include "platform/desktop/Clipboard.h"
#include "platform/desktop/ClipboardFormats.h"
#include "platform/desktop/MimeFormats.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/Wnd.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/WindowStyles.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

// IgnoreAction falls to the default, so a cancelled drag reads as DROPEFFECT_NONE.
DROPEFFECT EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

// Bits without a Qt counterpart drop out: 0x80000002, a scroll with a move, gives MoveAction
// alone.
Qt::DropActions ActionsOf(DROPEFFECT effects)
{
    Qt::DropActions actions;
    if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
    if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
    if (effects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
    return actions;
}

// The one effect a drop takes, of those the handler answered and the drag
// allows: copy first, so a drop that may copy never moves the source.
Qt::DropAction ActionFor(DROPEFFECT effect, Qt::DropActions possible)
{
    // With an answer of 3 (copy and move) and a drag that allows move and link, only move is left
    // and is returned.
    const Qt::DropActions wanted = ActionsOf(effect) & possible;
    for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (wanted & a) return a;
    return Qt::IgnoreAction;
}

DWORD KeyStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    DWORD state = 0;
    if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
    if (buttons & Qt::RightButton) state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) state |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
    if (modifiers & Qt::AltModifier) state |= MK_ALT;
    return state;
}

// One local file among the URLs is enough; a drag of web links alone is not a file drop.
bool HasLocalFiles(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls()) return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

// Watches one window's client widget for the drags over it.
class DropFilter : public QObject {
public:
    // As a child of the client widget the filter is deleted with it, and the QPointer in Filters()
    // then turns null.
    DropFilter(HWND hwnd, QWidget* client) : QObject(client), m_hwnd(hwnd) {}

    // Not owned. Register sets it and Revoke clears it, which the target's destructor also calls.
    COleDropTarget* target = nullptr;
    bool acceptFiles = false;

    // True ends the handling here, so the widget's own drag handlers don't see these four events.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter: Enter(static_cast<QDragEnterEvent*>(event)); return true;
        case QEvent::DragMove: Over(static_cast<QDragMoveEvent*>(event)); return true;
        case QEvent::DragLeave: Leave(); return true;
        case QEvent::Drop: Drop(static_cast<QDropEvent*>(event)); return true;
        default: return false;
        }
    }

private:
    // Who receives the rest of the drag, settled in Enter and reset when the drag leaves or drops.
    enum class Mode { None, Target, Files };

    void Enter(QDragEnterEvent* event)
    {
        CWnd* wnd = CWnd::FromHandle(m_hwnd);
        const CPoint point = PointOf(event);
        // The last drag's effect is still stored, since Leave and Drop reset only the mode.
        m_mode = Mode::None;
        m_effect = DROPEFFECT_NONE;
        if (target) {
            // Lives for this one call: blocks the handler obtains from it are freed at the end of
            // the scope, so a handler must copy what it wants to keep.
            COleDataObject data;
            data.Attach(event->mimeData());
            m_effect = target->OnDragEnter(wnd, &data, KeyStateOf(event->modifiers(), event->buttons()), point);
            // Set even when the answer was DROPEFFECT_NONE, so that OnDragOver is still asked at
            // each move.
            m_mode = Mode::Target;
        }
        // A target that takes none of it leaves shell files to WM_DROPFILES.
        if (m_effect == DROPEFFECT_NONE && acceptFiles && HasLocalFiles(event->mimeData())) {
            m_mode = Mode::Files;
            m_effect = DROPEFFECT_COPY;
        }
        // Accepted in any case, so that the moves keep coming: a target may
        // take the drag further on.
        event->setDropAction(ActionFor(m_effect, event->possibleActions()));
        event->accept();
    }

    // Scrolling is tried first. A move that scrolled doesn't reach OnDragOver, and the scroll's
    // own copy or move becomes the effect. In Files mode the copy effect from Enter simply stays.
    void Over(QDragMoveEvent* event)
    {
        if (m_mode == Mode::Target) {
            CWnd* wnd = CWnd::FromHandle(m_hwnd);
            const DWORD keys = KeyStateOf(event->modifiers(), event->buttons());
            const CPoint point = PointOf(event);
            const DROPEFFECT scroll = target->OnDragScroll(wnd, keys, point);
            if (scroll & DROPEFFECT_SCROLL) {
                m_effect = scroll & ~DROPEFFECT_SCROLL;
            } else {
                COleDataObject data;
                data.Attach(event->mimeData());
                m_effect = target->OnDragOver(wnd, &data, keys, point);
            }
        }
        const Qt::DropAction action = ActionFor(m_effect, event->possibleActions());
        event->setDropAction(action);
        // Unlike an enter, a move is accepted only while an allowed effect remains, so refusal and
        // consent can alternate as the pointer travels.
        event->setAccepted(action != Qt::IgnoreAction);
    }

    void Leave()
    {
        if (m_mode == Mode::Target && target) target->OnDragLeave(CWnd::FromHandle(m_hwnd));
        m_mode = Mode::None;
    }

    // Works from the effect the last move stored, without asking the target again, and hands
    // OnDrop a single effect: an answer of copy and move becomes DROPEFFECT_COPY if the drag
    // allows copying.
    void Drop(QDropEvent* event)
    {
        const Qt::DropAction action = ActionFor(m_effect, event->possibleActions());
        bool done = false;
        if (action != Qt::IgnoreAction && m_mode == Mode::Target) {
            COleDataObject data;
            data.Attach(event->mimeData());
            done = target->OnDrop(CWnd::FromHandle(m_hwnd), &data, EffectOf(action), PointOf(event)) != FALSE;
        } else if (action != Qt::IgnoreAction && m_mode == Mode::Files) {
            // The block is owned here until the post succeeds; from then on the window's handler
            // must release it with DragFinish. A failed post leaves no receiver, so the block is
            // freed below.
            HGLOBAL block = vsclip::TakeFormat(*event->mimeData(), CF_HDROP);
            done = block && PostMessage(m_hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
            if (block && !done) GlobalFree(block);
        }
        m_mode = Mode::None;
        // A drop that failed reports IgnoreAction, so the source isn't told that a move took
        // place.
        event->setDropAction(done ? action : Qt::IgnoreAction);
        event->setAccepted(done);
    }

    // Serves enter, move and drop alike, as Qt derives the first two from QDropEvent. The position
    // is relative to the client widget and rounded to whole pixels.
    CPoint PointOf(const QDropEvent* event) const
    {
        const QPoint p = event->position().toPoint();
        return CPoint(p.x(), p.y());
    }

    HWND m_hwnd;
    Mode m_mode = Mode::None;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
};

std::map<HWND, QPointer<DropFilter>>& Filters()
{
    static std::map<HWND, QPointer<DropFilter>> filters;
    return filters;
}

// Null for an unknown handle and for a window without a client widget.
QWidget* ClientWidget(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    return w ? w->client.data() : nullptr;
}

// The window's filter, made when create is set.
DropFilter* FilterOf(HWND hwnd, bool create)
{
    auto& filters = Filters();
    auto found = filters.find(hwnd);
    if (found != filters.end() && found->second) return found->second;
    // This filter died with its widget. Dropping the entry lets the same handle get a new filter.
    if (found != filters.end()) filters.erase(found);
    QWidget* client = create ? ClientWidget(hwnd) : nullptr;
    if (!client) return nullptr;
    auto* filter = new DropFilter(hwnd, client);
    client->installEventFilter(filter);
    // Qt delivers drag events only to widgets that accept drops.
    client->setAcceptDrops(true);
    filters[hwnd] = filter;
    return filter;
}

// Call after clearing either use. If a window has both a target and file drops, Revoke alone
// leaves the filter in place, and DragAcceptFiles with FALSE then removes it.
void DropFilterIfIdle(HWND hwnd)
{
    DropFilter* filter = FilterOf(hwnd, false);
    if (!filter || filter->target || filter->acceptFiles) return;
    if (auto* client = qobject_cast<QWidget*>(filter->parent())) client->setAcceptDrops(false);
    Filters().erase(hwnd);
    delete filter;
}

}  // namespace

// COleDataObject -----------------------------------------------------------------

COleDataObject::~COleDataObject()
{
    for (HGLOBAL block : m_handedOut) GlobalFree(block);
}

// The MIME data is borrowed, so it must outlive the use of this object.
void COleDataObject::Attach(const QMimeData* mime)
{
    m_mime = mime;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) const
{
    return m_mime && vsclip::HasFormat(*m_mime, format) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT format)
{
    if (!m_mime) return nullptr;
    HGLOBAL block = vsclip::TakeFormat(*m_mime, format);
    if (block) m_handedOut.push_back(block);
    return block;
}

// COleDataSource -----------------------------------------------------------------

COleDataSource::~COleDataSource()
{
    Empty();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL data)
{
    // A null block is ignored and doesn't clear an earlier one of that format.
    if (!data) return;
    for (auto& entry : m_cache)
        if (entry.first == format) {
            // Caching the same handle again must not free it, or the entry would keep a dead
            // block.
            if (entry.second != data) GlobalFree(entry.second);
            entry.second = data;
            return;
        }
    m_cache.emplace_back(format, data);
}

void COleDataSource::Empty()
{
    for (auto& entry : m_cache) GlobalFree(entry.second);
    m_cache.clear();
}

QMimeData* COleDataSource::MakeMimeData() const
{
    auto* mime = new QMimeData;
    bool any = false;
    // The |= evaluates every entry, where || would stop converting after the first success. One
    // converted format is enough for a result.
    for (const auto& entry : m_cache) any |= vsclip::PutFormat(*mime, entry.first, vsclip::BlockBytes(entry.second));
    if (any) return mime;
    delete mime;
    return nullptr;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects, LPCRECT)
{
    HWND from = ::GetCapture();
    if (!from) from = ::GetFocus();
    if (!from) from = ::GetActiveWindow();
    QWidget* source = from ? ClientWidget(from) : nullptr;
    const Qt::DropActions actions = ActionsOf(allowedEffects);
    if (!source || !actions) return DROPEFFECT_NONE;
    QMimeData* mime = MakeMimeData();
    if (!mime) return DROPEFFECT_NONE;
    // Done only once there is something to drag, so the early returns leave the capture untouched.
    if (::GetCapture()) ReleaseCapture();

    auto* drag = new QDrag(source);
    // The drag takes ownership of the MIME data.
    drag->setMimeData(mime);
    // Only a preference: this program's own windows choose through ActionFor, which puts copy
    // first.
    const Qt::DropAction preferred = (actions & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
    // Runs a nested event loop until the drag ends, so other events, including drops on this
    // program's windows, are handled before it returns.
    const Qt::DropAction result = drag->exec(actions, preferred);
    drag->deleteLater();
    return EffectOf(result);
}

// COleDropTarget -----------------------------------------------------------------

COleDropTarget::COleDropTarget() = default;

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

// The pairing is one to one: it also fails when this object is already registered, until Revoke
// frees it.
BOOL COleDropTarget::Register(CWnd* wnd)
{
    const HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!hwnd || m_hwnd) return FALSE;
    DropFilter* filter = FilterOf(hwnd, true);
    if (!filter || filter->target) return FALSE;
    filter->target = this;
    m_hwnd = hwnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    if (!m_hwnd) return;
    // Looked up without creating, so a vanished window gets no new filter. The comparison spares a
    // target that another object registered under the same handle.
    if (DropFilter* filter = FilterOf(m_hwnd, false))
        if (filter->target == this) filter->target = nullptr;
    DropFilterIfIdle(m_hwnd);
    m_hwnd = nullptr;
}

// The base class refuses everything; a derived class overrides the handlers it needs.
DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

void COleDropTarget::OnDragLeave(CWnd*) {}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point)
{
    const HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (!hwnd) return DROPEFFECT_NONE;
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool vertical = (style & WS_VSCROLL) != 0;
    const bool horizontal = (style & WS_HSCROLL) != 0;
    int scrolled = 0;
    // In a client area 200 high with an inset of 11, y up to 10 scrolls up and y from 189 scrolls
    // down. A negative answer from the window counts as not scrolled.
    if (vertical && point.y < client.top + kScrollInset)
        scrolled += SendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0) >= 0;
    else if (vertical && point.y >= client.bottom - kScrollInset)
        scrolled += SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0) >= 0;
    // Checked apart from the vertical case, so a corner can scroll both ways. SB_LINEUP and
    // SB_LINEDOWN have the values of SB_LINELEFT and SB_LINERIGHT.
    if (horizontal && point.x < client.left + kScrollInset)
        scrolled += SendMessage(hwnd, WM_HSCROLL, SB_LINEUP, 0) >= 0;
    else if (horizontal && point.x >= client.right - kScrollInset)
        scrolled += SendMessage(hwnd, WM_HSCROLL, SB_LINEDOWN, 0) >= 0;
    if (!scrolled) return DROPEFFECT_NONE;
    // OnDragOver isn't asked after a scroll, so the Control key alone decides between copy and
    // move.
    return DROPEFFECT_SCROLL | ((keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE);
}

// Files --------------------------------------------------------------------------

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (accept) {
        if (DropFilter* filter = FilterOf(hwnd, true)) filter->acceptFiles = true;
        return;
    }
    // Turning files off never creates a filter.
    if (DropFilter* filter = FilterOf(hwnd, false)) filter->acceptFiles = false;
    DropFilterIfIdle(hwnd);
}

UINT DragQueryFile(HDROP drop, UINT index, LPTSTR file, UINT count)
{
    if (!drop) return 0;
    const std::vector<uint8_t> bytes = vsclip::BlockBytes(drop);
    std::vector<CString> paths;
    if (!vsclip::ReadDropFiles(bytes.data(), bytes.size(), &paths)) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(paths.size());
    if (index >= paths.size()) return 0;
    const CString& path = paths[index];
    if (!file) return static_cast<UINT>(path.GetLength());
    // Without this check count - 1 would wrap to the largest UINT and the copy would overrun the
    // buffer.
    if (count == 0) return 0;
    // A path of 12 units with count 8 copies 7, puts the terminator at index 7 and returns 7.
    const UINT units = std::min<UINT>(static_cast<UINT>(path.GetLength()), count - 1);
    std::copy(path.GetString(), path.GetString() + units, file);
    file[units] = 0;
    return units;
}

void DragFinish(HDROP drop)
{
    if (drop) GlobalFree(drop);
}

// Tests --------------------------------------------------------------------------

DROPEFFECT CDragDrop::PlayForTests(HWND hwnd, const COleDataSource& source, CPoint point, DWORD keyState, bool drop)
{
    QWidget* client = ClientWidget(hwnd);
    // The events carry a bare pointer to this data, so it has to outlive all of them.
    std::unique_ptr<QMimeData> mime(source.MakeMimeData());
    if (!client || !mime) return DROPEFFECT_NONE;
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const Qt::KeyboardModifiers modifiers =
        ((keyState & MK_CONTROL) ? Qt::ControlModifier : Qt::NoModifier) |
        ((keyState & MK_SHIFT) ? Qt::ShiftModifier : Qt::NoModifier);
    const QPoint at(point.x, point.y);

    QDragEnterEvent enter(at, actions, mime.get(), Qt::LeftButton, modifiers);
    // Cleared before sending, so that acceptance read afterwards comes from a handler.
    enter.ignore();
    QCoreApplication::sendEvent(client, &enter);
    if (!enter.isAccepted()) return DROPEFFECT_NONE;
    QDragMoveEvent over(at, actions, mime.get(), Qt::LeftButton, modifiers);
    over.ignore();
    QCoreApplication::sendEvent(client, &over);
    if (!drop) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(client, &leave);
        return over.isAccepted() ? EffectOf(over.dropAction()) : DROPEFFECT_NONE;
    }
    QDropEvent dropped(at, actions, mime.get(), Qt::LeftButton, modifiers);
    dropped.ignore();
    QCoreApplication::sendEvent(client, &dropped);
    return dropped.isAccepted() ? EffectOf(dropped.dropAction()) : DROPEFFECT_NONE;
}
