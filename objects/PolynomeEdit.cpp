// Node editing for the node tool: hit tests, inserting points and figures,
// deleting, breaking, moving and sharp/smooth nodes. These work on the nodes
// alone; the envelope is off while nodes are edited.
#include "objects/Polynome.h"
#include "objects/PolynomeWalk.h"
#include "platform/framework/MessageBox.h"

#include <algorithm>
#include <cstdlib>

namespace {

const TCHAR kStartNodeNotice[] = _T("This is a start point of the Polynome\nIt can't be deleted. Sorry...");

// Offsets of a smooth node's handles from their anchor, in path units (4 %
// of the box).
constexpr double kSmoothHandleIn[2] = {40, 40};
constexpr double kSmoothHandleOut[2] = {-40, 40};

// Size of the loop a new figure starts with, in pixels.
constexpr int kNewFigureLoop = 10;

// PtInRect counts the left and top edge but not the right and bottom one, so with half = 3 a
// handle at 100 is hit from 97 to 102.
bool InHandleSquare(POINT center, POINT point, int half)
{
    return CRect(center.x - half, center.y - half, center.x + half, center.y + half).PtInRect(point);
}

// Both limits are exclusive: a sample exactly 5 pixels away on either axis does not count.
bool NearPoint(double sx, double sy, POINT point)
{
    constexpr int kReach = 5;
    return point.x - kReach < sx && sx < point.x + kReach && point.y - kReach < sy &&
           sy < point.y + kReach;
}

}  // namespace

// Places a node as the editing outline does, without an inset or the envelope. The index is not
// checked here, so callers must pass an existing one.
CPoint CPolynome::DevicePosition(int index, int left, int top, int width, int height) const
{
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    const CPolynomeItem& node = *nodes[index];
    return CPoint(left + TruncToInt(w * node.x / 1000), top + TruncToInt(h * node.y / 1000));
}

// Tells a node's role by counting from the start of the path: 0 for a start or line node, 1 and 2
// for a curve's control points, 3 for its end point. A start followed by six curve nodes gives 0,
// 1, 2, 3, 1, 2, 3. The count depends on curve nodes coming in complete threes; other types leave
// it unchanged.
int CPolynome::CurvePosition(int index) const
{
    int position = 0;
    for (int i = 0; i <= index && i < GetCount(); ++i) {
        const BYTE type = nodes[i]->type;
        if (type == NODE_LINE || type == NODE_LINE_CLOSE || type == NODE_START) {
            position = 0;
        } else if (type == NODE_CURVE || type == NODE_CURVE_CLOSE) {
            position = position % 3 + 1;
        }
    }
    return position;
}

void CPolynome::OffsetNodeBy(int index, double dx, double dy)
{
    nodes[index]->x += dx;
    nodes[index]->y += dy;
}

// Returns the first node in path order whose handle square holds the point, or -1. Nodes often
// share a place, so the order of the tests decides which one is picked: normally a curve's end
// point comes before its control points, with handlesFirst after them.
int CPolynome::HitTestNode(POINT point, int left, int top, int width, int height,
                           BOOL handlesFirst) const
{
    constexpr int kHalf = 3;
    auto hits = [&](int i) {
        return InHandleSquare(DevicePosition(i, left, top, width, height), point, kHalf);
    };
    // An anchor hit gives way, with handles first, to a curve handle lying on it.
    auto anchorHit = [&](int i) {
        // Sharp nodes have their handles exactly on the anchor. Returning the next curve's first
        // control point lets such a handle be picked at all, since the anchor comes earlier in the
        // path.
        if (handlesFirst && i + 1 < GetCount()) {
            const BYTE next = nodes[i + 1]->type;
            if ((next == NODE_CURVE || next == NODE_CURVE_CLOSE) && hits(i + 1)) {
                return i + 1;
            }
        }
        return i;
    };

    CPolynomeWalker walk(*this);
    while (walk.Next()) {
        const int i = walk.index;
        switch (walk.kind) {
        case CPolynomeWalker::Line:
        case CPolynomeWalker::Start:
            if (hits(i)) {
                return anchorHit(i);
            }
            break;
        case CPolynomeWalker::Curve:
            if (!handlesFirst && hits(i + 2)) {
                return i + 2;
            }
            if (hits(i)) {
                return i;
            }
            if (hits(i + 1)) {
                return i + 1;
            }
            if (handlesFirst && hits(i + 2)) {
                return anchorHit(i + 2);
            }
            break;
        case CPolynomeWalker::Marker:
            break;
        }
    }
    return -1;
}

// A missing node yields the box's top left corner, which is also where a node at (0, 0) lies, so
// the result does not reveal a bad index.
CPoint CPolynome::GetNodePoint(int index, int left, int top, int width, int height) const
{
    if (GetNode(index) == nullptr) {
        return CPoint(left, top);
    }
    return DevicePosition(index, left, top, width, height);
}

// Either starts a new figure at the click or splits the segment under it. Returns the index of a
// node that was added, or -1 when no segment lies near the click and the path is unchanged.
int CPolynome::InsertPointAt(POINT point, int left, int top, int width, int height, BOOL newFigure)
{
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    // The inverse of DevicePosition without its truncation: with left = 50 and w = 200, pixel 100
    // becomes 250 units.
    auto unitX = [&](double x) { return (x - left) / w * 1000; };
    auto unitY = [&](double y) { return (y - top) / h * 1000; };

    if (nodes.empty() || newFigure) {
        const int px = point.x;
        const int py = point.y;
        const int d = kNewFigureLoop;
        // The figure is a small closed loop of two curves. The first runs from the click to a
        // point 10 pixels to its right, the second returns to the click, one bulging down and the
        // other up.
        AddNode(unitX(px), unitY(py), NODE_START);
        AddNode(unitX(px), unitY(py + d), NODE_CURVE);
        AddNode(unitX(px + d), unitY(py + d), NODE_CURVE);
        AddNode(unitX(px + d), unitY(py), NODE_CURVE);
        // Taken after four nodes, so it is the index of the second curve's first control point: 4
        // in a path that was empty.
        const int secondCurve = GetCount();
        AddNode(unitX(px + d), unitY(py - d), NODE_CURVE);
        AddNode(unitX(px), unitY(py - d), NODE_CURVE);
        AddNode(unitX(px), unitY(py), NODE_CURVE);
        return secondCurve;
    }

    const double ux = unitX(point.x);
    const double uy = unitY(point.y);
    // Covers a path whose first node is not a start node; otherwise the walk replaces it at once.
    CPoint anchor = DevicePosition(0, left, top, width, height);
    CPolynomeWalker walk(*this);
    while (walk.Next()) {
        const int i = walk.index;
        if (walk.kind == CPolynomeWalker::Start) {
            anchor = DevicePosition(i, left, top, width, height);
        } else if (walk.kind == CPolynomeWalker::Line) {
            const CPoint end = DevicePosition(i, left, top, width, height);
            const int dx = end.x - anchor.x;
            const int dy = end.y - anchor.y;
            // One step per pixel along the longer axis leaves no gaps between samples. The minimum
            // of 1 prevents a division by zero when both ends fall on the same pixel.
            const int steps = std::max({std::abs(dx), std::abs(dy), 1});
            // The first node has no segment in front of it to split.
            for (int k = 1; i > 0 && k <= steps; ++k) {
                const double t = static_cast<double>(k) / steps;
                if (NearPoint(anchor.x + dx * t, anchor.y + dy * t, point)) {
                    // The three new nodes go in front of the line's end. A curve with both control
                    // points on its end is straight, so the shape is kept: the curve reaches the
                    // click and the old line node, now at i + 3, continues from there.
                    InsertCurveAfter(i - 1, ux, uy, ux, uy, ux, uy);
                    return i + 2;
                }
            }
            anchor = end;
        } else if (walk.kind == CPolynomeWalker::Curve) {
            const CPoint c1 = DevicePosition(i, left, top, width, height);
            const CPoint c2 = DevicePosition(i + 1, left, top, width, height);
            const CPoint end = DevicePosition(i + 2, left, top, width, height);
            for (double t = 0; t < 1; t += 0.01) {
                const LONG sx = RoundSample(BezierValue(anchor.x, c1.x, c2.x, end.x, t));
                const LONG sy = RoundSample(BezierValue(anchor.y, c1.y, c2.y, end.y, t));
                if (NearPoint(sx, sy, point)) {
                    // (anchor, c1, P, P) and (P, P, c2, end) meet at the click.
                    InsertCurveAfter(i, ux, uy, ux, uy, ux, uy);
                    // The old first control point stays at i and the new nodes take i + 1 to i +
                    // 3. Of these, i + 2 is the anchor where the halves meet, and i + 3 is the
                    // second half's first control point.
                    return i + 2;
                }
            }
            anchor = end;
        }
    }
    return -1;
}

// Adds three curve nodes behind index, or nothing if that node does not exist. Their role depends
// on what precedes them: behind an anchor they form a curve of their own, behind a first control
// point they shift the grouping, which InsertPointAt uses to split a curve.
void CPolynome::InsertCurveAfter(int index, double c1x, double c1y, double c2x, double c2y,
                                 double endX, double endY)
{
    if (GetNode(index) == nullptr) {
        return;
    }
    auto at = nodes.begin() + index + 1;
    // Inserting may reallocate the vector, so the position is taken anew from the returned
    // iterator; adding 1 keeps the nodes in the given order.
    at = nodes.insert(at, std::make_unique<CPolynomeItem>(c1x, c1y, NODE_CURVE)) + 1;
    at = nodes.insert(at, std::make_unique<CPolynomeItem>(c2x, c2y, NODE_CURVE)) + 1;
    nodes.insert(at, std::make_unique<CPolynomeItem>(endX, endY, NODE_CURVE));
}

void CPolynome::DeleteNode(int index)
{
    if (nodes.empty()) {
        return;
    }
    // Node 0 stays because the path begins there. The check also guarantees that a curve whose
    // first control point is at index has a node in front of it.
    if (index < 1 || index >= GetCount()) {
        AfxMessageBox(kStartNodeNotice, MB_OK);
        return;
    }
    CPolynomeWalker walk(*this);
    while (walk.Next()) {
        const int start = walk.index;
        if (walk.kind == CPolynomeWalker::Curve && index >= start && index <= start + 2) {
            if (index == start) {
                // The handle retracts into its anchor.
                nodes[start]->x = nodes[start - 1]->x;
                nodes[start]->y = nodes[start - 1]->y;
            } else if (index == start + 1) {
                nodes[start]->x = nodes[start + 1]->x;
                nodes[start]->y = nodes[start + 1]->y;
            } else {
                // Without its end point the curve goes; the next segment then
                // starts from the curve's start anchor.
                nodes.erase(nodes.begin() + start, nodes.begin() + start + 3);
            }
            return;
        }
        if (start == index) {
            // Removing a later start node joins two figures: what followed it now continues from
            // the node before. A marker at index is left in place.
            if (walk.kind == CPolynomeWalker::Line || walk.kind == CPolynomeWalker::Start) {
                nodes.erase(nodes.begin() + index);
            }
            return;
        }
        if (start > index) {
            return;
        }
    }
}

// Puts a start node with the same position behind the anchor, so what follows becomes a figure of
// its own. Breaking start, line, line at node 1 gives start, line, start, line.
void CPolynome::BreakAtNode(int index)
{
    CPolynomeItem* node = GetNode(index);
    if (node == nullptr) {
        return;
    }
    const int position = CurvePosition(index);
    // A start node behind a control point would tear a curve's three nodes apart, so only anchors
    // are accepted.
    if (position != 0 && position != 3) {
        return;
    }
    auto start = std::make_unique<CPolynomeItem>(node->x, node->y, NODE_START);
    // Breaking at the last node makes the path begin there instead.
    const auto at = index == GetCount() - 1 ? nodes.begin() : nodes.begin() + index + 1;
    nodes.insert(at, std::move(start));
}

// Moves a node by a pixel distance and takes along what hangs on it: the end of a closed figure if
// this is its start, then the neighbouring curve handles, so that the curve keeps its shape near
// the anchor. A control point moves alone.
void CPolynome::MoveNode(int index, int dx, int dy, int width, int height)
{
    modified = 1;
    if (GetNode(index) == nullptr) {
        return;
    }
    // Pixels become path units: 10 pixels in a box 200 wide are 50 units. The cast prevents an
    // integer division.
    const double ox = static_cast<double>(dx) / std::max(width, 1) * 1000;
    const double oy = static_cast<double>(dy) / std::max(height, 1) * 1000;
    OffsetNodeBy(index, ox, oy);
    // A closed figure stays closed: its end follows its start.
    if ((nodes[index]->type == NODE_START || index == 0) && open == 0) {
        MoveSubpathEnd(index, dx, dy, width, height);
    }
    const int position = CurvePosition(index);
    if (position == 3 && nodes[index - 1]->type == NODE_CURVE) {
        OffsetNodeBy(index - 1, ox, oy);
    }
    if ((position == 0 || position == 3) && index + 1 < GetCount() &&
        nodes[index + 1]->type == NODE_CURVE) {
        OffsetNodeBy(index + 1, ox, oy);
    }
}

// Finds the figure's last node by scanning to the next start node, part marker or the end of the
// path. For a start at 0 with six curve nodes, end is 7 and nodes 6 and 5 are moved.
void CPolynome::MoveSubpathEnd(int index, int dx, int dy, int width, int height)
{
    modified = 1;
    if (GetNode(index) == nullptr) {
        return;
    }
    int end = index + 1;
    while (end < GetCount() && nodes[end]->type != NODE_START && !IsPartMarker(nodes[end]->type)) {
        ++end;
    }
    // For a figure closed by a curve these are its end point and second
    // control point; for straight segments its last two anchors.
    if (end - 1 > index) {
        OffsetNode(end - 1, dx, dy, width, height);
    }
    // In very short figures this node would be the start itself, which MoveNode has already moved.
    if (end - 2 > index) {
        OffsetNode(end - 2, dx, dy, width, height);
    }
}

// Returns the type of the moved node, or -1 if it does not exist. Handles beside it are not taken
// along; that is left to MoveNode.
int CPolynome::OffsetNode(int index, int dx, int dy, int width, int height)
{
    modified = 1;
    if (GetNode(index) == nullptr) {
        return -1;
    }
    OffsetNodeBy(index, static_cast<double>(dx) / std::max(width, 1) * 1000,
                 static_cast<double>(dy) / std::max(height, 1) * 1000);
    return nodes[index]->type;
}

// Sharp places the handles beside an anchor on the anchor itself; smooth places them at fixed
// offsets, so their former positions are lost either way. An anchor at (500, 500) made smooth gets
// (540, 540) before it and (460, 540) after it.
void CPolynome::SetNodeSharp(int index, BOOL sharp)
{
    CPolynomeItem* anchor = GetNode(index);
    if (anchor == nullptr) {
        return;
    }
    const int position = CurvePosition(index);
    if (position != 0 && position != 3) {
        return;
    }
    auto place = [&](CPolynomeItem& handle, const double (&smoothOffset)[2]) {
        handle.x = anchor->x + (sharp ? 0 : smoothOffset[0]);
        handle.y = anchor->y + (sharp ? 0 : smoothOffset[1]);
    };
    // Position 3 means that two curve nodes precede this one, so index - 1 exists.
    if (position == 3 && nodes[index - 1]->type == NODE_CURVE) {
        place(*nodes[index - 1], kSmoothHandleIn);
    }
    if (index + 1 < GetCount() && nodes[index + 1]->type == NODE_CURVE) {
        place(*nodes[index + 1], kSmoothHandleOut);
    }
}
