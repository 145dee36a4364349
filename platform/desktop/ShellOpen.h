#pragma once
// The shell's "open" verb: a URL or a document goes to the desktop's opener
// (xdg-open), a folder to the file manager the same way, and a program runs
// with its parameters split by the quoting rules stored links were written for.
// Nothing passes through a shell, and the opener only ever receives an
// absolute path or a URL, so no target can be taken for one of its options.

#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <vector>

// Results of the open: above 32 is success, the others are these codes.
inline constexpr int SE_ERR_OOM_RESOURCES = 0;
inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int SE_ERR_BADFORMAT = 11;
inline constexpr int SE_ERR_SHARE = 26;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_DDETIMEOUT = 28;
inline constexpr int SE_ERR_DDEFAIL = 29;
inline constexpr int SE_ERR_DDEBUSY = 30;
inline constexpr int SE_ERR_NOASSOC = 31;
inline constexpr int SE_ERR_DLLNOTFOUND = 32;

inline constexpr ULONG SEE_MASK_DEFAULT = 0;
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x40;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x400;

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCTSTR lpVerb;
    LPCTSTR lpFile;
    LPCTSTR lpParameters;
    LPCTSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp; // the result code, as ShellExecute returns it
    void* lpIDList;
    LPCTSTR lpClass;
    void* hkeyClass;
    DWORD dwHotKey;
    void* hIcon;
    void* hProcess; // always null: started programs are not handed out
};
typedef SHELLEXECUTEINFO* LPSHELLEXECUTEINFO;

class CShellOpen {
public:
    // Opens target ("open" verb). directory: the folder relative paths and a
    // started program begin in (empty: the current folder). parameters go to
    // a program only; a document's opener takes just the document. Returns
    // 42 on success, else one of the SE_ERR codes.
    static int Open(const CString& target, const CString& parameters, const CString& directory);

    // parameters split into arguments by the rules stored links were written for:
    // blanks separate, double quotes group, "" inside quotes and \" give a
    // quote, backslashes count only in front of a quote.
    static std::vector<CString> SplitParameters(const CString& parameters);

    // The message of a result code, as a link control shows it.
    static CString ResultText(int code);

    // Tests put a recording program in place of xdg-open; empty restores it.
    static void SetOpenerForTests(const CString& program);

    static constexpr int kSuccess = 42;
};

// verb: null, empty or "open"; any other verb answers SE_ERR_NOASSOC. The
// owner window and the show command are not used: the opened program places
// its own window.
HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters, LPCTSTR directory,
                       int showCommand);
// The same, reading and filling info; TRUE when the open succeeded.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);
