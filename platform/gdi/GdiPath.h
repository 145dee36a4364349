#pragma once
// The path bracket of a context: shape calls record their figures into it
// while it is open.

#include "platform/gdi/GdiGeometry.h"

namespace vsgdi {

// Records the figures when the context's path bracket is open and answers
// true; false when nothing is recorded (draw them instead). `continues`
// joins the first figure to the open figure at the current position, as
// LineTo, PolylineTo and PolyBezierTo do.
bool RecordFigures(DcObj& dc, const Geometry& g, bool continues);

// MoveTo inside a bracket ends the open figure.
void PathMoveTo(DcObj& dc);

// The recorded path as figures in device pixels.
Geometry PathGeometry(const PathData& path);

// Region of filled spans (device pixels).
QRegion RegionOfSpans(const Spans& spans);

// The clip of a context combined with a region of device pixels (RGN_...).
int CombineClip(DcObj& dc, const QRegion& pixels, int mode);

}  // namespace vsgdi
