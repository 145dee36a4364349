#pragma once
// "Increase Curves": how many times each Bezier curve of a node path is
// divided, and the factor by which that multiplies the curves, shown as the
// number is typed. OK refuses more than kMaxTimes.

#include "platform/windowing/Windowing.h"

class CIncreasePolynomeDlg : public CDialog {
public:
    enum : UINT {
        IDD = 385,
        IDC_TIMES = 1030,
        IDC_FACTOR = 1028,
    };
    static constexpr UINT kMaxTimes = 8;

    explicit CIncreasePolynomeDlg(CWnd* parent = nullptr);

    UINT m_times = 1;
    double m_factor = 1.5;

    // The factor shown for n divisions: n squared, a factor of 1 shown as 1.5.
    static double FactorFor(int times);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnTimesChanged();
    DECLARE_MESSAGE_MAP()
};
