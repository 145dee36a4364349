#pragma once
// "Animated Texture": the procedural texture an object blends between two
// keyframes. The user picks the engine, shapes the FROM and TO parameters
// with four XY pads each, sees both and a running in-between, randomises or
// varies them, and copies or pastes each side's parameters as its DNA text.

#include "animation/TextureDna.h"
#include "controls/BlackSlider.h"
#include "controls/BlackXYSlider.h"
#include "controls/PreviewWndSimple.h"
#include "objects/TextureFactory.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/Windowing.h"

class CAnimateTextureDlg : public CDialogEx {
public:
    enum : UINT {
        IDD = 752,
        IDC_PREVIEW_FROM = 1000,
        IDC_PREVIEW_TO = 1007,
        IDC_ENGINE = 1011,
        IDC_DNA_FROM = 1012,
        IDC_ACTUAL_LENGTH = 1013,
        IDC_DNA_TO = 1014,
        IDC_FROM_FRAME = 1030,
        IDC_TO_FRAME = 1031,
        IDC_DISTANCE = 1032,
        IDC_VARIATION = 1048,
        IDC_HEAD_FROM = 1239,
        IDC_HEAD_TO = 1240,
        IDC_HEAD_ENGINE = 1241,
        IDC_FIRST_PAD = 1276,  // 1276-1279 FROM, 1280-1283 TO
        IDC_RANDOM_FROM = 1292,
        IDC_RANDOM_TO = 1293,
        IDC_ANIMATE = 1294,
        IDC_STOP = 1295,
        IDC_PREVIEW_ANIMATION = 1296,
    };
    enum : UINT_PTR { kTimer = 0 };
    enum : UINT { kTimerPeriod = 33 };
    enum Side { FROM = 0, TO = 1 };
    // The parameters a new dialog starts with: 30, 9, 0, 243, 0, 0, 243, 0.
    static constexpr TextureParams kInitialParams{{2334, 243, 243}};

    explicit CAnimateTextureDlg(CWnd* parent = nullptr);

    // In and out: the pattern number 0-13 of the texture generator.
    int m_engine = 0;
    // In and out: the FROM and TO parameters.
    TextureParams m_params[2] = {kInitialParams, kInitialParams};
    // Shown, and the preview's length with "Use actual frame length".
    int m_fromFrame = 0;
    int m_toFrame = 30;
    int m_useActualLength = 0;
    int m_distance = 0;

    TextureParams m_between;
    int m_animating = 0;
    int m_frameLength = 30;
    int m_currentFrame = 0;

    CPreviewWndSimple m_previews[3];  // FROM, TO, animation
    CTextureFactory m_factories[3];
    CBlackXYSlider m_pads[8];         // four FROM, four TO
    CBlackSlider m_engineSlider;
    CBlackSlider m_dna[2];

    // One tick of the in-between animation (timer 0).
    void AnimationTick();
    void DrawSide(int side);
    void ReadSideFromPads(int side);
    void PlacePads(int side);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnRandomFrom() { Randomize(FROM); }
    afx_msg void OnRandomTo() { Randomize(TO); }
    afx_msg void OnAnimate();
    afx_msg void OnStop();
    afx_msg void OnVariation();
    afx_msg void OnActualLength();
    DECLARE_MESSAGE_MAP()

private:
    void Randomize(int side);
    void StartAnimation();
    void OnDnaCommand(int side, int stop);
    void MakeSlider(CBlackSlider& slider, UINT id);
    void DrawTexture(int index, const TextureParams& params);

    CHeadStatic m_headFrom;
    CHeadStatic m_headTo;
    CHeadStatic m_headEngine;
};
