#include "objects/CurveFit.h"

#include <cmath>
#include <utility>

namespace {

struct Vec {
    double x;
    double y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator-(Vec a) { return {-a.x, -a.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A zero vector stays zero in both helpers.
Vec ScaledTo(Vec v, double length)
{
    const double len = Length(v);
    return len != 0 ? v * (length / len) : v;
}
Vec Normalised(Vec v) { return ScaledTo(v, 1.0); }

// de Casteljau evaluation of a curve of degree 1..3.
Vec BezierII(int degree, const Vec* controls, double t)
{
    Vec v[4];
    for (int i = 0; i <= degree; ++i) {
        v[i] = controls[i];
    }
    for (int i = 1; i <= degree; ++i) {
        for (int j = 0; j <= degree - i; ++j) {
            v[j] = v[j] * (1.0 - t) + v[j + 1] * t;
        }
    }
    return v[0];
}

struct Cubic {
    Vec q[4];
};

// Fits the whole run range by range. Ranges wait on an explicit stack, the
// left half of a split on top, so the pieces come out in path order and a
// long stroke with a tiny tolerance cannot exhaust the call stack.
class CurveFitter {
public:
    CurveFitter(const std::vector<StrokePoint>& input, std::vector<StrokePoint>& output, double tolerance)
        : out(output), tolerance(tolerance), u(input.size()), uPrime(input.size())
    {
        d.reserve(input.size());
        for (const StrokePoint& p : input) {
            d.push_back({p.X, p.Y});
        }
    }

    void Run()
    {
        const size_t n = d.size();
        const Vec t1 = Normalised(d[1] - d[0]);
        const Vec t2 = Normalised(d[n - 2] - d[n - 1]);
        pending.push_back({0, n - 1, t1, t2});
        while (!pending.empty()) {
            const Range r = pending.back();
            pending.pop_back();
            FitRange(r);
        }
    }

private:
    struct Range {
        size_t first;
        size_t last;
        Vec t1;
        Vec t2;
    };

    static constexpr int kMaxReparameterizations = 4;

    void FitRange(const Range& r)
    {
        if (r.last == r.first + 1 || !ChordLengthParameterize(r.first, r.last)) {
            Append(d[r.last], STROKE_LINE);
            return;
        }
        Cubic q = GenerateBezier(r, u);
        size_t split = 0;
        double maxError = ComputeMaxError(r, q, u, split);
        if (maxError < tolerance) {
            AppendCubic(q);
            return;
        }
        if (maxError < tolerance * tolerance) {
            for (int i = 0; i < kMaxReparameterizations; ++i) {
                Reparameterize(r, q);
                q = GenerateBezier(r, uPrime);
                maxError = ComputeMaxError(r, q, uPrime, split);
                if (maxError < tolerance) {
                    AppendCubic(q);
                    return;
                }
                u.swap(uPrime);
            }
        }
        const Vec tc = ComputeCenterTangent(split);
        pending.push_back({split, r.last, -tc, r.t2});
        pending.push_back({r.first, split, r.t1, tc});
    }

    // Fills u[first..last] with the cumulative chord length scaled to 0..1.
    // False when the points all coincide and there is no length to divide by.
    bool ChordLengthParameterize(size_t first, size_t last)
    {
        u[first] = 0;
        for (size_t i = first + 1; i <= last; ++i) {
            u[i] = u[i - 1] + Length(d[i] - d[i - 1]);
        }
        const double total = u[last];
        if (!(total > 0)) {
            return false;
        }
        for (size_t i = first + 1; i <= last; ++i) {
            u[i] /= total;
        }
        return true;
    }

    // Least squares for the distances of the two controls from their ends.
    Cubic GenerateBezier(const Range& r, const std::vector<double>& params) const
    {
        const Vec first = d[r.first];
        const Vec last = d[r.last];
        double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        for (size_t i = r.first; i <= r.last; ++i) {
            const double t = params[i];
            const double mt = 1.0 - t;
            const double b0 = mt * mt * mt;
            const double b1 = 3 * t * mt * mt;
            const double b2 = 3 * t * t * mt;
            const double b3 = t * t * t;
            const Vec a1 = ScaledTo(r.t1, b1);
            const Vec a2 = ScaledTo(r.t2, b2);
            c00 += Dot(a1, a1);
            c01 += Dot(a1, a2);
            c11 += Dot(a2, a2);
            const Vec tmp = d[i] - (first * (b0 + b1) + last * (b2 + b3));
            x0 += Dot(a1, tmp);
            x1 += Dot(a2, tmp);
        }
        const double det = c00 * c11 - c01 * c01;
        double alphaL = 0;
        double alphaR = 0;
        if (det >= 1e-5) {
            alphaL = (x0 * c11 - x1 * c01) / det;
            alphaR = (c00 * x1 - c01 * x0) / det;
        }
        // A degenerate or backwards solution falls back to the usual thirds.
        const double segLength = Length(last - first);
        const double epsilon = 1e-6 * segLength;
        if (alphaL < epsilon || alphaR < epsilon) {
            alphaL = alphaR = segLength / 3.0;
        }
        return Cubic{{first, first + ScaledTo(r.t1, alphaL), last + ScaledTo(r.t2, alphaR), last}};
    }

    // Largest squared distance of an interior point from the curve; split is
    // where it occurs (the last of equal maxima).
    double ComputeMaxError(const Range& r, const Cubic& q, const std::vector<double>& params, size_t& split) const
    {
        double maxDist = 0;
        split = r.first + (r.last - r.first + 1) / 2;
        for (size_t i = r.first + 1; i < r.last; ++i) {
            const Vec v = BezierII(3, q.q, params[i]) - d[i];
            const double dist = Dot(v, v);
            if (dist >= maxDist) {
                maxDist = dist;
                split = i;
            }
        }
        return maxDist;
    }

    // One Newton-Raphson step per point towards the nearest curve parameter.
    void Reparameterize(const Range& r, const Cubic& q)
    {
        Vec q1[3];
        Vec q2[2];
        for (int i = 0; i < 3; ++i) {
            q1[i] = (q.q[i + 1] - q.q[i]) * 3.0;
        }
        for (int i = 0; i < 2; ++i) {
            q2[i] = (q1[i + 1] - q1[i]) * 2.0;
        }
        for (size_t i = r.first; i <= r.last; ++i) {
            const double t = u[i];
            const Vec off = BezierII(3, q.q, t) - d[i];
            const Vec d1 = BezierII(2, q1, t);
            const Vec d2 = BezierII(1, q2, t);
            const double numerator = Dot(off, d1);
            const double denominator = Dot(d1, d1) + Dot(off, d2);
            uPrime[i] = denominator == 0 ? t : t - numerator / denominator;
        }
    }

    Vec ComputeCenterTangent(size_t center) const
    {
        const Vec v1 = d[center - 1] - d[center];
        const Vec v2 = d[center] - d[center + 1];
        return Normalised((v1 + v2) * 0.5);
    }

    void Append(Vec p, BYTE kind) { out.push_back({p.x, p.y, kind}); }

    void AppendCubic(const Cubic& q)
    {
        Append(q.q[1], STROKE_CUBIC);
        Append(q.q[2], STROKE_CUBIC_REST);
        Append(q.q[3], STROKE_CUBIC_REST);
    }

    std::vector<StrokePoint>& out;
    const double tolerance;
    std::vector<Vec> d;
    std::vector<double> u;
    std::vector<double> uPrime;
    std::vector<Range> pending;
};

} // namespace

void SimplifyPolyline(std::vector<StrokePoint>& points, double tolerance)
{
    const size_t n = points.size();
    if (!(tolerance > 0) || n < 3) {
        return;
    }
    std::vector<char> keep(n, 0);
    keep[0] = keep[n - 1] = 1;
    // Spans wait on an explicit stack: the marks do not depend on the order.
    std::vector<std::pair<size_t, size_t>> spans{{0, n - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        if (last <= first + 1) {
            continue;
        }
        const StrokePoint& a = points[first];
        const StrokePoint& b = points[last];
        const double len = std::hypot(a.X - b.X, a.Y - b.Y);
        double maxDist = -1;
        size_t index = first + 1;
        for (size_t i = first + 1; i < last; ++i) {
            const StrokePoint& p = points[i];
            // Distance to the infinite line through a and b; a zero-length
            // chord (a loop back to its start) puts every point on it.
            const double dist = len > 0
                ? std::fabs(a.X * b.Y + b.X * p.Y + p.X * a.Y - a.Y * b.X - b.Y * p.X - a.X * p.Y) / len
                : 0.0;
            if (dist > maxDist) {
                maxDist = dist;
                index = i;
            }
        }
        if (maxDist > tolerance) {
            keep[index] = 1;
            spans.push_back({first, index});
            spans.push_back({index, last});
        }
    }
    std::vector<StrokePoint> kept;
    for (size_t i = 0; i < n; ++i) {
        if (keep[i]) {
            kept.push_back(points[i]);
        }
    }
    points.swap(kept);
}

void FitCurve(const std::vector<StrokePoint>& input, std::vector<StrokePoint>& output, double tolerance)
{
    if (input.empty()) {
        return;
    }
    if (input.size() == 1) {
        output.push_back(input[0]);
        return;
    }
    CurveFitter(input, output, tolerance).Run();
}
