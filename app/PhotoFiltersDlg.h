#pragma once
// "Photo Filters": the tone corrections of the after-capture chain with a
// live preview in the document, and named presets kept in "filters.lib"
// (written only when the dialog closes with OK). The opener copies the
// document's values in, and puts them back itself after Cancel.

#include "app/FilterPreset.h"
#include "controls/SliderEx.h"
#include "platform/windowing/Windowing.h"

#include <vector>

class CVistrelDoc;

class CPhotoFiltersDlg : public CDialog {
public:
    enum : UINT {
        IDD = 139,
        IDC_CONTRAST_ON = 1054,
        IDC_BRIGHTNESS_ON = 1055,
        IDC_GAMMA_ON = 1056,
        IDC_LEVELS_ON = 1057,
        IDC_AUTO_LEVEL = 1058,
        IDC_BOOST_ON = 1059,
        IDC_DESATURATE = 1060,
        IDC_GAMMA = 1030,
        IDC_GAMMA_SLIDER = 1061,
        IDC_PRESETS = 1023,
        IDC_ADD = 1026,
        IDC_DELETE = 1024,
        IDC_CONTRAST = 1011,
        IDC_BRIGHTNESS = 1012,
        IDC_BOOST = 1016,
        IDC_INPUT_DARK = 1017,
        IDC_INPUT_LIGHT = 1018,
    };
    explicit CPhotoFiltersDlg(CWnd* parent = nullptr);

    int m_bContrast = 0;
    int m_bBrightness = 0;
    int m_bBoost = 0;
    int m_bGamma = 0;
    double m_dGamma = 1.0;
    int m_bAutoLevel = 0;
    int m_bDesaturate = 0;
    int m_nPreset = 0;
    int m_bLevels = 0;
    int m_nContrast = 0;
    int m_nBrightness = 0;
    int m_nBoost = 0;
    int m_nInputDark = 0;
    int m_nInputLight = 255;
    CVistrelDoc* m_pDoc = nullptr;
    BOOL m_bPresetsChanged = FALSE;
    // The presets of the list after its first entry.
    std::vector<FilterPreset> m_presets;

    // Gamma from the gamma slider's position and back.
    static double GammaOfPosition(int position);
    static int PositionOfGamma(double gamma);
    // Copies the document's thirteen values in, or the dialog's into the document.
    void TakeFrom(const CVistrelDoc& doc);
    void GiveTo(CVistrelDoc& doc) const;
    // Reads "filters.lib" (load) or writes it; 1 when the file was processed.
    int LoadSavePresets(BOOL load);
    void Preview();
    FilterPreset CurrentValues(const CString& name) const;

    CSliderEx m_sliderContrast;
    CSliderEx m_sliderBrightness;
    CSliderEx m_sliderBoost;
    CSliderEx m_sliderGamma;
    CSliderEx m_sliderInputDark;
    CSliderEx m_sliderInputLight;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnCheck();
    afx_msg void OnGammaCheck();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnPresetChosen();
    afx_msg void OnAdd();
    afx_msg void OnDelete();
    DECLARE_MESSAGE_MAP()

private:
    void SetSliders();
    void FillPresetList();
};
