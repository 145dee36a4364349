#pragma once
// "Blueprint Position": moves the document's blueprint live through the
// view. The opener fills the two offsets from the document and gives the
// view; after Cancel it puts the old offset back itself.

#include "controls/SliderControl.h"
#include "platform/windowing/Windowing.h"

class CVistrelView;

class CBluePrintDlg : public CDialog {
public:
    enum : UINT {
        IDD = 232,
        IDC_LEFT = 1041,
        IDC_TOP = 1042,
        IDC_LEFT_SLIDER = 1219,
        IDC_TOP_SLIDER = 1220,
        IDC_MOVE_LEFT = 1101,
        IDC_MOVE_RIGHT = 1049,
        IDC_MOVE_UP = 1051,
        IDC_MOVE_DOWN = 1050,
        IDC_CENTER = 1052,
    };
    // How far the slider buttons reach each way from the opening offset.
    static constexpr int kSliderReach = 100;

    explicit CBluePrintDlg(CWnd* parent = nullptr);

    int m_nLeft = 0;
    int m_nTop = 0;
    CVistrelView* m_pView = nullptr;

    CSliderControl m_leftSlider;
    CSliderControl m_topSlider;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnMoveLeft();
    afx_msg void OnMoveRight();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnCenter();
    afx_msg void OnOffsetTyped();
    DECLARE_MESSAGE_MAP()

private:
    // Reads both edits (a leading decimal number; anything else counts 0).
    void ReadOffsets();
    void Move(int dx, int dy);
    void WriteOffsets();
    bool m_bWriting = false;
};
