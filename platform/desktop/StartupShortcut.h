#pragma once
// The entry that starts the program with the desktop session: a desktop entry
// file "<name>.desktop" in the user's autostart folder, whose command is the
// running program. The functions keep no state.

#include "platform/framework/String.h"

class CStartupShortcut {
public:
    // The user's autostart folder; it may not exist yet.
    CString GetStartupFolder() const;
    bool StartupShortcutExists(const CString& name) const;
    // Creates or replaces the entry (making the folder when needed); false
    // when it could not be written or the name or program path cannot be
    // written into an entry (a '/' in the name, a line break).
    bool CreateStartupShortcut(const CString& name) const;
    // True when the entry existed and was deleted.
    bool RemoveStartupShortcut(const CString& name) const;

    // The entry's text for a program path; empty when the path cannot be
    // written into it.
    static std::string EntryText(const CString& name, const CString& program);

private:
    CString ShortcutPath(const CString& name) const;
};
