#pragma once
// The in-place curve editor as the Curves node sees it: the node asks for an
// editor over a rectangle of the workspace with its control points, and
// later reads the edited points and the 256-entry table back from the
// editor's window. The workspace drawing registers the real editor; until
// one is registered, double clicks open nothing.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <vector>

class CWnd;

namespace torvane {

struct CurveEditorPoint {
    double x; // 0..1
    double y; // 0..1
};

struct CurveEditorRequest {
    CWnd* parent = nullptr;   // the workspace window
    RECT rect{};              // in the parent's client area
    int nodeId = 0;
    COLORREF boxColour = 0;   // the node's box fill
    CString title;            // the node's display name
    double tension = 0.1;     // of the cardinal spline
    COLORREF curveColour = 0x417CAE;
    std::vector<CurveEditorPoint> points;
};

// What the editor's window answers: the edited points and the table made from them.
class ICurveEditorWindow {
public:
    virtual ~ICurveEditorWindow() = default;
    virtual void ReadCurve(std::vector<CurveEditorPoint>& points, BYTE table[256]) const = 0;
};

class ICurveEditor {
public:
    virtual ~ICurveEditor() = default;
    // Opens and shows an editor; its window, or null when none could open.
    virtual CWnd* OpenCurveEditor(const CurveEditorRequest& request) = 0;
};

// The editor the Curves nodes of this process use (null: none); returns the one it replaced.
ICurveEditor* SetCurveEditor(ICurveEditor* editor);
ICurveEditor* GetCurveEditor();

} // namespace torvane
