#pragma once
// XY pads: a two-dimensional position shown on a lit surface. The position
// sets the direction of a light shining on a flat plate or a sphere, and up
// to ten coloured markers may tint the surface. CBlackXYSliderInline paints
// itself into a rectangle of a device context (the parameter panel's colour
// pads); CBlackXYSlider is a child window dragged with the mouse (program
// only).
//
// The engine library compiles BlackXYSliderInline.cpp with TORVANE_BUILD
// (namespace torvane): three quotients become products with single-precision
// reciprocals there, so a channel may differ by one.

#include "platform/framework/PixelMemory.h"
#include "platform/windowing/Windowing.h"

#include <cstdint>
#include <vector>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

// The state and picture both pads share.
class CXYPadSurface {
public:
    static constexpr int kMaxMarkers = 10;

    int m_nMinX = 0, m_nMaxX = 255, m_nMinY = 0, m_nMaxY = 255;
    int m_nX = 128, m_nY = 128;
    double m_dX = 128.0, m_dY = 128.0;
    bool m_bSphere = true;
    bool m_bCrosshair = true;
    bool m_bColorFromPosition = false;
    COLORREF m_crLight = RGB(151, 70, 70);
    COLORREF m_crHighlight = RGB(255, 255, 255);
    COLORREF m_crBase = RGB(16, 17, 20);
    double m_dDiffuse = 0.6;
    double m_dHighlight = 0.7;
    // Device pixels per unit of the picture (2 on a screen of ratio 2).
    int m_nScale = 1;

    void AddMarker(int x, int y, COLORREF colour);
    int MarkerCount() const { return static_cast<int>(m_markerColour.size()); }
    void ClampPosition(int x, int y);
    // Renders the picture for a pad of width x height units.
    void Render(int width, int height);
    // The picture: 0x00RRGGBB words, top row first, (width - 12) x (height - 12) units at m_nScale.
    const uint32_t* Picture() const { return reinterpret_cast<const uint32_t*>(m_picture.Data()); }
    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }
    // Draws the picture with its top-left corner at (x, y) units.
    void DrawPicture(CDC* dc, int x, int y) const;
    // The marker and the crosshair inside the inner rectangle.
    void DrawMarker(CDC* dc, const CRect& inner) const;
    // The light's direction for the present position; Render sets it.
    void UpdateLight();
    // The shaded colour of one surface point, lit from the last UpdateLight.
    COLORREF Shade(double nx, double ny, double nz, COLORREF base) const;

    // The colour of a position: red near (0, 255), green near (127, 0), blue near (255, 255).
    static COLORREF PositionColor(int x, int y);
    // The colour-field pixel for the markers, in 0..255 field coordinates.
    static COLORREF FieldColor(int u, int v, COLORREF base, const std::vector<uint32_t>& colours,
                               const std::vector<uint32_t>& xs, const std::vector<uint32_t>& ys);

protected:
    std::vector<uint32_t> m_markerColour, m_markerX, m_markerY;
    // Both from the pixel allocator, made again only when the size changes.
    VsPixelBuffer m_picture;
    int m_pictureWidth = 0, m_pictureHeight = 0;
    // The colour field: the colour of each 0..255 field place, and the place
    // of each picture column and row.
    std::vector<COLORREF> m_fieldTable;
    std::vector<int> m_fieldColumn, m_fieldRow;
    int m_fieldWidth = 0, m_fieldHeight = 0;
    COLORREF m_fieldBase = 0;
    double m_lx = 0, m_ly = 0, m_lz = 1;
};

class CBlackXYSliderInline : public CXYPadSurface {
public:
    CBlackXYSliderInline() = default;
    virtual ~CBlackXYSliderInline() = default;

    void SetSize(int width, int height);
    void SetPosition(int x, int y);
    void Draw(CDC* dc, int left, int top, int width, int height);

private:
    int m_nWidth = 100 + 12;
    int m_nHeight = 100 + 12;
};

#ifndef TORVANE_BUILD
class CBlackXYSlider : public CWnd {
public:
    CBlackXYSlider();
    ~CBlackXYSlider() override;

    CXYPadSurface m_pad;
    bool m_bNotifySync = false;

    void AddMarker(int x, int y, COLORREF colour) { m_pad.AddMarker(x, y, colour); }
    BOOL CreateOverControl(CWnd* parent, CWnd* placeholder);
    void SetPosition(int x, int y);
    int GetX() const { return m_pad.m_nX; }
    int GetY() const { return m_pad.m_nY; }
    void RenderPad();
    static COLORREF PositionColor(int x, int y) { return CXYPadSurface::PositionColor(x, y); }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void Notify(int code);

    bool m_bDragging = false;
    CPoint m_lastPoint;
    bool m_bEnabled = true;
    CRect m_inner;
};
#endif

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
