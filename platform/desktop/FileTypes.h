#pragma once
// The program's file type on the desktop: a desktop entry that opens files
// with the running program and the "*.pnv" project type, written into the
// user's XDG data folder when they are missing, so a file manager offers the
// program for projects and a double click hands the path over.

#include "platform/framework/String.h"

#include <string>

class CFileTypes {
public:
    static constexpr const char* kMimeType = "application/x-pentavo-project";

    // Writes whichever of the two files is missing and, with updateDatabase,
    // has the desktop's type database read a new type (in the background);
    // true when both exist afterwards.
    static bool RegisterWhenMissing(bool updateDatabase = true);

    // Where the two files go under dataFolder.
    static CString DesktopEntryPath(const CString& dataFolder);
    static CString MimePackagePath(const CString& dataFolder);
    // Their texts; the entry's is empty for a program path that cannot be written into it.
    static std::string DesktopEntryText(const CString& program);
    static std::string MimePackageText();
};
