#pragma once
// A hue-saturation-value colour chooser: a hue ring with a saturation/value
// square inside it, the colour before the drag and the live colour as two
// swatches, and the colour written as decimal RGB and hexadecimal. The end
// of every drag reaches the parent as WM_VSCROLL with TB_ENDTRACK.

#include "platform/windowing/Windowing.h"
#include "raster/QuickBitmap.h"

class CColorWheelCtrl : public CWnd {
    DECLARE_DYNAMIC(CColorWheelCtrl)
public:
    enum : UINT { kChildId = 123456 };
    enum Drag { DRAG_NONE = 0, DRAG_SQUARE = 1, DRAG_RING = 2 };

    CColorWheelCtrl() = default;
    ~CColorWheelCtrl() override;

    // Over the parent's whole client area, shown.
    BOOL CreateOverParent(CWnd* parent);
    void SetColor(COLORREF colour);
    // The live colour, which also becomes the committed one.
    COLORREF GetColor();

    // The conversions the wheel uses (hue in degrees, saturation and value 0..255).
    static COLORREF HsvToColor(int hue, int saturation, int value);
    static void ColorToHsv(COLORREF colour, int& hue, int& saturation, int& value);

    // Builds the ring (and what depends on it) for the client size when it
    // has none of that size or of that many pixels per unit.
    void EnsureRing(int scale);
    void BuildSquare();
    void MoveMarkers();
    CRect SquareRect() const;

    int m_hue = 0;
    int m_saturation = 255;
    int m_value = 255;
    COLORREF m_committed = RGB(255, 0, 0);
    COLORREF m_back = RGB(240, 240, 240);
    CQuickBitmap m_ring;    // at device pixels: m × scale on a side
    CQuickBitmap m_square;  // at device pixels
    int m_ringSize = 0;     // m, in client pixels
    int m_scale = 0;        // pixels per unit the pictures were made for
    int m_outer = 0;
    int m_inner = 0;
    int m_markerRadius = 0;
    int m_squareSide = 0;
    CPoint m_hueMarker{0, 0};
    CPoint m_squareMarker{0, 0};
    CRect m_previousSwatch{0, 0, 0, 0};
    CRect m_liveSwatch{0, 0, 0, 0};
    CRect m_textArea{0, 0, 0, 0};
    int m_drag = DRAG_NONE;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CPoint Centre() const;
    void ApplyPoint(CPoint point);
};
