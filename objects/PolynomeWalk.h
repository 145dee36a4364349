#pragma once
// Walking the nodes of a path, shared by every operation that follows its
// outline: types 2 and 3 end a straight segment, a node of type 4 or 5 starts
// a cubic segment that consumes it and the next two nodes whatever their
// type, 6 starts a figure, 8 and more mark a combined part, anything else is
// skipped.

#include "objects/Polynome.h"

#include <algorithm>

class CPolynomeWalker {
public:
    enum Kind { Start, Line, Curve, Marker };

    explicit CPolynomeWalker(const CPolynome& path) : m_path(path) {}

    // Moves to the next step; false at the end of the list or at a curve that
    // lacks its last nodes (then unfinishedCurve is set).
    bool Next()
    {
        const int count = m_path.GetCount();
        while (m_next < count) {
            const int i = m_next;
            const BYTE type = m_path.nodes[i]->type;
            if (type == NODE_LINE || type == NODE_LINE_CLOSE) {
                return Emit(Line, i, 1);
            }
            if (type == NODE_CURVE || type == NODE_CURVE_CLOSE) {
                if (i + 2 >= count) {
                    unfinishedCurve = true;
                    m_next = count;
                    return false;
                }
                return Emit(Curve, i, 3);
            }
            if (type == NODE_START) {
                return Emit(Start, i, 1);
            }
            if (IsPartMarker(type)) {
                return Emit(Marker, i, 1);
            }
            ++m_next;
        }
        return false;
    }

    Kind kind = Start;
    int index = -1;  // the node of a line, start or marker; a curve's first control point
    bool unfinishedCurve = false;

    // The node a step ends on: a curve's end point, else the node itself.
    int EndIndex() const { return kind == Curve ? index + 2 : index; }

private:
    bool Emit(Kind k, int i, int length)
    {
        kind = k;
        index = i;
        m_next = i + length;
        return true;
    }

    const CPolynome& m_path;
    int m_next = 0;
};

// Whole degrees of the drawing objects turn into radians with this value,
// so rotated geometry matches what stored drawings were made with.
constexpr double kDegreePi = 3.1415926535;

// Cubic Bézier value at t, in the term order the program has always used so
// that rounded samples come out the same.
inline double BezierValue(double p0, double p1, double p2, double p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Rounds a sample to a device position: add one half and truncate.
inline LONG RoundSample(double v) { return static_cast<LONG>(v + 0.5); }

// Smallest and largest coordinates seen, seeded with a first point.
template <class T>
struct Bounds {
    T minX, minY, maxX, maxY;
    Bounds(T x, T y) : minX(x), minY(y), maxX(x), maxY(y) {}
    void Add(T x, T y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
};
