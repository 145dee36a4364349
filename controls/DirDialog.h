#pragma once
// A folder picker: an optional root folder the user starts in, a folder to
// select first and a title ("Open" when none). DoBrowse shows it modally
// over the main window and gives the chosen folder's full path.

#include "platform/windowing/Windowing.h"

class CDirDialog {
public:
    CDirDialog() = default;
    virtual ~CDirDialog() = default;

    // TRUE with the path in m_strPath; FALSE on Cancel, and without showing
    // anything when the root folder does not exist.
    BOOL DoBrowse();

    CString m_strPath;
    CString m_strInitDir;
    CString m_strSelDir;
    CString m_strTitle;
    int m_iImageIndex = 0;
};
