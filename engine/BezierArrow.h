#pragma once
// A link between two pins of the workspace: a cubic Bézier curve ending in an
// arrow head, or a numbered link (two short stubs with numbered discs joined
// by a dashed line). Points are in view units (workspace units plus the
// origin); the arrow multiplies them by the zoom and truncates to pixels.

#include "platform/gdi/GdiTypes.h"
#include "platform/framework/Rect.h"

class CDC;

namespace torvane {

class WorkspacePainter;

class BezierArrow {
public:
    virtual ~BezierArrow() = default;

    // style: 1 dashed, 2 dotted, anything else solid; width in view units.
    void Draw(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour, float zoom, float width, int style,
              int verticalEnd);
    void DrawNumbered(CDC* dc, int x1, int y1, int x2, int y2, float zoom, float width, int style, int number,
                      int verticalEnd, int current);
    // count points of the curve from (x1, y1) to (x2, y2), in pixels.
    static void ComputePoints(POINT* points, int x1, int y1, int x2, int y2, int c1x, int c1y, int c2x, int c2y,
                              int count);
    // The two control points in view units: halfway across for a forward
    // link, swung out past both ends for a backward one; a vertical end comes
    // up into the end point from below.
    static void ControlPoints(int x1, int y1, int x2, int y2, int verticalEnd, POINT* c1, POINT* c2);
    // Palette entry (number - 1) mod 14 (entry 0 below 1) at 80 %, rounded.
    static COLORREF GetLinkColour(int number);
    // Distance from the tip to the head's base, in pixels at zoom.
    float HeadDepth(float zoom) const;

    float m_headLength = 10.0f;
    float m_headAngle = 0.7f;
    int m_pointCount = 100;
    int m_filledHead = 1;

private:
    // The link's pen (1 pixel when the width truncates to 0) and its fill.
    void SelectLinkPaint(WorkspacePainter& paint, int style, float zoom, float width, COLORREF colour) const;
};

} // namespace torvane
