/*
 * Converts between frames and pixels and works out ruler steps, ruler texts, scroll limits and
 * zoom steps for a timeline. The functions hold no state: the caller passes in the current scroll,
 * zoom and sizes and stores what comes back. Pixel and frame results computed in floating point
 * are mostly brought into int range by ClampToInt before the cast.
 */
#include "animation/TimelineGeometry.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>

namespace TimelineGeometry {

namespace {

constexpr int kNameWidth = 100;
constexpr int kStandardDpi = 96;
// Hundredths are truncated; the epsilon keeps 0.12 x 0.5 x 100 from landing
// a hair below 6 and losing a whole step.
constexpr double kTruncateSlack = 1e-9;

int ClampToInt(double value)
{
    // The negated comparison also catches NaN, which fails every ordered comparison. Casting NaN
    // or an out-of-range double to int is undefined.
    if (!(value > INT_MIN))
        return INT_MIN;
    if (!(value < INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

double TruncateHundredths(double value)
{
    return std::trunc(value * 100.0 + kTruncateSlack) / 100.0;
}

}  // namespace

int NameColumnWidth(int dpi)
{
    return dpi > kStandardDpi ? kNameWidth * dpi / kStandardDpi : kNameWidth;
}

int FrameToX(int frame, int firstFrame, double pixelsPerFrame, int nameWidth)
{
    return ClampToInt((double(frame) - firstFrame) * pixelsPerFrame + nameWidth);
}

int XToFrame(int x, int firstFrame, double pixelsPerFrame, int nameWidth)
{
    if (pixelsPerFrame <= 0)
        return std::max(0, firstFrame);
    // Adding a half centres each frame on its drawn x: with 10 pixels per frame, a name column of
    // 100 and first frame 0, x from 105 to 114 gives frame 1.
    const int f = ClampToInt((x - nameWidth) / pixelsPerFrame + 0.5);
    return std::max(0, ClampToInt(double(f) + firstFrame));
}

RulerSteps RulerStepsFor(double pixelsPerFrame, int displayMode)
{
    const double room = displayMode == kTimecode ? 100.0 : 50.0;
    const int n = pixelsPerFrame > 0 ? ClampToInt(room / pixelsPerFrame) : INT_MAX;
    // At 3 pixels per frame and 50 pixels of room, n is 16, so labels come every 15 frames and
    // minor ticks every 3.
    const int label = std::max(5, 5 * (n / 5));
    return {label, label / 5};
}

CString TimecodeText(int frame, double fps)
{
    if (!(fps > 0))
        fps = 30.0;
    // At least 1, because a rate below 1 would truncate to 0 and the modulo below would divide by
    // it.
    const int rate = std::max(1, static_cast<int>(fps));
    const int t = static_cast<int>(frame / fps);
    const int m = t / 60;
    CString text;
    text.Format(u"%02d:%02d:%02d;%02d", m / 60, m - 60 * (m / 60), t - 60 * m, frame % rate);
    return text;
}

CString RulerLabel(int frame, int displayMode, double fps)
{
    if (displayMode == kTimecode)
        return frame == 0 ? CString(u"Timecode:") : TimecodeText(frame, fps);
    if (frame == 0)
        return CString(u"Frame:");
    CString text;
    text.Format(u"%d", frame);
    return text;
}

VerticalScroll ClampVerticalScroll(int firstRow, int pixelScroll, int rowHeight, int visibleHeight,
                                   int totalHeight)
{
    VerticalScroll scroll{pixelScroll, firstRow, 0};
    if (rowHeight <= 0)
        return scroll;
    // With a visible area the row decides the position; otherwise the given pixel scroll is the
    // starting point.
    if (visibleHeight > 0)
        scroll.pixelScroll = firstRow * rowHeight;
    if (scroll.pixelScroll + visibleHeight > totalHeight)
        scroll.pixelScroll = totalHeight - visibleHeight;
    // Must follow the upper limit, which goes negative when the rows are shorter than the window.
    // With rows of 20, first row 8, 100 visible and 200 in total, 160 is cut to 100 and the first
    // row becomes 5.
    if (scroll.pixelScroll < 0)
        scroll.pixelScroll = 0;
    scroll.lastRow = std::max(totalHeight - visibleHeight, 0) / rowHeight;
    scroll.firstRow = scroll.pixelScroll / rowHeight;
    return scroll;
}

double ZoomIn(double zoom)
{
    return TruncateHundredths(std::min(2.0 * zoom, kMaxZoom));
}

double ZoomOut(double zoom)
{
    // The minimum is applied after truncation, since half of 0.01 truncates to 0. A zoom of 0.25
    // becomes 0.12.
    return std::max(TruncateHundredths(zoom * 0.5), kMinZoom);
}

int HitTolerance(int halfMark, double pixelsPerFrame)
{
    if (pixelsPerFrame <= 0)
        return 0;
    if (pixelsPerFrame >= halfMark)
        return 0;
    // A half mark of 10 pixels at 3 pixels per frame reaches 3 frames to either side.
    return static_cast<int>(halfMark / pixelsPerFrame);
}

}  // namespace TimelineGeometry
