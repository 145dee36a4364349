#pragma once
// The framework's print dialog and the state of a print run that a view's
// print loop hands to its print operations.

#include "platform/desktop/Printing.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

class CWnd;

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_PAGENUMS = 0x00000002;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr DWORD PD_RETURNDC = 0x00000100;

// The part of a printer's device mode the program reads.
struct DEVMODE {
    TCHAR dmDeviceName[32];
    short dmOrientation;
    short dmCopies;
};

struct PRINTDLG {
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
};

class CPrintDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly, DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES, CWnd* parent = nullptr);
    virtual ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    // The dialog; on IDOK the program's printer settings take the choice.
    virtual INT_PTR DoModal();
    // The program's printer without asking; FALSE when there is no printer.
    BOOL GetDefaults();
    // A context of the chosen printer (kept in m_pd.hDC, deleted with the
    // dialog); null when it cannot be made.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    CString GetDeviceName() const { return m_settings.printer; }
    int GetCopies() const { return m_settings.copies; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }

    PRINTDLG m_pd{};

private:
    BOOL m_setupOnly;
    CWnd* m_parent;
    VsPrinterSettings m_settings;
    DEVMODE m_devMode{};
};

struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = WORD(page); }
    void SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = WORD(page); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const;
    UINT GetToPage() const;

    CPrintDialog* m_pPD;
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;
};
