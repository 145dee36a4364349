#pragma once
// "Create FBF Animation File": turns the JPEG files of a finished screen
// recording into one frame file. A picture equal to the last stored one
// (within 2 pixels) becomes a reference to it; reference frames can pad the
// file to the project's rate. The recording's own files go after a save.

#include "platform/windowing/Windowing.h"

#include <cstdint>

// Enter and Escape go to the focused control, never close the window: the
// recorder's windows are typed into while other programs run.
BOOL RecordKeepsDialogKeys(const MSG* msg);

class CRecordFinishDlg : public CDialogEx {
public:
    enum { IDD = 771 };
    enum : int {
        IDC_RECFIN_REMOVE_REDUNDANT = 1013,
        IDC_RECFIN_ADD_REFERENCES = 1014,
        IDC_RECFIN_STATUS = 1028,
        IDC_RECFIN_CAPTURE_FPS = 1030,
        IDC_RECFIN_PROJECT_FPS = 1031,
        IDC_RECFIN_FRAMES = 1032,
        IDC_RECFIN_PROGRESS = 1073,
    };

    explicit CRecordFinishDlg(CWnd* parent = nullptr);

    CStringArray m_recordedFiles;
    CString m_outputPath;
    int m_projectRate = 30;
    int m_busy = 0;
    int m_captureRate = 15;
    int m_addReferenceFrames = 1;
    int m_removeRedundant = 1;
    int m_projectRateShown = 0;
    int m_frames = 0;
    // What the last save stored.
    int m_added = 0;
    int m_redundant = 0;
    uint64_t m_bytes = 0;

    // Asks for the target and writes it: 1 when written, else 0.
    int SaveFBF();
    // Writes the frame file to path and deletes the recorded files: 1 when
    // written; 0 (after saying so) when the file cannot be created.
    int WriteFrameFile(const CString& path);
    static CString FormatSize(uint64_t bytes);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    void SetStatus();
    void EnableButtons(BOOL enable);
    void SetProgress(int position, int range);
};
