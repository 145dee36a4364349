#pragma once
// The main window's balloon: a rounded body whose pointer touches a point,
// with an optional icon and a text of several lines. It shows a short delay
// after Show, hides once the mouse leaves the point or a button is pressed,
// and can report a click on it to its owner. It never takes the focus.

#include "platform/windowing/Windowing.h"

#include <memory>

class CXInfoTip : public CWnd {
    DECLARE_DYNAMIC(CXInfoTip)
public:
    CXInfoTip();
    ~CXInfoTip() override;

    // A pop-up owned by owner, not shown yet.
    BOOL Create(CWnd* owner);
    // Shows text with the pointer at point (screen; the cursor when null)
    // after m_nShowDelay milliseconds.
    void Show(const CString& text, const CPoint* point = nullptr);
    void SetIcon(HICON icon);
    void SetShowDelay(int milliseconds) { m_nShowDelay = milliseconds; }
    void SetCheckInterval(int milliseconds) { m_nCheckInterval = milliseconds; }
    // Posted to the owner when the user clicks the balloon; 0 for none.
    void SetClickMessage(UINT message) { m_nClickMessage = message; }
    // The owner passes every message it pre-translates: a button press
    // anywhere hides the balloon.
    void RelayEvent(const MSG* msg);

    // The body's size (without the pointer) for the current text and icon.
    CSize BodySize();

    int m_bLeftOfPoint = TRUE;
    CString m_strClass;
    int m_nShowDelay = 500;
    int m_nCheckInterval = 500;
    CPoint m_ptAnchor;
    CString m_strText;
    UINT_PTR m_nTimerId = 0;
    HICON m_hIcon = nullptr;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    std::unique_ptr<CFont> m_pFont;
    UINT m_nClickMessage = 0;

    // Timer ids.
    static constexpr UINT_PTR kShowTimer = 100;
    static constexpr UINT_PTR kCheckTimer = 101;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The balloon's outline in client coordinates for a body of size.
    void MakeRegion(CRgn& region, CSize body) const;
    void PressAnywhere();

    CWnd* m_pOwner = nullptr;
};
