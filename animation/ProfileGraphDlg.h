#pragma once
// "Custom Motion": the easing curve of one keyframe drawn in the curve editor
// (offset mode: linear motion is the flat line at half height), a square
// animated along it, and a library of saved curves as ".profile" files of the
// "Animation" category. OK makes the curve the keyframe's custom profile with
// easing 100; without a keyframe OK does nothing.

#include "animation/ProfilePreview.h"
#include "controls/BlackProfile.h"
#include "controls/PreviewWndSimple.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"
#include "raster/QuickBitmap.h"

class CKeyFR;

class CProfileGraphDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 756,
        IDC_PRESETS = 1025,
        IDC_PRESET_NAME = 1030,
        IDC_SAVE_CURRENT = 1048,
        IDC_DELETE_SELECTED = 1049,
        IDC_LOOP_1S = 1060,
        IDC_LOOP_2S = 1061,
        IDC_LOOP_5S = 1062,
        IDC_LOOP_COLOR = 1063,
        IDC_CURVE = 1064,
        IDC_LOOP_SIZE = 1065,
        IDC_PREVIEW = 1066,
        IDC_HEAD_GRAPH = 1239,
        IDC_HEAD_PREVIEW = 1240,
        IDC_HEAD_LIBRARY = 1246,
        IDC_NAME_LABEL = 1297,
        IDC_SAVE_NAME = 1298,
        IDC_CANCEL_NAME = 1299,
    };
    enum : UINT_PTR { kPreviewTimer = 0 };
    enum : UINT { kPreviewPeriod = 33 };

    explicit CProfileGraphDlg(CWnd* parent = nullptr);

    // The keyframe being edited; set before DoModal, changed only on OK.
    CKeyFR* m_keyframe = nullptr;

    CBlackProfile m_curve;
    CPreviewWndSimple m_preview;
    CQuickBitmap m_background;
    CStringArray m_presetPaths;
    ProfilePreviewState m_state;
    double m_lastFade = 1.0;
    int m_nameRowShown = 0;
    CString m_presetName = u"MyEaseFunc";

    // The ".profile" items of the "Animation" category into the list; none selected.
    void LoadPresetList();
    // One preview tick (timer 0).
    void PreviewTick();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSelectPreset();
    afx_msg void OnSaveCurrent();
    afx_msg void OnSaveName();
    afx_msg void OnCancelName();
    afx_msg void OnDeleteSelected();
    afx_msg void OnLoop1s() { SetLoop(30, kPreviewMotion); }
    afx_msg void OnLoop2s() { SetLoop(60, kPreviewMotion); }
    afx_msg void OnLoop5s() { SetLoop(150, kPreviewMotion); }
    afx_msg void OnLoopColor() { SetLoop(30, kPreviewColor); }
    afx_msg void OnLoopSize() { SetLoop(30, kPreviewSize); }
    DECLARE_MESSAGE_MAP()

private:
    void SetLoop(int length, int mode);
    void ShowNameRow(BOOL show);
    BOOL NameRowVisible() const;
    void DrawPreviewBackground();

    CHeadStatic m_headGraph;
    CHeadStatic m_headPreview;
    CHeadStatic m_headLibrary;
};
