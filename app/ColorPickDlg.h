#pragma once
// CColorPickDlg: "Color Pick", a small tool window that holds the mouse and
// samples the screen under the pointer as it moves: the old and the new
// colour, the new colour's numbers and a 10 x 10 sample, averaged over 1, 3,
// 5 or 7 pixels square as a click on the sample chooses. A click outside
// the window takes the colour; a right click or Esc leaves it.

#include "platform/gdi/Gdi.h"
#include "platform/windowing/Windowing.h"

#include <vector>

class CColorPickDlg : public CDialog {
public:
    enum : UINT {
        IDD = 227,
        IDC_OLD_COLOR = 1097,
        IDC_NEW_COLOR = 1098,
        IDC_SAMPLE = 1099,
        IDC_EYEDROPPER = 135,
        IDC_PICK_ARROW = 21800,
    };
    static constexpr int kSample = 10;

    explicit CColorPickDlg(CWnd* parent = nullptr);
    ~CColorPickDlg() override;

    COLORREF m_crOld = 0;
    COLORREF m_crNew = 0;
    // 0 one pixel, 1 to 3 the mean of 3 x 3, 5 x 5, 7 x 7.
    int m_nAverage = 3;
    int m_bOverDialog = 0;
    int m_nCaptionHeight = 0;
    CPoint m_ptLast{0, 0};
    // Replaces the caption when not empty.
    CString m_strTitle;
    // The sample: 32-bit B, G, R, A rows top-down, the pointer's pixel at (5, 5).
    BYTE m_sample[kSample * kSample * 4]{};

    // The colour of a 10 x 10 sample for an averaging mode; a mode outside
    // 0..3 counts as 3.
    static COLORREF SampleColor(const BYTE* bgra, int mode);
    // The label of the sample box for a mode.
    static CString ModeLabel(int mode);
    // Samples the screen around the screen point and repaints.
    void SampleAt(CPoint screenPoint);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kCaptureTimer = 1;
    void TakeMouse();
    CRect ItemRect(UINT id) const;
    bool OverDialog(CPoint clientPoint) const;
    void UpdateCursor();
    // Copies area (inside screen) into the sample at to.
    bool ReadScreen(const CRect& area, const CRect& screen, BYTE* to);

    CBitmap m_bmpSample;
    BYTE* m_pSampleBits = nullptr;
    CFont m_font;
    HCURSOR m_cursorDropper = nullptr;
    HCURSOR m_cursorArrow = nullptr;
    // Through the desktop portal: the one picture of the screen samples come from.
    std::vector<BYTE> m_held;
    CRect m_rcHeld{0, 0, 0, 0};
    bool m_refused = false;
};
