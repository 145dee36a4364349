// Menus: the records behind HMENU, the calls on them and the pop-up tracking.

#include "platform/windowing/Menu.h"
#include "platform/windowing/PopupsQt.h"

#include "platform/windowing/GuardedHook.h"
#include "platform/windowing/MessageIds.h"
#include "platform/windowing/WindowApi.h"
#include "platform/windowing/WindowCore.h"
#include "platform/windowing/Wnd.h"

#include <QAction>
#include <QMenu>

#include <map>
#include <memory>
#include <set>

namespace {

struct MenuRecord;

// An entry is a command, a separator or a pop-up. A pop-up belongs to the entry that holds it and
// is destroyed with that entry's menu.
struct MenuItem {
    UINT id = 0;
    UINT flags = 0;  // MF_ state and type bits
    CString text;
    MenuRecord* popup = nullptr;
};

// An HMENU is the address of one of these. attached is a CMenu that took the menu over through
// Attach and is not owned here; wrapper is the CMenu that FromHandle makes on demand, owned by the
// record.
struct MenuRecord {
    std::vector<MenuItem> items;
    CMenu* attached = nullptr;
    std::unique_ptr<CMenu> wrapper;
};

// Holds the records that exist, which is how a handle is checked. The set is never freed, so
// static CMenu objects destroyed at exit can still look their handles up.
std::set<MenuRecord*>& LiveMenus()
{
    static auto* menus = new std::set<MenuRecord*>;
    return *menus;
}

std::map<UINT, VsMenuTemplate>& MenuTemplates()
{
    static auto* templates = new std::map<UINT, VsMenuTemplate>;
    return *templates;
}

VsGuardedHook<VsPopupMenuHook>& PopupHook()
{
    static VsGuardedHook<VsPopupMenuHook> hook;
    return hook;
}

// The handle is only compared with the live records, not read through, so null or the handle of a
// destroyed menu gives null.
MenuRecord* Record(HMENU menu)
{
    auto* record = reinterpret_cast<MenuRecord*>(menu);
    return LiveMenus().count(record) ? record : nullptr;
}

HMENU Handle(MenuRecord* record)
{
    return reinterpret_cast<HMENU>(record);
}

HMENU NewMenu()
{
    auto* record = new MenuRecord;
    LiveMenus().insert(record);
    return Handle(record);
}

// Destroys a menu with all pop-ups below it. The record leaves the live set first, so a menu
// reached a second time, even through itself, ends the recursion.
void Destroy(MenuRecord* record)
{
    if (!record || !LiveMenus().erase(record))
        return;
    for (MenuItem& item : record->items)
        Destroy(item.popup);
    // CMenu objects that still name this menu lose their handle, so their destructors have nothing
    // left to destroy.
    if (record->attached)
        record->attached->m_hMenu = nullptr;
    if (record->wrapper)
        record->wrapper->m_hMenu = nullptr;
    delete record;
}

// The index of the item named by position or command (searched through the pop-ups);
// menu comes back as the menu that holds it.
int Locate(MenuRecord*& menu, UINT item, UINT flags)
{
    // Callers pass the result of Record unchecked, and the search below passes the null popup of
    // plain commands; both end here.
    if (!menu)
        return -1;
    // A position counts in this menu only; pop-ups are not searched.
    if (flags & MF_BYPOSITION)
        return item < menu->items.size() ? static_cast<int>(item) : -1;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        MenuItem& entry = menu->items[i];
        // Pop-ups and separators do not match by command. This level is searched in full before
        // its pop-ups, so of two entries with the same id the one directly in this menu wins.
        if (!entry.popup && !(entry.flags & MF_SEPARATOR) && entry.id == item)
            return static_cast<int>(i);
    }
    for (MenuItem& entry : menu->items) {
        MenuRecord* inner = entry.popup;
        // The search works on a copy of the pointer, so menu changes only on success. For a
        // command at index 2 of a pop-up within a pop-up, the innermost record is handed up
        // through both levels together with 2.
        const int index = Locate(inner, item, flags);
        if (index >= 0) {
            menu = inner;
            return index;
        }
    }
    return -1;
}

MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    MenuItem item;
    // MF_BYPOSITION says how the caller named a place; it is not part of the entry's state.
    item.flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP)
        item.popup = Record(reinterpret_cast<HMENU>(idOrPopup));
    else
        item.id = static_cast<UINT>(idOrPopup);
    if (text && !(flags & MF_SEPARATOR))
        item.text = text;
    return item;
}

// Fills a record from a template, depth first. Each pop-up becomes a live menu with a handle of
// its own before its entries are built.
void Build(MenuRecord* record, const std::vector<VsMenuItemTemplate>& items)
{
    for (const VsMenuItemTemplate& t : items) {
        MenuItem item;
        item.flags = t.flags;
        item.id = t.id;
        item.text = t.text ? t.text : u"";
        if (t.flags & MF_POPUP) {
            item.popup = Record(NewMenu());
            Build(item.popup, t.popup);
        }
        record->items.push_back(std::move(item));
    }
}

QString ToolkitText(const CString& text)
{
    // The mnemonic mark is the same; the accelerator part after a tab is shown as the shortcut.
    return QString::fromUtf16(text.GetString(), text.GetLength());
}

// Without an owner there is nobody to tell, and the message is dropped.
void SendMenuSelect(HWND owner, UINT id, UINT flags, HMENU menu)
{
    if (owner)
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(id, flags), reinterpret_cast<LPARAM>(menu));
}

// Sent before a menu is shown, so that the owner can update its entries. index is the pop-up's
// position in its parent, and FALSE says that this is not the window menu.
void SendInitPopup(HWND owner, MenuRecord* menu, UINT index)
{
    if (owner)
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Handle(menu)), MAKELPARAM(index, FALSE));
}

// Rebuilds the toolkit menu from the record. chosen is held by reference in the connected lambdas,
// so it must live until tracking has ended; TrackWithToolkit keeps it on its stack around exec.
void FillToolkitMenu(QMenu* qmenu, MenuRecord* record, HWND owner, UINT& chosen)
{
    qmenu->clear();
    for (size_t i = 0; i < record->items.size(); ++i) {
        const MenuItem& item = record->items[i];
        if (item.flags & MF_SEPARATOR) {
            qmenu->addSeparator();
            continue;
        }
        if (item.popup) {
            QMenu* sub = qmenu->addMenu(ToolkitText(item.text));
            MenuRecord* popup = item.popup;
            // A pop-up is filled only when it is about to show, after the owner has had its
            // message, so the owner's changes are seen. The live set is asked first because the
            // owner may have destroyed the menu while its parent was open.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [=, &chosen] {
                if (!LiveMenus().count(popup))
                    return;
                SendInitPopup(owner, popup, static_cast<UINT>(i));
                FillToolkitMenu(sub, popup, owner, chosen);
            });
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            continue;
        }
        QAction* action = qmenu->addAction(ToolkitText(item.text));
        // The command's id, as the menu bar's entries carry theirs.
        action->setData(QVariant(item.id));
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        // Checkable only while checked, so that an unchecked entry is not drawn with an empty box.
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
        if (item.flags & MF_DEFAULT) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        // Copied for the lambdas: item refers into the record's vector, which may change while the
        // menu is open.
        const UINT id = item.id;
        HMENU handle = Handle(record);
        QObject::connect(action, &QAction::hovered, action, [=] { SendMenuSelect(owner, id, 0, handle); });
        QObject::connect(action, &QAction::triggered, action, [id, &chosen] { chosen = id; });
    }
    VsGiveAccessKeys(qmenu);
}

// Shows the menu and waits until it closes. The result is the chosen command, or 0 when the menu
// was dismissed or there is nobody to ask.
UINT TrackWithToolkit(MenuRecord* record, POINT point, HWND owner)
{
    if (VsNobodyToAsk())
        return 0;
    VsEnsureToolkit();
    UINT chosen = 0;
    QMenu qmenu;
    FillToolkitMenu(&qmenu, record, owner, chosen);
    // Placed as every pop-up is: on the work area, flipped left or up at its edges.
    qmenu.ensurePolished();
    qmenu.exec(VsPopupPosition(qmenu.sizeHint(), QRect(point.x, point.y, 0, 0)));
    return chosen;
}

}  // namespace

// A template registered under an id already in use replaces the earlier one. Menus already loaded
// from that one keep their entries.
void VsRegisterMenu(const VsMenuTemplate& menu)
{
    MenuTemplates()[menu.id] = menu;
}

// The pointer stays valid while other templates are added, since map entries do not move, but its
// contents change if the same id is registered again.
const VsMenuTemplate* VsFindMenuTemplate(UINT id)
{
    auto it = MenuTemplates().find(id);
    return it == MenuTemplates().end() ? nullptr : &it->second;
}

std::vector<UINT> VsMenuTemplateIds()
{
    std::vector<UINT> ids;
    for (const auto& entry : MenuTemplates()) ids.push_back(entry.first);
    return ids;
}

HMENU CreateMenu()
{
    return NewMenu();
}

HMENU CreatePopupMenu()
{
    return NewMenu();
}

// Takes the pop-ups along, so their handles end too. FALSE for a handle that is not live.
BOOL DestroyMenu(HMENU menu)
{
    MenuRecord* record = Record(menu);
    if (!record)
        return FALSE;
    Destroy(record);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    return Record(menu) != nullptr;
}

// Only integer resource names are supported. Each call builds a new menu, independent of earlier
// ones, which the caller has to destroy or attach.
HMENU LoadMenu(HINSTANCE, LPCTSTR name)
{
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const VsMenuTemplate* t = VsFindMenuTemplate(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    if (!t)
        return nullptr;
    HMENU menu = NewMenu();
    Build(Record(menu), t->items);
    return menu;
}

// A pop-up must be a live menu. Once appended it belongs to this one, and DestroyMenu on the
// parent destroys it as well.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    MenuRecord* record = Record(menu);
    if (!record || ((flags & MF_POPUP) && !Record(reinterpret_cast<HMENU>(idOrPopup))))
        return FALSE;
    record->items.push_back(MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    MenuRecord* record = Record(menu);
    if (!record || ((flags & MF_POPUP) && !Record(reinterpret_cast<HMENU>(idOrPopup))))
        return FALSE;
    MenuRecord* holder = record;
    // By command, the new entry goes in front of the one found, which may lie in a pop-up; holder
    // is then that pop-up.
    int index = Locate(holder, position, flags);
    if (index < 0) {
        // A position past the end, or an unknown command, appends.
        holder = record;
        // In a menu of three entries, position 7 is not found and the new entry gets index 3.
        index = static_cast<int>(record->items.size());
    }
    holder->items.insert(holder->items.begin() + index, MakeItem(flags, idOrPopup, text));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    MenuRecord* holder = Record(menu);
    const int index = Locate(holder, position, flags);
    if (index < 0)
        return FALSE;
    MenuItem replacement = MakeItem(flags, idOrPopup, text);
    MenuItem& item = holder->items[static_cast<size_t>(index)];
    // An old pop-up is destroyed unless the replacement carries the same one, which makes it
    // possible to change the text or state of a pop-up entry and keep its contents.
    if (item.popup && item.popup != replacement.popup)
        Destroy(item.popup);
    item = std::move(replacement);
    return TRUE;
}

// Takes the entry out but leaves its pop-up alive, so the pop-up's handle can be used again and is
// the caller's to destroy. DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    MenuRecord* holder = Record(menu);
    const int index = Locate(holder, position, flags);
    if (index < 0)
        return FALSE;
    holder->items.erase(holder->items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    MenuRecord* holder = Record(menu);
    const int index = Locate(holder, position, flags);
    if (index < 0)
        return FALSE;
    // Read before the entry is erased, and destroyed afterwards, so that no entry points to a dead
    // record. For a plain command it is null, which Destroy accepts.
    MenuRecord* popup = holder->items[static_cast<size_t>(index)].popup;
    RemoveMenu(menu, position, flags);
    Destroy(popup);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    MenuRecord* record = Record(menu);
    return record ? static_cast<int>(record->items.size()) : -1;
}

// A pop-up entry has no command id and gives the same 0xFFFFFFFF as a bad handle or position.
UINT GetMenuItemID(HMENU menu, int position)
{
    MenuRecord* record = Record(menu);
    if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size())
        return 0xFFFFFFFFu;
    const MenuItem& item = record->items[static_cast<size_t>(position)];
    return item.popup ? 0xFFFFFFFFu : item.id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuRecord* record = Record(menu);
    if (!record || position < 0 || static_cast<size_t>(position) >= record->items.size())
        return nullptr;
    // Null for a plain command or a separator, whose popup is null.
    return Handle(record->items[static_cast<size_t>(position)].popup);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuRecord* holder = Record(menu);
    const int index = Locate(holder, item, flags);
    if (index < 0)
        return 0xFFFFFFFFu;
    MenuItem& entry = holder->items[static_cast<size_t>(index)];
    const DWORD previous = entry.flags & MF_CHECKED;
    // Only the check bit is replaced; a radio mark set earlier stays. The former bit is returned,
    // and 0xFFFFFFFF when no entry was found.
    entry.flags = (entry.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuRecord* holder = Record(menu);
    const int index = Locate(holder, item, flags);
    if (index < 0)
        return 0xFFFFFFFFu;
    MenuItem& entry = holder->items[static_cast<size_t>(index)];
    const UINT previous = entry.flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so flags with neither of them enable the entry.
    entry.flags = (entry.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// Works on this menu's own entries; pop-ups are neither searched nor changed. With first 10, last
// 12 and check 11, entries 10 and 12 lose their mark and 11 gets it as a radio mark. A check
// outside the range clears the range and returns FALSE.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags)
{
    MenuRecord* record = Record(menu);
    if (!record)
        return FALSE;
    BOOL found = FALSE;
    for (size_t i = 0; i < record->items.size(); ++i) {
        MenuItem& item = record->items[i];
        const UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : item.id;
        if (item.popup || key < first || key > last)
            continue;
        item.flags &= ~MF_CHECKED;
        if (key == check) {
            item.flags |= MF_CHECKED | MFT_RADIOCHECK;
            found = TRUE;
        }
    }
    return found;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuRecord* holder = Record(menu);
    const int index = Locate(holder, item, flags);
    if (index < 0)
        return 0xFFFFFFFFu;
    const MenuItem& entry = holder->items[static_cast<size_t>(index)];
    // For a pop-up the number of entries sits above the low byte of state bits, capped at 255 so
    // that it fits in one byte. A greyed pop-up with three entries gives 0x311.
    if (entry.popup)
        return (static_cast<UINT>(std::min<size_t>(entry.popup->items.size(), 255)) << 8) | (entry.flags & 0xFF) | MF_POPUP;
    return entry.flags & 0xFFFF;
}

int GetMenuString(HMENU menu, UINT item, LPTSTR buffer, int maxCount, UINT flags)
{
    MenuRecord* holder = Record(menu);
    const int index = Locate(holder, item, flags);
    if (index < 0)
        return 0;
    const CString& text = holder->items[static_cast<size_t>(index)].text;
    // Without a buffer the full length is returned, so that a caller can size one.
    if (!buffer || maxCount <= 0)
        return text.GetLength();
    // One place is kept for the terminator: "Open" with maxCount 3 is copied as "Op" and returns
    // 2.
    const int n = std::min(text.GetLength(), maxCount - 1);
    std::copy(text.GetString(), text.GetString() + n, buffer);
    buffer[n] = 0;
    return n;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    MenuRecord* record = Record(menu);
    if (!record)
        return FALSE;
    // Cleared first, so that this menu has at most one default entry. An item of 0xFFFFFFFF asks
    // for none and is done after this.
    for (MenuItem& entry : record->items)
        entry.flags &= ~MF_DEFAULT;
    if (item == 0xFFFFFFFFu)
        return TRUE;
    MenuRecord* holder = record;
    const int index = Locate(holder, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    // A command found only inside a pop-up does not count: the default must be an entry of this
    // menu itself.
    if (index < 0 || holder != record)
        return FALSE;
    record->items[static_cast<size_t>(index)].flags |= MF_DEFAULT;
    return TRUE;
}

// Looks at this menu's own entries only and ignores the last argument. 0xFFFFFFFF means that there
// is no default.
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT)
{
    MenuRecord* record = Record(menu);
    if (!record)
        return 0xFFFFFFFFu;
    for (size_t i = 0; i < record->items.size(); ++i) {
        if (record->items[i].flags & MF_DEFAULT)
            return byPosition ? static_cast<UINT>(i) : record->items[i].id;
    }
    return 0xFFFFFFFFu;
}

void VsSetMenuItemText(HMENU menu, UINT position, LPCTSTR text)
{
    MenuRecord* record = Record(menu);
    if (record && position < record->items.size())
        record->items[position].text = text;
}

// Changes only the kind of mark, not whether the entry is checked.
void VsSetMenuItemRadio(HMENU menu, UINT position, bool radio)
{
    MenuRecord* record = Record(menu);
    if (record && position < record->items.size()) {
        UINT& flags = record->items[position].flags;
        flags = radio ? (flags | MFT_RADIOCHECK) : (flags & ~MFT_RADIOCHECK);
    }
}

VsPopupMenuHook VsSetPopupMenuHook(VsPopupMenuHook hook)
{
    return PopupHook().Exchange(std::move(hook));
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    MenuRecord* record = Record(menu);
    if (!record)
        return FALSE;
    // An open menu has the mouse: a window that held it hears that it lost it.
    ReleaseCapture();
    SendInitPopup(owner, record, 0);
    // The owner may have destroyed the menu while handling WM_INITMENUPOPUP, so the handle is
    // looked up again before the record is used.
    if (!Record(menu))
        return FALSE;
    UINT chosen = 0;
    // A copy: the hook may replace itself.
    if (const VsPopupMenuHook hook = PopupHook().Get()) {
        chosen = hook(VsPopupMenuRequest{menu, flags, POINT{x, y}, owner});
    } else {
        chosen = TrackWithToolkit(record, POINT{x, y}, owner);
    }
    // Flags of 0xFFFF with a null menu tell the owner that the menu has closed.
    SendMenuSelect(owner, 0, 0xFFFF, nullptr);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Posted, not sent, so the command runs after this call has returned. Choosing command 42
    // posts WM_COMMAND with 42 and returns TRUE; with TPM_RETURNCMD the 42 itself is returned and
    // nothing is posted.
    if (chosen != 0 && owner && !(flags & TPM_NONOTIFY))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
}

HMENU GetMenu(HWND hwnd)
{
    return VsOnWindowThread(hwnd, [](VsWindow& w) { return w.menu; });
}

// A null menu takes the window's menu away. The former menu is not destroyed and remains the
// caller's concern.
BOOL SetMenu(HWND hwnd, HMENU menu)
{
    if (menu && !IsMenu(menu))
        return FALSE;
    return VsOnWindowThread(hwnd, [menu](VsWindow& w) {
        w.menu = menu;
        return TRUE;
    });
}

// CMenu ---------------------------------------------------------------------------

CMenu::~CMenu()
{
    // A menu taken over through Attach is destroyed with its object; otherwise the object only
    // lets go of the handle.
    if (m_owned)
        DestroyMenu();
    else
        Detach();
}

// An attached CMenu is preferred; otherwise one wrapper is made and returned again on later calls.
// The wrapper belongs to the record, so callers must not delete it or keep it past the menu's end.
CMenu* CMenu::FromHandle(HMENU menu)
{
    MenuRecord* record = Record(menu);
    if (!record)
        return nullptr;
    if (record->attached)
        return record->attached;
    if (!record->wrapper) {
        record->wrapper = std::make_unique<CMenu>();
        record->wrapper->m_hMenu = menu;
    }
    return record->wrapper.get();
}

// Takes ownership, so the destructor will destroy the menu. Refused when this object already holds
// one.
BOOL CMenu::Attach(HMENU menu)
{
    MenuRecord* record = Record(menu);
    if (!record || m_hMenu)
        return FALSE;
    record->attached = this;
    m_hMenu = menu;
    m_owned = true;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    if (MenuRecord* record = Record(menu)) {
        // Another CMenu may have been attached since; its entry in the record is left alone.
        if (record->attached == this)
            record->attached = nullptr;
    }
    m_hMenu = nullptr;
    m_owned = false;
    return menu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT resourceId)
{
    return LoadMenu(MAKEINTRESOURCE(resourceId));
}

BOOL CMenu::LoadMenu(LPCTSTR name)
{
    HMENU menu = ::LoadMenu(nullptr, name);
    if (!menu)
        return FALSE;
    // Attach refuses when this object already has a menu. The new one is then destroyed, as
    // nothing else holds its handle.
    if (!Attach(menu)) {
        ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first leaves this object empty before the record goes, so a second call returns
    // FALSE.
    HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    return ::AppendMenu(m_hMenu, flags, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    return ::InsertMenu(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    return ::ModifyMenu(m_hMenu, position, flags, idOrPopup, text);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    return ::DeleteMenu(m_hMenu, position, flags);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags)
{
    return ::RemoveMenu(m_hMenu, position, flags);
}

UINT CMenu::GetMenuItemCount() const
{
    // A handle that is not live gives -1, which becomes 0xFFFFFFFF here.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int position) const
{
    return ::GetMenuItemID(m_hMenu, position);
}

CMenu* CMenu::GetSubMenu(int position) const
{
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags)
{
    return ::CheckMenuItem(m_hMenu, item, flags);
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags)
{
    return ::EnableMenuItem(m_hMenu, item, flags);
}

BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags)
{
    return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    return ::GetMenuState(m_hMenu, item, flags);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // Reads the record directly, so no buffer has to be sized. An entry that is not found gives an
    // empty text and 0.
    MenuRecord* holder = Record(m_hMenu);
    const int index = Locate(holder, item, flags);
    text = index < 0 ? CString() : holder->items[static_cast<size_t>(index)].text;
    return text.GetLength();
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition)
{
    return ::SetMenuDefaultItem(m_hMenu, item, byPosition);
}

UINT CMenu::GetDefaultItem(UINT flags, BOOL byPosition) const
{
    return ::GetMenuDefaultItem(m_hMenu, byPosition, flags);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    // Without an owner no messages are sent, and the choice is known only from the return value.
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
