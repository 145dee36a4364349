#pragma once
// The user's special folders by their old numeric ids, answered from the XDG
// base and user-dirs folders: documents, desktop and pictures from
// user-dirs.dirs, application data from $XDG_DATA_HOME, the start-up folder
// from $XDG_CONFIG_HOME/autostart, the temporary folder from $TMPDIR.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
inline constexpr int CSIDL_STARTUP = 0x0007;
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
inline constexpr int CSIDL_APPDATA = 0x001a;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
inline constexpr int CSIDL_MYPICTURES = 0x0027;
inline constexpr int CSIDL_FLAG_CREATE = 0x8000;
inline constexpr int CSIDL_FLAG_MASK = 0xff00;

class CSpecialFolders {
public:
    // The folder of a CSIDL id (flags stripped), without a trailing '/';
    // empty for an id this system has no folder for.
    static CString Path(int csidl);
    // The per-user start-up folder: programs whose entry lies there start
    // with the desktop session.
    static CString StartupFolder();
};

// path: MAX_PATH units. CSIDL_FLAG_CREATE makes the folder when it is missing.
// S_OK, E_INVALIDARG for an unknown id or a null buffer, E_FAIL when the
// folder does not exist (and could not be made) or its path does not fit.
HRESULT SHGetFolderPath(HWND owner, int csidl, void* token, DWORD flags, LPTSTR path);
BOOL SHGetSpecialFolderPath(HWND owner, LPTSTR path, int csidl, BOOL create);
// The temporary folder with its trailing '/'; the length written, or the size
// needed (with the terminating zero) when buffer is too small.
DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer);
