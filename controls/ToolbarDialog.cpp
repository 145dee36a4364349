/*
 * Gives a dialog a toolbar of its own and makes room for it at a chosen edge. OnInitDialog creates
 * and loads the bar, then SetToolbarPosition places it, shifting the controls and resizing the
 * window; m_ptOffset and m_szExtra remember the room already made. In idle time OnKickIdle prompts
 * the child windows to refresh, and the bar asks its owner dialog for the state of its buttons.
 * Tooltip requests are answered from the command's string resource.
 */
#include "controls/ToolbarDialog.h"

#include <algorithm>
#include <cstring>

BEGIN_MESSAGE_MAP(CSmartToolbar, CToolBar)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CSmartToolbar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CSmartToolbar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The dialog's update handlers decide, as a frame's would for its own bars.
    if (IsVisible() && m_pOwnerDialog)
        UpdateButtons(m_pOwnerDialog, static_cast<BOOL>(wParam));
    return 0;
}

IMPLEMENT_DYNAMIC(CToolbarDialog, CDialog)

BEGIN_MESSAGE_MAP(CToolbarDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, &CToolbarDialog::OnKickIdle)
END_MESSAGE_MAP()

CToolbarDialog::CToolbarDialog(UINT templateId, CWnd* parent, UINT toolBarId, DWORD placement)
    : CDialog(templateId, parent), m_pToolbar(std::make_unique<CSmartToolbar>()), m_nToolbarId(toolBarId),
      m_nPosition(placement)
{
}

CToolbarDialog::CToolbarDialog(const VsDialogTemplate* dialogTemplate, CWnd* parent, UINT toolBarId,
                               DWORD placement)
    : CDialog(dialogTemplate, parent), m_pToolbar(std::make_unique<CSmartToolbar>()), m_nToolbarId(toolBarId),
      m_nPosition(placement)
{
}

CToolbarDialog::~CToolbarDialog() = default;

BOOL CToolbarDialog::OnToolbarCommand(WPARAM, LPARAM)
{
    return 0;
}

BOOL CToolbarDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The placements 0 and 1 carry no alignment flag, so the bar is created at the top.
    // SetToolbarPosition then applies the real placement.
    const DWORD align = (m_nPosition & CBRS_ALIGN_ANY) ? (m_nPosition & CBRS_ALIGN_ANY) : CBRS_ALIGN_TOP;
    if (m_pToolbar->CreateEx(this, TBSTYLE_FLAT,
                             WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | align,
                             CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) {
        m_pToolbar->LoadToolBar(m_nToolbarId);
        m_pToolbar->m_pOwnerDialog = this;
    }
    SetToolbarPosition(m_nPosition);
    return TRUE;
}

void CToolbarDialog::SetToolbarPosition(DWORD placement)
{
    CSmartToolbar& bar = *m_pToolbar;
    if (!bar.GetSafeHwnd())
        return;
    bar.SetParent(this);
    bar.m_nPosition = placement;
    // Hiding returns before the layout below, so the controls and the window keep their present
    // place and size.
    if (placement == 0) {
        bar.ShowWindow(SW_HIDE);
        return;
    }
    bar.ShowWindow(SW_SHOW);
    const DWORD old = bar.GetBarStyle();
    if (placement == 1)
        bar.SetBarStyle((old & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_GRIPPER)) | CBRS_ALIGN_TOP);
    else
        bar.SetBarStyle((old & ~(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | placement | CBRS_GRIPPER);

    CPoint shift(0, 0);
    CSize growth(0, 0);
    if (bar.GetBarStyle() & CBRS_ALIGN_ANY) {
        CRect client, free;
        GetClientRect(&client);
        // Only asks how much room the bars leave and moves nothing. In a client area of 300 by
        // 200, a bar 28 high at the top leaves 300 by 172, so shift and growth are both (0, 28).
        // Asking again for the same placement gives the same values, and nothing moves twice.
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0, reposQuery, &free, &client);
        shift = CPoint(free.left - client.left, free.top - client.top);
        growth = CSize(client.Width() - free.Width(), client.Height() - free.Height());
    }
    if (shift != m_ptOffset) {
        const CSize move = shift - m_ptOffset;
        // The bar is a child too and is moved along with the controls. The RepositionBars call at
        // the end puts it back at its edge, so that call must stay last.
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            CRect r;
            child->GetWindowRect(&r);
            ScreenToClient(&r);
            r.OffsetRect(move);
            child->MoveWindow(&r, TRUE);
        }
    }
    if (growth != m_szExtra) {
        CRect window;
        GetWindowRect(&window);
        window.right += growth.cx - m_szExtra.cx;
        window.bottom += growth.cy - m_szExtra.cy;
        // MoveWindow expects the parent's client coordinates for a child window, but screen
        // coordinates for a top-level one.
        if ((GetStyle() & WS_CHILD) && GetParent())
            GetParent()->ScreenToClient(&window);
        MoveWindow(&window, TRUE);
    }
    m_ptOffset = shift;
    m_szExtra = growth;
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
}

BOOL CToolbarDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Menu and accelerator commands arrive with a null lParam. Without the first test they would
    // match a bar that has no window.
    if (m_pToolbar->GetSafeHwnd() && reinterpret_cast<HWND>(lParam) == m_pToolbar->GetSafeHwnd())
        OnToolbarCommand(wParam, lParam);
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CToolbarDialog::OnKickIdle(WPARAM, LPARAM)
{
    SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    return 0;
}

bool CToolbarDialog::ToolTipOfCommand(UINT id, CString& tip)
{
    bool found = false;
    const CString text = id ? VsLoadString(id, &found) : CString();
    if (!found)
        return false;
    // The tip is the part after the line break: "Open a file\nOpen" gives "Open". A string without
    // a break still counts as found and gives an empty tip.
    const int lineBreak = text.Find(u'\n');
    tip = lineBreak >= 0 ? text.Mid(lineBreak + 1) : CString();
    return true;
}

bool CToolbarDialog::AnswerToolTip(NMHDR* header)
{
    // Both forms start with the same header, id and flag layout up to the text.
    UINT id = static_cast<UINT>(header->idFrom);
    const UINT flags = header->code == TTN_NEEDTEXTA ? reinterpret_cast<TOOLTIPTEXTA*>(header)->uFlags
                                                       : reinterpret_cast<TOOLTIPTEXTW*>(header)->uFlags;
    // With this flag idFrom holds a window handle, so the command id has to be fetched from that
    // control.
    if (flags & TTF_IDISHWND)
        id = static_cast<UINT>(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    CString tip;
    if (!ToolTipOfCommand(id, tip))
        return false;
    if (header->code == TTN_NEEDTEXTA) {
        auto* request = reinterpret_cast<TOOLTIPTEXTA*>(header);
        const std::string bytes = tip.ToWindows1252();
        const size_t count = std::min(bytes.size(), sizeof(request->szText) - 1);
        std::memcpy(request->szText, bytes.data(), count);
        request->szText[count] = 0;
    } else {
        auto* request = reinterpret_cast<TOOLTIPTEXTW*>(header);
        // Leaves one place of the 80-character buffer for the terminator: a tip of 85 characters
        // loses its last 6.
        const int count = std::min(tip.GetLength(), 79);
        std::copy(tip.GetString(), tip.GetString() + count, request->szText);
        request->szText[count] = 0;
    }
    return true;
}

BOOL CToolbarDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) && AnswerToolTip(header)) {
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}
