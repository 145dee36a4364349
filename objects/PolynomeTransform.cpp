// Whole-path operations: the refit to tight bounds that keeps the outline
// filling the 0..1000 box, device and node bounds, export positions, mirror,
// rotate, skew, curve subdivision, the offset copy and the node side of
// combined parts.
#include "objects/Polynome.h"
#include "objects/PolynomeWalk.h"
#include "platform/framework/Constants.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance of the offset copy from the outline, in pixels.
constexpr double kOffsetCopyDistance = 20;

// Grows bounds along the outline: straight nodes and figure starts count
// with their position, a curve with its start anchor, samples at t = 0,
// 0.02 ... < 1 and its end point, never its control points.
template <class T, class Sample>
void AddOutline(const CPolynome& path, const T* xs, const T* ys, Bounds<T>& bounds, Sample round)
{
    // The anchor is kept as an index, not a position, so xs and ys must run parallel to the path's
    // node list. T is double for the exact refit and LONG for device pixels; round turns each
    // curve sample into that type.
    int anchor = 0;
    CPolynomeWalker walk(path);
    while (walk.Next()) {
        const int i = walk.index;
        if (walk.kind == CPolynomeWalker::Line || walk.kind == CPolynomeWalker::Start) {
            bounds.Add(xs[i], ys[i]);
            anchor = i;
        } else if (walk.kind == CPolynomeWalker::Curve) {
            bounds.Add(xs[anchor], ys[anchor]);
            for (double t = 0; t < 1; t += 0.02) {
                bounds.Add(round(BezierValue(xs[anchor], xs[i], xs[i + 1], xs[i + 2], t)),
                           round(BezierValue(ys[anchor], ys[i], ys[i + 1], ys[i + 2], t)));
            }
            // The curve's end node is the start of whatever follows, so chained curves need no
            // anchor node between them.
            anchor = i + 2;
            bounds.Add(xs[anchor], ys[anchor]);
        }
    }
}

}  // namespace

// Places the nodes in the given box, measures the outline there, then rewrites the nodes so that
// the outline spans 0..1000, and returns the matching box through the arguments. The caller must
// keep that box together with the nodes, or the path shifts and changes size. Control points count
// for nothing in the measuring and may end up outside 0..1000.
void CPolynome::GetTightBounds(double& x, double& y, double& width, double& height)
{
    // The floor keeps the divisions by width and height below defined. It reaches the caller even
    // when the path is empty.
    width = std::max(width, 0.01);
    height = std::max(height, 0.01);
    if (nodes.empty()) {
        return;
    }
    const size_t count = nodes.size();
    std::vector<double> xs(count), ys(count);
    for (size_t i = 0; i < count; ++i) {
        xs[i] = x + width * nodes[i]->x / 1000;
        ys[i] = y + height * nodes[i]->y / 1000;
    }
    Bounds<double> bounds(xs[0], ys[0]);
    AddOutline(*this, xs.data(), ys.data(), bounds, [](double v) { return v; });

    // The nodes are still in units of the old box, so the new edges are expressed in those units
    // before x, y, width and height are overwritten. With x = 100, width = 200 and an outline from
    // 150 to 250, l is 250 and r is 750; a node at 250 then becomes 0 and one at 500 stays 500.
    const double l = (bounds.minX - x) / width * 1000;
    const double r = (bounds.maxX - x) / width * 1000;
    const double t = (bounds.minY - y) / height * 1000;
    const double b = (bounds.maxY - y) / height * 1000;
    for (auto& node : nodes) {
        // An outline without extent on an axis would divide by zero. Its nodes all get 1000 there,
        // which still lands on the right spot because the returned extent is 0.
        node->x = r == l ? 1000 : (node->x - l) * 1000 / (r - l);
        node->y = b == t ? 1000 : (node->y - t) * 1000 / (b - t);
    }
    x = bounds.minX;
    y = bounds.minY;
    width = bounds.maxX - bounds.minX;
    height = bounds.maxY - bounds.minY;
}

// Measures the outline in whole pixels and leaves the nodes alone. Right and bottom are the
// largest coordinates reached, not one past them.
CRect CPolynome::GetDeviceBounds(int left, int top, int width, int height) const
{
    // An empty path answers the box corner and the box size, the convention
    // the owner's other outline follows too.
    if (nodes.empty()) {
        return CRect(left, top, std::max(width, 1), std::max(height, 1));
    }
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    std::vector<POINT> points(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        points[i] = {TruncToInt(left + w * nodes[i]->x / 1000), TruncToInt(top + h * nodes[i]->y / 1000)};
    }
    if (envelopeOn) {
        // The envelope moves the nodes before the outline is walked, so curves are sampled from
        // their mapped control points.
        MapPointsThroughEnvelope(points.data(), GetCount(), left, top, width, height);
    }
    std::vector<LONG> xs(points.size()), ys(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        xs[i] = points[i].x;
        ys[i] = points[i].y;
    }
    Bounds<LONG> bounds(xs[0], ys[0]);
    AddOutline(*this, xs.data(), ys.data(), bounds, RoundSample);
    return CRect(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY);
}

// Takes in every node, control points and part markers included, relative to a box at the origin
// and without the envelope. The result can therefore be larger than the visible outline.
CRect CPolynome::GetNodeBounds(int width, int height) const
{
    if (nodes.empty()) {
        return CRect(0, 0, 0, 0);
    }
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    auto place = [&](const CPolynomeItem& node) {
        return POINT{TruncToInt(w * node.x / 1000), TruncToInt(h * node.y / 1000)};
    };
    const POINT first = place(*nodes[0]);
    Bounds<LONG> bounds(first.x, first.y);
    for (const auto& node : nodes) {
        const POINT p = place(*node);
        bounds.Add(p.x, p.y);
    }
    return CRect(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY);
}

// The caller provides both arrays with room for at least GetCount() entries; the return value is
// the number filled.
int CPolynome::GetScaledPoints(POINT* points, BYTE* types, int left, int top, int width,
                               int height) const
{
    // Canvas positions in thousandths of a pixel, for the vector writers.
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Node units are thousandths of the box, so multiplying by the pixel width gives
        // thousandths of a pixel with no division: width 200, left 10 and a node at 500 make
        // 110000, which is pixel 110. The 1000.0 keeps the arithmetic in double, where a large
        // left cannot overflow an int.
        points[i] = {TruncWithin(width * nodes[i]->x + left * 1000.0, kThousandthsLimit),
                     TruncWithin(height * nodes[i]->y + top * 1000.0, kThousandthsLimit)};
        types[i] = nodes[i]->type;
    }
    return GetCount();
}

// Flips the nodes within their own box, so the box needs no change and a second call restores the
// path. A vertical mirror swaps top and bottom: y = 200 becomes 800.
void CPolynome::Mirror(BOOL vertical)
{
    for (auto& node : nodes) {
        if (vertical) {
            node->y = 1000 - node->y;
        } else {
            node->x = 1000 - node->x;
        }
    }
}

// Turns the path by whole degrees about the given centre, counter-clockwise on screen for positive
// angles because y runs down. It works on absolute positions, since turning the 0..1000 values
// directly would distort any box that is not square. The new box comes back through the arguments
// and belongs with the rewritten nodes.
void CPolynome::Rotate(double& x, double& y, double& width, double& height, double centerX,
                       double centerY, int angle)
{
    if (nodes.empty()) {
        return;
    }
    const double a = angle * kObjectAnglePi / 180;
    const double s = std::sin(a);
    const double c = std::cos(a);
    const size_t count = nodes.size();
    std::vector<double> xs(count), ys(count);
    for (size_t i = 0; i < count; ++i) {
        const double px = nodes[i]->x / 1000 * width + x;
        const double py = nodes[i]->y / 1000 * height + y;
        // The bracketed term is the shift that keeps the centre fixed: putting centerX and centerY
        // in for px and py gives centerX again.
        xs[i] = px * c + py * s + (centerX - c * centerX - s * centerY);
        ys[i] = -px * s + py * c + (s * centerX + centerY - c * centerY);
    }
    // The new box is the hull of every node; the owner's refit then shrinks
    // it to the outline.
    Bounds<double> hull(xs[0], ys[0]);
    for (size_t i = 1; i < count; ++i) {
        hull.Add(xs[i], ys[i]);
    }
    x = hull.minX;
    y = hull.minY;
    width = hull.maxX - hull.minX;
    height = hull.maxY - hull.minY;
    for (size_t i = 0; i < count; ++i) {
        // A hull without extent, such as that of a level line, cannot be divided by; any value
        // gives the same position in a box of size 0, and the middle is used.
        nodes[i]->x = width == 0 ? 500 : (xs[i] - x) / width * 1000;
        nodes[i]->y = height == 0 ? 500 : (ys[i] - y) / height * 1000;
    }
}

// Shifts the four edges by pixel amounts and blends between opposite ones. With w = h = 100, topDx
// = 20 and bottomDx = 0, a node at x = 500, y = 250 moves by three quarters of 20, from 50 to 65
// pixels, and is stored as 650. Nodes may leave 0..1000.
void CPolynome::Skew(int topDx, int rightDy, int bottomDx, int leftDy, int width, int height)
{
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    for (auto& node : nodes) {
        // Both positions are read before either is written, so the vertical shift depends on the
        // unskewed x.
        const double X = w * node->x / 1000;
        const double Y = h * node->y / 1000;
        node->x = ((topDx + X) * (1 - Y / h) + (bottomDx + X) * Y / h) / w * 1000;
        node->y = ((leftDy + Y) * (1 - X / w) + (rightDy + Y) * X / w) / h * 1000;
    }
}

void CPolynome::SubdivideCurves()
{
    {
        // The walk has to reach its end before an unfinished curve is known, so this pass runs
        // first and such a path is left untouched.
        CPolynomeWalker check(*this);
        while (check.Next()) {
        }
        if (check.unfinishedCurve) {
            return;
        }
    }
    std::vector<std::unique_ptr<CPolynomeItem>> rebuilt;
    auto add = [&](double x, double y, BYTE type) {
        rebuilt.push_back(std::make_unique<CPolynomeItem>(x, y, type));
    };
    double ax = nodes.empty() ? 0 : nodes[0]->x;
    double ay = nodes.empty() ? 0 : nodes[0]->y;
    CPolynomeWalker walk(*this);
    while (walk.Next()) {
        const CPolynomeItem& n = *nodes[walk.index];
        if (walk.kind == CPolynomeWalker::Line || walk.kind == CPolynomeWalker::Start) {
            add(n.x, n.y, n.type);
            ax = std::trunc(n.x);
            ay = std::trunc(n.y);
        } else if (walk.kind == CPolynomeWalker::Curve) {
            // de Casteljau at t = 0.5.
            const CPolynomeItem& c1 = n;
            const CPolynomeItem& c2 = *nodes[walk.index + 1];
            const CPolynomeItem& p3 = *nodes[walk.index + 2];
            const double q0x = (ax + c1.x) / 2, q0y = (ay + c1.y) / 2;
            const double q1x = (c1.x + c2.x) / 2, q1y = (c1.y + c2.y) / 2;
            const double q2x = (c2.x + p3.x) / 2, q2y = (c2.y + p3.y) / 2;
            const double r0x = (q0x + q1x) / 2, r0y = (q0y + q1y) / 2;
            const double r1x = (q1x + q2x) / 2, r1y = (q1y + q2y) / 2;
            const double sx = (r0x + r1x) / 2, sy = (r0y + r1y) / 2;
            // Six nodes replace the curve's three: two controls and the split point, then two
            // controls and the old end. The start is already in the list as the node before. For x
            // values 0, 0, 100, 100 the nodes get 0, 25, 50, 75, 100, 100.
            add(q0x, q0y, NODE_CURVE);
            add(r0x, r0y, NODE_CURVE);
            add(sx, sy, NODE_CURVE);
            add(r1x, r1y, NODE_CURVE);
            add(q2x, q2y, NODE_CURVE);
            add(p3.x, p3.y, NODE_CURVE);
            ax = std::trunc(p3.x);
            ay = std::trunc(p3.y);
        }
        // Part markers are dropped: the result is one plain outline.
    }
    RemoveAll();
    nodes = std::move(rebuilt);
}

// Appends a second outline to the path, keeping the original nodes. Positions are first pulled
// into the box, but the shift can carry the copy out of it again.
void CPolynome::AddOffsetCopy(int width, int height)
{
    if (nodes.empty()) {
        return;
    }
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    const size_t count = nodes.size();
    std::vector<double> xs(count), ys(count);
    for (size_t i = 0; i < count; ++i) {
        xs[i] = std::clamp(w * nodes[i]->x / 1000, 0.0, w);
        ys[i] = std::clamp(h * nodes[i]->y / 1000, 0.0, h);
    }
    double direction = 0;
    for (size_t i = 0; i < count; ++i) {
        const BYTE type = nodes[i]->type;
        if (type == NODE_LINE || type == NODE_START) {
            if (i + 1 < count) {
                // The direction is taken before node i is shifted, and node i + 1 is still in its
                // old place, so each direction comes from the unshifted outline. The last node has
                // no successor and reuses the direction before it.
                direction = std::atan2(ys[i] - ys[i + 1], xs[i + 1] - xs[i]);
            }
            // A quarter turn to the left of the direction of travel: a line running right along y
            // = 50 is copied at y = 30.
            xs[i] += kOffsetCopyDistance * std::cos(direction + kPolynomeHalfPi);
            ys[i] -= kOffsetCopyDistance * std::sin(direction + kPolynomeHalfPi);
        } else if (type == NODE_CURVE) {
            // Curve nodes are copied where they are.
            if (i + 2 >= count) {
                break;
            }
            i += 2;
        }
    }
    // The loop runs to the count taken at the start, because AddNode lengthens the list it reads
    // from.
    for (size_t i = 0; i < count; ++i) {
        AddNode(xs[i] / w * 1000, ys[i] / h * 1000, nodes[i]->type);
    }
}

// Adds the other path as a new part, converting its nodes from their box into this one's units.
// With left 0, width 100, otherLeft 50 and otherWidth 200, a node at 500 lies at pixel 150 and is
// stored as 1500; no refit happens here.
void CPolynome::AppendCombined(int left, int top, int width, int height, const CPolynome& other,
                               int otherLeft, int otherTop, int otherWidth, int otherHeight,
                               int operation, BOOL openPart)
{
    if (other.GetCount() < 2) {
        return;
    }
    const double w = std::max(width, 1);
    const double h = std::max(height, 1);
    // Moved into a list of their own first, so a path may combine with itself.
    struct Moved {
        double x, y;
        BYTE type;
    };
    std::vector<Moved> moved;
    moved.reserve(other.nodes.size());
    for (const auto& node : other.nodes) {
        moved.push_back({(otherWidth * node->x / 1000 + otherLeft - left) / w * 1000,
                         (otherHeight * node->y / 1000 + otherTop - top) / h * 1000, node->type});
    }
    // Operation and open flag travel in the marker's type, so their sum must fit in a byte. The
    // marker is an additional node that takes the first node's position without replacing it.
    const int marker = NODE_PART + operation + (openPart ? NODE_PART_OPEN : 0);
    AddNode(moved[0].x, moved[0].y, static_cast<BYTE>(marker));
    for (const Moved& node : moved) {
        AddNode(node.x, node.y, node.type);
    }
}

// Returns 1 after reducing the path to the chosen part, or 0 with the path unchanged when that
// part has fewer than two nodes. The part's own marker is not kept.
int CPolynome::KeepPart(int part)
{
    // Part 0 is everything before the first marker, part k everything after
    // the k-th marker up to the next one.
    std::vector<std::unique_ptr<CPolynomeItem>*> kept;
    int current = 0;
    for (auto& node : nodes) {
        if (IsPartMarker(node->type)) {
            ++current;
        } else if (current == part) {
            // Only the addresses of the owning pointers are collected, so nothing has moved if the
            // size check fails. The node list must not grow or shrink until they have been used.
            kept.push_back(&node);
        }
    }
    if (kept.size() < 2) {
        return 0;
    }
    std::vector<std::unique_ptr<CPolynomeItem>> rebuilt;
    rebuilt.reserve(kept.size());
    for (auto* node : kept) {
        rebuilt.push_back(std::move(*node));
    }
    nodes = std::move(rebuilt);
    return 1;
}

int CPolynome::KeepSubpath(int figure)
{
    // Figures are numbered from 1 by their start nodes, the nodes before the
    // first start node being figure 0; markers inside a figure stay with it.
    int current = 0;
    // The range is from up to but not including to. It starts empty for every figure but 0, so a
    // number that is never reached fails the size check below. With start nodes at 0, 4 and 9
    // among 12 nodes, figure 2 is 4 to 9, figure 3 is 9 to 12 and figure 4 stays empty.
    size_t from = 0, to = figure == 0 ? nodes.size() : 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->type != NODE_START) {
            continue;
        }
        ++current;
        if (current == figure) {
            from = i;
            to = nodes.size();
        } else if (current == figure + 1) {
            to = i;
            break;
        }
    }
    if (figure < 0 || to < from + 2) {
        return 0;
    }
    // Ownership of the kept nodes moves to the new list; the assignment after it destroys the
    // others.
    std::vector<std::unique_ptr<CPolynomeItem>> rebuilt(std::make_move_iterator(nodes.begin() + from),
                                                        std::make_move_iterator(nodes.begin() + to));
    nodes = std::move(rebuilt);
    return 1;
}
