#pragma once
// "Text Object": the text of a text object with its face, size, bold and
// italic, alignment and the global painterly option, the size the object
// will really show after its scaling, and the character map. Its openers
// fill the members before the modal run and read them after OK; an emptied
// text ends the dialog with Cancel.

#include "controls/ButtonEx.h"
#include "controls/FontCombo.h"
#include "controls/SliderControl.h"
#include "platform/windowing/BitmapButton.h"
#include "platform/windowing/Windowing.h"

class CTextDlg : public CDialog {
public:
    enum : UINT {
        IDD = 155,
        IDC_TEXT = 1028,
        IDC_FONT = 1079,
        IDC_SIZE = 1033,
        IDC_SIZE_SLIDER = 1219,
        IDC_REAL_SIZE = 1030,
        IDC_BOLD_BUTTON = 1147,
        IDC_ITALIC_BUTTON = 1148,
        IDC_LEFT_BUTTON = 1149,
        IDC_CENTER_BUTTON = 1150,
        IDC_RIGHT_BUTTON = 1151,
        IDC_RESET_SCALE = 1048,
        IDC_CHARACTER_MAP = 1065,
        IDC_BOLD = 1034,
        IDC_ITALIC = 1035,
        IDC_ALIGN_LEFT = 1055,
        IDC_ALIGN_CENTER = 1056,
        IDC_ALIGN_RIGHT = 1057,
        IDC_GLOBAL_NPR = 1013,
    };

    explicit CTextDlg(CWnd* parent = nullptr);

    // "%d.%d": the whole part of a size and its first decimal, truncated.
    static CString RealSizeText(double size);

    CEdit m_editText;
    CString m_strText;
    CFontCombo m_comboFont;
    CEdit m_editSize;
    double m_dSize = 0;
    CSliderControl m_sliderSize;
    CString m_strRealSize;
    CButtonEx m_btnBold;
    CButtonEx m_btnItalic;
    CButtonEx m_btnLeft;
    CButtonEx m_btnCenter;
    CButtonEx m_btnRight;
    CButtonEx m_btnResetScale;
    COXBitmapButton m_btnCharMap;
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_nAlign = -1;
    int m_bGlobalNPR = 0;
    CFont m_fontText;
    LOGFONT m_logFont{};
    double m_dScaleX = 0;
    double m_dScaleY = 0;
    int m_bResetScale = 0;
    int m_bEnableGlobalNPR = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSizeUpdate();
    afx_msg LRESULT OnSliderEnd(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLeft();
    afx_msg void OnCenter();
    afx_msg void OnRight();
    afx_msg void OnBold();
    afx_msg void OnItalic();
    afx_msg void OnResetScale();
    afx_msg void OnCharacterMap();
    DECLARE_MESSAGE_MAP()

private:
    void SetAlign(int align);
    void ShowRealSize(double size);
};
