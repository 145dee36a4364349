#include "controls/PaneView.h"

#include "controls/CommandIds.h"
#include "controls/MainFrameServices.h"
#include "controls/MiddleServices.h"
#include "controls/ToolWindowServices.h"
#include "library/LibraryViewServices.h"
#include "platform/uikit/KitTheme.h"

#include <algorithm>
#include <iterator>

namespace {

const PaneViewPage kPages[] = {
    {ID_PROPERTY_TRANSPARENCY, 1},  {ID_PROPERTY_BEVEL, 2}, {ID_PROPERTY_SHADOW, 3},    {ID_PROPERTY_GRADIENT, 4},
    {ID_PROPERTY_BLENDING_MODE, 5}, {ID_PROPERTY_LENS, 6},  {ID_PROPERTY_PAINT_PEN, 8}, {ID_PROPERTY_PAINT_FILL, 9},
};

const PaneViewPage* FindPage(UINT command)
{
    for (const PaneViewPage& p : kPages) {
        if (p.command == command)
            return &p;
    }
    return nullptr;
}

// Below this the panel scrolls in its host instead of shrinking further.
constexpr int kPanelMinWidth = 120;
constexpr int kPanelMinHeight = 160;

constexpr const char16_t* kNoObjectHint = u"Select an object to see its properties.";
constexpr int kHintMargin = 8;
// Room for the line wrapped twice in a narrow pane.
constexpr int kHintHeight = 48;

}  // namespace

const PaneViewPage* PaneViewPages(int& count)
{
    count = static_cast<int>(std::size(kPages));
    return kPages;
}

IMPLEMENT_DYNAMIC(CPaneView, CWnd)

BEGIN_MESSAGE_MAP(CPaneView, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND_EX_RANGE(ID_PROPERTY_TRANSPARENCY, ID_PROPERTY_PAINT_FILL, &CPaneView::OnPageCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PROPERTY_TRANSPARENCY, ID_PROPERTY_PAINT_FILL, &CPaneView::OnUpdatePage)
END_MESSAGE_MAP()

CPaneView::CPaneView() = default;

CPaneView::~CPaneView()
{
    if (m_hWnd)
        DestroyWindow();
}

CPaneView* CPaneView::CreatePane(CWnd* parent)
{
    if (m_hWnd)
        return this;
    if (!Create(nullptr, u"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, 0))
        return nullptr;
    return this;
}

int CPaneView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (m_toolBarId) {
        if (!m_toolBar.CreateBar(this, m_toolBarId,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOOLTIPS,
                                 AFX_IDW_TOOLBAR) ||
            !m_toolBar.LoadToolBar(m_toolBarId))
            return -1;
        m_toolBar.SetOwner(this);
        const int size = KitScaleFromDpi(kButtonSize);
        m_toolBar.SetButtonSize(CSize(size, size));
        UpdateButtons();
    }
    if (!m_panelHost.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return -1;
    if (m_panel.Create(&m_panelHost)) {
        m_panel.ShowWindow(SW_SHOW);
        m_panelHost.SetContent(&m_panel);
    }
    m_hint.Create(kNoObjectHint, WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(0, 0, 0, 0), this);
    ShowHintOrPanel();
    return 0;
}

void CPaneView::ShowHintOrPanel()
{
    // The keyboard stays in the pane when the panel that holds it hides (an
    // undo that drops the selected object), so Esc still leads to the canvas.
    const HWND focus = ::GetFocus();
    if (!m_hasObject && m_panelHost.GetSafeHwnd() && focus &&
        (focus == m_panelHost.m_hWnd || ::IsChild(m_panelHost.m_hWnd, focus)))
        SetFocus();
    if (m_hint.GetSafeHwnd()) m_hint.ShowWindow(m_hasObject ? SW_HIDE : SW_SHOW);
    if (m_panelHost.GetSafeHwnd()) m_panelHost.ShowWindow(m_hasObject ? SW_SHOW : SW_HIDE);
}

void CPaneView::OnLButtonDown(UINT flags, CPoint point)
{
    // A click anywhere in the pane gives it the keyboard, as one on the panel does.
    SetFocus();
    CWnd::OnLButtonDown(flags, point);
}

BOOL CPaneView::PreTranslateMessage(MSG* msg)
{
    // Keys typed to the pane itself reach the canvas as the panel's do.
    BOOL result = FALSE;
    if (msg->hwnd == m_hWnd)
        if (ILibraryViewServices* view = GetPaneKeyView())
            if (view->TranslatePaneKey(result, msg)) return result;
    return CWnd::PreTranslateMessage(msg);
}

void CPaneView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    int top = 0;
    if (m_toolBar.GetSafeHwnd()) {
        top = m_toolBar.CalcDynamicLayout(cx, LM_HORZ | LM_HORZDOCK | LM_COMMIT).cy;
        m_toolBar.MoveWindow(0, 0, cx, top);
        m_toolBar.Invalidate();
    }
    if (m_hint.GetSafeHwnd())
        m_hint.MoveWindow(kHintMargin, top + kHintMargin, std::max(0, cx - 2 * kHintMargin), kHintHeight);
    if (m_panelHost.GetSafeHwnd()) {
        const int height = std::max(0, cy - top);
        m_panelHost.MoveWindow(0, top, cx, height);
        if (m_panel.GetSafeHwnd()) {
            // The panel fills the host's view (the host's client area is the
            // panel itself); a panel taller than the view leaves room for
            // the vertical scroll bar, so it never scrolls sideways.
            const int panelHeight = std::max(height, kPanelMinHeight);
            const int bar = panelHeight > height ? GetSystemMetrics(SM_CXVSCROLL) : 0;
            m_panel.MoveWindow(0, 0, std::max(cx - bar, kPanelMinWidth), panelHeight);
        }
    }
}

void CPaneView::OnGetMinMaxInfo(MINMAXINFO* info)
{
    // The pane is never so narrow that the panel would scroll sideways.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    const LONG width = kPanelMinWidth + GetSystemMetrics(SM_CXVSCROLL) + window.Width() - client.Width();
    info->ptMinTrackSize.x = std::max(info->ptMinTrackSize.x, width);
}

BOOL CPaneView::OnPageCommand(UINT id)
{
    const PaneViewPage* page = FindPage(id);
    if (!page)
        return FALSE;
    m_page = page->page;
    if (auto* view = dynamic_cast<IToolWindowServices*>(GetMiddleServices().mainFrame->GetActiveEditView())) {
        view->SetSelectorMode(m_page);
        view->ShowSelectionProperties();
    }
    UpdateButtons();
    Invalidate();
    return TRUE;
}

void CPaneView::OnUpdatePage(CCmdUI* cmdUI)
{
    const PaneViewPage* page = FindPage(cmdUI->m_nID);
    if (!page) {
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->Enable(TRUE);
    cmdUI->SetCheck(page->page == m_page ? 1 : 0);
}

void CPaneView::ShowObjectProperties(CDrawObject* object, int page)
{
    m_page = page == 0 ? kDefaultPage : page;
    m_panel.SetObject(object, m_page);
    m_hasObject = object != nullptr;
    ShowHintOrPanel();
    UpdateButtons();
    if (m_panel.GetSafeHwnd())
        m_panel.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void CPaneView::UpdateButtons()
{
    if (m_toolBar.GetSafeHwnd())
        m_toolBar.UpdateControls(this, FALSE);
}
