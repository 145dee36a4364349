#pragma once
// "Set Static Canvas Size": the canvas width and height, with presets chosen
// by width. "Set Static" accepts them; "Reset to Dynamic" accepts with
// m_reset set, and the opener makes the canvas dynamic again.

#include "platform/windowing/Windowing.h"

class CForceCanvasSize : public CDialog {
public:
    enum : UINT {
        IDD = 730,
        IDC_WIDTH = 1030,
        IDC_HEIGHT = 1028,
        IDC_PRESETS = 1023,
        IDC_HELP_TEXT = 1270,
        IDC_RESET_DYNAMIC = 1048,
    };
    explicit CForceCanvasSize(CWnd* parent = nullptr);

    int m_width = 0;
    int m_height = 0;
    int m_reset = 0;
    CString m_help;

    // The preset entry whose width is the given one, 0 ("Presets...") for none.
    static int PresetForWidth(int width);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPresetChosen();
    afx_msg void OnResetToDynamic();
    DECLARE_MESSAGE_MAP()
};
