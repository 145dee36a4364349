#pragma once
// One point of a freehand stroke, fitted curve or traced drawing.

#include "platform/framework/Types.h"

// Point kinds of stroke runs (the path point types of the drawing layer).
enum StrokePointKind : BYTE {
    STROKE_CUBIC_REST = 0,  // second control or end point of a cubic
    STROKE_LINE = 2,        // ends a straight piece (3 is read alike)
    STROKE_LINE_CLOSE = 3,
    STROKE_CUBIC = 4,       // first control of a cubic (5 is read alike)
    STROKE_CUBIC_CLOSE = 5,
    STROKE_START = 6,       // starts a stroke
};

struct StrokePoint {
    double X = 0;
    double Y = 0;
    BYTE Type = 0;
};
