#pragma once
// A file dialog that opens in a folder remembered in the settings profile:
// the folder stored under a section and entry is where the dialog starts,
// and the folder of the file the user picks is stored there, so the next
// dialog of the same kind opens where the last one ended.

#include "platform/framework/Profile.h"
#include "platform/windowing/FileDialog.h"

class CRememberedFolder {
public:
    CRememberedFolder(CProfile& profile, LPCTSTR section, LPCTSTR entry);
    CRememberedFolder(const CRememberedFolder&) = delete;
    CRememberedFolder& operator=(const CRememberedFolder&) = delete;

    // The stored folder; empty when none is stored.
    CString Folder() const;
    // Runs the dialog in startFolder (an empty one leaves the start to the
    // dialog) and, on OK, stores the chosen file's folder. The dialog's answer.
    INT_PTR Ask(CFileDialog& dialog, const CString& startFolder);
    // The same in the stored folder.
    INT_PTR Ask(CFileDialog& dialog) { return Ask(dialog, Folder()); }

private:
    CProfile& m_profile;
    CString m_section;
    CString m_entry;
    // The dialog reads the start folder through a pointer while it runs.
    CString m_start;
};
