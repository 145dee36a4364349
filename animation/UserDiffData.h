#pragma once
// CUserDiffData: one category of per-user data. A category exists twice: as a
// read-only factory folder beside the program and as the user's folder under
// the documents folder, where the user's own items, edited copies of factory
// items and deletion markers ("<title>_deleted_.<ext>", one 0 byte) go. The
// store resolves a name to the copy that wins (the user's), copies factory
// items on write, lists a category merged and sorted, hides and restores
// factory items and hands out numbered names. It shows no message and keeps
// no file open; failures give an empty path, 0 or an unchanged list.
//
// Categories such as "Objects\User" become sub-folders. Names are looked up
// ignoring case, as the stored projects expect.

#include "animation/LibraryPaths.h"

// The categories the program keeps; library kinds name theirs by number.
struct LibraryCategory {
    const char16_t* folder;
    int libraryKind; // -1 when no library kind names it
};
extern const LibraryCategory kLibraryCategories[];
extern const int kLibraryCategoryCount;

class CUserDiffData {
public:
    CUserDiffData(const CString& productFolder, const CString& category);
    virtual ~CUserDiffData() = default;

    // Tests point the documents folder elsewhere; empty restores the user's own.
    static void SetDocumentsFolderOverride(const CString& folder);

    CString GetDocumentsFolder();
    CString CreateUserFolder();
    CString GetUserFolder();
    CString GetFactoryFolder() const;
    // User folder joined with the file name of name (existence not asked);
    // empty for a name that is no file name ("", ".", "..").
    CString GetUserFilePath(const CString& name);
    CString GetUserPathOf(const CString& name) { return GetUserFilePath(name); }
    // The user copy, else the factory copy, else empty. A stored full path
    // is looked up by its file name; a relative sub-path is kept. Names with
    // ".." components, and absolute paths outside the two folders, give empty.
    CString FindFile(const CString& name);
    // The user copy, made from the factory copy when missing; empty when
    // neither exists or the copy fails.
    CString GetWritablePath(const CString& name);
    // 0 nowhere, 1 user copy only, 2 factory copy only, 3 both.
    int GetItemOrigin(const CString& name);
    // Deletes the user copy; with hide, also hides the factory item. The origin before.
    int RemoveItem(const CString& name, BOOL hide);
    int MarkFactoryItemDeleted(const CString& name);
    void FindFiles(const CString& folder, const CString& extensions, CStringArray& result, const CString& nameFilter,
                   BOOL fullPath, BOOL contains);
    void ListItems(const CString& extension, CStringArray& result, const CString& nameFilter, BOOL hideDeleted,
                   BOOL fullPath);
    CString MakeNumberedName(const CString& prefix, const CString& extension);
    int ReinstallFactoryItems(const CString& extension, const CString& thumbnailExtension);
    static CString StripTrailingBackslash(const CString& text);

private:
    // The existing file name in folder equal to name ignoring case; empty when none.
    static CString FindNoCase(const CString& folder, const CString& relative);
    static bool DeleteFile(const CString& path);

    CString m_productFolder;
    CString m_category; // with '/' between its levels
    CString m_documentsFolder;
};
