#pragma once
// Walking the nodes of a path, shared by every operation that follows its
// outline: types 2 and 3 end a straight segment, a node of type 4 or 5 starts
// a cubic segment that consumes it and the next two nodes whatever their
// type, 6 starts a figure, 8 and more mark a combined part, anything else is
// skipped.

#include "objects/CurveMath.h"
#include "objects/Polynome.h"

#include <algorithm>

class CPolynomeWalker {
public:
    enum Kind { Start, Line, Curve, Marker };

    explicit CPolynomeWalker(const CPolynome& path) : m_path(&path), m_count(path.GetCount()) {}
    // Walks a bare type array, as drawing keeps it beside the mapped points.
    CPolynomeWalker(const BYTE* types, int count) : m_types(types), m_count(std::max(count, 0)) {}

    // Moves to the next step; false at the end of the list or at a curve that
    // lacks its last nodes (then unfinishedCurve is set).
    bool Next()
    {
        const int count = m_count;
        while (m_next < count) {
            const int i = m_next;
            const BYTE type = m_path ? m_path->nodes[size_t(i)]->type : m_types[i];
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

    const CPolynome* m_path = nullptr;
    const BYTE* m_types = nullptr;
    int m_count = 0;
    int m_next = 0;
};
