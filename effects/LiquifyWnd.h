#pragma once
// The liquify editor's window: shows the warped picture of a CLiquifyField
// at its own zoom with scroll bars, paints the field with the brush under
// the left button, zooms in to a rubber band or a click and out by a click.

#include "effects/LiquifyField.h"
#include "platform/windowing/Windowing.h"

class CLiquifyWnd : public CWnd {
    DECLARE_DYNAMIC(CLiquifyWnd)
public:
    static constexpr UINT kChildId = 123456;
    enum Tool { BrushTool = 0, ZoomInTool = 1, ZoomOutTool = 2 };
    // Cursor resources: brush kinds 2 to 5, kind 1, kind 0, zoom in, zoom out.
    enum : UINT {
        IDC_LIQUIFY_BRUSH = 21825,
        IDC_LIQUIFY_PUCKER = 21826,
        IDC_LIQUIFY_BLOAT = 21824,
        IDC_LIQUIFY_ZOOM_IN = 1000,
        IDC_LIQUIFY_ZOOM_OUT = 21809,
    };

    CLiquifyWnd();
    ~CLiquifyWnd() override;

    BOOL CreateEditor(const RECT& rect, CWnd* parent);
    void LoadBitmapSource(const BYTE* pixels, int width, int height, const float* field);
    void LoadShapeSource(const BYTE* pixels, int width, int height, const float* field);

    // 1..250 whatever is given.
    void SetBrushRadius(int radius) { m_field.SetBrushRadius(radius); }
    int GetBrushRadius() const { return m_field.GetBrushRadius(); }
    void SetStrength(double strength) { m_field.SetStrength(strength); }
    double GetStrength() const { return m_field.GetStrength(); }
    // Kinds 0..5 choose the brush; any call returns to the brush tool.
    void SetMode(int kind);
    // The brush kind while the brush is the tool, 100 zoom in, 200 zoom out.
    int GetTool() const;
    // 0 zoom-in tool, 1 zoom-out tool, 2 zoom 1.0.
    void DoZoomCommand(int command);
    void SetZoom(double zoom);
    double GetZoom() const { return m_zoom; }
    // Centres the image point (column, row counted from the top).
    void CenterOn(int column, int row);
    // A band of at least 3 x 3 window pixels fills the window; a smaller one
    // is a click that zooms in by 1.4.
    void ZoomToRect(const CRect& band);
    void UpdateScrollBars();
    void CopyField(float* destination) const { m_field.CopyField(destination); }

    int GetImageWidth() const { return m_field.GetWidth(); }
    int GetImageHeight() const { return m_field.GetHeight(); }
    CPoint GetOffset() const { return CPoint(m_offsetX, m_offsetY); }
    CSize GetClientSize() const { return CSize(m_clientWidth, m_clientHeight); }
    int IsBitmapMode() const { return m_bitmapMode; }
    const CLiquifyField& Field() const { return m_field; }
    // The window rectangle that shows the field rectangle (rows from the bottom).
    CRect ScreenRectOfField(const CRect& field) const;
    // The field point under a window pixel.
    CPoint FieldPointAt(CPoint window) const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void Loaded(int bitmapMode);
    void Stroke(CPoint to);
    void Scroll(int bar, UINT code, UINT pos);
    void DrawBand(const CRect& band);
    void ReadClientSize();

    CLiquifyField m_field;
    CPoint m_lastPoint;
    int m_bitmapMode = 1;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    double m_zoom = 1.0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_tool = BrushTool;
    CPoint m_bandStart;
    CPoint m_bandEnd;
    int m_dragging = 0;
    HCURSOR m_cursors[5] = {};
};
