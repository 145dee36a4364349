#pragma once
// Menus: HMENU handles with the window system's calls, the CMenu object over
// them, menu resources (our own description, registered at start like dialog
// templates) and TrackPopupMenu, which tests answer through a hook.

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <functional>
#include <vector>

inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;
inline constexpr UINT MFT_RADIOCHECK = 0x0200;
inline constexpr UINT MFS_DEFAULT = MF_DEFAULT;

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// Menu resources --------------------------------------------------------------
struct VsMenuItemTemplate {
    LPCTSTR text;  // null for a separator
    UINT id;       // 0 for a pop-up
    UINT flags;    // MF_GRAYED, MF_CHECKED, MF_DEFAULT, ...
    std::vector<VsMenuItemTemplate> popup;
};
struct VsMenuTemplate {
    UINT id;
    std::vector<VsMenuItemTemplate> items;
};
inline VsMenuItemTemplate VsMenuItem(LPCTSTR text, UINT id, UINT flags = 0)
{
    return {text, id, flags, {}};
}
inline VsMenuItemTemplate VsMenuSeparator()
{
    return {nullptr, 0, MF_SEPARATOR, {}};
}
inline VsMenuItemTemplate VsPopupMenu(LPCTSTR text, std::vector<VsMenuItemTemplate> items)
{
    return {text, 0, MF_POPUP, std::move(items)};
}
void VsRegisterMenu(const VsMenuTemplate& menu);
const VsMenuTemplate* VsFindMenuTemplate(UINT id);
// The ids of every registered menu, ascending.
std::vector<UINT> VsMenuTemplateIds();

// The window system's calls ----------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// A new menu from the resource; null when none has the id.
HMENU LoadMenu(HINSTANCE instance, LPCTSTR name);
// idOrPopup is the command id, or the pop-up's HMENU with MF_POPUP.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text);
// DeleteMenu destroys an item's pop-up; RemoveMenu hands it back to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
// 0xFFFFFFFF for a pop-up or a position past the end.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The previous check state, or 0xFFFFFFFF when the item does not exist.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The previous enabled state (MF_GRAYED | MF_DISABLED bits), or 0xFFFFFFFF.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// The item's flags, with its pop-up's item count in the high byte for a pop-up; 0xFFFFFFFF when absent.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags);
// item -1 clears the default.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
// The default item's id (or position), 0xFFFFFFFF when none.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);
// Shows the pop-up at the screen point for owner. With TPM_RETURNCMD the
// chosen command (0 for none) is returned; otherwise the command is posted to
// owner as WM_COMMAND and the result tells whether one was chosen. owner gets
// WM_INITMENUPOPUP for each pop-up as it opens and WM_MENUSELECT as the
// selection moves and when the menu closes.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);

// Private to the windowing layer's item updates.
void VsSetMenuItemText(HMENU menu, UINT position, LPCTSTR text);
void VsSetMenuItemRadio(HMENU menu, UINT position, bool radio);

// Tests answer TrackPopupMenu: the hook gets the request after the owner's
// WM_INITMENUPOPUP and returns the chosen command (0 for none).
struct VsPopupMenuRequest {
    HMENU menu;
    UINT flags;
    POINT point;
    HWND owner;
};
typedef std::function<UINT(const VsPopupMenuRequest&)> VsPopupMenuHook;
VsPopupMenuHook VsSetPopupMenuHook(VsPopupMenuHook hook);

// CMenu ---------------------------------------------------------------------------
class CWnd;

class CMenu {
public:
    CMenu() = default;
    // Destroys the menu it owns (not one it was attached to by FromHandle).
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The object of a handle: the one attached, else one kept with the menu.
    static CMenu* FromHandle(HMENU menu);

    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT resourceId);
    BOOL LoadMenu(LPCTSTR name);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
    BOOL DeleteMenu(UINT position, UINT flags);
    BOOL RemoveMenu(UINT position, UINT flags);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    CMenu* GetSubMenu(int position) const;
    UINT CheckMenuItem(UINT item, UINT flags);
    UINT EnableMenuItem(UINT item, UINT flags);
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags);
    UINT GetMenuState(UINT item, UINT flags) const;
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    BOOL SetDefaultItem(UINT item, BOOL byPosition = FALSE);
    UINT GetDefaultItem(UINT flags, BOOL byPosition = FALSE) const;
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

private:
    bool m_owned = false;
};
