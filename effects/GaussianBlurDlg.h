#pragma once
// "Gaussian Blur" / "Gaussian Sharpen (Unsharp Mask)": blurs, or sharpens by
// unsharp masking, the current bitmap object's pixels from an untouched copy
// with three sliders; the canvas shows each released change. The opener keeps
// the copy and puts it back when the dialog does not end with OK.

#include "controls/SliderEx.h"
#include "platform/windowing/Windowing.h"

class IEffectDialogServices;

class CGaussianBlurDlg : public CDialog {
public:
    enum : UINT { IDD = 271, IDC_RADIUS = 1011, IDC_AMOUNT = 1012, IDC_THRESHOLD = 1016 };
    enum { MODE_BLUR = 0, MODE_UNSHARP = 1 };

    explicit CGaussianBlurDlg(CWnd* parent = nullptr);

    CSliderEx m_thresholdSlider;
    CSliderEx m_amountSlider;
    CSliderEx m_radiusSlider;
    double m_amount = 1.0;
    double m_radius = 1.0;
    int m_threshold = 0;
    BYTE* m_pDest = nullptr;
    const BYTE* m_pSource = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_mode = MODE_BLUR;
    IEffectDialogServices* m_pView = nullptr;

    // The filter behind every preview: destination = source blurred (blur
    // mode: channels at or above the threshold mixed by amount) or sharpened
    // (unsharp: differences below the threshold left alone); alpha kept.
    static void ApplyFilter(int mode, const BYTE* source, BYTE* dest, int width, int height, double radius,
                            double amount, int threshold);

    // The profile section of a mode: "GausBl" or "GausSh".
    static const char16_t* Section(int mode);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void Preview();
};
