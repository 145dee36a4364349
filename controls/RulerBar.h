#pragma once
// The two rulers along a document window's canvas view: where the canvas
// lies and how far it reaches at the current zoom, a scale, the extent of the
// current selection as a coloured band, and a line at the mouse position. The
// horizontal ruler is the master: it asks the active view for its data in
// idle time and hands the same data to its vertical partner. In the
// caller-edit mode it carries an OK and an X button that end that mode.

#include "controls/RulerClient.h"
#include "platform/gdi/Gdi.h"
#include "platform/windowing/ControlBar.h"

// What both rulers keep and draw; `m_vertical` exchanges the roles of x and y.
class CRulerBase : public CControlBar {
    DECLARE_DYNAMIC(CRulerBase)
public:
    // Thickness of a ruler across its length, in pixels.
    static constexpr int kThickness = 20;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;

    // Stores the view's data and repaints when any of it changed; the canvas
    // rectangle comes in screen coordinates. Returns whether it changed.
    BOOL SetRulerInfo(const CRect& canvas, double zoom, const CRect& selection, COLORREF colour, int mode);
    // The mouse position in canvas units: a line across the ruler there.
    void SetCursorMark(double x, double y);

    BOOL m_bDragging = FALSE;
    CPoint m_ptDrag;
    CPoint m_ptLastMark;
    CPoint m_ptMark;
    CFont m_font;
    COLORREF m_crSelection = 0;
    CRect m_rcCanvas;
    CRect m_rcSelection;
    double m_dZoom = 1.0;
    CPen m_penCursor;
    int m_nMode = 0;

protected:
    explicit CRulerBase(bool vertical);

    // Along the ruler: x for the horizontal one, y for the vertical one.
    int Along(CPoint p) const { return m_vertical ? p.y : p.x; }
    int Length() const;
    // The strip 2 pixels wide across the ruler around position `at`.
    CRect MarkStrip(int at) const;
    // The view of the frame the ruler sits in, when it answers the rulers.
    CRulerClient* ActiveClient() const;
    // Client position of the canvas origin and the outer and inner band colours.
    void BandColours(COLORREF& outer, COLORREF& inner) const;
    virtual void PaintButtons(CDC&) {}

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnSysColorChange(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // The horizontal ruler's buttons take a press before a drag does.
    virtual BOOL PressButton(CPoint) { return FALSE; }
    virtual void ReleaseButton() {}

    const bool m_vertical;
    int m_lastWidth = 0;
};

class CRulerBarV;

class CRulerBar : public CRulerBase {
    DECLARE_DYNAMIC(CRulerBar)
public:
    CRulerBar();

    // The partner's marks follow this ruler's.
    void SetCursorMark(double x, double y);
    // The OK and X buttons of the caller-edit mode.
    void EnableButtons() { m_bShowButtons = TRUE; }
    // The idle poll of the active view.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    CRulerBarV* m_pPartner = nullptr;
    BOOL m_bShowButtons = FALSE;
    int m_nPressedButton = 0;

protected:
    void PaintButtons(CDC& dc) override;
    BOOL PressButton(CPoint point) override;
    void ReleaseButton() override;

private:
    BOOL ButtonsShown() const { return m_bShowButtons && m_nMode == 2; }
};
