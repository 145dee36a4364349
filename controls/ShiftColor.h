#pragma once
// "Shift Color": two colours on colour strips; the opener shifts the fill
// colour of the selected objects by their difference.

#include "controls/ColorSelect.h"
#include "platform/windowing/Windowing.h"

class CShiftColor : public CDialog {
public:
    enum : UINT { IDD = 188, IDC_FROM = 1011, IDC_TO = 1012 };
    explicit CShiftColor(CWnd* parent = nullptr);

    CColorSelect m_selFrom;
    CColorSelect m_selTo;
    COLORREF m_crFrom = 0;
    COLORREF m_crTo = 0;

    // The colour shifted by (to - from) per channel, each kept in 0..255.
    static COLORREF Shifted(COLORREF color, COLORREF from, COLORREF to);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};
