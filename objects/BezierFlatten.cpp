// Flattening of a cubic chain into a polyline by adaptive halving in fixed
// point of 1/16 pixel: a piece is flat when its controls lie within one pixel
// of the chord, and a segment is halved at most eight levels deep (256
// pieces).

#include "objects/Bezier.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Fixed {
    long long x;
    long long y;
};

using Axis = long long Fixed::*;

constexpr int kMaxDepth = 8;

// Inputs are held to 2^26 pixels so that the fixed-point products stay far
// inside 64 bits.
long long ToFixed(LONG v)
{
    constexpr long long kLimit = 1LL << 26;
    return std::clamp<long long>(v, -kLimit, kLimit) * 16;
}

long long Mid(long long a, long long b) { return (a + b + 1) / 2; }

Fixed Mid(const Fixed& a, const Fixed& b) { return {Mid(a.x, b.x), Mid(a.y, b.y)}; }

// Flatness along the axis the piece mostly runs on: both controls inside the
// run of the ends on that axis, and within one pixel of the chord across it.
bool FlatAlong(const Fixed q[4], Axis along, Axis across)
{
    const long long lo = std::min(q[0].*along, q[3].*along);
    const long long hi = std::max(q[0].*along, q[3].*along);
    for (int i = 1; i <= 2; ++i) {
        if (q[i].*along < lo || q[i].*along > hi) {
            return false;
        }
    }
    const long long steps = (q[3].*along - q[0].*along + 8) >> 4;
    if (steps == 0) {
        return true;
    }
    const long long slope = (q[3].*across - q[0].*across) / steps;
    for (int i = 1; i <= 2; ++i) {
        const long long error = q[i].*across - ((q[i].*along - q[0].*along + 8) >> 4) * slope - q[0].*across;
        if (std::llabs(error) > 16) {
            return false;
        }
    }
    return true;
}

bool IsFlat(const Fixed q[4])
{
    const long long dx = q[3].x - q[0].x;
    const long long dy = q[3].y - q[0].y;
    return std::llabs(dy) > std::llabs(dx) ? FlatAlong(q, &Fixed::y, &Fixed::x) : FlatAlong(q, &Fixed::x, &Fixed::y);
}

class Flattener {
public:
    explicit Flattener(std::vector<POINT>& out) : out(out) {}

    void Piece(const Fixed q[4], int depth)
    {
        if (depth == 0 || IsFlat(q)) {
            if (out.empty()) {
                Emit(q[0]);
            }
            Emit(q[3]);
            return;
        }
        const Fixed m01 = Mid(q[0], q[1]);
        const Fixed m12 = Mid(q[1], q[2]);
        const Fixed m23 = Mid(q[2], q[3]);
        const Fixed m012 = Mid(m01, m12);
        const Fixed m123 = Mid(m12, m23);
        const Fixed m = Mid(m012, m123);
        const Fixed left[4] = {q[0], m01, m012, m};
        const Fixed right[4] = {m, m123, m23, q[3]};
        Piece(left, depth - 1);
        Piece(right, depth - 1);
    }

private:
    void Emit(const Fixed& p)
    {
        out.push_back({static_cast<LONG>((p.x + 8) >> 4), static_cast<LONG>((p.y + 8) >> 4)});
    }

    std::vector<POINT>& out;
};

} // namespace

std::vector<POINT> CBezier::Flatten(const POINT* points, int count)
{
    std::vector<POINT> out;
    if (points == nullptr || count < 1 || (count - 1) % 3 != 0) {
        return out;
    }
    out.reserve(20);
    Flattener flattener(out);
    for (int s = 0; s + 3 < count; s += 3) {
        Fixed q[4];
        for (int k = 0; k < 4; ++k) {
            q[k] = {ToFixed(points[s + k].x), ToFixed(points[s + k].y)};
        }
        flattener.Piece(q, kMaxDepth);
    }
    return out;
}
