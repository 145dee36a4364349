#pragma once
// "Rotate Object": an angle for the selected objects; the angle buttons write
// their angle into the edit and leave the dialog open.

#include "platform/windowing/Windowing.h"

class CRotateDlg : public CDialog {
public:
    enum : UINT {
        IDD = 187,
        IDC_ANGLE = 1030,
        IDC_ROTATE_BITMAP = 1013,
        // The angle buttons' ids lie in this range.
        IDC_ANGLE_FIRST = 1080,
        IDC_ANGLE_LAST = 1093,
    };
    explicit CRotateDlg(CWnd* parent = nullptr);

    int m_nAngle = 0;
    int m_bRotateBitmapLayer = 0;
    int m_bEnableBitmapLayer = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAngleButton(UINT id);
    DECLARE_MESSAGE_MAP()
};
