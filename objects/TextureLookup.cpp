/*
 * Resolves a stored texture name in two steps, the registry first and a file second.
 * FindOrLoadTexture does the search and stays silent on failure; the LookupTexture overloads build
 * on it and turn a failure into a report. The path it tried comes back through triedPath, which is
 * how the report gets its file name.
 */
#include "objects/TextureLookup.h"

#include "objects/ObjectServices.h"
#include "objects/TextureServices.h"

const BYTE* FindOrLoadTexture(const CString& name, LPCTSTR kind, int libraryKind, const CString& subfolder,
                              int& width, int& height, CString* triedPath)
{
    ITextureServices& source = *GetObjectServices().textures;
    if (triedPath) triedPath->Empty();
    if (const BYTE* found = source.FindTexture(name, &width, &height, kind)) return found;
    // A drive letter's ":\" after the first character marks a full path, kept whole as the key.
    const int fullPath = name.Find(_T(":\\")) > 0;
    const CString path = fullPath ? name : source.FindLibraryFile(libraryKind, subfolder + name);
    // Set before the load, so a file that was located but gave no picture is still reported by its
    // own path.
    if (triedPath) *triedPath = path;
    if (path.IsEmpty()) return nullptr;
    return source.AddTexture(path, &width, &height, kind, fullPath);
}

const BYTE* LookupTexture(CString& setting, LPCTSTR kind, int libraryKind, const CString& subfolder,
                          CStringList& missing, int& width, int& height)
{
    CString path;
    if (const BYTE* pixels = FindOrLoadTexture(setting, kind, libraryKind, subfolder, width, height, &path))
        return pixels;
    // An empty path means the library search found nothing, so the stored name is reported
    // instead.
    missing.AddTail(TextureFileNamePart(path.IsEmpty() ? setting : path));
    setting.Empty();
    return nullptr;
}

const BYTE* LookupTexture(CString& setting, LPCTSTR kind, int libraryKind, CStringList& missing, int& width,
                          int& height)
{
    return LookupTexture(setting, kind, libraryKind, CString(), missing, width, height);
}
