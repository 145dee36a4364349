#include "platform/uikit/KitMDIFrameWnd.h"

#include "platform/gdi/DC.h"
#include "platform/uikit/KitStatusBar.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/PaintDC.h"
#include "platform/windowing/WindowApi.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CKitMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CKitMDIFrameWnd, CMDIFrameWnd)
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKitMDIFrameWnd::CKitMDIFrameWnd() = default;

CKitMDIFrameWnd::~CKitMDIFrameWnd() = default;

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
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

const int kTabHeight = 22;

CString WindowTitle(HWND hwnd)
{
    CString text;
    if (CWnd* wnd = CWnd::FromHandle(hwnd))
        wnd->GetWindowText(text);
    return text;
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
    if (!KitCreateBarWindow(*this, frame, WS_VISIBLE, CBRS_ALIGN_TOP, AFX_IDW_CONTROLBAR_FIRST + 0xD0))
        return FALSE;
    Refresh();
    frame->RecalcLayout();
    return TRUE;
}

void CKitMDITabClient::Detach()
{
    CMDIFrameWnd* frame = m_frame;
    m_frame = nullptr;
    m_tabs.clear();
    if (m_hWnd)
        DestroyWindow();
    if (frame && frame->m_hWnd)
        frame->RecalcLayout();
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
    const size_t before = m_tabs.size();
    m_tabs.erase(std::remove_if(m_tabs.begin(), m_tabs.end(),
                                [&](HWND h) { return std::find(now.begin(), now.end(), h) == now.end(); }),
                 m_tabs.end());
    bool changed = m_tabs.size() != before;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (std::find(m_tabs.begin(), m_tabs.end(), *it) == m_tabs.end()) {
            m_tabs.push_back(*it);
            changed = true;
        }
    }
    if (m_hWnd)
        Invalidate();
    (void)changed;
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
    int x = 2;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int width = static_cast<int>(KitTextExtent(GetItemCaption(i)).cx) + 20;
        if (i == index)
            return CRect(x, 2, x + width, KitScaleFromDpi(kTabHeight));
        x += width + 1;
    }
    return CRect(0, 0, 0, 0);
}

CSize CKitMDITabClient::CalcFixedLayout(BOOL stretch, BOOL horz)
{
    return CSize(stretch && horz ? 32767 : 0, KitScaleFromDpi(kTabHeight));
}

void CKitMDITabClient::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    Refresh();
}

void CKitMDITabClient::OnPaint()
{
    CKitPaintDC dc(this);
    const KitPalette& palette = dc.m_palette;
    const int current = GetCurSel();
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r = GetItemRect(i);
        dc.FillSolidRect(&r, i == current ? RGB(255, 255, 255) : palette.face);
        dc.Draw3dRect(&r, palette.border, palette.border);
        dc.SetTextColor(palette.text);
        dc.DrawText(GetItemCaption(i), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CKitMDITabClient::OnLButtonDown(UINT flags, CPoint point)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemRect(i).PtInRect(point)) {
            if (CWnd* child = CWnd::FromHandle(m_tabs[static_cast<size_t>(i)]); child && m_frame)
                m_frame->MDIActivate(child);
            Invalidate();
            return;
        }
    }
    CControlBar::OnLButtonDown(flags, point);
}
