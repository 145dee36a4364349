#pragma once
// "Color Correction": three sliders that adjust an image either as three
// per-channel gamma factors (RGB) or as hue, saturation and lightness shifts
// (HSL, optionally colourising), previewed live on the caller's pixels.
//
// The result is one triple that also carries the mode:
//   RGB                three gammas 0.1..3.0 (1.0 unchanged);
//   HSL                hue -180..180, saturation and lightness -100..100, each + 1200;
//   HSL with colourise the same, each + 2400.
// Callers set the public fields, run DoModal and read m_value1..3 after IDOK.
// The export dialog opens it RGB-only on its preview; the canvas view opens
// it on an object's rendered pixels with the caption "Object Color Correction".

#include "controls/SliderEx.h"
#include "platform/windowing/Windowing.h"
#include "raster/LUTfunc.h"

class CExportColorDlg : public CDialog {
public:
    enum : UINT {
        IDD = 267,
        IDC_FIRST = 1011,
        IDC_SECOND = 1012,
        IDC_THIRD = 1016,
        IDC_FIRST_LABEL = 1182,
        IDC_SECOND_LABEL = 1183,
        IDC_THIRD_LABEL = 1184,
        IDC_FIRST_VALUE = 1030,
        IDC_SECOND_VALUE = 1028,
        IDC_THIRD_VALUE = 1031,
        IDC_RGB = 1055,
        IDC_HSL = 1057,
        IDC_COLORIZE = 1181,
        IDC_RESET = 1142,
        IDC_REMOVE = 1141,
    };
    static constexpr double kHslOffset = 1200.0;

    explicit CExportColorDlg(CWnd* parent = nullptr);

    // ---- set by the caller ----
    double m_value1 = 1.0, m_value2 = 1.0, m_value3 = 1.0;  // the encoded triple, in and out
    int m_rgbOnly = 0;
    CString m_caption;                // replaces the dialog's caption when not empty
    BYTE* m_pixels = nullptr;         // 32-bit pixels the caller shows, changed by previews
    const BYTE* m_saved = nullptr;    // the starting pixels, same size
    int m_width = 0, m_height = 0;
    CWnd* m_previewWindow = nullptr;  // repainted after each preview

    // ---- its own ----
    int m_mode = 0;  // 0 RGB, 1 HSL
    int m_colorize = 0;
    int m_removed = 0;
    CLUTfunc m_lut;
    CSliderEx m_first, m_second, m_third;

    // Slider positions (0..200) and values of the mode.
    static double RgbValueOf(int position);
    static int RgbPositionOf(double value);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnRgb();
    afx_msg void OnHsl();
    afx_msg void OnColorize();
    afx_msg void OnReset();
    afx_msg void OnRemove();
    DECLARE_MESSAGE_MAP()

private:
    CSliderEx* Slider(int index);
    void ApplyModeLooks();
    void ValuesToSliders();
    void SlidersToValues();
    void Preview();
    void ModeChosen(int mode);
};

// The dialog as the canvas view runs it on an object: values (the object's
// triple) in and, on IDOK, out; preview (width x height x 4 bytes, shown by
// view) changed in place by the live preview, original its untouched copy.
// Answers the dialog's end.
int RunObjectColorCorrection(const CString& caption, double values[3], BYTE* preview, const BYTE* original, int width,
                             int height, CWnd* view);
