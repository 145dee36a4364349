#pragma once
// The program's dark curve editor: an ordered list of control points in the
// unit square, a 256-entry curve table made from them through a cardinal
// spline, the curve drawn as a filled area over a checkerboard, and mouse
// editing (add, drag, delete). It gives its owner the curve's value at any
// position, tells its parent (WM_HSCROLL, TB_ENDTRACK) when an edit ends,
// and reads and writes its points as curve files.
//
// BlackProfileCurve.cpp holds the points, the table, Evaluate, the hit test
// and the curve file; BlackProfile.cpp the window, the pictures and the mouse.

#include "platform/windowing/Windowing.h"

#include <vector>

class CArchive;

class CBlackProfile : public CWnd {
    DECLARE_DYNAMIC(CBlackProfile)
public:
    enum : UINT { kChildId = 123456 };
    struct Point {
        double x; // 0 left .. 1 right
        double y; // 0 bottom .. 1 top
    };

    CBlackProfile();
    ~CBlackProfile() override;

    // Over the placeholder's rectangle in the parent; the placeholder stays.
    BOOL CreateOverControl(CWnd* parent, CWnd* placeholder);
    BOOL Create(const RECT& rect, CWnd* parent);

    // Appended as it is: no sort, no table, no drawing.
    void AddPoint(double x, double y);
    void RemoveAllPoints();
    int GetCount() const { return static_cast<int>(m_points.size()); }
    // Point i (-1: the last); null outside the list. Valid until the list changes.
    Point* GetPoint(int i);
    // Offset mode: (0, 0.5) and (1, 0.5) with the ends locked; else (0, 0)
    // and (1, 1). Rebuilds the pictures and the table; no repaint.
    void ResetCurve(BOOL offsetMode);
    void SetOptions(int greyBelow, int greyOutside, int option3, int option4);
    // Checkerboard, table, curve; no repaint.
    void Rebuild();
    // The curve at v in lo..hi; with hi == lo the table's first entry (0..255).
    double Evaluate(double v, double lo, double hi) const;
    // TRUE when the window was disabled before.
    virtual BOOL Enable(BOOL enable);
    // FALSE when the file does not open. A damaged file raises the archive
    // exception and leaves the points as they were.
    BOOL LoadFromFile(LPCTSTR path);
    BOOL SaveToFile(LPCTSTR path);
    void Serialize(CArchive& ar);

    // ---- the curve (BlackProfileCurve.cpp) ----
    // Bubble sort by x; then the ends sit at x = 0 and x = 1.
    void SortPoints();
    void BuildTable();
    // The point under (x255, y255) (both 0..255, y from the top); -1 for none.
    int HitTest(double x255, double y255) const;
    // Deletes point i when 1 <= i < count.
    void DeletePoint(int i);
    // Table entry at a client column, and the curve's row there from the top.
    int TableAtColumn(int column) const;
    int CurveRowAtColumn(int column) const;

    // Settings the owner sets before creating the editor.
    double m_tension = 0.3;
    COLORREF m_fillColor = RGB(255, 0, 0);
    int m_fillAlpha = 160;
    BOOL m_offsetMode = FALSE;
    BOOL m_endsLocked = FALSE;
    int m_greyBelow = 0;
    int m_greyOutside = 0;
    int m_option3 = 0;
    int m_option4 = 0;

    // State.
    BOOL m_buttonDown = FALSE;
    int m_selected = -1;
    int m_hot = -2;
    int m_deleteCandidate = -1;
    CPoint m_mouse{0, 0};
    int m_lastColumn = 0;
    BYTE m_table[256];

    // The rendered picture, bottom-up B, G, R, 0 at device pixels (the
    // client size times m_scale).
    std::vector<BYTE> m_image;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_scale = 1;

    std::vector<Point> m_points;

    // ---- the picture (BlackProfile.cpp) ----
    // At the client size times scale (below 1: the window's own pixels per unit), zeroed.
    void AllocateImage(int scale = 0);
    void RenderChecker();
    void RenderCurve();

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int ClientWidth() const;
    int ClientHeight() const;
    void NotifyParent();
    void DrawEdgeMark(CDC* dc, int x, int y, int d, COLORREF colour) const;
    void DrawMarks(CDC* dc) const;
};
