#include "platform/uikit/KitCommandBars.h"

#include "platform/uikit/KitTheme.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WinApp.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Bounds of what a stored state may hold; anything beyond is damage.
const size_t kMaxStoredShortcuts = 512;
const size_t kMaxStoredBars = 64;
const int kMaxRow = 63;

std::vector<CString> Split(const CString& text, char16_t separator)
{
    std::vector<CString> parts;
    int start = 0;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || text[i] == separator) {
            parts.push_back(text.Mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// A decimal number in [low, high]; false for anything else.
bool ParseNumber(const CString& text, long low, long high, long& value)
{
    if (text.IsEmpty() || text.GetLength() > 10)
        return false;
    long result = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        result = result * 10 + (text[i] - u'0');
    }
    if (result < low || result > high)
        return false;
    value = result;
    return true;
}

// Splits "n;a,b,c;a,b,c" into n records of fields numbers each; false when
// the count does not match what follows or a record has another shape.
bool ParseRecords(const CString& text, size_t fields, size_t maxRecords, std::vector<std::vector<CString>>& records)
{
    const std::vector<CString> parts = Split(text, u';');
    long count = 0;
    if (parts.empty() || !ParseNumber(parts[0], 0, static_cast<long>(maxRecords), count) ||
        parts.size() != static_cast<size_t>(count) + 1)
        return false;
    records.clear();
    for (size_t i = 1; i < parts.size(); ++i) {
        records.push_back(Split(parts[i], u','));
        if (records.back().size() != fields)
            return false;
    }
    return true;
}

CString PlainCaption(const CString& text)
{
    CString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == u'&' && i + 1 < text.GetLength())
            ++i;
        if (text[i] == u'\t')
            break;
        plain += text[i];
    }
    return plain;
}

CString KeyName(WORD key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return CString(static_cast<char16_t>(key));
    if (key >= VK_F1 && key <= VK_F24) {
        CString name;
        name.Format(u"F%d", key - VK_F1 + 1);
        return name;
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        CString name;
        name.Format(u"Num %d", key - VK_NUMPAD0);
        return name;
    }
    switch (key) {
    case VK_SPACE: return u"Space";
    case VK_TAB: return u"Tab";
    case VK_RETURN: return u"Enter";
    case VK_ESCAPE: return u"Esc";
    case VK_BACK: return u"Backspace";
    case VK_DELETE: return u"Del";
    case VK_INSERT: return u"Ins";
    case VK_HOME: return u"Home";
    case VK_END: return u"End";
    case VK_PRIOR: return u"PgUp";
    case VK_NEXT: return u"PgDn";
    case VK_LEFT: return u"Left";
    case VK_RIGHT: return u"Right";
    case VK_UP: return u"Up";
    case VK_DOWN: return u"Down";
    case VK_ADD: return u"Num +";
    case VK_SUBTRACT: return u"Num -";
    case VK_MULTIPLY: return u"Num *";
    case VK_DIVIDE: return u"Num /";
    default: {
        CString name;
        name.Format(u"#%d", key);
        return name;
    }
    }
}

}  // namespace

// CKitImageManager ----------------------------------------------------------------------

BOOL CKitImageManager::SetIcons(UINT toolBarId)
{
    const VsToolBarResource* bar = VsFindToolBar(toolBarId);
    if (!bar)
        return FALSE;
    std::vector<UINT> commands;
    for (UINT id : bar->items) {
        if (id != 0)
            commands.push_back(id);
    }
    return SetIcons(toolBarId, commands.data(), static_cast<int>(commands.size()), bar->width, bar->height,
                    RGB(255, 0, 255));
}

BOOL CKitImageManager::SetIcons(UINT bitmapId, const UINT* commands, int count, int width, int height,
                                COLORREF transparent)
{
    const VsBitmapResource* bitmap = VsFindBitmap(bitmapId);
    if (!bitmap || width <= 0 || height <= 0 || count < 0 || (count > 0 && !commands) || bitmap->height < height)
        return FALSE;
    // 0x00RRGGBB pixels; the transparent colour in the same form.
    const DWORD key = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
    for (int n = 0; n < count; ++n) {
        if ((n + 1) * width > bitmap->width)
            break;
        Icon icon;
        icon.size = CSize(width, height);
        icon.pixels.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const DWORD p = bitmap->pixels[static_cast<size_t>(y) * bitmap->width + n * width + x];
                BYTE* out = &icon.pixels[(static_cast<size_t>(y) * width + x) * 4];
                out[0] = static_cast<BYTE>(p);
                out[1] = static_cast<BYTE>(p >> 8);
                out[2] = static_cast<BYTE>(p >> 16);
                const BYTE alpha = bitmap->hasAlpha ? static_cast<BYTE>(p >> 24) : 255;
                out[3] = (p & 0xFFFFFF) == key ? 0 : alpha;
            }
        }
        m_icons[commands[n]] = std::move(icon);
    }
    return TRUE;
}

const std::vector<BYTE>* CKitImageManager::GetIcon(UINT command, CSize* size) const
{
    auto it = m_icons.find(command);
    if (it == m_icons.end())
        return nullptr;
    if (size)
        *size = it->second.size;
    return &it->second.pixels;
}

// CKitCommandBars --------------------------------------------------------------------------

CKitCommandBars::CKitCommandBars(CFrameWnd* frame) : m_frame(frame) {}

CKitCommandBars::~CKitCommandBars()
{
    if (m_frame && m_frame->m_hAccelTable == m_table)
        m_frame->m_hAccelTable = nullptr;
    if (m_table)
        ::DestroyAcceleratorTable(m_table);
    for (auto& bar : m_bars) {
        if (bar->m_hWnd)
            bar->DestroyWindow();
    }
    if (m_menu)
        ::DestroyMenu(m_menu);
}

CKitCommandBar* CKitCommandBars::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_bars[static_cast<size_t>(index)].get() : nullptr;
}

CKitCommandBar* CKitCommandBars::GetToolBar(UINT barId) const
{
    for (const auto& bar : m_bars) {
        if (bar->GetBarID() == barId)
            return bar.get();
    }
    return nullptr;
}

CKitControl* CKitCommandBars::FindControl(int type, UINT id) const
{
    for (const auto& bar : m_bars) {
        for (int i = 0; i < bar->GetControlCount(); ++i) {
            CKitControl* control = bar->GetControl(i);
            if (control->GetID() == id && (type == 0 || control->GetType() == type))
                return control;
        }
    }
    return nullptr;
}

int CKitCommandBars::NextRow(int position) const
{
    int row = 0;
    for (const auto& bar : m_bars) {
        if (bar->m_position == position)
            row = std::max(row, bar->m_row + 1);
    }
    return row;
}

CKitCommandBar* CKitCommandBars::NewBar(const CString& title, int position, UINT barId)
{
    auto bar = std::make_unique<CKitCommandBar>();
    bar->m_pCommandBars = this;
    bar->SetTitle(title);
    bar->m_position = std::clamp(position, kitBarTop, kitBarRight);
    bar->m_row = NextRow(bar->m_position);
    static const DWORD align[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    const UINT windowId = AFX_IDW_CONTROLBAR_FIRST + 0x20 + static_cast<UINT>(m_bars.size());
    if (!bar->CreateBar(m_frame, barId, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CBRS_TOOLTIPS, windowId))
        return nullptr;
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | align[bar->m_position];
    bar->SetButtonSize(CSize(KitScaleFromDpi(23), KitScaleFromDpi(22)));
    m_bars.push_back(std::move(bar));
    return m_bars.back().get();
}

CKitCommandBar* CKitCommandBars::SetMenu(const CString& title, UINT menuId)
{
    HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(menuId));
    if (!menu)
        return nullptr;
    CKitCommandBar* bar = NewBar(title, kitBarTop, menuId);
    if (!bar) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    if (m_menu)
        ::DestroyMenu(m_menu);
    m_menu = menu;
    m_menuBar = bar;
    ::SetMenu(m_frame->m_hWnd, nullptr);

    // Pop-up entries deeper in the menu may be answered with a pop-up bar;
    // the entry then offers that bar's commands.
    std::function<void(HMENU, int)> walk = [&](HMENU popupMenu, int depth) {
        const int count = ::GetMenuItemCount(popupMenu);
        for (int i = 0; i < count; ++i) {
            HMENU sub = ::GetSubMenu(popupMenu, i);
            if (!sub)
                continue;
            char16_t text[256] = {};
            ::GetMenuString(popupMenu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
            const CString caption = PlainCaption(text);
            if (depth == 0) {
                std::unique_ptr<CKitControl> control = RequestControl(bar, 0, caption, true, i, kitControlPopup);
                if (!control) {
                    control = std::make_unique<CKitControl>(kitControlPopup, 0, CString(text));
                    control->SetMenu(sub);
                }
                AnnounceControl(bar, bar->InsertControl(std::move(control)));
            } else if (std::unique_ptr<CKitControl> control =
                           RequestControl(bar, 0, caption, true, i, kitControlPopup)) {
                if (CKitCommandBar* popupBar = control->GetCommandBar()) {
                    while (::GetMenuItemCount(sub) > 0)
                        ::DeleteMenu(sub, 0, MF_BYPOSITION);
                    for (int c = 0; c < popupBar->GetControlCount(); ++c) {
                        const UINT id = popupBar->GetControl(c)->GetID();
                        if (id)
                            ::AppendMenu(sub, MF_STRING, id, CKitCommandBar::CommandTip(id).GetString());
                    }
                }
                m_menuPopups.push_back(std::move(control));
            }
            walk(sub, depth + 1);
        }
    };
    walk(menu, 0);
    RecalcFrameLayout();
    return bar;
}

CKitControl* CKitCommandBars::FindMenuPopup(const CString& caption) const
{
    for (const auto& control : m_menuPopups) {
        if (PlainCaption(control->GetCaption()) == caption)
            return control.get();
    }
    return nullptr;
}

CKitCommandBar* CKitCommandBars::Add(const CString& title, int position, UINT toolBarId)
{
    if (!VsFindToolBar(toolBarId))
        return nullptr;
    CKitCommandBar* bar = NewBar(title, position, toolBarId);
    if (!bar || !bar->LoadToolBar(toolBarId, this))
        return nullptr;
    RecalcFrameLayout();
    return bar;
}

std::unique_ptr<CKitCommandBar> CKitCommandBars::CreatePopupToolBar(UINT toolBarId, const CString& title, int columns,
                                                                    int width)
{
    auto bar = std::make_unique<CKitCommandBar>();
    bar->m_pCommandBars = this;
    bar->m_position = kitBarPopup;
    bar->m_barId = toolBarId;
    bar->SetTitle(title);
    bar->SetColumns(std::max(0, columns));
    bar->SetBarWidth(width);
    bar->SetButtonSize(CSize(KitScaleFromDpi(23), KitScaleFromDpi(22)));
    if (!bar->LoadToolBar(toolBarId, nullptr))
        return nullptr;
    m_images.SetIcons(toolBarId);
    return bar;
}

std::unique_ptr<CKitControl> CKitCommandBars::RequestControl(CKitCommandBar* bar, UINT id, const CString& caption,
                                                             bool popup, int index, int)
{
    if (!m_frame || !m_frame->m_hWnd)
        return nullptr;
    KIT_CREATECONTROL request;
    request.pCommandBar = bar;
    request.nID = id;
    request.strCaption = caption;
    request.bPopup = popup;
    request.nIndex = index;
    if (!m_frame->SendMessage(WM_KIT_CREATECONTROL, 0, reinterpret_cast<LPARAM>(&request)))
        return nullptr;
    return std::move(request.pControl);
}

void CKitCommandBars::AnnounceControl(CKitCommandBar* bar, CKitControl* control)
{
    if (!control || !m_frame || !m_frame->m_hWnd)
        return;
    KIT_CONTROLCREATED created{bar, control};
    m_frame->SendMessage(WM_KIT_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&created));
}

void CKitCommandBars::RecalcFrameLayout()
{
    if (m_frame && m_frame->m_hWnd)
        m_frame->RecalcLayout();
}

CRect CKitCommandBars::GetBarRect(CKitCommandBar* bar) const
{
    CRect rect;
    if (!bar || !bar->m_hWnd || !m_frame)
        return rect;
    bar->GetWindowRect(&rect);
    m_frame->ScreenToClient(&rect);
    return rect;
}

void CKitCommandBars::DockCommandBar(CKitCommandBar* bar, const CRect& rect, int position)
{
    if (!bar)
        return;
    position = std::clamp(position, kitBarTop, kitBarRight);
    const bool horz = position == kitBarTop || position == kitBarBottom;
    // The row whose band holds rect's leading edge.
    int row = -1;
    std::vector<CKitCommandBar*> members;
    for (const auto& other : m_bars) {
        if (other.get() == bar || other->m_position != position || !other->IsBarVisible())
            continue;
        const CRect band = GetBarRect(other.get());
        const bool inside = horz ? rect.top >= band.top && rect.top < band.bottom
                                 : rect.left >= band.left && rect.left < band.right;
        if (inside) {
            row = other->m_row;
            break;
        }
    }
    bar->m_position = position;
    static const DWORD align[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | align[position];
    if (row < 0) {
        bar->m_row = NextRow(position);
        bar->m_rowOrder = 0;
        RecalcFrameLayout();
        return;
    }
    bar->m_row = row;
    for (const auto& other : m_bars) {
        if (other.get() != bar && other->m_position == position && other->m_row == row)
            members.push_back(other.get());
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const CKitCommandBar* a, const CKitCommandBar* b) { return a->m_rowOrder < b->m_rowOrder; });
    int order = 0;
    bool placed = false;
    for (CKitCommandBar* other : members) {
        const CRect r = GetBarRect(other);
        if (!placed && (horz ? rect.left < r.left : rect.top < r.top)) {
            bar->m_rowOrder = order++;
            placed = true;
        }
        other->m_rowOrder = order++;
    }
    if (!placed)
        bar->m_rowOrder = order;
    RecalcFrameLayout();
}

UINT CKitCommandBars::TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner)
{
    if (!menu || !menu->m_hMenu)
        return 0;
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu->m_hMenu, flags | TPM_RETURNCMD, x, y, 0,
                                                           owner ? owner->m_hWnd : nullptr, nullptr));
    if (chosen && owner && !(flags & (TPM_RETURNCMD | TPM_NONOTIFY)))
        owner->SendMessage(WM_COMMAND, chosen, 0);
    return chosen;
}

void CKitCommandBars::OnSetPreviewMode(BOOL preview)
{
    if (preview && !m_inPreview) {
        m_hiddenForPreview.clear();
        for (const auto& bar : m_bars) {
            if (bar->IsBarVisible()) {
                m_hiddenForPreview.push_back(bar.get());
                bar->ShowWindow(SW_HIDE);
            }
        }
        m_inPreview = true;
    } else if (!preview && m_inPreview) {
        for (CKitCommandBar* bar : m_hiddenForPreview)
            bar->ShowWindow(SW_SHOWNA);
        m_hiddenForPreview.clear();
        m_inPreview = false;
    }
    RecalcFrameLayout();
}

void CKitCommandBars::RedrawCommandBars()
{
    for (const auto& bar : m_bars) {
        if (bar->m_hWnd)
            bar->Invalidate();
    }
    RecalcFrameLayout();
}

// Shortcuts -------------------------------------------------------------------------------

void CKitCommandBars::InitShortcuts()
{
    m_defaultShortcuts.clear();
    if (m_frame && m_frame->m_hAccelTable) {
        const int count = ::CopyAcceleratorTable(m_frame->m_hAccelTable, nullptr, 0);
        m_defaultShortcuts.resize(static_cast<size_t>(std::max(0, count)));
        if (count > 0)
            ::CopyAcceleratorTable(m_frame->m_hAccelTable, m_defaultShortcuts.data(), count);
    }
    m_shortcuts = m_defaultShortcuts;
    ApplyShortcuts();
}

void CKitCommandBars::ApplyShortcuts()
{
    HACCEL old = m_table;
    m_table = m_shortcuts.empty() ? nullptr
                                  : ::CreateAcceleratorTable(m_shortcuts.data(), static_cast<int>(m_shortcuts.size()));
    if (m_frame)
        m_frame->m_hAccelTable = m_table;
    if (old)
        ::DestroyAcceleratorTable(old);
}

BOOL CKitCommandBars::AssignShortcut(UINT command, BYTE fVirt, WORD key)
{
    if (command == 0 || command > 0xFFFF || key == 0)
        return FALSE;
    fVirt = static_cast<BYTE>((fVirt & (FSHIFT | FCONTROL | FALT)) | FVIRTKEY);
    m_shortcuts.erase(std::remove_if(m_shortcuts.begin(), m_shortcuts.end(),
                                     [&](const ACCEL& a) {
                                         return (a.fVirt & ~FNOINVERT) == fVirt && a.key == key;
                                     }),
                      m_shortcuts.end());
    m_shortcuts.push_back(ACCEL{fVirt, key, static_cast<WORD>(command)});
    ApplyShortcuts();
    return TRUE;
}

BOOL CKitCommandBars::RemoveShortcut(UINT command, BYTE fVirt, WORD key)
{
    fVirt = static_cast<BYTE>((fVirt & (FSHIFT | FCONTROL | FALT)) | FVIRTKEY);
    const size_t before = m_shortcuts.size();
    m_shortcuts.erase(std::remove_if(m_shortcuts.begin(), m_shortcuts.end(),
                                     [&](const ACCEL& a) {
                                         return a.cmd == command && (a.fVirt & ~FNOINVERT) == fVirt && a.key == key;
                                     }),
                      m_shortcuts.end());
    if (m_shortcuts.size() == before)
        return FALSE;
    ApplyShortcuts();
    return TRUE;
}

void CKitCommandBars::ResetShortcuts()
{
    m_shortcuts = m_defaultShortcuts;
    ApplyShortcuts();
}

CString CKitCommandBars::ShortcutText(const ACCEL& accel)
{
    CString text;
    if (accel.fVirt & FCONTROL)
        text += u"Ctrl+";
    if (accel.fVirt & FSHIFT)
        text += u"Shift+";
    if (accel.fVirt & FALT)
        text += u"Alt+";
    if (accel.fVirt & FVIRTKEY)
        text += KeyName(accel.key);
    else
        text += CString(static_cast<char16_t>(accel.key));
    return text;
}

CString CKitCommandBars::GetShortcutsOf(UINT command) const
{
    CString text;
    for (const ACCEL& a : m_shortcuts) {
        if (a.cmd != command)
            continue;
        if (!text.IsEmpty())
            text += u", ";
        text += ShortcutText(a);
    }
    return text;
}

void CKitCommandBars::SaveShortcuts(LPCTSTR stateName) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !stateName)
        return;
    CString text;
    text.Format(u"%d", static_cast<int>(m_shortcuts.size()));
    for (const ACCEL& a : m_shortcuts) {
        CString entry;
        entry.Format(u";%d,%d,%d", a.fVirt, a.key, a.cmd);
        text += entry;
    }
    app->WriteProfileString(stateName, u"Shortcuts", text.GetString());
}

BOOL CKitCommandBars::LoadShortcuts(LPCTSTR stateName)
{
    CWinApp* app = AfxGetApp();
    if (!app || !stateName)
        return FALSE;
    const CString text = app->GetProfileString(stateName, u"Shortcuts", u"");
    if (text.IsEmpty())
        return FALSE;
    std::vector<std::vector<CString>> records;
    if (!ParseRecords(text, 3, kMaxStoredShortcuts, records))
        return FALSE;
    std::vector<ACCEL> loaded;
    for (const auto& r : records) {
        long fVirt = 0, key = 0, cmd = 0;
        if (!ParseNumber(r[0], 0, FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT, fVirt) ||
            !ParseNumber(r[1], 1, 0xFF, key) || !ParseNumber(r[2], 1, 0xFFFF, cmd))
            return FALSE;
        loaded.push_back(ACCEL{static_cast<BYTE>(fVirt), static_cast<WORD>(key), static_cast<WORD>(cmd)});
    }
    m_shortcuts = std::move(loaded);
    ApplyShortcuts();
    return TRUE;
}

CString CKitCommandBars::GetTipText(UINT id) const
{
    if (!m_showTips)
        return CString();
    CString tip = CKitCommandBar::CommandTip(id);
    const CString keys = GetShortcutsOf(id);
    if (m_tipShortcuts && !keys.IsEmpty() && !tip.IsEmpty())
        tip += u" (" + keys + u")";
    return tip;
}

// Bar state -------------------------------------------------------------------------------

void CKitCommandBars::SaveBarState(LPCTSTR stateName) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !stateName)
        return;
    CString text;
    text.Format(u"%d", static_cast<int>(m_bars.size()));
    for (size_t index = 0; index < m_bars.size(); ++index) {
        const auto& bar = m_bars[index];
        const bool visible = m_inPreview ? std::find(m_hiddenForPreview.begin(), m_hiddenForPreview.end(), bar.get()) !=
                                               m_hiddenForPreview.end()
                                         : bar->IsBarVisible() != FALSE;
        CString entry;
        // A menu and a tool bar may share a resource id: the place in the list tells them apart.
        entry.Format(u";%d,%u,%d,%d,%d,%d", static_cast<int>(index), bar->GetBarID(), visible ? 1 : 0, bar->m_position, bar->m_row,
                     bar->m_rowOrder);
        text += entry;
    }
    app->WriteProfileString(stateName, u"Bars", text.GetString());
    app->WriteProfileInt(stateName, u"ShowTips", m_showTips);
    app->WriteProfileInt(stateName, u"TipShortcuts", m_tipShortcuts);
}

BOOL CKitCommandBars::LoadBarState(LPCTSTR stateName)
{
    CWinApp* app = AfxGetApp();
    if (!app || !stateName)
        return FALSE;
    SetShowTips(app->GetProfileInt(stateName, u"ShowTips", m_showTips) != 0);
    SetShowShortcutsInTips(app->GetProfileInt(stateName, u"TipShortcuts", m_tipShortcuts) != 0);
    const CString text = app->GetProfileString(stateName, u"Bars", u"");
    std::vector<std::vector<CString>> records;
    if (text.IsEmpty() || !ParseRecords(text, 6, std::min(kMaxStoredBars, m_bars.size()), records))
        return FALSE;
    struct Place {
        CKitCommandBar* bar;
        long visible, position, row, order;
    };
    std::vector<Place> places;
    for (const auto& r : records) {
        long index = 0, id = 0;
        Place p{};
        if (!ParseNumber(r[0], 0, GetCount() - 1, index) || !ParseNumber(r[1], 1, 0xFFFF, id) ||
            !ParseNumber(r[2], 0, 1, p.visible) || !ParseNumber(r[3], kitBarTop, kitBarRight, p.position) ||
            !ParseNumber(r[4], 0, kMaxRow, p.row) || !ParseNumber(r[5], 0, kMaxRow, p.order))
            return FALSE;
        p.bar = GetAt(static_cast<int>(index));
        if (p.bar->GetBarID() != static_cast<UINT>(id))
            return FALSE;
        places.push_back(p);
    }
    static const DWORD align[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    for (const Place& p : places) {
        p.bar->m_position = static_cast<int>(p.position);
        p.bar->m_row = static_cast<int>(p.row);
        p.bar->m_rowOrder = static_cast<int>(p.order);
        p.bar->m_dwStyle = (p.bar->m_dwStyle & ~CBRS_ALIGN_ANY) | align[p.position];
        p.bar->ShowWindow(p.visible ? SW_SHOWNA : SW_HIDE);
    }
    RecalcFrameLayout();
    return TRUE;
}
