#pragma once
// Figures of lines and Bézier curves in device units, as the shape calls
// build them, a path bracket records them and the pen and brush draw them.
// Coordinates name pixel positions: (x, y) is the pixel at column x, row y.

#include "platform/gdi/GdiRaster.h"

#include <vector>

namespace vsgdi {

struct Figure {
    std::vector<PtD> points;
    std::vector<BYTE> types;  // PT_MOVETO first, then PT_LINETO or PT_BEZIERTO (in threes)
    bool closed = false;
    void MoveTo(PtD p);
    void LineTo(PtD p);
    void BezierTo(PtD c1, PtD c2, PtD end);
};
using Geometry = std::vector<Figure>;

// Ellipse pieces as cubic Béziers about a centre with radii, from angle a0
// to a1 (radians, counter-clockwise on the screen). The first point is
// added with MoveTo when the figure is empty, otherwise with LineTo.
void AddEllipticArc(Figure& f, PtD centre, double rx, double ry, double a0, double a1);

// Closed figure of the ellipse inside the pixel box (left, top) .. (right, bottom).
Figure EllipseFigure(double left, double top, double right, double bottom);

// The figure as a polyline (curves flattened); closed figures do not repeat
// their first point.
Poly Flatten(const Figure& f);

// What a pen draws: `paint` for the marked pixels of its style and, for
// styled pens over an opaque background, the background for the gaps.
struct PenDraw {
    bool visible = false;
    bool cosmetic = true;     // one device pixel wide
    double width = 1;         // device units, geometric pens
    UINT style = PS_SOLID;
    std::vector<int> dashes;  // on, off, on, ... in pixels; empty for solid
    Paint paint;
    Paint gaps;
    bool paintGaps = false;
};
PenDraw PenOf(const DcObj& dc);

// Draws the outlines with the context pen. Open figures leave out their last
// pixel, as a line does; closed figures draw each pixel once.
void StrokeGeometry(const DcObj& dc, const Geometry& g);

// The pixels a one-pixel pen draws: those of its marks and, when the
// background is opaque, those of the gaps between them; and painting them.
void CosmeticPixels(const DcObj& dc, const PenDraw& pen, const Geometry& g, std::vector<POINT>& on,
                    std::vector<POINT>& off);
// The pixels of a solid one-pixel outline.
void OutlinePixels(const Geometry& g, const QRect& limit, std::vector<POINT>& out);
void PaintPen(const DcObj& dc, const PenDraw& pen, const std::vector<POINT>& on, const std::vector<POINT>& off);

// Fills with the context brush. `shift` moves the sampling (0.5 fills the
// pixels whose positions lie inside; 0 fills up to but not including the
// right and bottom edges). Pixels listed in `except` stay untouched.
void FillGeometry(const DcObj& dc, const Geometry& g, double shift, bool winding,
                  const std::vector<POINT>* except = nullptr);

// Fills closed figures with the context brush and outlines them with the
// context pen, as the closed shapes draw. `boxShape` (the rectangle family)
// fills the pixels inside the outline; other shapes fill up to their right and
// bottom edges.
void PaintClosed(const DcObj& dc, const Geometry& g, bool boxShape, bool winding);

// The spans of a filled geometry, as FillGeometry computes them.
void GeometrySpans(const Geometry& g, double shift, bool winding, const QRect& limit, Spans& out);

}  // namespace vsgdi
