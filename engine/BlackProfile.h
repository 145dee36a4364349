#pragma once
// The engine's curve editor: a child window showing a tone curve over a
// checkerboard, whose control points the mouse adds, drags and deletes, and
// which makes a 256-entry table from them. The Curves node opens it in an
// in-place window over its box (InplaceWnd) and reads its points and table
// back when the in-place window reports the end of an edit. The library
// registers it as the Curves nodes' editor when it is loaded.

#include "engine/imaging/QuickBitmap.h"
#include "engine/nodes/CurveEditor.h"
#include "platform/windowing/Wnd.h"

#include <vector>

class CArchive;

namespace torvane {

class CBlackProfile : public CWnd, public ICurveEditorWindow {
public:
    static constexpr UINT kChildId = 123456;
    // Bytes of one point in the curve record: x and y as doubles.
    static constexpr int kRecordPointBytes = 16;

    CBlackProfile();

    // A visible child of parent over rect, its picture made at the client size.
    BOOL CreateIn(const RECT& rect, CWnd* parent);
    // Appended; sorted at the next change that sorts.
    void AddPoint(double x, double y);
    void RemoveAllPoints();
    void SetOptions(int o1, int o2, int o3, int o4);
    // Picture, table, curve fill.
    void Rebuild();
    // Picture and curve fill from the table as it stands.
    void Redraw();
    int GetPointCount() const { return static_cast<int>(m_points.size()); }
    // i = -1: the last point; 0 outside the list.
    double GetPointX(int i) const;
    double GetPointY(int i) const;
    // The curve record: an int32 count, then x and y of each point as
    // doubles. Loading refuses a count the bytes left cannot hold, holds the
    // coordinates to 0..1 (NaN as 0) and sorts; the table waits for Rebuild.
    void Serialize(CArchive& ar);

    // The Curves node reads these back.
    void ReadCurve(std::vector<CurveEditorPoint>& points, BYTE table[256]) const override;

    // Bubble sort by x; then the ends sit at x = 0 and x = 1.
    void SortPoints();
    void ComputeTable();
    // The point under (x255, y255), both on 0..255 with y from the top; -1 for none.
    int HitTest(double x255, double y255) const;

    CWnd* m_owner = nullptr;
    CQuickBitmap m_picture;
    int m_liveNotify = 0;
    double m_smoothness = 0.3;
    int m_dropIndex = -1;
    std::vector<CurveEditorPoint> m_points;
    int m_hoverIndex = -2;
    int m_disabled = 0;
    BYTE m_table[256];
    COLORREF m_cursorColor = 0xC0C0C0;
    int m_dragging = 0;
    CPoint m_mouse{0, 0};
    int m_dragIndex = -1;
    COLORREF m_fillColor = 0x0000FF;
    int m_option1 = 0, m_option2 = 0, m_option3 = 0, m_option4 = 0;
    int m_fillAlpha = 160;
    int m_editable = 1;

    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void MakePicture();
    void DrawBackground();
    void DrawCurveFill();
    void DrawMarkers(CDC* dc);
    void Notify(int code);
    bool Editing() const { return m_editable && !m_disabled; }
    int ClientWidth() const;
    int ClientHeight() const;
};

// The editor the library registers for the Curves nodes: an in-place window
// over the node's box holding a CBlackProfile with the node's points.
class CInplaceCurveEditor : public ICurveEditor {
public:
    CWnd* OpenCurveEditor(const CurveEditorRequest& request) override;
};

} // namespace torvane
