#pragma once
// The common dialogs: open and save files, pick a colour, pick a folder. Tests
// answer them through hooks instead of a person; on the offscreen platform a
// dialog without a hook is cancelled at once.

#include "platform/framework/Collections.h"
#include "platform/framework/String.h"
#include "platform/windowing/Dialog.h"

#include <functional>
#include <vector>

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;
inline constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCTSTR lpstrFilter;       // "Text\0*.txt\0\0" pairs, as the dialog's filters
    LPTSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // 1-based
    LPTSTR lpstrFile;          // in: initial name; out: the path (or folder and names with multiple selection)
    DWORD nMaxFile;
    LPTSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCTSTR lpstrInitialDir;
    LPCTSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCTSTR lpstrDefExt;
    LPARAM lCustData;
};

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // filter is "Description|patterns|...||" with patterns separated by ';'.
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                         CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
    INT_PTR DoModal() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    OPENFILENAME m_ofn{};
    BOOL m_bOpenFileDialog;

private:
    std::u16string m_filter;
    std::u16string m_defaultExtension;
    char16_t m_fileName[MAX_PATH + 1]{};
    std::vector<CString> m_paths;
};

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours
    DWORD Flags;
    LPARAM lCustData;
};

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLOR m_cc{};
};

// A folder picker: a title, the folder shown first and a root the user stays in.
class CFolderPickerDialog : public CDialog {
    DECLARE_DYNAMIC(CFolderPickerDialog)
public:
    explicit CFolderPickerDialog(LPCTSTR folder = nullptr, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    CString GetPathName() const { return m_path; }
    CString GetFolderPath() const { return m_path; }

    CString m_strTitle;
    CString m_strRoot;

private:
    CString m_initial;
    CString m_path;
};

struct VsFileDialogRequest {
    bool open;
    CString title;
    CString initialFolder;
    CString fileName;
    CString defaultExtension;
    // Description and patterns (";"-separated) of each filter.
    std::vector<std::pair<CString, CString>> filters;
    DWORD filterIndex;
    DWORD flags;
};
struct VsFileDialogAnswer {
    std::vector<CString> paths;  // more than one only with OFN_ALLOWMULTISELECT
    DWORD filterIndex = 0;       // 0 keeps the request's
};
// A filter as the dialog shows it: the description without the patterns it
// already names, the common picture formats in the desktop's words ("JPG
// File" reads "JPEG image"), then the patterns: "JPEG image (*.jpg)".
CString VsFileFilterShownName(const CString& description, const CString& patterns);
// Patterns that take names in either case, for dialogs that match in the
// letters' case: "*.PNG;*.jp*" gives "*.[pP][nN][gG];*.[jJ][pP]*". Classes
// already in a pattern stay as they are.
CString VsCaseFreePatterns(const CString& patterns);

// A hook returns false for Cancel.
typedef std::function<bool(const VsFileDialogRequest&, VsFileDialogAnswer&)> VsFileDialogHook;
VsFileDialogHook VsSetFileDialogHook(VsFileDialogHook hook);

typedef std::function<bool(COLORREF initial, COLORREF& chosen)> VsColorDialogHook;
VsColorDialogHook VsSetColorDialogHook(VsColorDialogHook hook);

struct VsFolderDialogRequest {
    CString title;
    CString initialFolder;
    CString root;
};
typedef std::function<bool(const VsFolderDialogRequest&, CString& folder)> VsFolderDialogHook;
VsFolderDialogHook VsSetFolderDialogHook(VsFolderDialogHook hook);
