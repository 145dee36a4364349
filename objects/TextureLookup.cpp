#include "objects/TextureLookup.h"

#include "app/VistrelApp.h"

const BYTE* LookupTexture(CString& setting, LPCTSTR kind, int libraryKind, CStringList& missing, int& width,
                          int& height)
{
    CVistrelApp* app = GetVistrelApp();
    if (const BYTE* found = app->m_TextureBank.FindTexture(setting, &width, &height, kind)) return found;
    // A drive letter's ":\" after the first character marks a full path, kept whole as the key.
    const int fullPath = setting.Find(_T(":\\")) > 0;
    const CString path = fullPath ? setting : app->GetLibraryFilePath(libraryKind, setting, true);
    if (!path.IsEmpty()) {
        if (const BYTE* loaded = app->m_TextureBank.AddTexture(path, &width, &height, kind, fullPath)) return loaded;
    }
    missing.AddTail(CTextureBank::FileNamePart(path.IsEmpty() ? setting : path));
    setting.Empty();
    return nullptr;
}
