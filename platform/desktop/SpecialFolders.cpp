/*
 * Answers the old folder calls with paths from the framework's folder functions.
 * SHGetSpecialFolderPath is a thin layer over SHGetFolderPath, which looks the id up in
 * CSpecialFolders::Path, checks or creates the folder and copies it out. GetTempPath shares only
 * the copying step.
 */
#include "platform/desktop/SpecialFolders.h"

#include "platform/framework/Paths.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies all or nothing: the terminating zero must fit as well, and on failure the buffer is
// untouched.
bool CopyOut(const CString& text, LPTSTR buffer, size_t units)
{
    if (static_cast<size_t>(text.GetLength()) + 1 > units)
        return false;
    std::copy(text.GetString(), text.GetString() + text.GetLength() + 1, buffer);
    return true;
}

} // namespace

CString CSpecialFolders::Path(int csidl)
{
    // Strips the flags first, so 0x801a (create flag and CSIDL_APPDATA) is looked up as 0x1a.
    switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_PERSONAL: return VsUserDocumentsFolder();
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return VsUserDirsFolder("XDG_DESKTOP_DIR", u"Desktop");
    case CSIDL_MYPICTURES: return VsUserDirsFolder("XDG_PICTURES_DIR", u"Pictures");
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: return VsUserDataFolder();
    case CSIDL_STARTUP: return StartupFolder();
    default: return CString();
    }
}

CString CSpecialFolders::StartupFolder()
{
    return VsJoinPath(VsUserConfigFolder(), u"autostart");
}

HRESULT SHGetFolderPath(HWND, int csidl, void*, DWORD, LPTSTR path)
{
    if (!path)
        return E_INVALIDARG;
    // Makes the failures below leave an empty string instead of old contents.
    path[0] = 0;
    const CString folder = CSpecialFolders::Path(csidl);
    if (folder.IsEmpty())
        return E_INVALIDARG;
    if ((csidl & CSIDL_FLAG_CREATE) ? !VsCreateFolders(folder) : !VsFolderExists(folder))
        return E_FAIL;
    return CopyOut(folder, path, MAX_PATH) ? S_OK : E_FAIL;
}

BOOL SHGetSpecialFolderPath(HWND owner, LPTSTR path, int csidl, BOOL create)
{
    return SUCCEEDED(SHGetFolderPath(owner, csidl | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path)) ? TRUE
                                                                                                         : FALSE;
}

DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer)
{
    const CString folder = VsTempFolder();
    const CString path = folder.GetLength() > 0 && folder[folder.GetLength() - 1] == u'/' ? folder : folder + u'/';
    // For "/tmp" the path is "/tmp/": success returns 5, while a buffer of 5 units returns 6. A
    // result above bufferLength therefore means nothing was written, and a null buffer just asks
    // for the size.
    if (!buffer || !CopyOut(path, buffer, bufferLength))
        return static_cast<DWORD>(path.GetLength() + 1);
    return static_cast<DWORD>(path.GetLength());
}
