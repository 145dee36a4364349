/*
 * Keeps a list of paths in memory, newest first, without duplicates and no longer than the size
 * given at construction. ReadList replaces it from the profile and WriteList stores it there; Add
 * and Remove touch memory only, so their changes last only once WriteList runs. UpdateMenu
 * rebuilds the menu items from the list, giving entry i the command m_nStart + i.
 */
#include "platform/windowing/RecentFileList.h"

#include "platform/framework/Paths.h"
#include "platform/windowing/CmdUI.h"
#include "platform/windowing/Menu.h"
#include "platform/windowing/WinApp.h"

#include <algorithm>

namespace {

// Profile entries count from 1, so index 0 with the default format is "File1".
CString EntryName(const CString& format, int index)
{
    CString entry;
    entry.Format(format.GetString(), index + 1);
    return entry;
}

}  // namespace

CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int)
    : m_nStart(start), m_strSection(section ? section : u""), m_strEntryFormat(entryFormat ? entryFormat : u"File%d"),
      m_nSize(std::clamp(size, 0, 16))
{
}

int CRecentFileList::GetCount() const
{
    return static_cast<int>(m_names.size());
}

CString CRecentFileList::operator[](int index) const
{
    return index >= 0 && index < GetCount() ? m_names[static_cast<size_t>(index)] : CString();
}

// With a size of 3 and the list A, B, C, adding B gives B, A, C, and adding D to A, B, C gives D,
// A, B.
void CRecentFileList::Add(LPCTSTR path)
{
    if (!path || !*path || m_nSize == 0)
        return;
    const CString name(path);
    m_names.erase(std::remove(m_names.begin(), m_names.end(), name), m_names.end());
    m_names.insert(m_names.begin(), name);
    if (GetCount() > m_nSize)
        m_names.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_names.erase(m_names.begin() + index);
}

void CRecentFileList::ReadList()
{
    m_names.clear();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString name = app->GetProfileString(m_strSection.GetString(), EntryName(m_strEntryFormat, i).GetString(), u"");
        // Skipping empty and repeated names closes gaps: A, nothing, B is read as A, B, and the
        // next WriteList stores them in the first two places and clears the third.
        if (!name.IsEmpty() && std::find(m_names.begin(), m_names.end(), name) == m_names.end())
            m_names.push_back(name);
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        // An emptied place is removed from the profile.
        app->WriteProfileString(m_strSection.GetString(), EntryName(m_strEntryFormat, i).GetString(),
                                i < GetCount() ? m_names[static_cast<size_t>(i)].GetString() : nullptr);
    }
}

void CRecentFileList::UpdateMenu(CCmdUI* cmdUI)
{
    CMenu* menu = cmdUI->m_pMenu;
    // Without a menu to edit, or when asked for a submenu, only the enabled state is set.
    if (!menu || cmdUI->m_pSubMenu) {
        cmdUI->Enable(GetCount() > 0);
        return;
    }
    if (GetCount() == 0) {
        cmdUI->Enable(FALSE);
        return;
    }
    // The items of earlier updates go; the entries take their place.
    for (int i = 0; i < m_nSize; ++i)
        menu->DeleteMenu(m_nStart + static_cast<UINT>(i), MF_BYCOMMAND);
    // Insertion starts where the asking item stood. With index 5 and three entries they take
    // places 5, 6 and 7, and m_nIndex ends on 7, the last one inserted.
    const UINT position = cmdUI->m_nIndex;
    for (int i = 0; i < GetCount(); ++i) {
        const CString& path = m_names[static_cast<size_t>(i)];
        CString text;
        text.Format(u"&%d %s", i + 1, VsNameOf(path).GetString());
        menu->InsertMenu(position + static_cast<UINT>(i), MF_STRING | MF_BYPOSITION, m_nStart + static_cast<UINT>(i),
                         text.GetString());
    }
    cmdUI->m_nIndex = position + static_cast<UINT>(GetCount()) - 1;
    cmdUI->m_nIndexMax = menu->GetMenuItemCount();
    // Set by hand, since this path does not call Enable.
    cmdUI->m_bEnableChanged = TRUE;
}
