#pragma once
// Path and list helpers of the library store, used on their own by many
// callers. Names may arrive in the stored form with '\' separators: both '\'
// and '/' count as separators here.

#include "platform/framework/Collections.h"
#include "platform/framework/String.h"

// 1 when the path names something that exists; 0 for an empty path.
int FileExists(const CString& path);
// Size in bytes; 0 for an empty path or a failed query.
int64_t GetFileSizeOf(const CString& path);
// The text after the last separator; the whole text when there is none.
CString GetPathFileName(const CString& path);
// The text before the last separator (the whole text when there is none), without a final separator.
CString GetPathFolder(const CString& path);
// The text after the last "."; the whole text when there is none; empty for an empty text.
CString GetPathExtension(const CString& path);
// The text before the last "."; the whole text when there is none.
CString RemoveExtension(const CString& path);
// RemoveExtension, ".", the extension without leading dots; an empty path stays empty.
CString ReplaceExtension(const CString& path, const CString& extension);
// The program folder joined with name.
CString GetProgramFolder(const CString& name);
// The name with each of < > : " / \ | ? * replaced by '_'.
CString MakeValidFileName(const CString& name);
// Removes and returns the first entry whose file name equals name, case ignored; empty when none.
CString TakeItemByName(CStringArray& list, const CString& name);
// Moves that entry to position 0: 1 when found, else 0 and the list unchanged.
int MoveItemToFront(CStringArray& list, const CString& name);
// Leading dots dropped; when exactly three characters remain and the first is
// a digit, the value of the leading digits ("001" 1, "000" 0, "1ab" 1); else -1.
int ParseNumericExtension(const CString& extension);
// Appends the full paths of the matching files of folder (no sub-folders),
// then sorts the whole list by lower-cased file name, stably.
void FindFilesInTree(const CString& folder, const CString& extensions, CStringArray& result, const CString& nameFilter);

// Lower-case copy (the store compares names and extensions so).
CString LowerCopy(const CString& text);
// Stable sort of list by lower-cased file name, by UTF-16 code units.
void SortByFileName(CStringArray& list);
// The extension-list rules shared by the listings: leading '*' then '.' gone;
// "999" is numbered mode; a ';' at position 1 or more splits into lower-cased
// parts. Mask "*" (every file) for those two modes, else the one extension.
struct CExtensionList {
    explicit CExtensionList(CString list, bool allowNumbered);
    bool numbered = false;
    bool listMode = false;
    CString single; // single mode: the extension, compared ignoring case ("*": any)
    CStringArray parts;
    // Whether the folder search's mask lets fileName through.
    bool MaskMatches(const CString& fileName) const;
};
// Names of the files (not folders) of folder in directory order; empty when it cannot be read.
void ListFolderFiles(const CString& folder, CStringArray& names);
