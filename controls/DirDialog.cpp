/*
 * Runs a modal folder picker and copies its result into the members only after OK with a non-empty
 * path, so a cancelled pick leaves the previous path standing.
 */
#include "controls/DirDialog.h"

#include <sys/stat.h>

namespace {

bool IsFolder(const CString& path)
{
    struct stat info {};
    return stat(path.ToUtf8().c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

BOOL CDirDialog::DoBrowse()
{
    // An empty root passes; a named one must exist and be a directory.
    if (!m_strInitDir.IsEmpty() && !IsFolder(m_strInitDir))
        return FALSE;
    CFolderPickerDialog picker(m_strSelDir.IsEmpty() ? nullptr : m_strSelDir.GetString(), 0, AfxGetMainWnd());
    picker.m_strTitle = m_strTitle.IsEmpty() ? CString(u"Open") : m_strTitle;
    picker.m_strRoot = m_strInitDir;
    if (picker.DoModal() != IDOK)
        return FALSE;
    // Every folder here has a path: the "virtual folder" without one cannot be chosen.
    const CString chosen = picker.GetFolderPath();
    if (chosen.IsEmpty())
        return FALSE;
    m_strPath = chosen;
    m_iImageIndex = 0;
    return TRUE;
}
