#pragma once
// Paths as the rest of the system sees them: CString (UTF-16) in, CString out,
// UTF-8 towards the operating system. Folders come without a trailing '/'.

#include "platform/framework/String.h"

// Folder of the running executable, where the factory data lies.
CString VsProgramFolder();
// Tests point the program folder elsewhere; an empty folder restores the real one.
void VsSetProgramFolder(const CString& folder);

// Turns a Windows-style stored path ("C:\Data\a.png", "\\server\x\a.png",
// "Textures\a.png", "a.png") into one for this system. A path that exists as
// written (with '/' for '\') is taken as it is. A bare name is looked up in
// folderForBareNames, ignoring case. Anything else comes back with '/'
// separators, a drive letter or server prefix becoming the root.
CString VsLocalPathFromStored(const CString& stored, const CString& folderForBareNames);
// Full path of the entry of folder whose name equals name ignoring case (an
// exact match first); empty when there is none.
CString VsFindFileNoCase(const CString& folder, const CString& name);

// A folder of the user-dirs list, name being its variable (XDG_PICTURES_DIR):
// the environment's value, else the entry of user-dirs.dirs, else ~/fallback.
CString VsUserDirsFolder(const char* name, const CString& fallback);
// $XDG_DOCUMENTS_DIR, else the documents folder of user-dirs.dirs, else ~/Documents.
CString VsUserDocumentsFolder();
// $XDG_DATA_HOME, else ~/.local/share.
CString VsUserDataFolder();
// $XDG_CONFIG_HOME, else ~/.config.
CString VsUserConfigFolder();
// $TMPDIR, else /tmp.
CString VsTempFolder();

// True for an existing entry that is not a folder.
bool VsFileExists(const CString& path);
bool VsFolderExists(const CString& path);
// Creates path and any missing parents; true when the folder exists afterwards.
bool VsCreateFolders(const CString& path);
// a and b with exactly one '/' between them.
CString VsJoinPath(const CString& a, const CString& b);

// The last folder separator of path: '/' or the '\' of a path stored on
// another system; -1 when there is none.
int VsLastSeparator(const CString& path);
// What follows the last separator: the whole path when there is none.
CString VsNameOf(const CString& path);
// What precedes the last separator: "/" for an entry of the root, empty when
// the path has no folder.
CString VsFolderOf(const CString& path);
