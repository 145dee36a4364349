#pragma once
// "Color Separation": the settings of Reduce Colors, Color Trace and Separate
// to Colors. The opener fills the members, runs it and reads them after OK.

#include "platform/windowing/Windowing.h"

class CNumColorsDlg : public CDialog {
public:
    enum : UINT {
        IDD = 733,
        IDC_NOISE = 1013,
        IDC_DESPECKLE = 1014,
        IDC_NOISE_STRENGTH = 1028,
        IDC_COLORS = 1030,
        IDC_FIDELITY = 1031,
        IDC_CUTOUT = 1055,
        IDC_STACKED = 1056,
        IDC_BLACK_ON_TOP = 1067,
    };

    explicit CNumColorsDlg(CWnd* parent = nullptr);

    UINT m_numColors = 0;
    int m_layerKind = 0;
    int m_noiseFilter = 0;
    int m_noiseStrength = 100;
    int m_despeckle = 0;
    int m_fidelity = 200;
    int m_blackOnTop = 0;
    int m_fidelityDisabled = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
