#pragma once
// CXRAYLayers: the narrow strip beside a Push-Back object that shows one
// small cell per depth step that fits beside it, the object's depth in red.
// Pressing a cell and dragging over the cells picks a depth; the view
// applies it when the button is released.

#include "platform/windowing/Wnd.h"

class CVistrelView;

class CXRAYLayers : public CWnd {
public:
    static constexpr int kWidth = 14;
    static constexpr UINT kControlId = 12346;

    CXRAYLayers() = default;

    // A hidden child of the view, sized for count cells.
    BOOL CreateStrip(CVistrelView* owner);
    // Shows the strip at (x, y) with the height's cells, or hides it; a
    // hidden strip asked to stay hidden is left alone.
    void Place(BOOL show, int x, int y, int height);
    void SetCurrent(int index);

    // The cell whose band holds the client point (the pixel row above a cell
    // belongs to it), not yet clamped to the cells there are; -1 for none.
    static int HitCell(CPoint point);
    // Cell i's rectangle in client pixels.
    static CRect CellRect(int index);
    // The number of cells a strip of the height holds.
    static int CellsFor(int height) { return (height - 4) / 6; }

    CVistrelView* view = nullptr;
    int current = 0;
    int count = 15;
    int dragging = 0;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    // The hit cell clamped to the strip's cells; -1 for a miss or no cells.
    int CellAt(CPoint point) const;
};
