#pragma once
// CCmdUI: the state of one user-interface item (a menu item, a tool-bar
// button) that update handlers set. The framework asks the command route
// for each item with CN_UPDATE_COMMAND_UI: the first handler in the route
// (ON_UPDATE_COMMAND_UI) decides, unless it calls ContinueRouting. An item
// whose command no handler anywhere takes is disabled.

#include "platform/framework/String.h"
#include "platform/windowing/CmdTarget.h"

class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // The menu of the item when a menu asks; m_pSubMenu for a pop-up's own item.
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    // The bar or window that asks; null when a menu asks.
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCTSTR text);
    // Lets the next target of the route decide too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks target for the state; with disableIfNoHandler an item no handler
    // sets is enabled exactly when some target handles its command. FALSE
    // when no update handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// The state a command would have now: what OnCommand consults before it runs
// a menu or accelerator command, so a command disabled meanwhile does not run.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL on) override;
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};
