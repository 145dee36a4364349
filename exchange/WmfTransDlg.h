#pragma once
// CWmfTransDlg: the modeless "Metafile Translation" window of a vector
// import: objects read, packages made and their size, and a Cancel button
// that raises a flag the reader looks at between its records.

#include "platform/windowing/Windowing.h"

class CWmfTransDlg : public CDialog {
public:
    enum : UINT {
        IDD = 327,
        IDC_OBJECTS_READ = 1148,
        IDC_PACKAGES = 1149,
        IDC_PACKAGE_SIZE = 1150,
    };

    explicit CWmfTransDlg(CWnd* parent = nullptr);
    ~CWmfTransDlg() override;

    // Creates the window as a child of the parent (or of the main window) and shows it.
    BOOL Create(CWnd* parent);
    // Shows the numbers (a total of 0 leaves the size as it was) and
    // dispatches the waiting messages, so Cancel is served.
    void SetCounts(int objectsRead, int packages, int totalBytes);
    // Cancel only raises the flag; the window stays open.
    void OnCancel() override;

    int m_cancel = 0;
    CString m_objectsRead;
    CString m_packages;
    CString m_totalSize;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()
};
