/*
 * Runs a file dialog from a start folder and, when a file is accepted, writes its folder to the
 * profile entry that Folder reads.
 */
#include "platform/windowing/RememberedFolder.h"

CRememberedFolder::CRememberedFolder(CProfile& profile, LPCTSTR section, LPCTSTR entry)
    : m_profile(profile), m_section(section), m_entry(entry)
{
}

CString CRememberedFolder::Folder() const { return m_profile.GetProfileString(m_section, m_entry, u""); }

INT_PTR CRememberedFolder::Ask(CFileDialog& dialog, const CString& startFolder)
{
    m_start = startFolder;
    dialog.m_ofn.lpstrInitialDir = m_start.IsEmpty() ? nullptr : m_start.GetString();
    const INT_PTR answer = dialog.DoModal();
    // Cleared before any return, because the dialog may outlive m_start, whose text this points
    // to.
    dialog.m_ofn.lpstrInitialDir = nullptr;
    if (answer != IDOK) return answer;
    // The dialog's own split: a chosen local path may hold a '\' in a name.
    const CString folder = dialog.GetFolderPath();
    if (!folder.IsEmpty()) m_profile.WriteProfileString(m_section, m_entry, folder);
    return answer;
}
