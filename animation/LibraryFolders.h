#pragma once
// The program's library folders inside the data folder "Vistrel5", each with
// the user's copies over the factory's beside the program: a kind's folder,
// a file's path, a section's items, the factory state of a section and the
// removal of one item. Kinds: 0 Textures, 1 Transp, 2 Styles, 3 Objects,
// 4 Swatches, 5 Surface, 6 Bumpmap, 7 Colormap, 8 NPR, 9 FBFcache, 11 Temp.

#include "platform/framework/Collections.h"
#include "platform/framework/String.h"

// The folder name of a library kind ("Textures" for an unknown kind).
CString LibraryFolderName(int kind);
// With `existing` set: the user copy of the file when it exists, else the
// factory copy beside the program, else empty. Without: the user copy's path.
CString LibraryFilePath(int kind, const CString& fileName, bool existing);
// The merged, sorted items of a library section ("Styles\\Texture", ...)
// with one extension: full paths, user copies overriding, hidden factory items left out.
void ListLibraryFiles(const CString& section, const CString& extension, CStringArray& files);
// Back to the factory state of a section (thumbnails "tmb" too); the number of files deleted.
int ReinstallLibraryFactoryItems(const CString& section, const CString& extension);
// The user's copy of a file of a library folder ("Textures", "Styles\\Texture", ...).
CString LibraryUserFilePath(const CString& folder, const CString& fileName);
// Asks as the item's origin says (user copy, factory copy) and removes it
// with its thumbnail; 0 when declined.
int RemoveLibraryItem(const CString& folder, const CString& itemName);
