#pragma once
// "Fit Object to Path": a copy of one node path bent along another object's
// outline, placed outside, on or inside it, starting at a share of the
// path's length; the copy shows on the canvas while the dialog is open and is
// the result after OK. Place, start and the dialog's position are remembered
// under "TxToPath".

#include "controls/SliderEx.h"
#include "objects/DrawObject.h"
#include "platform/windowing/Windowing.h"

class CProfile;
class IToolWindowServices;

class CTextToPath : public CDialog {
public:
    enum : UINT {
        IDD = 383,
        IDC_START_SLIDER = 1011,
        IDC_OUTSIDE = 1196,
        IDC_CENTERLINE = 1056,
        IDC_INSIDE = 1057,
        IDC_START = 1197,
        IDC_PREVIEW = 1195,
    };
    // The slider counts the start in half percent.
    static constexpr int kSliderMax = 200;

    explicit CTextToPath(CWnd* parent = nullptr);

    CDrawObject* m_pSource = nullptr;
    CDrawObject* m_pPath = nullptr;
    CDrawObject m_objPreview;
    IToolWindowServices* m_pView = nullptr;
    CSliderEx m_slider;
    int m_nPlace = 0;
    double m_dStart = 0;
    // How often the copy was bent (previews that got as far as the path).
    int m_nPreviews = 0;

    // The fitted copy of the source, as the preview shows it.
    void Preview();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnDestroy();
    afx_msg void OnPlace();
    afx_msg void OnStartChange();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void RestorePlace(const CProfile& profile);
};
