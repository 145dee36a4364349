#pragma once
// "Guidelines & Grid": the vertical and horizontal guideline positions, one
// number a line, the grid distance and the lock. OK refuses a grid finer
// than kMinGrid pixels.

#include "platform/windowing/Windowing.h"

class CGuidelineDlg : public CDialog {
public:
    enum : UINT {
        IDD = 254,
        IDC_VERTICAL = 1113,
        IDC_HORIZONTAL = 1112,
        IDC_GRID = 1146,
        IDC_LOCK = 1013,
    };
    static constexpr int kMinGrid = 5;

    explicit CGuidelineDlg(CWnd* parent = nullptr);

    CString m_vertical;
    CString m_horizontal;
    int m_grid = 0;
    int m_lock = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};
