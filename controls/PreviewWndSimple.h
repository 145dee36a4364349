#pragma once
// The preview window of the effect and animation dialogs: a picture fitted
// into its area, or a region of the source shown 1:1 that the user drags
// around (pan mode), a mask view over a checkerboard, a caption bar, a red
// message bar, a "Processing... Wait..." bar and a 50-cell progress strip.
// Clicks, hover and the end of a pan reach the parent as WM_HSCROLL.
//
// A fitted picture is made at the screen's pixels (its detail shows on a
// screen of two pixels per unit); zoom, regions and pan count in units.

#include "platform/windowing/Windowing.h"
#include "raster/MemDC2.h"
#include "raster/QuickBitmap.h"
#include "raster/QuickBitmap8.h"

#include <memory>

class CPreviewWndSimple : public CWnd {
    DECLARE_DYNAMIC(CPreviewWndSimple)
public:
    enum : UINT { kControlId = 1234567 };
    enum : UINT_PTR { kBlinkTimer = 1 };

    CPreviewWndSimple() = default;
    ~CPreviewWndSimple() override;

    // A visible child exactly over the placeholder; the largest picture is
    // the placeholder's size less one.
    BOOL CreateOverControl(CWnd* parent, CWnd* placeholder);
    void Reset();
    // Forgets the source and makes m_clean a blank picture of the client size.
    void ClearCanvas();
    void SetSource(const CQuickBitmap* picture, BOOL fit);
    void SetScaled(const CQuickBitmap* picture);
    double SetMask(const CQuickBitmap8* mask, BOOL measure);
    void ShowRegion(int x0, int y0, int x1, int y1, double zoom);
    // bits: 32-bit B, G, R, A rows bottom-up with alpha, or top-down R, G, B.
    void SetImage(const BYTE* bits, int width, int height, BOOL alpha32);
    void ShowAsMask(COLORREF colour);
    void SetProgress(int percent);

    CQuickBitmap m_display;
    std::unique_ptr<CQuickBitmap> m_detail;
    CQuickBitmap m_maskView;
    CQuickBitmap m_clean;
    const CQuickBitmap* m_source = nullptr;
    const CQuickBitmap8* m_sourceMask = nullptr;
    double m_region[4] = {0, 1, 0, 1};  // x0, x1, y0, y1 as fractions
    int m_maxW = 0;
    int m_maxH = 0;
    BOOL m_panMode = FALSE;
    CPoint m_origin{0, 0};
    CPoint m_originMax{0, 0};
    CPoint m_dragPoint{0, 0};
    BOOL m_fixedSize = FALSE;
    int m_fixedW = 0;
    int m_fixedH = 0;
    BOOL m_lightBack = FALSE;
    BOOL m_dragging = FALSE;
    BOOL m_hover = FALSE;
    BOOL m_notifyClicks = FALSE;
    double m_zoom = 1.0;
    int m_busy = -1;
    CString m_caption;
    CString m_message;
    CQuickBitmap8 m_mask;
    CPoint m_detailOffset{0, 0};
    BOOL m_blinkPhase = FALSE;
    BOOL m_pulseAll = FALSE;
    int m_progress = -1;
    // Pixels per unit of m_display (a fitted picture has the screen's).
    int m_displayScale = 1;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void Notify(WPARAM code);
    void RebuildMaskView();
    void StopProgress();
    CSize ClientSize() const;
    // The display's size in units.
    CSize DisplayUnits() const;
    BOOL m_trackingLeave = FALSE;
    // The paint's buffer, kept: a rendering shows a new frame many times a second.
    CMemDC2Buffer m_paintBuffer;
};
