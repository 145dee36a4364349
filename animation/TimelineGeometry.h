#pragma once
// The timeline window's arithmetic, free of any window: where a frame is
// drawn, which frame a point belongs to, the ruler's label and tick steps,
// the ruler's texts, the vertical scroll clamp and the zoom steps. Every size
// derives from h, the height of the window's font in pixels: a row and the
// ruler are 2h high and a frame is 2h x zoom pixels wide.

#include "platform/framework/String.h"

namespace TimelineGeometry {

// Ruler display modes.
constexpr int kFrameNumbers = 0;
constexpr int kTimecode = 1;

constexpr double kMinZoom = 0.01;
constexpr double kMaxZoom = 2.0;

// The name column: 100 pixels, scaled by the logical dpi above 96.
int NameColumnWidth(int dpi);

inline double PixelsPerFrame(int h, double zoom) { return 2.0 * h * zoom; }

// The x at which frame f is drawn.
int FrameToX(int frame, int firstFrame, double pixelsPerFrame, int nameWidth);
// The frame a point at x belongs to, never below 0.
int XToFrame(int x, int firstFrame, double pixelsPerFrame, int nameWidth);

struct RulerSteps {
    int label;  // frames between labels and major ticks, a multiple of 5
    int minor;  // frames between minor ticks
};
RulerSteps RulerStepsFor(double pixelsPerFrame, int displayMode);

// "hh:mm:ss;ff" of a frame at a frame rate (30 when the rate is not positive).
CString TimecodeText(int frame, double fps);
// The ruler's label of a frame: its number or timecode, with the mode's
// caption at frame 0.
CString RulerLabel(int frame, int displayMode, double fps);

struct VerticalScroll {
    int pixelScroll;
    int firstRow;
    int lastRow;
};
// The rows' scroll position kept within the tracks: visibleHeight of the
// totalHeight of every track's rows show, starting at firstRow.
VerticalScroll ClampVerticalScroll(int firstRow, int pixelScroll, int rowHeight, int visibleHeight,
                                   int totalHeight);

// The zoom commands' steps: doubled or halved and truncated to hundredths,
// within kMinZoom..kMaxZoom.
double ZoomIn(double zoom);
double ZoomOut(double zoom);

// Frames either side of a press that still hit a keyframe: 0 when a frame is
// at least as wide as half a keyframe mark.
int HitTolerance(int halfMark, double pixelsPerFrame);

}  // namespace TimelineGeometry
