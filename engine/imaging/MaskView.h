#pragma once
// The view of the mask editor: the image the mask is painted over, with the
// mask (kept in the image's alpha bytes, 0 unmasked, 255 fully masked) shown
// as a red tint, and an optional overlay layer of brush preview and markers.

#include "engine/imaging/QuickBitmap.h"
#include "platform/windowing/Wnd.h"

namespace torvane {

class CMaskEditor;

class CMaskView : public CWnd {
public:
    // Nothing for a null or empty image. Otherwise the image replaces the
    // source and the display; the painted mask stays when the size does.
    void SetImage(const CQuickBitmap* image);
    // Recomposes the display inside the rectangle of image pixels (rows
    // counted as stored); all four 0: the whole image.
    void Compose(int left, int top, int right, int bottom);

    CQuickBitmap m_source;
    CQuickBitmap m_display;
    CQuickBitmap m_overlay;
    int m_highlight = 0;
    int m_overlayMode = 0;
    int m_overlayOn = 0;
    // The editor the mouse goes to; null: the view only shows.
    CMaskEditor* m_editor = nullptr;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

} // namespace torvane
