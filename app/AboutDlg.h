#pragma once
// The About box: the program's picture with the version in a strip below it
// and a link to the program's help document. A click anywhere closes it.

#include "controls/HyperLink.h"
#include "platform/windowing/Windowing.h"

class CAboutDlg : public CDialog {
public:
    enum : UINT {
        IDD = 100,
        IDB_ABOUT = 104,
        IDC_HELP_LINK = 1108,
    };
    // The strip under the picture that carries the version.
    static constexpr int kVersionStrip = 15;

    explicit CAboutDlg(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_bitmap;
    // The picture at twice the size, on a screen of two pixels per point.
    CBitmap m_sharp;
    CHyperLink m_wndLink;
};
