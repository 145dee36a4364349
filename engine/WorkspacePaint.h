#pragma once
// What every drawing of the graph workspace shares: the truncation of
// workspace lengths to pixels, the text face (the system's menu font at a
// height that follows the zoom), and a painter that selects pens, brushes and
// fonts into a device context for one call and selects the old ones back
// before deleting its own.

#include "platform/framework/String.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"

namespace torvane {

// A length in workspace units at zoom z, truncated toward zero as pixels are.
inline int ZoomPx(float length, float z) { return static_cast<int>(length * z); }
// A workspace coordinate plus the origin, at zoom z.
inline int ViewPx(int coordinate, int origin, float z) { return static_cast<int>((coordinate + origin) * z); }

namespace paint {
constexpr int kSystemWeight = -1;
constexpr int kNormal = 400;
constexpr int kBold = 700;
} // namespace paint

class WorkspacePainter {
public:
    explicit WorkspacePainter(CDC* dc);
    ~WorkspacePainter();
    WorkspacePainter(const WorkspacePainter&) = delete;
    WorkspacePainter& operator=(const WorkspacePainter&) = delete;

    CDC* Dc() const { return m_dc; }
    // A width of 0 draws one pixel.
    void Pen(int style, int width, COLORREF colour);
    void NoPen();
    void Brush(COLORREF colour);
    void NoBrush();
    // The menu font's face at the given height (negative: character height);
    // weight kSystemWeight keeps the system's.
    void Font(int height, int weight);
    void TextColour(COLORREF colour);

    void RoundRect(const RECT& r, int corner) { m_dc->RoundRect(r.left, r.top, r.right, r.bottom, corner, corner); }
    void Line(int x1, int y1, int x2, int y2);
    int Text(const CString& text, RECT r, UINT format);
    // Width of the text on one line in the current font.
    int MeasureWidth(const CString& text);

private:
    void ReleasePen();
    void ReleaseBrush();
    void ReleaseFont();

    CDC* m_dc;
    CPen m_pen;
    CBrush m_brush;
    CFont m_font;
    HGDIOBJ m_oldStockFont = nullptr;
    HGDIOBJ m_oldStockPen = nullptr;
    HGDIOBJ m_oldStockBrush = nullptr;
    int m_oldMode;
    COLORREF m_oldTextColour;
};

// A memory device context drawing into a 32-bit DIB whose pixels are the
// engine's layout (B, G, R, A, first row the bottom row), for pictures that
// leave the drawing as pixel buffers. Sides are refused past 16384 or 2^28
// pixels in all; Bits() is null then.
class DibCanvas {
public:
    DibCanvas(int width, int height);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    CDC* Dc() { return &m_dc; }
    BYTE* Bits();
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    CDC m_dc;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace torvane
