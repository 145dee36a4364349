#pragma once
// CWinApp: the application object. One global object derived from it is the
// program; AfxWinMain runs it: InitInstance, the message loop (Run) with idle
// processing (OnIdle) until the main window goes, then ExitInstance. Settings
// go to the framework's profile (an INI file in place of the registry).

#include "platform/framework/Profile.h"
#include "platform/framework/String.h"
#include "platform/windowing/WinThread.h"

#include <memory>
#include <vector>

class CCmdUI;
class CException;
class CDocTemplate;
class CDocument;
class CRecentFileList;
struct __POSITION;
typedef __POSITION* POSITION;

// What the command line asks of the application at start.
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    // Takes one argument: the first that is not a flag names a file to open.
    virtual void ParseParam(LPCTSTR param, BOOL flag, BOOL last);
    virtual ~CCommandLineInfo() = default;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    // The application's name: the caption of its message boxes.
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = 1;
    // The command line after the program's name.
    CString m_lpCmdLine;
    std::vector<CString> m_arguments;

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;
    // An exception escaped a message handler: decides what the user is told
    // and what the message returns (the caller releases the exception). The
    // framework's handling: WM_CREATE fails the creation (-1), WM_PAINT takes
    // the window as painted, any other message shows the exception's text.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* msg);

    // The registry key names the profile section tree; kept for the settings' names.
    void SetRegistryKey(LPCTSTR key);
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** data, UINT* bytes);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, LPBYTE data, UINT bytes);
    // The profile the calls above use: the program's own unless set.
    CProfile& GetProfile();
    void SetProfile(CProfile* profile);

    HCURSOR LoadCursor(UINT resourceId) const;
    // 1 shows the wait cursor, -1 takes one away, 0 shows it again after a box hid it.
    virtual void DoWaitCursor(int code);

    // Documents --------------------------------------------------------------------
    // The application owns the templates it is given.
    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& position) const;
    // Opens the file with the template that fits it best; a document already
    // open is activated instead. Null on failure (the user has been told).
    virtual CDocument* OpenDocumentFile(LPCTSTR path);
    virtual void AddToRecentFileList(LPCTSTR path);
    // The recent-file list of maxMru entries, read from the profile.
    void LoadStdProfileSettings(UINT maxMru = 4);
    void SaveStdProfileSettings();
    BOOL SaveAllModified();
    // Closes every document without asking.
    void CloseAllDocuments(BOOL endSession);
    int GetOpenDocumentCount() const;
    // The file dialog for a document's file; FALSE for Cancel.
    virtual BOOL DoPromptFileName(CString& fileName, LPCTSTR title, DWORD flags, BOOL openFileDialog,
                                  CDocTemplate* docTemplate);
    // Carries out the start-up request: File New or opening the file; FALSE on failure.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    CRecentFileList* m_pRecentFileList = nullptr;

    afx_msg void OnFileNew();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    afx_msg void OnAppExit();
    // ID_FILE_PRINT_SETUP: the page setup of the program's printer.
    afx_msg void OnFilePrintSetup();

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_recentFiles;

    CString m_appName;
    CProfile* m_profile = nullptr;
    int m_waitCount = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The framework's handling of a handler's exception (see ProcessWndProcException).
LRESULT VsDefaultWndProcException(CException* e, const MSG* msg);
// Runs the application object: makes the toolkit, keeps the command line,
// InitInstance, then Run (or ExitInstance when InitInstance fails).
int AfxWinMain(int argc, char** argv);
