#pragma once
// "Export Animation": the settings of an animation export, a preview of its
// frames (rendered into the work folder, stepped with a slider or played by a
// player thread at the document's or the export's rate and size), and Export,
// which runs the writer of the chosen format. Rendering and writing run on the
// UI thread and pump the dialog's messages between frames, so Close, reading
// "Stop" meanwhile, can end them.
//
// Sources: ExportAnimationDlg.cpp (template, set-up, handlers, the host of the
// renderings and writers, export dispatch), ExportAnimationPlayer.cpp (the
// player), ExportAnimationInfo.cpp (enabled states, delay, count and info text).

#include "animation/AnimExportServices.h"
#include "animation/AnimExportSettings.h"
#include "animation/AnimExportWriter.h"
#include "animation/AnimFrameRenderer.h"
#include "animation/AnimPreviewHandOver.h"
#include "controls/PreviewWndSimple.h"
#include "platform/uikit/HeadStatic.h"
#include "platform/windowing/ProgressCtrl.h"
#include "platform/windowing/SliderCtrl.h"
#include "platform/windowing/Windowing.h"
#include "platform/windowing/WorkerThread.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

class CISImageEx;
class IAnimationDocumentServices;

class CExportAnimationDlg : public CDialogEx, public CWorkerThread, public IAnimExportServices {
public:
    enum { IDD = 744 };
    enum : int {
        IDC_SHARPEN_SLIDER = 1012,
        IDC_FRAME_SLIDER = 1011,
        IDC_MAKE_LOOPABLE = 1013,
        IDC_SHARPEN = 1014,
        IDC_FORMAT = 1023,
        IDC_METHOD = 1024,
        IDC_FRAME_NUMBER = 1028,
        IDC_EXPORT_FPS = 1029,
        IDC_NUMBER_OF_FRAMES = 1030,
        IDC_PLAYBACK_SPEED = 1031,
        IDC_NEW_WIDTH = 1032,
        IDC_EXPORT_FRAMES = 1033,
        IDC_DELAY = 1034,
        IDC_ALL_SCENES = 1044,
        IDC_CURRENT_SCENE = 1045,
        IDC_PLAY = 1048,
        IDC_FPS_HALF = 1049,
        IDC_SIZE_FULL = 1050,
        IDC_SIZE_HALF = 1051,
        IDC_MEGA_NORMAL = 1055,
        IDC_MEGA_HD = 1056,
        IDC_MEGA_UHD = 1057,
        IDC_FPS_FULL = 1060,
        IDC_PREVIEW_FRAME = 1064,
        IDC_PROGRESS = 1073,
        IDC_HEAD_FPS = 1239,
        IDC_HEAD_SIZE = 1240,
        IDC_HEAD_FORMAT = 1241,
        IDC_HEAD_SHARPENING = 1243,
        IDC_HEAD_PREVIEW = 1244,
        IDC_HEAD_RANGE = 1245,
        IDC_RENDER_PREVIEW = 1271,
        IDC_PREVIEW_EXPORT = 1273,
        IDC_NEW_HEIGHT = 1274,
        IDC_INFO = 1275,
        IDC_DOCUMENT_FPS = 1303,
        IDC_LOOP_FRAMES = 1309,
        IDC_RESIZE = 1310,
        IDC_CROP_WARNING = 1311,
        IDC_CHANGE = 1312,
    };
    // Posted by the player: wParam is the index of the frame it handed over.
    enum : UINT { WM_PLAYER_FRAME = 2049 };
    // The format code a preset Mega-Render opens with: no entry of the list.
    enum { kNoListedFormat = 5 };

    explicit CExportAnimationDlg(CWnd* parent = nullptr);
    ~CExportAnimationDlg() override;

    // Set by the caller before DoModal.
    IAnimationDocumentServices* document = nullptr;
    int cropFlag = 0;
    int framesOfAllScenes = 0;
    CAnimExportSettings settings; // frame size, rates, format code, Mega-Render and the rest
    CAnimExportFrames frames;

    // ---- what the dialog shows ----
    int exportFrameCount = 0;
    int delayMs = 0;
    bool IsBusy() const { return m_busy > 0; }
    // The work folder of the renderings (tests point it elsewhere).
    void SetWorkFolder(const CString& folder) { m_workFolder = folder; }

    void UpdateControls();
    void UpdateDelay();
    void UpdateInfo();
    void ShowFrame(int index);

    // IAnimExportServices
    void SetBusy(bool busy) override;
    void SetProgressRange(int32_t upper) override;
    void SetProgressPos(int32_t position) override;
    void PumpMessages() override;
    bool IsStopRequested() const override { return m_stopRequest; }
    void ClearStopRequest() override { m_stopRequest = false; }
    void SetCaption(const CString& text) override;
    void SetInfoText(const CString& text) override;
    void ShowPreview(const CDIBSection& frame, int checkerCell) override;
    void ShowPreview(const CISImageEx& frame, int checkerCell) override;
    std::function<void(const CDIBSection&)> PreviewOffThread(int checkerCell) override;
    void SetFrameSlider(int count, int position) override;

    // ---- the player ----
    // One frame the player showed: its index and when it was due.
    struct PlayedFrame {
        int index;
        std::chrono::steady_clock::time_point at;
    };
    // The frames of the last play, in order (read once the player has ended).
    std::vector<PlayedFrame> PlayedFrames() const;
    // The preview-export sampling: the rendered frame that the output shows at
    // rendered frame i, each output frame held as long as the export holds it.
    static int SampledFrame(int i, const CAnimExportSettings& settings);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void Run() override;

    afx_msg void OnExport();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnRenderPreview();
    afx_msg void OnPlay();
    afx_msg void OnPreviewExport();
    afx_msg void OnFpsFull();
    afx_msg void OnFpsHalf();
    afx_msg void OnSizeFull();
    afx_msg void OnSizeHalf();
    afx_msg void OnOptionChanged();
    afx_msg void OnMegaRender();
    afx_msg void OnClearPreview();
    afx_msg void OnExportFpsChange();
    afx_msg void OnNewWidthChange();
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg LRESULT OnPlayerFrame(WPARAM index, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // What a play runs on: its own copies, so the dialog may change its lists
    // and settings while it plays.
    struct PlayerJob {
        CStringArray previewJpegs;
        CAnimExportSettings settings;
        bool previewExportMode = false;
    };
    void StartPlayer(bool previewExportMode);
    void StopPlayer();
    // Loads (and in preview-export mode processes) frame i on the player's
    // thread, hands it over and posts its index; the index shown.
    int ShowPlayerFrame(const PlayerJob& job, int i, bool sample);
    void ShowPicture(const CISImageEx& picture);
    CAnimPreviewBox PreviewBox();
    // While busy: puts the waiting progress position, preview and caption on
    // screen, unless now is false and they changed less than a displayed
    // frame ago.
    void ShowPending(bool now);
    void EnableItem(int id, bool enabled);
    int SelectedFormat();

    // Made at opening, once the caller has set the document.
    std::unique_ptr<CAnimFrameRenderer> m_renderer;
    std::unique_ptr<CAnimExportWriter> m_writer;
    CString m_workFolder;
    CPreviewWndSimple m_preview;
    CHeadStatic m_heads[6];
    CSliderCtrl m_frameSlider;
    CSliderCtrl m_sharpenSlider;
    CProgressCtrl m_progress;

    int m_exportRange = 0;
    int m_busy = 0;
    bool m_stopRequest = false;
    bool m_previewExportMode = false;
    int m_playPosition = 0;
    bool m_initialised = false;
    HWND m_playerWindow = nullptr;

    // A rendering's previews, progress and caption, shown at most once per displayed frame.
    std::shared_ptr<CAnimPreviewHandOver> m_framePreview = std::make_shared<CAnimPreviewHandOver>();
    int32_t m_pendingPosition = -1;
    bool m_captionChanged = false;
    std::chrono::steady_clock::time_point m_lastShown;

    // The player's hand-over: the newest frame it made, under the lock.
    std::unique_ptr<PlayerJob> m_job;
    mutable std::mutex m_handOverLock;
    std::unique_ptr<CISImageEx> m_handedOver;
    std::vector<PlayedFrame> m_played;
};
