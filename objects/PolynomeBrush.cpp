// Brush strokes along a node path: the nodes mapped in hundredths of a pixel
// so short flattened pieces keep their fractions, then walked and stamped
// segment by segment.

#include "objects/Polynome.h"

#include "objects/Bezier.h"
#include "objects/BrushStamp.h"
#include "objects/CurveMath.h"
#include "objects/PolynomeMapping.h"
#include "objects/PolynomeWalk.h"

#include <algorithm>

namespace {
// The nodes first..last - 1 mapped into the box taken in hundredths of a
// pixel, so that the inset's fixed margin is 20 hundredths.
MappedPath MapInHundredths(const CPolynome& path, int first, int last, int left, int top, int width, int height,
                           int inset)
{
    // A box 40 pixels wide becomes 4000 units. The lower limit of 1 keeps an empty box from
    // reaching the mapping with no extent.
    return MapPolynomeEnveloped(path, first, last, TruncToInt(left * 100.0), TruncToInt(top * 100.0),
                                std::max(TruncToInt(width * 100.0), 1), std::max(TruncToInt(height * 100.0), 1),
                                inset);
}
} // namespace

// Maps the whole node list in one go and leaves the stamping to StrokePoints. An empty path leaves
// the destination untouched.
void CPolynome::StrokeWithBrush(BYTE* destination, int destinationWidth, int destinationHeight, int left, int top,
                                int width, int height, int inset, const BYTE* brush, int brushWidth,
                                int brushHeight, BOOL fixedOffset, int channel)
{
    if (nodes.empty()) return;
    const MappedPath mapped = MapInHundredths(*this, 0, GetCount(), left, top, width, height, inset);
    StrokePoints(destination, destinationWidth, destinationHeight, mapped.points.data(), mapped.types.data(),
                 mapped.Count(), brush, brushWidth, brushHeight, fixedOffset, channel);
}

// Strokes only the nodes of one combined part and answers that part's operation code. The answer 0
// is also given when the path is empty or has no such part, and then nothing is drawn.
int CPolynome::StrokePartWithBrush(BYTE* destination, int destinationWidth, int destinationHeight, int left,
                                   int top, int width, int height, int inset, const BYTE* brush, int brushWidth,
                                   int brushHeight, BOOL fixedOffset, int channel, int part)
{
    PolynomePart found;
    if (nodes.empty() || !FindPolynomePart(*this, part, found)) return 0;
    const MappedPath mapped = MapInHundredths(*this, found.first, found.last, left, top, width, height, inset);
    StrokePoints(destination, destinationWidth, destinationHeight, mapped.points.data(), mapped.types.data(),
                 mapped.Count(), brush, brushWidth, brushHeight, fixedOffset, channel);
    return found.code;
}

// Walks the nodes and stamps line by line, with curves flattened first. The texture offset and the
// stamp state are set up once and not reset at a new figure, so the brush pattern runs on across
// figures. The answer is 1 in every case, even when there is nothing to draw.
int CPolynome::StrokePoints(BYTE* destination, int destinationWidth, int destinationHeight, const POINT* points,
                            const BYTE* types, int count, const BYTE* brush, int brushWidth, int brushHeight,
                            BOOL fixedOffset, int channel)
{
    lastStampAngle = 0;
    if (!points || !types || count < 1) return 1;
    CBrushStamp stamp(destination, destinationWidth, destinationHeight, brush, brushWidth, brushHeight, fixedOffset);
    CBrushStamp::State state;
    state.channel = CBrushStamp::FirstChannel(channel);
    int offset = 0;
    POINT previous{0, 0};
    const int n = PolynomeNodesDrawn(drawnPerMille, count);
    // A curve that starts before n is stroked whole. One that lacks its end
    // nodes, or has no node before it to start from, is left out.
    CPolynomeWalker walk(types, count);
    while (walk.Next() && walk.index < n) {
        const int i = walk.index;
        switch (walk.kind) {
        case CPolynomeWalker::Line: {
            const int next = stamp.Stamp(previous.x, previous.y, points[i].x, points[i].y, offset, state);
            // A negative answer means the segment was too short to give a new offset, so the old
            // one stays in force. The position still moves on to this node.
            if (next >= 0) offset = next;
            previous = points[i];
            break;
        }
        case CPolynomeWalker::Curve:
            // The curve starts at the node before its first control, so the four points begin at i
            // - 1; at index 0 there is no such node.
            if (i > 0) stamp.StampPolyline(CBezier::Flatten(points + i - 1, 4), previous, offset, state);
            break;
        case CPolynomeWalker::Start: previous = points[i]; break;
        case CPolynomeWalker::Marker: break;
        }
    }
    lastStampAngle = state.lastAngle;
    return 1;
}

// Stamps one segment for callers that feed a stroke piece by piece. The state between calls lives
// in three places: channel, which is updated in place, lastStampAngle, and the returned offset.
// StrokePoints overwrites lastStampAngle, so calling it in between breaks the continuity. The
// channel is used as given, without the FirstChannel step StrokePoints takes.
int CPolynome::StampBrushSegment(BYTE* destination, int destinationWidth, int destinationHeight, double x0,
                                 double y0, double x1, double y1, int offset, const BYTE* brush, int brushWidth,
                                 int brushHeight, BOOL fixedOffset, int& channel)
{
    CBrushStamp stamp(destination, destinationWidth, destinationHeight, brush, brushWidth, brushHeight, fixedOffset);
    CBrushStamp::State state{channel, lastStampAngle};
    const int next = stamp.Stamp(x0, y0, x1, y1, offset, state);
    channel = state.channel;
    lastStampAngle = state.lastAngle;
    return next;
}
