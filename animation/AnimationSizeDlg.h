#pragma once
// "Animation Frame Size/Rate": the animation frame's size and rate, with
// three built-in web sizes and the user's own presets (kept in
// "usersizes.lib"), a Mega Render factor that presets carry, and a preview
// of the frame's shape at the chosen rate.

#include "animation/AnimSizeWnd.h"
#include "animation/UserSizes.h"
#include "controls/BlackSlider.h"
#include "library/MultipleSelector.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"
#include "raster/ISImageEx.h"

class CAnimationSizeDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 757,
        IDC_GRID = 1007,
        IDC_RATE = 1011,
        IDC_HEIGHT = 1028,
        IDC_EXPORT_HEIGHT = 1029,
        IDC_WIDTH = 1030,
        IDC_EXPORT_WIDTH = 1031,
        IDC_PRESET_NAME = 1033,
        IDC_SAVE = 1048,
        IDC_ADD_PRESET = 1060,
        IDC_REMOVE_PRESET = 1061,
        IDC_PREVIEW = 1066,
        IDC_MULTIPLIER = 1300,
        IDC_HEAD_FRAME = 1302,
        IDC_HEAD_PRESETS = 1303,
        IDC_RATE_LABEL = 1304,
        IDC_EXPORT_LABEL = 1306,
    };
    // The built-in presets' item values; user presets count from 0.
    enum : int { kFirstBuiltIn = 1000 };

    explicit CAnimationSizeDlg(CWnd* parent = nullptr);

    // In and out: 30, 25 or 24 (any other rate shows and returns 30).
    int m_frameRate = 30;
    // In and out: 0 = 1x, 1 = 2x, 2 = 4x.
    int m_megaRender = 0;
    int m_width = 640;
    int m_height = 480;
    CString m_presetName;

    UserSizePresets m_presets;
    CMultipleSelector m_grid;
    CBlackSlider m_rateSlider;
    CAnimSizeWnd m_preview;

    // The built-ins, then the user presets read again from the file; none selected.
    void FillPresets();
    void UpdateMegaRender();
    void Serialize(CArchive& ar) { m_presets.Serialize(ar); }

    // The rate of a slider stop: 30, 25, 24.
    static int RateOfStop(int stop);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnWidthChanged();
    afx_msg void OnHeightChanged();
    afx_msg void OnAddPreset();
    afx_msg void OnSavePreset();
    afx_msg void OnRemovePreset();
    DECLARE_MESSAGE_MAP()

private:
    void ChoosePreset();
    void ShowNameRow(BOOL show);
    int TypedSize(UINT id) const;
    BOOL ReadFields();

    CHeadStatic m_headFrame;
    CHeadStatic m_headPresets;
    CISImageEx m_webImage;
    CISImageEx m_userImage;
};
