#include "platform/uikit/KitMDIFrameWnd.h"

#include "platform/uikit/KitQt.h"
#include "platform/uikit/KitStatusBar.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowWidgets.h"

#include <QEvent>
#include <QMenuBar>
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
    bool m_painted = false;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return QMainWindow::event(event);
    }
};

LPCTSTR FrameClass()
{
    static LPCTSTR name = KitRegisterWidgetClass(u"VsKitFrame", [](VsWindow& w, const CREATESTRUCT& cs, QWidget* parent) {
        const DWORD style = static_cast<DWORD>(cs.style);
        auto* main = new KitMainWindow(parent, (style & WS_CHILD) ? Qt::Widget : VsTopLevelFlags(style, cs.dwExStyle));
        auto* middle = new VsClientWidget(w.hwnd, main);
        main->setCentralWidget(middle);
        w.outer = main;
        w.client = middle;
        return static_cast<QWidget*>(main);
    });
    return name;
}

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
    if (m_commandBars) {
        if (m_commandBars->GetMenuBar())
            ::SetMenu(m_hWnd, nullptr);
        m_commandBars->InitShortcuts();
    }
    return TRUE;
}

void CKitMDIFrameWnd::RecalcLayout(BOOL notify)
{
    CMDIFrameWnd::RecalcLayout(notify);
    if (!m_hWnd || !m_hWndMDIClient || !m_tabClient || !m_tabClient->m_hWnd || !m_tabClient->IsWindowVisible())
        return;
    CRect documents;
    ::GetWindowRect(m_hWndMDIClient, &documents);
    ScreenToClient(&documents);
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
    m_commandBars.reset();
    CMDIFrameWnd::OnDestroy();
}

// CKitMDITabClient ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitMDITabClient, CControlBar)

BEGIN_MESSAGE_MAP(CKitMDITabClient, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, &CKitMDITabClient::OnSizeParent)
END_MESSAGE_MAP()

namespace {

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
    Refresh();
    frame->RecalcLayout();
    return TRUE;
}

void CKitMDITabClient::Detach()
{
    CMDIFrameWnd* frame = m_frame;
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
    std::vector<HWND> now;
    for (CMDIChildWnd* child : children)
        now.push_back(child->m_hWnd);
    // Tabs keep the order in which their windows came; new ones go at the end.
    m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(),
                                [&](HWND h) { return std::find(now.begin(), now.end(), h) == now.end(); }),
                 m_tabs.end());
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (std::find(m_tabs.begin(), m_tabs.end(), *it) == m_tabs.end())
            m_tabs.push_back(*it);
    }
    QTabBar* tabs = TabsOf(m_hWnd);
    if (!tabs)
        return;
    {
        const QSignalBlocker quiet(tabs);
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
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

CSize CKitMDITabClient::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    QTabBar* tabs = TabsOf(m_hWnd);
    const int height = tabs ? tabs->sizeHint().height() : KitScaleFromDpi(22);
    return CSize(stretch && horz ? 32767 : 0, height);
}

LRESULT CKitMDITabClient::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    // A kit frame puts the tabs directly above the documents itself.
    if (dynamic_cast<CKitMDIFrameWnd*>(m_frame))
        return 0;
    return CControlBar::OnSizeParent(wParam, lParam);
}

void CKitMDITabClient::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    Refresh();
}
