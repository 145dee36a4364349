#pragma once
// "FBF Animation File": how a drawing object plays its frame file (loop,
// reverse, tiling or stretching, alpha blending, speed), with the file's
// own frame count and rate for reference, and a button that asks for the
// file to be copied into the user's frame-file folder.

#include "platform/windowing/Windowing.h"

class CFBFDlg : public CDialogEx {
public:
    enum { IDD = 765 };
    enum : int {
        IDC_FBF_LOOP = 1013,
        IDC_FBF_INTERNAL_ID = 1028,
        IDC_FBF_FRAMES = 1029,
        IDC_FBF_PATH = 1030,
        IDC_FBF_SPEED = 1031,
        IDC_FBF_ORIGINAL_FPS = 1032,
        IDC_FBF_REVERSE = 1014,
        IDC_FBF_STRETCH = 1044,
        IDC_FBF_COPY = 1048,
        IDC_FBF_PREMULTIPLIED = 1055,
        IDC_FBF_NORMAL = 1056,
        IDC_FBF_PATTERN = 1057,
        IDC_FBF_HEAD_BLENDING = 1239,
        IDC_FBF_HEAD_PLAYBACK = 1240,
        IDC_FBF_HEAD_DISPLAY = 1246,
    };

    explicit CFBFDlg(CWnd* parent = nullptr);

    int m_copyRequested = 0;
    CString m_path;
    int m_internalId = 0;
    int m_loop = 0;
    int m_reverse = 0;
    int m_displayMode = 0; // 0 repeating pattern, 1 stretched to the object
    int m_blending = 0;    // 0 pre-multiplied, 1 normal
    float m_speed = 1.0f;
    int m_frames = 0;
    int m_originalFps = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnCopyToMyDocuments();
    DECLARE_MESSAGE_MAP()

private:
    // The path control shows a bare file name as "<My Documents>name".
    CString ShownPath() const;
    bool m_bareName = false;
};
