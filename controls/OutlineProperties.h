#pragma once
// "Outline": the outline's kind, colour and width (0 to 100) of a drawing
// object. The opener fills the values from the object and applies them after
// OK.

#include "controls/SliderEx.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"

class CKitColorPicker;

class COutlineProperties : public CDialog {
public:
    enum : UINT {
        IDD = 758,
        IDC_KIND = 1006,
        IDC_COLOR = 1048,
        IDC_WIDTH = 1011,
        IDC_HEAD = 1239,
    };
    // The kinds, in list order.
    enum Kind { NO_OUTLINE = 0, SOLID_OUTLINE, THICK_OUTLINE, SOFT_OUTLINE, BLURED };
    static constexpr int kMaxWidth = 100;

    explicit COutlineProperties(CWnd* parent = nullptr);

    int m_kind = 0;
    COLORREF m_color = 0;
    int m_width = 20;

    CSliderEx m_slider;
    CHeadStatic m_head;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnColorChosen();
    DECLARE_MESSAGE_MAP()

private:
    CKitColorPicker* Picker();
};
