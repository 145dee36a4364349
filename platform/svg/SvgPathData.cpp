// Path data and the outline builder: every segment becomes a cubic (lines with
// their controls at thirds, quadratics raised, arcs split into quarter turns).

#include "platform/framework/Constants.h"
#include "platform/svg/SvgInternal.h"

#include <cmath>

namespace vsvg {

namespace {

bool IsCommand(char c)
{
    switch (c) {
    case 'M': case 'm': case 'L': case 'l': case 'H': case 'h': case 'V': case 'v':
    case 'C': case 'c': case 'S': case 's': case 'Q': case 'q': case 'T': case 't':
    case 'A': case 'a': case 'Z': case 'z':
        return true;
    default:
        return false;
    }
}

// Reads count numbers with optional commas between them. On false, out may be partly filled and
// the scanner has moved, so callers give up on the path.
bool Numbers(Scanner& s, double* out, int count)
{
    for (int i = 0; i < count; ++i) {
        if (i > 0) s.SkipSpaceComma();
        if (!s.Number(out[i])) return false;
    }
    return true;
}

} // namespace

void PathBuilder::Add(Point p)
{
    // The budget is tested before it is lowered, since an unsigned count would wrap at 0 and lift
    // the limit.
    if (m_budget == 0) throw Damage{};
    --m_budget;
    m_open.pts.push_back(p);
    m_current = p;
}

void PathBuilder::Finish()
{
    // Four points are a start and one cubic; anything shorter, such as a lone move, draws nothing
    // and is dropped. The points it used stay charged to the budget.
    if (m_hasOpen && m_open.pts.size() >= 4) m_done.push_back(std::move(m_open));
    m_open = Subpath{};
    m_hasOpen = false;
}

void PathBuilder::EnsureStarted()
{
    if (!m_hasOpen) {
        // Drawing may go on after Close without a move; the new subpath then starts at the current
        // point, which Close set to the old start.
        const Point at = m_current;
        m_hasOpen = true;
        m_start = at;
        Add(at);
    }
}

void PathBuilder::MoveTo(double x, double y)
{
    Finish();
    m_current = Point{x, y};
    EnsureStarted();
}

void PathBuilder::LineTo(double x, double y)
{
    EnsureStarted();
    // Taken by value because the Adds below move m_current. A line from 0 to 9 gets its controls
    // at 3 and 6.
    const Point p0 = m_current;
    const double dx = x - p0.x, dy = y - p0.y;
    Add(Point{p0.x + dx / 3.0, p0.y + dy / 3.0});
    Add(Point{x - dx / 3.0, y - dy / 3.0});
    Add(Point{x, y});
}

void PathBuilder::CubicTo(double x1, double y1, double x2, double y2, double x, double y)
{
    EnsureStarted();
    Add(Point{x1, y1});
    Add(Point{x2, y2});
    Add(Point{x, y});
}

void PathBuilder::QuadTo(double qx, double qy, double x, double y)
{
    EnsureStarted();
    const Point p0 = m_current;
    // Each cubic control lies two thirds of the way from an end to the quadratic control: from 0
    // to 6 with control 3 they are 2 and 4.
    CubicTo(p0.x + 2.0 / 3.0 * (qx - p0.x), p0.y + 2.0 / 3.0 * (qy - p0.y), x + 2.0 / 3.0 * (qx - x),
            y + 2.0 / 3.0 * (qy - y), x, y);
}

// Turns the end-point form of an arc into centre, start angle and sweep, then emits cubics of at
// most about a quarter turn. Equal end points draw nothing, and a zero radius draws a line.
void PathBuilder::ArcTo(double rx, double ry, double angle, bool largeArc, bool sweep, double x2, double y2)
{
    EnsureStarted();
    const Point p1 = m_current;
    if (p1.x == x2 && p1.y == y2) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        LineTo(x2, y2);
        return;
    }
    const double phi = angle * kPi / 180.0;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double hx = (p1.x - x2) / 2.0, hy = (p1.y - y2) / 2.0;
    const double x1p = cs * hx + sn * hy;
    const double y1p = -sn * hx + cs * hy;
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // Radii too small to span the end points grow in proportion until they just do. With a half
    // chord of 10 and both radii 5, lambda is 4, so both become 10.
    if (lambda > 1) {
        const double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    }
    const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // After such growth num is 0 but for rounding, and the test keeps a slightly negative value
    // out of the square root.
    double coef = den > 0 && num > 0 ? std::sqrt(num / den) : 0;
    // Two centres fit the end points and radii; the sign chooses the one that matches the flags.
    if (largeArc == sweep) coef = -coef;
    const double cxp = coef * rx * y1p / ry;
    const double cyp = -coef * ry * x1p / rx;
    const double cx = cs * cxp - sn * cyp + (p1.x + x2) / 2.0;
    const double cy = sn * cxp + cs * cyp + (p1.y + y2) / 2.0;
    const double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    const double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    const double theta1 = std::atan2(uy, ux);
    double delta = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    // atan2 gives the shorter turn, so a full circle is added or taken away when its direction
    // disagrees with sweep.
    if (!sweep && delta > 0) delta -= 2 * kPi;
    if (sweep && delta < 0) delta += 2 * kPi;
    // This must come before the cast below, as converting a non-finite value to int is undefined.
    if (!std::isfinite(theta1) || !std::isfinite(delta)) throw Damage{};

    // The small allowance keeps rounding from adding a segment: a half circle gives 2, not 3.
    int segments = int(std::ceil(std::fabs(delta) / (kPi / 2) - 1e-9));
    if (segments < 1) segments = 1;
    const double step = delta / segments;
    // Control distance as a share of the radius, about 0.5523 for a quarter turn. A negative step
    // makes it negative, so controls still point along the drawing direction.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    auto at = [&](double t) {
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        return Point{cx + cs * ex - sn * ey, cy + sn * ex + cs * ey};
    };
    auto tangent = [&](double t) {
        const double ex = -rx * std::sin(t), ey = ry * std::cos(t);
        return Point{cs * ex - sn * ey, sn * ex + cs * ey};
    };
    for (int i = 0; i < segments; ++i) {
        const double t1 = theta1 + i * step, t2 = t1 + step;
        // The last segment ends on the given point itself, so rounding doesn't carry into the next
        // command.
        const Point a = at(t1), b = i + 1 == segments ? Point{x2, y2} : at(t2);
        const Point da = tangent(t1), db = tangent(t2);
        CubicTo(a.x + k * da.x, a.y + k * da.y, b.x - k * db.x, b.y - k * db.y, b.x, b.y);
    }
}

void PathBuilder::Close()
{
    if (!m_hasOpen) return;
    const Point start = m_start;
    if (m_current.x != start.x || m_current.y != start.y) LineTo(start.x, start.y);
    m_open.closed = true;
    Finish();
    m_current = start;
}

std::vector<Subpath> PathBuilder::Take()
{
    Finish();
    std::vector<Subpath> done = std::move(m_done);
    m_done.clear();
    return done;
}

void ParsePathData(std::string_view data, PathBuilder& b)
{
    Scanner s(data);
    char command = 0;
    bool started = false;
    // The second control of the previous C/S, or the control of the previous Q/T,
    // for the reflected first control of S and T.
    Point lastCubic{0, 0}, lastQuad{0, 0};
    char previous = 0;
    for (;;) {
        s.SkipSpaceComma();
        if (s.AtEnd()) break;
        const char c = s.Peek();
        if (IsCommand(c)) {
            s.Advance();
            command = c;
            // A path must open with a move; otherwise nothing is drawn.
            if (!started && command != 'M' && command != 'm') return;
            started = true;
            if (command == 'Z' || command == 'z') {
                b.Close();
                previous = 'Z';
                continue;
            }
        } else if (command == 0 || command == 'Z' || command == 'z') {
            return;
        }
        const bool relative = command >= 'a';
        const Point cur = b.Current();
        const double ox = relative ? cur.x : 0, oy = relative ? cur.y : 0;
        double v[7];
        const char upper = char(relative ? command - 32 : command);
        switch (upper) {
        case 'M':
            if (!Numbers(s, v, 2)) return;
            b.MoveTo(ox + v[0], oy + v[1]);
            command = relative ? 'l' : 'L'; // further pairs draw lines
            break;
        case 'L':
            if (!Numbers(s, v, 2)) return;
            b.LineTo(ox + v[0], oy + v[1]);
            break;
        case 'H':
            if (!Numbers(s, v, 1)) return;
            b.LineTo(ox + v[0], cur.y);
            break;
        case 'V':
            if (!Numbers(s, v, 1)) return;
            b.LineTo(cur.x, oy + v[0]);
            break;
        case 'C':
            if (!Numbers(s, v, 6)) return;
            b.CubicTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3], ox + v[4], oy + v[5]);
            lastCubic = Point{ox + v[2], oy + v[3]};
            break;
        case 'S': {
            if (!Numbers(s, v, 4)) return;
            Point c1 = cur;
            // Reflection needs a cubic just before; otherwise the control is the current point.
            // With the current point at (10, 10) and the last control at (8, 6), c1 is (12, 14).
            if (previous == 'C' || previous == 'S') c1 = Point{2 * cur.x - lastCubic.x, 2 * cur.y - lastCubic.y};
            b.CubicTo(c1.x, c1.y, ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
            lastCubic = Point{ox + v[0], oy + v[1]};
            break;
        }
        case 'Q':
            if (!Numbers(s, v, 4)) return;
            b.QuadTo(ox + v[0], oy + v[1], ox + v[2], oy + v[3]);
            lastQuad = Point{ox + v[0], oy + v[1]};
            break;
        case 'T': {
            if (!Numbers(s, v, 2)) return;
            Point q = cur;
            if (previous == 'Q' || previous == 'T') q = Point{2 * cur.x - lastQuad.x, 2 * cur.y - lastQuad.y};
            b.QuadTo(q.x, q.y, ox + v[0], oy + v[1]);
            // The computed control is kept, so a run of T commands goes on reflecting from one to
            // the next.
            lastQuad = q;
            break;
        }
        case 'A': {
            bool large, sweep;
            if (!Numbers(s, v, 3)) return;
            s.SkipSpaceComma();
            // Flags are read apart from numbers because they may be packed: in "0110 10" the flags
            // are 0 and 1 and the end point is 10, 10.
            if (!s.Flag(large)) return;
            s.SkipSpaceComma();
            if (!s.Flag(sweep)) return;
            s.SkipSpaceComma();
            if (!Numbers(s, v + 3, 2)) return;
            b.ArcTo(v[0], v[1], v[2], large, sweep, ox + v[3], oy + v[4]);
            break;
        }
        default:
            return;
        }
        previous = upper;
    }
}

} // namespace vsvg
