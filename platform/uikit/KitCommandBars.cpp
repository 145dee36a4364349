/*
 * Runs the command bars of one frame window: it builds the menu bar and tool bars, keeps a picture
 * for each command, edits keyboard shortcuts and stores both setups in the application profile.
 * Each bar carries its side, row and order in the row; ReadPlaces fills these from the Qt main
 * window, ApplyPlaces pushes them back, and docking, saving and loading work through that pair.
 * Shortcut edits change a plain list, from which ApplyShortcuts builds a new accelerator table for
 * the frame. InitShortcuts has to come before any such edit, because it takes the frame's current
 * table as the defaults. Controls in the menu and pop-up entries are first offered to the frame by
 * message, so the program can supply its own.
 */
#include "platform/uikit/KitCommandBars.h"

#include "platform/uikit/KitQt.h"
#include "platform/uikit/KitStoredState.h"
#include "platform/uikit/KitTheme.h"
#include "platform/windowing/FrameWnd.h"
#include "platform/windowing/Input.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WinApp.h"

#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>
#include <tuple>

namespace {

// Bounds of what a stored state may hold; anything beyond is damage.
const size_t kMaxStoredShortcuts = 512;
const size_t kMaxStoredBars = 64;
// Caps both the row and the order within a row when a bar state is loaded.
const int kMaxRow = 63;


// Gives the display name of a virtual key code. A code with no name here comes out as its decimal
// number, so 186 becomes "#186" and a shortcut text is not left without a key.
CString KeyName(WORD key)
{
    // Virtual key codes of digits and letters equal their character codes, so the code itself is
    // the name.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return CString(static_cast<char16_t>(key));
    if (key >= VK_F1 && key <= VK_F24) {
        CString name;
        // VK_F5 is 0x74 and VK_F1 is 0x70, so the number is 4 + 1 and the name "F5".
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
    // Zero entries in the resource carry no command. They are dropped before slicing, so that the
    // nth picture belongs to the nth real command.
    std::vector<UINT> commands;
    for (UINT id : bar->items) {
        if (id != 0)
            commands.push_back(id);
    }
    // Magenta is passed as the colour to be treated as transparent.
    return SetIcons(toolBarId, commands.data(), static_cast<int>(commands.size()), bar->width, bar->height,
                    RGB(255, 0, 255));
}

BOOL CKitImageManager::SetIcons(UINT bitmapId, const UINT* commands, int count, int width, int height,
                                COLORREF transparent)
{
    // A null command array is accepted only together with a count of zero.
    if (count < 0 || (count > 0 && !commands) || !VsFindBitmap(bitmapId))
        return FALSE;
    std::vector<std::vector<BYTE>> pictures = KitSliceIcons(bitmapId, count, width, height, transparent);
    // The index ties each picture to its command. A command that already has an icon gets the new
    // one, so the bitmap loaded last wins when two bars share a command. Commands beyond the
    // returned pictures keep what they had.
    for (size_t n = 0; n < pictures.size(); ++n)
        m_icons[commands[n]] = Icon{CSize(width, height), std::move(pictures[n])};
    return TRUE;
}

// The pointer leads into this object's own storage: the caller must not free it, and a later
// SetIcons for the same command changes what it points to. When the command has no icon, size is
// left untouched.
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

// The frame is still used here, so it must outlive this object.
CKitCommandBars::~CKitCommandBars()
{
    // The frame lets go of the table before it is destroyed, so it does not keep a dead handle. If
    // someone has since given the frame another table, that one stays.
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

// The menu bar sits in the same list as the tool bars, so if ids are shared, the bar created first
// is returned, whichever kind it is.
CKitCommandBar* CKitCommandBars::GetToolBar(UINT barId) const
{
    for (const auto& bar : m_bars) {
        if (bar->GetBarID() == barId)
            return bar.get();
    }
    return nullptr;
}

// A type of 0 matches any control. Bars are searched in the order they were created; the controls
// kept in m_menuPopups are not on a bar and are not found here.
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

// Returns one past the highest row in use on that side, hidden bars included. Gaps are not filled:
// rows 0 and 2 give 3, and a side without tool bars gives 0.
int CKitCommandBars::NextRow(int position) const
{
    int row = 0;
    for (const auto& bar : m_bars) {
        if (bar->m_position == position && !bar->IsMenuBar())
            row = std::max(row, bar->m_row + 1);
    }
    return row;
}

// Creates a bar, places it in a new row of its side and takes ownership. If the window cannot be
// created, the bar is dropped and the list stays as it was.
CKitCommandBar* CKitCommandBars::NewBar(const CString& title, int position, UINT barId, bool menuBar)
{
    auto bar = std::make_unique<CKitCommandBar>();
    bar->m_pCommandBars = this;
    bar->m_isMenuBar = menuBar;
    bar->SetTitle(title);
    bar->m_position = std::clamp(position, kitBarTop, kitBarRight);
    // Computed before the bar joins m_bars, so it does not count itself.
    bar->m_row = NextRow(bar->m_position);
    // Indexed by position, so the entries must stay in the order of the kitBar constants.
    static const DWORD align[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    // The id follows from the number of bars, so the third bar gets the base plus 2. It stays
    // unique as long as bars are only appended to the list.
    const UINT windowId = AFX_IDW_CONTROLBAR_FIRST + 0x20 + static_cast<UINT>(m_bars.size());
    if (!bar->CreateBar(m_frame, barId, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | CBRS_TOOLTIPS, windowId))
        return nullptr;
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | align[bar->m_position];
    bar->SetButtonSize(CSize(KitScaleFromDpi(23), KitScaleFromDpi(22)));
    bar->HostInFrame();
    m_bars.push_back(std::move(bar));
    return m_bars.back().get();
}

// Loads a menu and shows it as a menu bar inside the frame. Each top-level pop-up becomes a
// control on that bar, while deeper pop-ups stay ordinary menu entries that the frame may take
// over. The submenu handles given to the controls belong to m_menu, which therefore has to stay
// alive as long as they are used.
CKitCommandBar* CKitCommandBars::SetMenu(const CString& title, UINT menuId)
{
    HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(menuId));
    if (!menu)
        return nullptr;
    CKitCommandBar* bar = NewBar(title, kitBarTop, menuId, true);
    if (!bar) {
        ::DestroyMenu(menu);
        return nullptr;
    }
    // The former menu goes only once the new one and its bar exist, so a failure above leaves the
    // old state in place.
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
            // Plain commands and separators have no submenu and need no control.
            if (!sub)
                continue;
            // Captions are cut at 255 characters, plus the closing null.
            char16_t text[256] = {};
            ::GetMenuString(popupMenu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
            const CString caption = KitPlainCaption(text);
            if (depth == 0) {
                // The frame is asked with the plain caption and the entry's position among all
                // entries, not just among pop-ups. If it declines, a standard control is made that
                // keeps the raw menu text and opens the submenu directly.
                std::unique_ptr<CKitControl> control = RequestControl(bar, 0, caption, true, i, kitControlPopup);
                if (!control) {
                    control = std::make_unique<CKitControl>(kitControlPopup, 0, CString(text));
                    control->SetMenu(sub);
                }
                AnnounceControl(bar, bar->InsertControl(std::move(control)));
            } else if (std::unique_ptr<CKitControl> control =
                           RequestControl(bar, 0, caption, true, i, kitControlPopup)) {
                if (CKitCommandBar* popupBar = control->GetCommandBar()) {
                    // Deleting position 0 repeatedly works because the remaining items move down.
                    // The emptied submenu is then filled from the bar the frame supplied.
                    while (::GetMenuItemCount(sub) > 0)
                        ::DeleteMenu(sub, 0, MF_BYPOSITION);
                    for (int c = 0; c < popupBar->GetControlCount(); ++c) {
                        const UINT id = popupBar->GetControl(c)->GetID();
                        // Controls without an id have no command to send, so they get no entry.
                        if (id)
                            ::AppendMenu(sub, MF_STRING, id, CKitCommandBar::CommandTip(id).GetString());
                    }
                }
                // Stored so that the control stays alive and FindMenuPopup can find it, also when
                // it has no bar.
                m_menuPopups.push_back(std::move(control));
            }
            // Runs after a possible refill. The new entries are plain strings, so a refilled
            // submenu ends the descent there.
            walk(sub, depth + 1);
        }
    };
    walk(menu, 0);
    RecalcFrameLayout();
    return bar;
}

// Returns the position of the menu currently dropped down, or -1 if none is open, no menu was set
// or the bar is not shown as a QMenuBar.
int CKitCommandBars::GetOpenMenuIndex() const
{
    auto* bar = m_menuBar ? qobject_cast<QMenuBar*>(KitWidgetOf(m_menuBar->m_hWnd)) : nullptr;
    if (!bar)
        return -1;
    const QList<QAction*> actions = bar->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions[i]->menu() && actions[i]->menu()->isVisible())
            return i;
    }
    return -1;
}

// Looks only among the deeper pop-ups that the frame answered; top-level ones are controls of the
// menu bar. The caption must already be plain, since only the stored side is stripped before the
// exact comparison.
CKitControl* CKitCommandBars::FindMenuPopup(const CString& caption) const
{
    for (const auto& control : m_menuPopups) {
        if (KitPlainCaption(control->GetCaption()) == caption)
            return control.get();
    }
    return nullptr;
}

CKitCommandBar* CKitCommandBars::Add(const CString& title, int position, UINT toolBarId)
{
    // Tested before the bar is made, so an unknown id does not leave an empty bar in the list.
    if (!VsFindToolBar(toolBarId))
        return nullptr;
    CKitCommandBar* bar = NewBar(title, position, toolBarId);
    if (!bar || !bar->LoadToolBar(toolBarId, this))
        return nullptr;
    RecalcFrameLayout();
    return bar;
}

// Builds a bar for use as a pop-up and hands it to the caller, who owns it. It does not join
// m_bars, so lookup, docking, preview and saved state pass it by. It keeps a pointer back to this
// object.
std::unique_ptr<CKitCommandBar> CKitCommandBars::CreatePopupToolBar(UINT toolBarId, const CString& title, int columns,
                                                                    int width)
{
    auto bar = std::make_unique<CKitCommandBar>();
    bar->m_pCommandBars = this;
    bar->m_position = kitBarPopup;
    // Set directly because no CreateBar call runs here to take the id.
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

// Asks the frame to supply a control. The request can live on the stack because SendMessage
// returns only after the handler has finished. A zero answer means the frame declined; otherwise
// ownership moves to the caller, who must still test for null in case the handler supplied
// nothing.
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

// Tells the frame about a control that is already on its bar. The frame gets a plain pointer while
// the bar keeps ownership. A null control is ignored, so the result of an insertion can be passed
// straight in.
void CKitCommandBars::AnnounceControl(CKitCommandBar* bar, CKitControl* control)
{
    if (!control || !m_frame || !m_frame->m_hWnd)
        return;
    KIT_CONTROLCREATED created{bar, control};
    m_frame->SendMessage(WM_KIT_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&created));
}

void CKitCommandBars::RecalcFrameLayout()
{
    if (!m_frame || !m_frame->m_hWnd)
        return;
    // The main window places its bars at once, so their rectangles are current.
    if (QMainWindow* main = KitMainWindowOf(m_frame); main && main->layout())
        main->layout()->activate();
    m_frame->RecalcLayout();
}

namespace {

// Positions outside the four sides are clamped to the nearest one, so the lookup stays within the
// table.
Qt::ToolBarArea AreaOf(int position)
{
    static const Qt::ToolBarArea areas[] = {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea,
                                            Qt::RightToolBarArea};
    return areas[std::clamp(position, kitBarTop, kitBarRight)];
}

// The reverse of AreaOf; an area that is not one of the other three sides counts as top.
int PositionOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::BottomToolBarArea: return kitBarBottom;
    case Qt::LeftToolBarArea: return kitBarLeft;
    case Qt::RightToolBarArea: return kitBarRight;
    default: return kitBarTop;
    }
}

// Null for a bar whose widget is not a QToolBar, such as a menu bar hosted as a QMenuBar. Callers
// use this to tell which bars the main window can dock.
QToolBar* ToolBarOf(const CKitCommandBar* bar)
{
    return bar ? qobject_cast<QToolBar*>(KitWidgetOf(bar->m_hWnd)) : nullptr;
}

}  // namespace

void CKitCommandBars::ReadPlaces()
{
    // Rows and their order along each side, from where the main window has
    // the visible bars; hidden ones keep what they had.
    QMainWindow* main = KitMainWindowOf(m_frame);
    if (!main)
        return;
    for (int side = kitBarTop; side <= kitBarRight; ++side) {
        const bool horz = side == kitBarTop || side == kitBarBottom;
        std::vector<std::pair<QToolBar*, CKitCommandBar*>> members;
        for (const auto& bar : m_bars) {
            QToolBar* tool = ToolBarOf(bar.get());
            if (!tool || bar->IsMenuBar())
                continue;
            if (PositionOf(main->toolBarArea(tool)) != side)
                continue;
            // Set before the visibility test, so hidden and floating bars also learn their side;
            // only their row and order are kept.
            bar->m_position = side;
            // A floating bar keeps the row of the edge it last docked on.
            if (!tool->isHidden() && !tool->isFloating())
                members.emplace_back(tool, bar.get());
        }
        std::vector<int> lines;
        for (const auto& [tool, bar] : members) {
            const int across = horz ? tool->y() : tool->x();
            if (std::find(lines.begin(), lines.end(), across) == lines.end())
                lines.push_back(across);
        }
        std::sort(lines.begin(), lines.end());
        // On the bottom and right sides the largest coordinate lies nearest the frame's edge.
        // Reversing makes row 0 the outermost row on every side.
        if (side == kitBarBottom || side == kitBarRight)
            std::reverse(lines.begin(), lines.end());
        for (const auto& [tool, bar] : members) {
            const int across = horz ? tool->y() : tool->x();
            bar->m_row = static_cast<int>(std::find(lines.begin(), lines.end(), across) - lines.begin());
            bar->m_rowOrder = horz ? tool->x() : tool->y();
        }
        // Orders as small numbers: the place in the row.
        for (const auto& [tool, bar] : members) {
            // Counts the bars of the same row that start earlier: x values 0, 120 and 300 become
            // 0, 1 and 2.
            int order = 0;
            for (const auto& other : members) {
                if (other.second->m_row == bar->m_row && (horz ? other.first->x() < tool->x() : other.first->y() < tool->y()))
                    ++order;
            }
            bar->m_rowOrder = order;
        }
    }
}

void CKitCommandBars::ApplyPlaces()
{
    // The bars of each side taken out and put back row by row, in order.
    QMainWindow* main = KitMainWindowOf(m_frame);
    if (!main)
        return;
    std::vector<CKitCommandBar*> ordered;
    for (const auto& bar : m_bars) {
        if (ToolBarOf(bar.get()) && !bar->IsMenuBar())
            ordered.push_back(bar.get());
    }
    // Sorts by side, then row, then order. Being stable, it leaves bars with equal places in the
    // order they were created.
    std::stable_sort(ordered.begin(), ordered.end(), [](const CKitCommandBar* a, const CKitCommandBar* b) {
        return std::make_tuple(a->m_position, a->m_row, a->m_rowOrder) < std::make_tuple(b->m_position, b->m_row, b->m_rowOrder);
    });
    // Taking a bar out hides it; what the program or user had stays.
    std::vector<bool> shown;
    for (CKitCommandBar* bar : ordered)
        shown.push_back(bar->IsBarVisible() != FALSE);
    for (CKitCommandBar* bar : ordered)
        main->removeToolBar(ToolBarOf(bar));
    const CKitCommandBar* previous = nullptr;
    for (size_t i = 0; i < ordered.size(); ++i) {
        CKitCommandBar* bar = ordered[i];
        QToolBar* tool = ToolBarOf(bar);
        // A break starts a new row and must be added before the bar that opens it. Only a change
        // of row within one side counts, so a jump from row 0 to row 2 still gives a single break.
        if (previous && previous->m_position == bar->m_position && previous->m_row != bar->m_row)
            main->addToolBarBreak(AreaOf(bar->m_position));
        main->addToolBar(AreaOf(bar->m_position), tool);
        bar->ShowWindow(shown[i] ? SW_SHOWNA : SW_HIDE);
        tool->setVisible(shown[i]);
        previous = bar;
    }
}

// Converts to the frame's client coordinates, the same system DockCommandBar expects for its
// rectangle.
CRect CKitCommandBars::GetBarRect(CKitCommandBar* bar) const
{
    CRect rect;
    if (!bar || !bar->m_hWnd || !m_frame)
        return rect;
    bar->GetWindowRect(&rect);
    m_frame->ScreenToClient(&rect);
    return rect;
}

// Moves a bar to a side, at the spot given by the left and top of rect; its size plays no part.
// With a Qt tool bar in a main window, the places are updated and ApplyPlaces rebuilds the layout.
// Otherwise the bar's style and numbers are changed and the frame's own layout uses them.
void CKitCommandBars::DockCommandBar(CKitCommandBar* bar, const CRect& rect, int position)
{
    if (!bar)
        return;
    position = std::clamp(position, kitBarTop, kitBarRight);
    if (KitMainWindowOf(m_frame) && ToolBarOf(bar)) {
        // Into the row whose band holds rect's leading edge, before the first
        // bar that starts after it; a new row otherwise.
        ReadPlaces();
        const bool horz = position == kitBarTop || position == kitBarBottom;
        int row = -1;
        for (const auto& other : m_bars) {
            if (other.get() == bar || other->IsMenuBar() || other->m_position != position || !other->IsBarVisible())
                continue;
            const CRect band = GetBarRect(other.get());
            // The far edge is excluded, so with bands 0 to 26 and 26 to 52 a top of 26 falls into
            // the second row only.
            if (horz ? rect.top >= band.top && rect.top < band.bottom : rect.left >= band.left && rect.left < band.right) {
                row = other->m_row;
                break;
            }
        }
        bar->m_position = position;
        if (row < 0) {
            // The bar already carries the new side, so its own old row number counts too and a gap
            // may arise. That makes no difference, since ApplyPlaces looks only at whether the row
            // changes.
            bar->m_row = NextRow(position);
            bar->m_rowOrder = 0;
        } else {
            bar->m_row = row;
            int order = 0;
            for (const auto& other : m_bars) {
                if (other.get() == bar || other->m_position != position || other->m_row != row || !other->IsBarVisible())
                    continue;
                const CRect r = GetBarRect(other.get());
                // Bars starting at or before rect stay ahead and the rest move up by one. With
                // bars at 0, 100 and 200 numbered 0 to 2 and rect at 150, the docked bar gets 2
                // and the last one 3.
                if (horz ? r.left <= rect.left : r.top <= rect.top)
                    order = std::max(order, other->m_rowOrder + 1);
                else
                    other->m_rowOrder += 1;
            }
            bar->m_rowOrder = order;
        }
        ApplyPlaces();
        RecalcFrameLayout();
        return;
    }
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
    // Hidden bars of the row are included here, so they are renumbered with the others and no two
    // share a number.
    for (const auto& other : m_bars) {
        if (other.get() != bar && other->m_position == position && other->m_row == row)
            members.push_back(other.get());
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const CKitCommandBar* a, const CKitCommandBar* b) { return a->m_rowOrder < b->m_rowOrder; });
    int order = 0;
    bool placed = false;
    // Numbers the row afresh from 0, letting the bar in before the first one that starts beyond
    // rect.
    for (CKitCommandBar* other : members) {
        const CRect r = GetBarRect(other);
        if (!placed && (horz ? rect.left < r.left : rect.top < r.top)) {
            bar->m_rowOrder = order++;
            placed = true;
        }
        other->m_rowOrder = order++;
    }
    // Nothing starts after rect, so the bar goes to the end of the row.
    if (!placed)
        bar->m_rowOrder = order;
    RecalcFrameLayout();
}

UINT CKitCommandBars::TrackPopupMenu(CMenu* menu, UINT flags, int x, int y, CWnd* owner)
{
    if (!menu || !menu->m_hMenu)
        return 0;
    // TPM_RETURNCMD is added whatever the caller passed, so the choice comes back here, and 0
    // means nothing was chosen.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu->m_hMenu, flags | TPM_RETURNCMD, x, y, 0,
                                                           owner ? owner->m_hWnd : nullptr, nullptr));
    // The owner gets the command unless the caller asked for the id instead or wanted no
    // notification. It is sent, not posted, so the command has run by the time this returns.
    if (chosen && owner && !(flags & (TPM_RETURNCMD | TPM_NONOTIFY)))
        owner->SendMessage(WM_COMMAND, chosen, 0);
    return chosen;
}

void CKitCommandBars::OnSetPreviewMode(BOOL preview)
{
    // Repeated calls with the same value must not get this far: a second pass would clear the list
    // while all bars are hidden, and none would come back. Only bars hidden here are shown again,
    // so one the user had closed stays closed.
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
    // Copies the frame's table into the defaults, asking first for the count and then for the
    // entries. A frame without a table gives empty defaults. The frame's original handle is not
    // destroyed here, as m_table holds only tables made by ApplyShortcuts.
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

// Must follow every change to m_shortcuts, or the keys keep acting on the old list. The new table
// reaches the frame before the old one is destroyed, so the frame is not left with a dead handle
// in between. An empty list gives a null table, since an accelerator table needs at least one
// entry.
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

// Gives a key combination to a command, taking it from any command that had it: if Ctrl+S belonged
// to command 100 and is assigned to 200, 100 loses it. Other keys of the command stay. The command
// must fit the 16 bits of an accelerator entry.
BOOL CKitCommandBars::AssignShortcut(UINT command, BYTE fVirt, WORD key)
{
    if (command == 0 || command > 0xFFFF || key == 0)
        return FALSE;
    // Reduced to the modifiers plus FVIRTKEY, so other bits passed in cannot spoil the comparison
    // below. Stored entries are compared without FNOINVERT, which has no bearing on which keys are
    // pressed.
    fVirt = static_cast<BYTE>((fVirt & (FSHIFT | FCONTROL | FALT)) | FVIRTKEY);
    m_shortcuts.erase(std::remove_if(m_shortcuts.begin(), m_shortcuts.end(),
                                     [&](const ACCEL& a) {
                                         return (a.fVirt & ~FNOINVERT) == fVirt && a.key == key;
                                     }),
                      m_shortcuts.end());
    // Appending matters: MenuItemCaption shows the last entry, so the newest key appears in the
    // menu.
    m_shortcuts.push_back(ACCEL{fVirt, key, static_cast<WORD>(command)});
    ApplyShortcuts();
    return TRUE;
}

// Removes only the entry where command and keys both match. Entries that hold a character instead
// of a virtual key do not match, as FVIRTKEY is set on the searched value. Without a match it
// returns FALSE and the table is not rebuilt.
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

// Modifiers come in a fixed order, so Shift and Ctrl with F5 read "Ctrl+Shift+F5". Without
// FVIRTKEY the key field is a character code and is shown as that character.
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

// Leaves the caption alone while the command's keys equal the defaults, so the text from the menu
// resource stays. Once they differ, the part after the tab is replaced by the newest key:
// "Open\tCtrl+O" with F3 added becomes "Open\tF3", and with all keys removed just "Open". The
// order of the keys counts in the comparison too.
CString CKitCommandBars::MenuItemCaption(UINT command, const CString& caption) const
{
    auto keysOf = [command](const std::vector<ACCEL>& table) {
        std::vector<std::pair<BYTE, WORD>> keys;
        for (const ACCEL& a : table) {
            if (a.cmd == command)
                keys.emplace_back(static_cast<BYTE>(a.fVirt & ~FNOINVERT), a.key);
        }
        return keys;
    };
    const std::vector<std::pair<BYTE, WORD>> keys = keysOf(m_shortcuts);
    if (command == 0 || keys == keysOf(m_defaultShortcuts))
        return caption;
    const int tab = caption.Find(u'\t');
    CString shown = tab < 0 ? caption : caption.Left(tab);
    if (!keys.empty())
        shown += u"\t" + ShortcutText(ACCEL{keys.back().first, keys.back().second, static_cast<WORD>(command)});
    return shown;
}

void CKitCommandBars::SaveShortcuts(LPCTSTR stateName) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !stateName)
        return;
    std::vector<std::vector<long long>> records;
    // The whole list is stored, not just the changes against the defaults. LoadShortcuts relies on
    // this field order: flags, key, command.
    for (const ACCEL& a : m_shortcuts)
        records.push_back({a.fVirt, a.key, a.cmd});
    app->WriteProfileString(stateName, u"Shortcuts", KitFormatStoredRecords(records).GetString());
}

// Collects all entries in a separate list and swaps it in only when each one has passed, so a
// single bad record leaves the current shortcuts as they are.
BOOL CKitCommandBars::LoadShortcuts(LPCTSTR stateName)
{
    CWinApp* app = AfxGetApp();
    if (!app || !stateName)
        return FALSE;
    std::vector<std::vector<long long>> records;
    if (!KitParseStoredRecords(app->GetProfileString(stateName, u"Shortcuts", u""), 3, kMaxStoredShortcuts, records))
        return FALSE;
    std::vector<ACCEL> loaded;
    for (const auto& r : records) {
        // The permitted flags add up to 31, so a value of 32 is refused. The limits on key and
        // command also keep the narrowing casts below from losing bits.
        if ((r[0] & ~static_cast<long long>(FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT)) != 0 || r[1] < 1 ||
            r[1] > 0xFF || r[2] < 1 || r[2] > 0xFFFF)
            return FALSE;
        loaded.push_back(ACCEL{static_cast<BYTE>(r[0]), static_cast<WORD>(r[1]), static_cast<WORD>(r[2])});
    }
    m_shortcuts = std::move(loaded);
    ApplyShortcuts();
    return TRUE;
}

// Joins the command's tip and its keys, as in "Save (Ctrl+S)". A command without a tip gets no
// keys either, so no lone bracket appears.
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
    // The user may have dragged bars since the places were last read, so they are refreshed before
    // saving. This changes the bars, hence the cast in a const method.
    const_cast<CKitCommandBars*>(this)->ReadPlaces();
    std::vector<std::vector<long long>> records;
    for (size_t index = 0; index < m_bars.size(); ++index) {
        const auto& bar = m_bars[index];
        // During preview the bars are hidden only for the time being, so visibility comes from the
        // remembered list. Otherwise saving in preview would store them as closed.
        const bool visible = m_inPreview ? std::find(m_hiddenForPreview.begin(), m_hiddenForPreview.end(), bar.get()) !=
                                               m_hiddenForPreview.end()
                                         : bar->IsBarVisible() != FALSE;
        // A menu and a tool bar may share a resource id: the place in the list tells them apart.
        records.push_back({static_cast<long long>(index), bar->GetBarID(), visible ? 1 : 0, bar->m_position, bar->m_row,
                           bar->m_rowOrder});
    }
    app->WriteProfileString(stateName, u"Bars", KitFormatStoredRecords(records).GetString());
    app->WriteProfileInt(stateName, u"ShowTips", m_showTips);
    app->WriteProfileInt(stateName, u"TipShortcuts", m_tipShortcuts);
}

// Restores what SaveBarState wrote. The two tip settings are applied first and hold even if the
// bar records are then refused.
BOOL CKitCommandBars::LoadBarState(LPCTSTR stateName)
{
    CWinApp* app = AfxGetApp();
    if (!app || !stateName)
        return FALSE;
    SetShowTips(app->GetProfileInt(stateName, u"ShowTips", m_showTips) != 0);
    SetShowShortcutsInTips(app->GetProfileInt(stateName, u"TipShortcuts", m_tipShortcuts) != 0);
    std::vector<std::vector<long long>> records;
    if (!KitParseStoredRecords(app->GetProfileString(stateName, u"Bars", u""), 6,
                               std::min(kMaxStoredBars, m_bars.size()), records))
        return FALSE;
    for (const auto& r : records) {
        // Index and id must both match, so a state stored for another set of bars is rejected. All
        // records are checked before the first bar is touched, which avoids a half-applied layout.
        if (r[0] >= GetCount() || GetAt(static_cast<int>(r[0]))->GetBarID() != r[1] || r[2] > 1 || r[3] > kitBarRight ||
            r[4] > kMaxRow || r[5] > kMaxRow)
            return FALSE;
    }
    static const DWORD align[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
    for (const auto& r : records) {
        CKitCommandBar* bar = GetAt(static_cast<int>(r[0]));
        bar->m_position = static_cast<int>(r[3]);
        bar->m_row = static_cast<int>(r[4]);
        bar->m_rowOrder = static_cast<int>(r[5]);
        bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | align[r[3]];
        // Has to happen before ApplyPlaces, which reads each bar's visibility and restores it
        // after putting the bars back.
        bar->ShowWindow(r[2] ? SW_SHOWNA : SW_HIDE);
    }
    ApplyPlaces();
    RecalcFrameLayout();
    return TRUE;
}
