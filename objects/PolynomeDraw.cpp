// Drawing a node path: the white masks the renderer builds images from, and
// the outlines and handles drawn over the canvas while the path is edited.

#include "objects/Polynome.h"
#include "objects/PolynomeMapping.h"
#include "objects/PolynomeWalk.h"

#include "platform/framework/Constants.h"
#include "platform/gdi/Gdi.h"

#include <cmath>
#include <vector>

namespace {
// Editing outlines pass this to show the path at full length, while masks pass drawnPerMille and
// may stop earlier.
constexpr int kFullPath = 1000;
// Selects WINDING in DrawPoints; any other value, such as the 0 that DrawPart passes, selects
// ALTERNATE.
constexpr int kFillWinding = 1;
constexpr COLORREF kHandleBlue = RGB(0, 128, 255);
constexpr COLORREF kHandleRed = RGB(255, 0, 0);
constexpr COLORREF kFeedbackNavy = RGB(0, 0, 128);
constexpr int kHandleHalf = 3;
constexpr int kSelectionHalf = 4;
// Room kept free at each side of an inset mask, in box units.
constexpr double kInsetFreeUnits = 20;

// LineTo and PolyBezierTo continue from the DC's current position, so steps must be issued in path
// order, with a figure's MoveTo first. A curve step reads points[i] to points[i + 2]; a marker
// leaves the current position alone.
void EmitStep(CDC* dc, const CPolynomeWalker& walk, const POINT* points)
{
    const int i = walk.index;
    switch (walk.kind) {
    case CPolynomeWalker::Line: dc->LineTo(points[i]); break;
    case CPolynomeWalker::Curve: dc->PolyBezierTo(points + i, 3); break;
    case CPolynomeWalker::Start: dc->MoveTo(points[i]); break;
    case CPolynomeWalker::Marker: break;
    }
}

// GDI leaves out the right and bottom edge of a rectangle, so a half size of 3 around x = 100
// covers pixels 97 to 102. That is the same range InHandleSquare accepts in the node hit test.
void Square(CDC* dc, POINT p, int half)
{
    dc->Rectangle(p.x - half, p.y - half, p.x + half, p.y + half);
}

void Segment(CDC* dc, POINT from, POINT to)
{
    dc->MoveTo(from);
    dc->LineTo(to);
}
}  // namespace

// Maps the nodes in [first, last) from path units, 0 to 1000 across the box, to device pixels,
// keeping points and types parallel. Without an inset the formula must stay equal to the one in
// CPolynome::DevicePosition, or clicks would miss the handles drawn here. A width or height below
// 1 counts as 1.
MappedPath MapPolynomeNodes(const CPolynome& path, int first, int last, int left, int top, int width, int height,
                            int inset)
{
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    const double e = inset / 100.0;
    // The fraction of the width left free, both sides together. With w = 200 and inset = 10 it is
    // 20 / 200 + 0.1 = 0.2, so node x = 0 lands at 20 and x = 1000 at 180.
    const double ix = kInsetFreeUnits / w + e;
    const double iy = kInsetFreeUnits / h + e;
    MappedPath mapped;
    mapped.points.reserve(size_t(std::max(last - first, 0)));
    mapped.types.reserve(size_t(std::max(last - first, 0)));
    for (int i = first; i < last; ++i) {
        const CPolynomeItem& node = *path.nodes[size_t(i)];
        POINT p;
        // The fixed free room belongs to inset masks too: with inset 0 the path fills the box from
        // edge to edge.
        if (inset > 0) {
            p.x = TruncToInt(((node.x / 1000) * (1 - ix) + ix / 2) * w) + left;
            p.y = TruncToInt(((node.y / 1000) * (1 - iy) + iy / 2) * h) + top;
        } else {
            p.x = left + TruncToInt(w * node.x / 1000);
            p.y = top + TruncToInt(h * node.y / 1000);
        }
        mapped.points.push_back(p);
        mapped.types.push_back(node.type);
    }
    return mapped;
}

// The inset is applied first and the envelope then bends the inset points, measured against the
// full box rather than the reduced one.
MappedPath MapPolynomeEnveloped(const CPolynome& path, int first, int last, int left, int top, int width,
                                int height, int inset)
{
    MappedPath mapped = MapPolynomeNodes(path, first, last, left, top, width, height, inset);
    if (path.envelopeOn) {
        path.MapPointsThroughEnvelope(mapped.points.data(), mapped.Count(), left, top, width, height);
    }
    return mapped;
}

// Parts are numbered from 1 by their markers: part 1 starts right after the first marker and runs
// up to the next marker or the end of the path. Two markers in a row give an empty part with first
// == last, which still counts as found. The result is false when the path has fewer markers than
// asked for.
bool FindPolynomePart(const CPolynome& path, int part, PolynomePart& found)
{
    found = PolynomePart{};
    found.open = path.open;
    int markers = 0;
    for (int i = 0; i < path.GetCount() && markers < part; ++i) {
        const BYTE type = path.nodes[size_t(i)]->type;
        if (!IsPartMarker(type)) continue;
        if (++markers == part) {
            found.first = i + 1;
            // The marker type carries both the code and the way of drawing. Types from NODE_PART +
            // NODE_PART_OPEN up are stroked whatever the path's own flag says; lower ones take
            // over path.open. The matching base is subtracted so that both kinds give the bare
            // code.
            const bool strokedPart = type >= NODE_PART + NODE_PART_OPEN;
            found.code = strokedPart ? type - (NODE_PART + NODE_PART_OPEN) : type - NODE_PART;
            found.open = strokedPart ? TRUE : path.open;
        }
    }
    if (markers < part) return false;
    found.last = found.first;
    while (found.last < path.GetCount() && !IsPartMarker(path.nodes[size_t(found.last)]->type)) ++found.last;
    return true;
}

void CPolynome::TracePath(CDC* dc, const POINT* points, const BYTE* types, int count, int perMille)
{
    const int n = PolynomeNodesDrawn(perMille, count);
    CPolynomeWalker walk(types, count);
    // A curve that starts before n is drawn whole; one that lacks nodes is left out.
    while (walk.Next() && walk.index < n) EmitStep(dc, walk, points);
}

// Stops only where a new figure starts at or after the limit, so a figure once begun is traced to
// its end and the fill gets a complete contour. With figures starting at nodes 0 and 7 and a limit
// of 5, the first is drawn whole and the second is left out.
void CPolynome::TraceFigures(CDC* dc, const POINT* points, const BYTE* types, int count, int perMille)
{
    const int m = PolynomeNodesDrawn(perMille, count);
    CPolynomeWalker walk(types, count);
    while (walk.Next()) {
        if (walk.kind == CPolynomeWalker::Start && walk.index >= m) break;
        EmitStep(dc, walk, points);
    }
}

// An open path is stroked with a white pen of lineWidth, a closed one is filled in white without
// an outline. Both obey drawnPerMille, but the stroke stops at a segment and the fill at a figure.
int CPolynome::DrawPoints(CDC* dc, const POINT* points, const BYTE* types, int count, BOOL openPath,
                          int fillRule) const
{
    if (openPath) {
        CPen pen;
        pen.CreatePen(PS_SOLID, lineWidth, RGB(255, 255, 255));
        CPen* previous = dc->SelectObject(&pen);
        TracePath(dc, points, types, count, drawnPerMille);
        // The pen must leave the DC before its destructor runs, because GDI can't delete an object
        // that is still selected.
        dc->SelectObject(previous);
        return 1;
    }
    // Between BeginPath and EndPath the calls are recorded instead of drawn. FillPath then fills
    // all recorded figures together, so the fill mode decides whether inner figures become holes.
    dc->BeginPath();
    TraceFigures(dc, points, types, count, drawnPerMille);
    dc->CloseFigure();
    dc->EndPath();
    // This mode combines the brush with the inverted destination by OR. With a white brush the
    // result is white whatever was there before.
    const int oldMix = dc->SetROP2(R2_MERGEPENNOT);
    dc->SetPolyFillMode(fillRule == kFillWinding ? WINDING : ALTERNATE);
    CGdiObject* previousPen = dc->SelectStockObject(NULL_PEN);
    CGdiObject* previousBrush = dc->SelectStockObject(WHITE_BRUSH);
    dc->FillPath();
    dc->SetROP2(oldMix);
    dc->SelectObject(previousPen);
    dc->SelectObject(previousBrush);
    return 1;
}

void CPolynome::DrawMask(CDC* dc, int left, int top, int width, int height, int inset, int fillRule) const
{
    if (nodes.empty()) return;
    const MappedPath mapped = MapPolynomeEnveloped(*this, 0, GetCount(), left, top, width, height, inset);
    DrawPoints(dc, mapped.points.data(), mapped.types.data(), mapped.Count(), open, fillRule);
}

// Returns the code taken from the part's marker, or 0 when there are no nodes or no such part. The
// per mille limit applies to the part's own node count, not to the whole path.
int CPolynome::DrawPart(CDC* dc, int left, int top, int width, int height, int inset, int part) const
{
    PolynomePart found;
    if (nodes.empty() || !FindPolynomePart(*this, part, found)) return 0;
    const MappedPath mapped = MapPolynomeEnveloped(*this, found.first, found.last, left, top, width, height, inset);
    DrawPoints(dc, mapped.points.data(), mapped.types.data(), mapped.Count(), found.open, 0);
    return found.code;
}

void CPolynome::DrawEditOverlay(CDC* dc, int left, int top, int width, int height, int selected,
                                BOOL nearSelection) const
{
    if (nodes.empty()) return;
    const MappedPath mapped = MapPolynomeNodes(*this, 0, GetCount(), left, top, width, height, 0);
    const int saved = dc->SaveDC();
    // With a black pen this mode inverts the pixels beneath, so drawing the same outline a second
    // time removes it.
    dc->SetROP2(R2_NOTXORPEN);
    dc->SelectStockObject(BLACK_PEN);
    TracePath(dc, mapped.points.data(), mapped.types.data(), mapped.Count(), kFullPath);
    dc->RestoreDC(saved);
    DrawNodeHandles(dc, mapped.points.data(), mapped.types.data(), mapped.Count(), selected, nearSelection);
}

void CPolynome::DrawNodeHandles(CDC* dc, const POINT* points, const BYTE* types, int count, int selected,
                                BOOL nearSelection)
{
    // Restoring this state before returning also deselects the two local pens, which must happen
    // before they are destroyed.
    const int saved = dc->SaveDC();
    dc->SetROP2(R2_NOTXORPEN);
    CPen blue;
    CPen red;
    blue.CreatePen(PS_SOLID, 1, kHandleBlue);
    red.CreatePen(PS_SOLID, 1, kHandleRed);
    // An index outside the path, such as -1, means no selection and draws no black square.
    if (selected >= 0 && selected < count) {
        dc->SelectStockObject(BLACK_PEN);
        Square(dc, points[selected], kSelectionHalf);
    }
    dc->SelectObject(&blue);
    auto redSquare = [&](int i) { dc->SelectObject(&red); Square(dc, points[i], kHandleHalf); };
    auto blueSquare = [&](int i) { dc->SelectObject(&blue); Square(dc, points[i], kHandleHalf); };
    auto redLine = [&](int a, int b) { dc->SelectObject(&red); Segment(dc, points[a], points[b]); };
    auto blueLine = [&](int a, int b) { dc->SelectObject(&blue); Segment(dc, points[a], points[b]); };

    bool startSelected = false;
    CPolynomeWalker walk(types, count);
    while (walk.Next()) {
        const int i = walk.index;
        if (walk.kind == CPolynomeWalker::Line) {
            redSquare(i);
        } else if (walk.kind == CPolynomeWalker::Start) {
            dc->SelectObject(&blue);
            dc->Ellipse(points[i].x - kHandleHalf, points[i].y - kHandleHalf, points[i].x + kHandleHalf,
                        points[i].y + kHandleHalf);
        } else if (walk.kind == CPolynomeWalker::Curve) {
            const int c1 = i;
            const int c2 = i + 1;
            const int end = i + 2;
            // Without nearSelection the handles of every curve are shown. The first control point
            // is joined to the node before it, which does not exist when the path begins with a
            // curve.
            if (!nearSelection) {
                redSquare(c1);
                redSquare(c2);
                if (c1 > 0) redLine(c1 - 1, c1);
                blueSquare(end);
                blueLine(c2, end);
            } else if (c1 == 1 && (selected == 0 || selected == 1)) {
                redSquare(c1);
                blueLine(0, c1);
                startSelected = true;
            } else if (c1 == count - 3 && startSelected) {
                redSquare(c2);
                // Selecting an end anchor or either handle beside it shows the same group. For the
                // curve at 1 that is selection 2, 3 or 4: handles 2 and 4 joined to anchor 3.
                blueLine(c2, end);
            } else if (selected == c2 || selected == end || selected == end + 1) {
                redSquare(c2);
                blueSquare(end);
                blueLine(c2, end);
                if (end + 1 < count) {
                    blueLine(end, end + 1);
                    redSquare(end + 1);
                }
            } else {
                blueSquare(end);
            }
        }
    }
    dc->RestoreDC(saved);
}

// Draws the outline turned by angle degrees around the given centre, in an inverting pen or in
// plain navy. The path is bent by the envelope before it is turned, because the envelope is
// defined in the unturned box.
void CPolynome::DrawOutlineRotated(CDC* dc, int left, int top, int width, int height, int angle,
                                   double centerX, double centerY, BOOL inverting) const
{
    if (nodes.empty()) return;
    MappedPath mapped = MapPolynomeNodes(*this, 0, GetCount(), left, top, width, height, 0);
    const int saved = dc->SaveDC();
    // Declared outside the branch so that the pen outlives the drawing and is deselected before it
    // is destroyed.
    CPen navy;
    CGdiObject* previous = nullptr;
    if (inverting) {
        dc->SetROP2(R2_NOTXORPEN);
        previous = dc->SelectStockObject(BLACK_PEN);
    } else {
        navy.CreatePen(PS_SOLID, 1, kFeedbackNavy);
        previous = dc->SelectObject(&navy);
    }
    if (envelopeOn) MapPointsThroughEnvelope(mapped.points.data(), mapped.Count(), left, top, width, height);
    if (angle != 0) {
        const double a = angle * kPi / 180;
        const double c = std::cos(a);
        const double s = std::sin(a);
        for (POINT& p : mapped.points) {
            const double x = p.x;
            const double y = p.y;
            // Equals centerX + (x - centerX) * c + (y - centerY) * s. With y pointing down, a
            // positive angle turns counterclockwise: at 90 degrees a point 10 to the right of the
            // centre moves to 10 above it. Both results need the old x and y, hence the copies.
            p.x = static_cast<LONG>(x * c + y * s + centerX - c * centerX - s * centerY);
            p.y = static_cast<LONG>(y * c - x * s + s * centerX + centerY - c * centerY);
        }
    }
    TracePath(dc, mapped.points.data(), mapped.types.data(), mapped.Count(), kFullPath);
    dc->SelectObject(previous);
    dc->RestoreDC(saved);
}
