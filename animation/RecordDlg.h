#pragma once
// "Screen Recorder": an always-on-top frame with a hole; what lies under the
// hole is recorded. The frame draws its own caption strip and border in the
// state's colours (no window manager decoration), is moved and resized by
// dragging its strip and border, and lets clicks through its hole. Its worker is the capture
// loop; F7 and F8 (or the keys set) start, pause and stop it from any program.

#include "animation/RecordCapture.h"
#include "platform/windowing/WorkerThread.h"
#include "platform/windowing/Windowing.h"

#include <atomic>
#include <functional>
#include <memory>

class CRecordToolBar;

class CRecordDlg : public CDialogEx, public CWorkerThread {
public:
    enum { IDD = 767 };
    enum : int { IDC_REC_PLACEHOLDER = 1313 };
    enum : UINT {
        ID_REC_INCLUDE_CURSOR = 33379,
        ID_REC_START = 33380,
        ID_REC_STOP = 33381,
        ID_REC_SETTINGS = 33384,
    };
    // Scroll code of the worker's notes to the window.
    static constexpr int kNoteCode = 5;

    explicit CRecordDlg(IRecordGrabberServices& grabber = ScreenRecordGrabber());
    ~CRecordDlg() override;

    BOOL Create(CWnd* parent);
    void OnRecorderCommand(UINT commandId);
    void StartPause();
    void Stop();
    // Stop, once the caller's message has been handled (the tool window's
    // button: finishing may delete the recorder and its windows).
    void PostStop();
    void Finish();
    void OnSettings();
    void ToggleIncludeCursor();

    int GetState() const { return m_capture.state.load(); }
    int GetCaptureRate() const { return m_captureRate; }
    int GetIncludeCursor() const { return m_capture.includeCursor.load(); }
    std::vector<CString> GetRecordedFiles() const { return m_capture.Files(); }
    RecordRect GetCaptureRect() const;
    // What the caption strip says.
    const CString& GetStatusText() const { return m_status; }
    CRecordCapture& Capture() { return m_capture; }
    CRecordToolBar* GetToolBar() const { return m_toolBar.get(); }

    int m_projectRate = 30;
    int m_divisor = 2;
    int m_captureLayered = 0;
    int m_startKey = 118;
    int m_stopKey = 119;
    // The keys go to the main window, which hands them to the view that owns
    // this recorder; a recorder made otherwise registers them on itself.
    bool m_keysOnMainWindow = false;
    // Called at the end of finishing; it may delete this recorder.
    std::function<void(CRecordDlg&)> m_finished;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override {}
    void OnCancel() override;
    void Run() override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnWorkerNote(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    HWND KeyWindow() const;
    void WaitForWorker();
    void UpdateCaptureRect();
    void SetHoleRegion();
    void PlaceToolBar();
    void RegisterKeys();
    void ReleaseKeys();
    void SetStatus(const CString& text);
    void Repaint();
    // What a press at the point (client coordinates) drags: HTCAPTION, a
    // border code, or HTNOWHERE while the state refuses that drag.
    int DragHit(CPoint point) const;

    CRecordCapture m_capture;
    bool m_blink = false;
    int m_pauseTick = 0;
    int m_captureRate = 15;
    BOOL m_startRegistered = FALSE;
    BOOL m_stopRegistered = FALSE;
    RecordRect m_insets;
    std::atomic<int> m_rectLeft{0}, m_rectTop{0}, m_rectRight{0}, m_rectBottom{0};
    std::unique_ptr<CRecordToolBar> m_toolBar;
    CString m_status;
    bool m_finishing = false;
    // Dragging the frame where no window manager does it: the hit code of
    // the press (HTCAPTION moves, a border code resizes), HTNOWHERE when none.
    int m_drag = 0;
    POINT m_dragStart{};
    RECT m_dragWindow{};
};

// The class the canvas view holds.
class CScreenRecorderDlg : public CRecordDlg {
public:
    using CRecordDlg::CRecordDlg;
};
