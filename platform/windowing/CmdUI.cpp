/*
 * Applies the state an update handler chooses to a menu item, addressed by position, or else to
 * the window in m_pOther. DoUpdate sends the query through the target and passes this object
 * along; a handler calls back into the setters, and m_bEnableChanged records whether Enable was
 * among them. The test variant records the answer and touches no menu or window.
 */
#include "platform/windowing/CmdUI.h"

#include "platform/windowing/Menu.h"
#include "platform/windowing/Wnd.h"

void CCmdUI::Enable(BOOL on)
{
    if (m_pMenu) {
        // For a pop-up's own item m_nIndex is its position in the outer menu as well.
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(on);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
    }
}

void CCmdUI::SetRadio(BOOL on)
{
    if (m_pMenu && !m_pSubMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
        VsSetMenuItemRadio(m_pMenu->GetSafeHmenu(), m_nIndex, on != FALSE);
    } else {
        SetCheck(on ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCTSTR text)
{
    if (m_pMenu) {
        if (!m_pSubMenu)
            VsSetMenuItemText(m_pMenu->GetSafeHmenu(), m_nIndex, text ? text : u"");
    } else if (m_pOther) {
        m_pOther->SetWindowText(text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF || !target)
        return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL answered = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler that set just a check mark or text leaves the flag clear, so the default still
    // applies: the result of the second query becomes the enabled state.
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return answered;
}

void CTestCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
}
