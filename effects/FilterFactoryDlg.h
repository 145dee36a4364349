#pragma once
// "Bitmap Color Tweak": one of the Tweak filters with its parameters on up to
// eight sliders over a scaled preview; "Apply" runs it on the bitmap object's
// pixels in place. Only the preview copies change before "Apply".

#include "controls/SliderEx.h"
#include "effects/FilterFactory.h"
#include "platform/windowing/Windowing.h"
#include "raster/DIBSection.h"

class CDrawObject;

class CFilterFactoryDlg : public CDialog {
public:
    enum : UINT { IDD = 311, IDC_FILTER = 1023, IDC_PREVIEW = 1302, IDC_RANDOM = 1022 };
    static constexpr int kSliders = 8;
    static const UINT kSliderIds[kSliders];
    static const UINT kLabelIds[kSliders];

    explicit CFilterFactoryDlg(CWnd* parent = nullptr);

    // Preview size of a source in a frame: the source itself when the frame is
    // larger in both directions, else scaled down to fit.
    static CSize PreviewSize(int frameWidth, int frameHeight, int sourceWidth, int sourceHeight);
    // A slider position for a draw 0 .. 32767 of the random generator.
    static int RandomPosition(int draw);

    BYTE* m_pSource = nullptr;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
    CDIBSection m_preview;
    CDIBSection m_pristine;
    CFilterFactory m_factory;
    CSliderEx m_sliders[kSliders];
    CStatic m_frame;
    CComboBox m_list;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnSelectFilter();
    afx_msg void OnRandom();
    DECLARE_MESSAGE_MAP()

private:
    void TakeSliders();
    void Recompute();
    void FitHeight();
};

// The dialog on a drawing object's bitmap: without bitmap pixels nothing
// opens; after "Apply" the object is rendered again. The dialog's end, 0 when
// it did not open.
int RunFilterFactoryDialog(CDrawObject* object);
