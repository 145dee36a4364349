#pragma once
// CPrintPrvWnd: the page preview of the print size dialogs. It draws the
// printer's page in proportion, the chosen format and the picture where it
// lands, from copies of the dialog's values that the dialog writes before it
// invalidates the window.

#include "exchange/PrintSizeMath.h"
#include "platform/windowing/Windowing.h"

class CDIBSection;

class CPrintPrvWnd : public CWnd {
public:
    enum : UINT { kControlId = 123456 };

    CPrintPrvWnd() = default;
    ~CPrintPrvWnd() override;

    // Made as a visible child over the placeholder's rectangle.
    BOOL CreateOverControl(CWnd* dialog, CWnd* placeholder);
    // Paints the preview into dc over a client area of size (the window's
    // own painting and the tests both come here).
    void Draw(CDC& dc, CSize size) const;

    CWnd* m_pDialog = nullptr;
    PrintSizeChoice m_choice;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    PrinterPage m_page;
    const CDIBSection* m_pImage = nullptr;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};
