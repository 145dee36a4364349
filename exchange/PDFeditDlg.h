#pragma once
// CPDFeditDlg: "PDF Pages", the application's list of PDF pages: a page is
// previewed when chosen (the first as the dialog opens), deleted with its
// file, or moved up or down, which is its place in the PDF.

#include "controls/ImageStatic.h"
#include "platform/windowing/Windowing.h"

class CPDFeditDlg : public CDialog {
public:
    enum : UINT {
        IDD = 714,
        IDC_PAGES = 1025,
        IDC_PREVIEW = 1064,
        IDC_DELETE_PAGE = 1048,
        IDC_MOVE_UP = 1033,
        IDC_MOVE_DOWN = 1034,
    };

    explicit CPDFeditDlg(CWnd* parent = nullptr);

    // The list's text of a page path: the name after its last separator when
    // that stands at index 2 or later, else the whole path.
    static CString DisplayName(const CString& path);

    CImageStatic m_preview;
    CListBox m_list;
    int m_nSelected = -1;
    CString m_strSelectedPath;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    void FillList();
    void MovePage(int step);

    afx_msg void OnSelectionChanged();
    afx_msg void OnDeletePage();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    DECLARE_MESSAGE_MAP()
};
