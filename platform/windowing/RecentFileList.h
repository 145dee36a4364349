#pragma once
// The recent-file list: the last files opened or saved, newest first, kept in
// the profile (section "Recent File List", entries "File1" ...) and shown as
// the menu items ID_FILE_MRU_FILE1 onwards.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength = 40);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    int GetCount() const;
    CString operator[](int index) const;
    // Moves path to the front (an entry already there moves up).
    virtual void Add(LPCTSTR path);
    virtual void Remove(int index);
    virtual void ReadList();
    virtual void WriteList();
    // Puts the entries into the menu in place of the item that asks ("&1 name"); a
    // list without entries leaves the item disabled.
    virtual void UpdateMenu(CCmdUI* cmdUI);

private:
    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    std::vector<CString> m_names;
};
