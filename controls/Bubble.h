#pragma once
// A plain tooltip-like pop-up of one or two centred lines in the desktop's
// tooltip colours, shown under the cursor at once or after 500 ms, and
// hidden after about two seconds or once the mouse moves more than 5 pixels.
// The canvas view shows hints with it, the fly-out bars their buttons' names.

#include "platform/windowing/Windowing.h"

class CBubble : public CWnd {
    DECLARE_DYNAMIC(CBubble)
public:
    CBubble() = default;
    ~CBubble() override;

    // A bordered pop-up owned by parent; FALSE when it cannot be made.
    virtual BOOL Create(CWnd* parent);
    // Height of one line of the shared font, with room around it.
    virtual int GetLineHeight();
    virtual void Hide();
    virtual BOOL IsCreated() { return m_bCreated; }
    // The point size of the shared font; used only before it is first made.
    virtual void SetFontSize(int points) { m_nFontSize = points; }
    // Shows text with its top-left corner at point (screen), kept on the
    // desktop; a negative x centres the bubble on -x. A text pointer below
    // 65536 is a string id.
    virtual void Show(CPoint point, LPCTSTR text);
    // At once, 20 pixels below the cursor, unless a show is already pending.
    void ShowNow(LPCTSTR text);
    // After 500 ms if the mouse stays; the text shown last time is not shown again.
    void ShowDelayed(LPCTSTR text);
    BOOL DestroyWindow() override;

    int m_bShown = FALSE;
    int m_bCreated = FALSE;
    int m_bArmed = FALSE;
    int m_nFontSize = -8;
    int m_nFullHeight = 0;
    int m_nWidth = 0;
    int m_nCurHeight = 0;
    int m_nWatchTicks = 0;
    CString m_strText;
    CPoint m_ptShow;
    CPoint m_ptStart;
    // Unrolls the window downwards when it shows. Off: the hint is there at
    // once, and nothing in the program turns the animation on.
    int m_bAnimate = FALSE;

    static constexpr UINT_PTR kUnrollTimer = 1;
    static constexpr UINT_PTR kDelayTimer = 2;
    static constexpr UINT_PTR kWatchTimer = 3;

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    // Sets the window's text and sizes the window to it.
    void SetBubbleText(const CString& text);
    // The text's lines: one, or the two around the first line break.
    static int SplitLines(const CString& text, CString& first, CString& second);
    static bool MovedFrom(CPoint from);
    void StopWatching();
    void CreateSharedFont();
};
