#pragma once
// Pop-up sliders. CSliderControl is a narrow drop button beside a number
// edit (its buddy): a press opens CSliderDlg, a 16 x 104 pixel pop-up whose
// thumb sits under the pointer; dragging writes the value into the buddy as
// the pointer moves, and the release closes the pop-up and sends
// WM_SLIDER_POPUP_END to the button's parent. CSliderEmbDlg is a modal pop-up
// slider 0..100 with an optional picture behind it, ended by the release.

#include "platform/windowing/Windowing.h"

// Sent to the button's parent when its pop-up closes: wParam 0, lParam the button's id.
inline constexpr UINT WM_SLIDER_POPUP_END = 2025;

class CSliderControl : public CButton {
    DECLARE_DYNAMIC(CSliderControl)
public:
    CSliderControl() = default;

    CRect m_rcButton;
    CWnd* m_pBuddy = nullptr;
    double m_dMin = 0.0;
    double m_dMax = 100.0;
    int m_nPercent = 0;
    int m_bInteger = 1;
    int m_nDigits = 6;
    int m_nStep = 1;

    void SetBuddy(CWnd* buddy, double minimum, double maximum, BOOL integer);
    BOOL Create(const RECT& rect, CWnd* parent, UINT nID);
    // The percentage a buddy text stands for, 0..100.
    int PercentOf(const CString& text) const;
    // The buddy text for the percentage.
    CString TextFor(int percent) const;
    // Writes the text for m_nPercent into the buddy.
    void UpdateBuddy();
    // The pop-up while the button is held; null otherwise.
    class CSliderDlg* Popup() const { return m_pPopup; }

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    friend class CSliderDlg;
    void Size();
    class CSliderDlg* m_pPopup = nullptr;
};

class CSliderDlg : public CDialog {
public:
    enum : UINT { IDD = 262 };
    explicit CSliderDlg(CSliderControl* owner);

    CSliderControl* m_pOwner;
    int m_nStartTop = 0;
    int m_bMoved = 0;

    // Makes the pop-up with the thumb's centre at the screen point and takes the pointer.
    BOOL Open(CPoint anchor);

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    DECLARE_MESSAGE_MAP()

private:
    void Finish();
    bool m_finished = false;
};

class CSliderEmbDlg : public CDialog {
public:
    enum : UINT { IDD = 265 };
    explicit CSliderEmbDlg(CWnd* parent = nullptr);
    ~CSliderEmbDlg() override;

    int m_nValue = 50;
    HBITMAP m_hBitmap = nullptr;
    int m_nBitmapWidth = 0;
    int m_nBitmapHeight = 0;
    int m_nMargin = 2;
    CFont m_font;

    void SetBitmap(UINT bitmapId);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
