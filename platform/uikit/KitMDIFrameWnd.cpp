/*
 * Joins the framework's multiple-document frame to the toolkit's main window, its document area
 * and a strip of tabs. PreCreateWindow picks the window class whose factory builds the main
 * window, CreateClient puts the area into its middle, and a watcher there wraps each new document
 * window in a caption frame. A window the user activates goes from the area or the tabs to
 * MDIActivate; SyncDocuments carries the framework's state back to the area, with m_syncing
 * keeping the two directions from answering each other. The command bars must exist by the time
 * the framework's part of LoadFrame returns, or the menu and shortcuts are not handed to them.
 */
#include "platform/uikit/KitMDIFrameWnd.h"

#include "platform/uikit/KitQt.h"
#include "platform/uikit/KitStatusBar.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowWidgets.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>

namespace {

// The toolkit's main window behind a kit frame: bars and docks around a
// middle that is the frame's client area.
class KitMainWindow : public QMainWindow {
public:
    KitMainWindow(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
    {
        setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
        setDockNestingEnabled(true);
        // F10 opens the menu bar's first menu, as on every desktop.
        auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
        // The bar is looked up at each press, not remembered, so a menu bar set later is found;
        // when the menu widget is missing or of another kind the key does nothing.
        connect(f10, &QShortcut::activated, this, [this] {
            QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget());
            if (!bar)
                return;
            for (QAction* action : bar->actions()) {
                if (action->isVisible() && action->isEnabled()) {
                    bar->setActiveAction(action);
                    return;
                }
            }
        });
    }
    // Set by the first Paint event and not cleared here, so it stays true when the frame is hidden
    // later on. IsPainted reads it.
    bool m_painted = false;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return QMainWindow::event(event);
    }
};

// Registers the class on the first call and keeps the name in the static. One window handle gets
// two widgets: the outer one is the whole main window, the client one is its central widget, so
// docks and bars take their room from the client area.
LPCTSTR FrameClass()
{
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitFrame", [](VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) {
        const DWORD style = static_cast<DWORD>(cs.style);
        // A frame made with WS_CHILD is a plain widget inside its parent; otherwise the window
        // styles decide the top-level flags.
        auto* main = new KitMainWindow(parent, (style & WS_CHILD) ? Qt::Widget : VsTopLevelFlags(style, cs.dwExStyle));
        auto* middle = new VsClientWidget(w.hwnd, main);
        main->setCentralWidget(middle);
        w.outer = main;
        w.client = middle;
        return static_cast<QWidget*>(main);
    });
    return name;
}

// Captions are not shortened: tabs keep their natural width, and when they need more room than
// there is, scroll buttons reach the rest.
LPCTSTR TabClass()
{
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitTabs", [](VsWindow&, const CREATESTRUCT&, QWidget* parent) {
        auto* tabs = new QTabBar(parent);
        tabs->setDocumentMode(true);
        tabs->setExpanding(false);
        tabs->setUsesScrollButtons(true);
        tabs->setElideMode(Qt::ElideNone);
        return static_cast<QWidget*>(tabs);
    });
    return name;
}

// A document window's caption frame: closing it asks the window to close, as
// the framework decides (the document may want saving).
class KitDocumentFrame : public QMdiSubWindow {
public:
    KitDocumentFrame(HWND hwnd, QWidget* parent) : QMdiSubWindow(parent), m_hwnd(hwnd) {}
    // Kept as a handle and tested with IsWindow before each use, because the document window can
    // be destroyed before its caption frame is.
    HWND m_hwnd;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event keeps the toolkit from closing the frame by itself. WM_CLOSE is
        // posted, not sent, so the window is not destroyed while its frame is still inside this
        // handler.
        event->ignore();
        if (::IsWindow(m_hwnd))
            ::PostMessage(m_hwnd, WM_CLOSE, 0, 0);
    }
    // The area gives the keyboard to the frame itself when it activates it
    // (a document opened while the open dialog had the keyboard), where no
    // window hears the keys: they go on to the window of this document that
    // has the focus, or to the document window, which hands them to its view.
    void focusInEvent(QFocusEvent* event) override
    {
        QMdiSubWindow::focusInEvent(event);
        if (!::IsWindow(m_hwnd))
            return;
        const HWND focus = ::GetFocus();
        ::SetFocus(focus && ::IsChild(m_hwnd, focus) ? focus : m_hwnd);
    }
};

// Looks among the direct children only, so an area that some document holds deeper down is not
// taken for the frame's. Null until CreateClient has made the area.
QMdiArea* DocumentAreaOf(HWND client)
{
    QWidget* widget = KitWidgetOf(client);
    return widget ? widget->findChild<QMdiArea*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Null for a document window that the watcher has not wrapped yet; the callers skip such a window
// and catch up on a later call.
KitDocumentFrame* DocumentFrameOf(HWND child)
{
    VsWindow* w = VsFindWindow(child);
    return w ? dynamic_cast<KitDocumentFrame*>(w->outer.data()) : nullptr;
}

}  // namespace

IMPLEMENT_DYNCREATE(CKitMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CKitMDIFrameWnd, CMDIFrameWnd)
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKitMDIFrameWnd::CKitMDIFrameWnd() = default;

CKitMDIFrameWnd::~CKitMDIFrameWnd() = default;

BOOL CKitMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    VsEnsureToolkit();
    cs.lpszClass = FrameClass();
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CKitMDIFrameWnd::CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu)
{
    // The framework's own client must exist first, since the area is put into its widget. When
    // that client has no widget the frame still counts as created, just without an area.
    if (!CMDIFrameWnd::CreateClient(cs, windowMenu))
        return FALSE;
    QWidget* client = KitWidgetOf(m_hWndMDIClient);
    if (!client)
        return TRUE;
    auto* area = new QMdiArea(client);
    area->setFrameShape(QFrame::NoFrame);
    // When a document window goes (a failed open's too, which the area counts
    // as the last activated), the area activates the one activated before it,
    // as the framework does, never the first one made.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    const HWND clientHwnd = m_hWndMDIClient;
    // A document window made in the area gets its caption frame once it exists.
    struct Watcher : QObject {
        HWND client;
        QMdiArea* area;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // ChildAdded can arrive while the child is still being constructed, so no more than
            // its being a widget is tested here. The rest is queued until control is back in the
            // event loop.
            if (event->type() != QEvent::ChildAdded)
                return false;
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (!child->isWidgetType() || child == area)
                return false;
            // The child may be gone again before the queued call runs; the guarded pointer is then
            // null and the call ends without doing anything.
            QPointer<QWidget> widget(static_cast<QWidget*>(child));
            const HWND clientHwnd = client;
            QMetaObject::invokeMethod(area, [widget, clientHwnd] {
                QMdiArea* area = DocumentAreaOf(clientHwnd);
                const HWND hwnd = widget ? VsWindowOfWidget(widget) : nullptr;
                VsWindow* w = VsFindWindow(hwnd);
                // Accepts just the outermost widget of a document window. A second event for the
                // same widget is turned away too, because by then the window's outer widget is the
                // caption frame.
                if (!area || !w || w->outer != widget || !dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hwnd)))
                    return;
                // Position and visibility are read before setWidget, because giving a widget a new
                // parent hides it and makes its geometry relative to that parent.
                const QRect place = widget->geometry();
                const bool shown = !widget->isHidden();
                auto* frame = new KitDocumentFrame(hwnd, nullptr);
                // The caption shows the document's title, not the toolkit's emblem.
                QPixmap blank(16, 16);
                blank.fill(Qt::transparent);
                frame->setWindowIcon(QIcon(blank));
                frame->setWidget(widget);
                frame->setWindowTitle(KitToolkitText(w->text));
                area->addSubWindow(frame);
                // From here on DocumentFrameOf finds the frame through its window.
                w->outer = frame;
                frame->setGeometry(place);
                frame->setVisible(shown);
                if (auto* kit = dynamic_cast<CKitMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(clientHwnd)))) {
                    // The tab strip, hidden while there was no document, shows.
                    if (kit->m_tabClient)
                        kit->m_tabClient->Refresh();
                    // The window may have been maximised or activated before it had a frame; this
                    // applies that state now.
                    kit->SyncDocuments();
                }
            }, Qt::QueuedConnection);
            return false;
        }
    };
    auto* watcher = new Watcher;
    // Owned by the area, so the watcher lives exactly as long as the area it adds frames to.
    watcher->setParent(area);
    watcher->client = clientHwnd;
    watcher->area = area;
    client->installEventFilter(watcher);
    // The user's choices in the area reach the framework.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [this](QMdiSubWindow* sub) {
        // The area also reports a null window when none is active, and the cast then gives null.
        // Activations that SyncDocuments causes itself are dropped by the m_syncing test.
        auto* frame = dynamic_cast<KitDocumentFrame*>(sub);
        if (!frame || m_syncing)
            return;
        if (CWnd* child = CWnd::FromHandlePermanent(frame->m_hwnd))
            MDIActivate(child);
    });
    return TRUE;
}

void CKitMDIFrameWnd::SyncDocuments()
{
    QMdiArea* area = DocumentAreaOf(m_hWndMDIClient);
    if (!area || m_syncing)
        return;
    // Held for the whole run: maximising or activating a frame makes the area report an
    // activation, which would otherwise call MDIActivate in the middle of the loop. It also ends a
    // nested call at once.
    m_syncing = true;
    BOOL maximized = FALSE;
    CMDIChildWnd* active = MDIGetActive(&maximized);
    SyncDocumentCaptions();
    for (CMDIChildWnd* child : GetMDIChildren()) {
        KitDocumentFrame* frame = DocumentFrameOf(child->m_hWnd);
        if (!frame) continue;
        const bool wantMaximized = (child->GetStyle() & WS_MAXIMIZE) != 0;
        // showMaximized would make a hidden frame visible, so a document still hidden waits for a
        // later call. The same holds for activating it below.
        if (wantMaximized && !frame->isMaximized() && !frame->isHidden())
            frame->showMaximized();
        else if (!wantMaximized && frame->isMaximized())
            frame->showNormal();
        if (child == active && area->activeSubWindow() != frame && !frame->isHidden())
            area->setActiveSubWindow(frame);
    }
    m_syncing = false;
}

void CKitMDIFrameWnd::SyncDocumentCaptions()
{
    for (CMDIChildWnd* child : GetMDIChildren()) {
        KitDocumentFrame* frame = DocumentFrameOf(child->m_hWnd);
        if (!frame) continue;
        CString title;
        child->GetWindowText(title);
        // SyncDocuments comes here in idle time again and again, so a caption that has not changed
        // is left untouched.
        if (frame->windowTitle() != KitToolkitText(title)) frame->setWindowTitle(KitToolkitText(title));
    }
}

void CKitMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    // A caption left behind would make the area write "title - [new] - [old]".
    SyncDocumentCaptions();
    CMDIFrameWnd::OnUpdateFrameTitle(addToTitle);
}

BOOL CKitMDIFrameWnd::InitCommandBars()
{
    if (m_commandBars || !m_hWnd)
        return FALSE;
    m_commandBars = std::make_unique<CKitCommandBars>(this);
    return TRUE;
}

BOOL CKitMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (!CMDIFrameWnd::LoadFrame(nIDResource, style, parent, context))
        return FALSE;
    // InitCommandBars refuses to work without a window, so the bars come from a handler that runs
    // while the window is being created. Without a kit menu bar among them the window keeps its
    // own menu.
    if (m_commandBars) {
        if (m_commandBars->GetMenuBar())
            ::SetMenu(m_hWnd, nullptr);
        m_commandBars->InitShortcuts();
    }
    return TRUE;
}

void CKitMDIFrameWnd::RecalcLayout(BOOL notify)
{
    // The framework's layout comes first, because the strip is cut out of the rectangle it gives
    // the document client. With that client at top 60 and 700 high and tabs 24 high, the strip
    // gets 60 to 84 and the client moves to 84 with height 676.
    CMDIFrameWnd::RecalcLayout(notify);
    if (!m_hWnd || !m_hWndMDIClient || !m_tabClient || !m_tabClient->m_hWnd || !m_tabClient->IsWindowVisible())
        return;
    CRect documents;
    ::GetWindowRect(m_hWndMDIClient, &documents);
    ScreenToClient(&documents);
    // Limits the strip to the room there is, so the height left for the documents can reach 0 but
    // not fall below it.
    const int height = std::min(static_cast<int>(m_tabClient->CalcFixedLayout(TRUE, TRUE).cy),
                                static_cast<int>(documents.Height()));
    m_tabClient->MoveWindow(documents.left, documents.top, documents.Width(), height);
    ::MoveWindow(m_hWndMDIClient, documents.left, documents.top + height, documents.Width(), documents.Height() - height,
                 TRUE);
}

BOOL CKitMDIFrameWnd::IsPainted() const
{
    auto* main = dynamic_cast<KitMainWindow*>(KitMainWindowOf(this));
    return main && main->m_painted;
}

CKitStatusBar* CKitMDIFrameWnd::GetKitStatusBar()
{
    CWnd* bar = GetMessageBar();
    return bar && bar->IsKindOf(RUNTIME_CLASS(CKitStatusBar)) ? static_cast<CKitStatusBar*>(bar) : nullptr;
}

void CKitMDIFrameWnd::OnSetPreviewMode(BOOL preview)
{
    if (m_commandBars)
        m_commandBars->OnSetPreviewMode(preview);
}

void CKitMDIFrameWnd::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
{
    // A sub-menu opening comes here as well, so BeginMenuPrompts can run several times before the
    // one EndMenuPrompts when the whole menu closes.
    if (CKitStatusBar* bar = GetKitStatusBar())
        bar->BeginMenuPrompts();
    CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
}

void CKitMDIFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU menu)
{
    CMDIFrameWnd::OnMenuSelect(itemId, flags, menu);
    // The menu closed.
    if (flags == 0xFFFF && !menu) {
        if (CKitStatusBar* bar = GetKitStatusBar())
            bar->EndMenuPrompts();
    }
}

void CKitMDIFrameWnd::OnDestroy()
{
    // The bars go while the frame's window still exists, not later together with the frame object.
    m_commandBars.reset();
    CMDIFrameWnd::OnDestroy();
}

// CKitMDITabClient ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitMDITabClient, CControlBar)

BEGIN_MESSAGE_MAP(CKitMDITabClient, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, &CKitMDITabClient::OnSizeParent)
END_MESSAGE_MAP()

namespace {

// A handle without a window object gives an empty title; GetItemCaption relies on this for an
// index out of range.
CString WindowTitle(HWND hwnd)
{
    CString text;
    if (CWnd* wnd = CWnd::FromHandle(hwnd))
        wnd->GetWindowText(text);
    return text;
}

QTabBar* TabsOf(HWND hwnd)
{
    return qobject_cast<QTabBar*>(KitWidgetOf(hwnd));
}

}  // namespace

CKitMDITabClient::CKitMDITabClient()
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CKitMDITabClient::~CKitMDITabClient() = default;

BOOL CKitMDITabClient::Attach(CMDIFrameWnd* frame, BOOL)
{
    // One strip has one window: a second Attach fails until Detach has destroyed the first.
    if (!frame || !frame->m_hWnd || m_hWnd)
        return FALSE;
    m_frame = frame;
    if (!KitCreateBarWindow(*this, frame, 0, CBRS_ALIGN_TOP, AFX_IDW_CONTROLBAR_FIRST + 0xD0, nullptr, TabClass()))
        return FALSE;
    if (auto* kit = dynamic_cast<CKitMDIFrameWnd*>(frame))
        kit->m_tabClient = this;
    if (QTabBar* tabs = TabsOf(m_hWnd)) {
        QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this](int index) { Select(index); });
    }
    // Refresh decides whether the strip shows at all, so it comes before the layout that makes
    // room for it.
    Refresh();
    frame->RecalcLayout();
    return TRUE;
}

void CKitMDITabClient::Detach()
{
    CMDIFrameWnd* frame = m_frame;
    // Cleared before the window is destroyed, so a late tab change or refresh finds no frame and
    // returns. The local copy serves the final layout, which gives the documents the strip's room
    // back.
    m_frame = nullptr;
    m_tabs.clear();
    if (auto* kit = dynamic_cast<CKitMDIFrameWnd*>(frame); kit && kit->m_tabClient == this)
        kit->m_tabClient = nullptr;
    if (m_hWnd)
        DestroyWindow();
    if (frame && frame->m_hWnd)
        frame->RecalcLayout();
}

void CKitMDITabClient::Select(int index)
{
    // The tab bar reports -1 when no tab is current.
    if (!m_frame || index < 0 || index >= GetItemCount())
        return;
    if (CWnd* child = CWnd::FromHandle(m_tabs[static_cast<size_t>(index)]))
        m_frame->MDIActivate(child);
}

void CKitMDITabClient::Refresh()
{
    if (!m_frame)
        return;
    const std::vector<CMDIChildWnd*> children = m_frame->GetMDIChildren();
    // A document window gets its tab once it is shown: one still being
    // opened (or failing to open, behind its error message) has none.
    std::vector<HWND> now;
    for (CMDIChildWnd* child : children)
        if (child->GetStyle() & WS_VISIBLE) now.push_back(child->m_hWnd);
    // Tabs keep the order in which their windows came; new ones go at the end.
    m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(),
                                [&](HWND h) { return std::find(now.begin(), now.end(), h) == now.end(); }),
                 m_tabs.end());
    // Walked backwards, so of several new windows the last in the list is added first: with m_tabs
    // A and now C, B, A the tabs become A, B, C.
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (std::find(m_tabs.begin(), m_tabs.end(), *it) == m_tabs.end())
            m_tabs.push_back(*it);
    }
    QTabBar* tabs = TabsOf(m_hWnd);
    if (!tabs)
        return;
    {
        // Without this, adding, removing or selecting tabs would report a current tab to Select
        // and activate a document the user did not choose.
        const QSignalBlocker quiet(tabs);
        // Surplus tabs go at the end and the texts are rewritten in place: when B of A, B, C
        // closes, the third tab is removed and the second becomes C.
        while (tabs->count() > GetItemCount())
            tabs->removeTab(tabs->count() - 1);
        for (int i = 0; i < GetItemCount(); ++i) {
            const QString caption = KitToolkitText(GetItemCaption(i));
            if (i >= tabs->count())
                tabs->addTab(caption);
            else if (tabs->tabText(i) != caption)
                tabs->setTabText(i, caption);
        }
        const int current = GetCurSel();
        if (current >= 0 && tabs->currentIndex() != current)
            tabs->setCurrentIndex(current);
    }
    // The strip is there while documents are.
    const bool wanted = GetItemCount() > 0;
    // Showing and laying out happen just when the wanted state differs from the present one, not
    // on each idle pass. SW_SHOWNA leaves the activation with the document.
    if (wanted != (IsWindowVisible() != FALSE)) {
        ShowWindow(wanted ? SW_SHOWNA : SW_HIDE);
        m_frame->RecalcLayout();
    }
}

HWND CKitMDITabClient::GetItemWindow(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_tabs[static_cast<size_t>(index)] : nullptr;
}

CString CKitMDITabClient::GetItemCaption(int index) const
{
    return WindowTitle(GetItemWindow(index));
}

// Asks the frame, not the tab bar, which document is current; -1 when none is active or the active
// one has no tab yet.
int CKitMDITabClient::GetCurSel() const
{
    if (!m_frame)
        return -1;
    CMDIChildWnd* active = m_frame->MDIGetActive();
    for (int i = 0; i < GetItemCount(); ++i) {
        if (active && m_tabs[static_cast<size_t>(i)] == active->m_hWnd)
            return i;
    }
    return -1;
}

CRect CKitMDITabClient::GetItemRect(int index) const
{
    QTabBar* tabs = TabsOf(m_hWnd);
    if (!tabs || index < 0 || index >= tabs->count())
        return CRect(0, 0, 0, 0);
    const QRect r = tabs->tabRect(index);
    // QRect's right() is the last pixel inside, while CRect's right lies one past it: left 10 and
    // width 80 give 90, where right() would give 89.
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

CSize CKitMDITabClient::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    QTabBar* tabs = TabsOf(m_hWnd);
    const int height = tabs ? tabs->sizeHint().height() : KitScaleFromDpi(22);
    // The kit frame's layout uses just the height. The large width asks for the full row when
    // another frame lays the strip out as an ordinary bar.
    return CSize(stretch && horz ? 32767 : 0, height);
}

// Returning 0 without touching the layout rectangle claims no room, so the strip is not counted a
// second time beside CKitMDIFrameWnd::RecalcLayout.
LRESULT CKitMDITabClient::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    // A kit frame puts the tabs directly above the documents itself.
    if (dynamic_cast<CKitMDIFrameWnd*>(m_frame))
        return 0;
    return CControlBar::OnSizeParent(wParam, lParam);
}

void CKitMDITabClient::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // This repeated idle call is how renamed, activated and closed documents reach the tabs and
    // caption frames, so no separate notice is needed for each change.
    Refresh();
    if (auto* kit = dynamic_cast<CKitMDIFrameWnd*>(m_frame))
        kit->SyncDocuments();
}
