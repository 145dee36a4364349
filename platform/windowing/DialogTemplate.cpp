/*
 * Keeps a process-wide table of dialog templates by id and supplies the helpers that build their
 * items. The helpers combine a window class and default style bits with the caller's and pass
 * through Item, which makes each one a visible child. Finished templates are copied into the table
 * under a mutex, and lookups hand out pointers to the stored copies. Captions and texts are held
 * as plain pointers, so the strings behind them must live as long as the table.
 */
#include "platform/windowing/DialogTemplate.h"

#include <map>
#include <mutex>

namespace {

std::mutex g_mutex;

// Created on first use, so registrations made by static objects in other sources work whatever
// their order, and never destroyed, so lookups during shutdown still find it. Callers must hold
// g_mutex.
std::map<UINT, VsDialogTemplate>& Templates()
{
    static auto* templates = new std::map<UINT, VsDialogTemplate>;
    return *templates;
}

VsDialogItem Item(LPCTSTR text, int id, LPCTSTR windowClass, DWORD style, int x, int y, int cx, int cy, DWORD exStyle = 0)
{
    return VsDialogItem{id, windowClass, style | WS_CHILD | WS_VISIBLE, exStyle, text,
                        static_cast<short>(x), static_cast<short>(y), static_cast<short>(cx), static_cast<short>(cy), {}};
}

}  // namespace

void VsRegisterDialogTemplate(const VsDialogTemplate& dialogTemplate)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Templates()[dialogTemplate.id] = dialogTemplate;
}

// The pointer outlives the lock. Map entries do not move when others are added, but registering
// the same id again overwrites the entry the pointer refers to.
const VsDialogTemplate* VsFindDialogTemplate(UINT id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : &it->second;
}

std::vector<UINT> VsDialogTemplateIds()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<UINT> ids;
    for (const auto& entry : Templates())
        ids.push_back(entry.first);
    return ids;
}

VsDialogItem VsControl(LPCTSTR text, int id, LPCTSTR windowClass, DWORD style, int x, int y, int cx, int cy, DWORD exStyle)
{
    return Item(text, id, windowClass, style, x, y, cx, cy, exStyle);
}

// The style argument is added to the defaults, so a caller can set more bits but cannot take
// WS_TABSTOP away.
VsDialogItem VsPushButton(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}

VsDialogItem VsDefPushButton(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_BUTTON, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}

VsDialogItem VsCheckBox(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}

// No WS_TABSTOP by default: Tab skips the button unless the caller passes it, while the arrow keys
// still reach it within its group.
VsDialogItem VsRadioButton(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_BUTTON, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}

VsDialogItem VsGroupBox(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_BUTTON, BS_GROUPBOX | style, x, y, cx, cy);
}

// WS_GROUP makes a label end the group before it, so arrow keys among radio buttons placed ahead
// of it do not run on past the label.
VsDialogItem VsLText(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_STATIC, SS_LEFT | WS_GROUP | style, x, y, cx, cy);
}

VsDialogItem VsRText(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_STATIC, SS_RIGHT | WS_GROUP | style, x, y, cx, cy);
}

VsDialogItem VsCText(LPCTSTR text, int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(text, id, WC_STATIC, SS_CENTER | WS_GROUP | style, x, y, cx, cy);
}

VsDialogItem VsEditText(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(u"", id, WC_EDIT, ES_LEFT | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy);
}

VsDialogItem VsComboBox(int id, int x, int y, int cx, int cy, DWORD style, std::vector<CString> strings)
{
    VsDialogItem item = Item(u"", id, WC_COMBOBOX, WS_TABSTOP | style, x, y, cx, cy);
    item.strings = std::move(strings);
    return item;
}

// Unlike the edit and combo boxes, this gets no WS_TABSTOP unless the caller asks for it.
VsDialogItem VsListBox(int id, int x, int y, int cx, int cy, DWORD style)
{
    return Item(u"", id, WC_LISTBOX, LBS_NOTIFY | WS_BORDER | style, x, y, cx, cy);
}
