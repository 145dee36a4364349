/*
 * Keeps strokes as one flat run of typed records in unit-square coordinates, where a start record
 * opens a stroke and line or cubic records continue it. Index lookups go through GetRecord, whose
 * bounds check lets the callers turn a bad index into a neutral result. MapPoint places a point
 * using Aspect and the fractions, and RemoveOrphans measures strokes through it, so those fields
 * must be set before either is called. Undo trims records from the tail, while RemoveOrphans
 * rebuilds the whole list.
 */
#include "objects/StrokeList.h"

#include "objects/Bezier.h"
#include "objects/CurveMath.h"

#include <algorithm>

namespace {

// Matches none of the kinds the rebuild in RemoveOrphans keeps, so a record marked with it drops
// out there.
constexpr BYTE kOrphan = 255;

bool IsLineKind(int kind) { return kind == STROKE_LINE || kind == STROKE_LINE_CLOSE; }
bool IsCubicKind(int kind) { return kind == STROKE_CUBIC || kind == STROKE_CUBIC_CLOSE; }

} // namespace

int CStrokeList::AddPoint(double x, double y, BYTE kind)
{
    Records.push_back({x, y, kind});
    return GetCount() - 1;
}

void CStrokeList::CopyFrom(const CStrokeList& other)
{
    Records = other.Records;
    Aspect = other.Aspect;
    LeftFrac = other.LeftFrac;
    RightFrac = other.RightFrac;
    TopFrac = other.TopFrac;
}

int CStrokeList::GetPoint(int index, double& x, double& y) const
{
    const StrokePoint* p = GetRecord(index);
    if (p == nullptr) {
        return -1;
    }
    x = p->X;
    y = p->Y;
    return p->Type;
}

// The pointer leads into the vector, so adding or removing records can invalidate it.
const StrokePoint* CStrokeList::GetRecord(int index) const
{
    return index >= 0 && index < GetCount() ? &Records[static_cast<size_t>(index)] : nullptr;
}

StrokePoint* CStrokeList::GetRecord(int index)
{
    // Casting const away is sound because this overload runs only on a non-const list.
    return const_cast<StrokePoint*>(static_cast<const CStrokeList*>(this)->GetRecord(index));
}

int CStrokeList::GetType(int index) const
{
    const StrokePoint* p = GetRecord(index);
    return p ? p->Type : 0;
}

CPoint CStrokeList::GetPointPixel(int index, int w, int h, int x0, int y0) const
{
    const StrokePoint* p = GetRecord(index);
    if (p == nullptr) {
        return CPoint(0, 0);
    }
    return CPoint(TruncToInt(w * p->X + x0), TruncToInt(h * p->Y + y0));
}

CPoint CStrokeList::MapPoint(int index, const RECT& rect) const
{
    const StrokePoint* p = GetRecord(index);
    if (p == nullptr) {
        return CPoint(0, 0);
    }
    // The height follows the width, so the drawing keeps its shape.
    const int width = rect.right - rect.left;
    // With fractions 0 and 1, top 0 and Aspect 0.5, a 200 × 50 rectangle at the origin gives w =
    // 200 and h = 100. The point (0.5, 0.25) lands on (100, 25), while y = 1 would give 100 and is
    // clamped to 50.
    const int x0 = TruncToInt(width * LeftFrac);
    const int x1 = TruncToInt(width * RightFrac);
    const int w = x1 - x0;
    const int h = TruncToInt(w * Aspect);
    const int y0 = TruncToInt((rect.bottom - rect.top) * TopFrac) + rect.top;
    const int px = TruncToInt(rect.left + x0 + w * p->X);
    const int py = TruncToInt(y0 + h * p->Y);
    // The inner max keeps the upper bound from falling below the lower one in an inverted
    // rectangle, which std::clamp requires.
    return CPoint(std::clamp<int>(px, rect.left, std::max(rect.left, rect.right)),
                  std::clamp<int>(py, rect.top, std::max(rect.top, rect.bottom)));
}

void CStrokeList::RemoveFrom(int index)
{
    if (index >= 0 && index < GetCount()) {
        Records.erase(Records.begin() + index, Records.end());
    }
}

// Kinds 6 2 2 6 2 become 6 2 2 after one call and a lone 6 after the next; further calls change
// nothing.
void CStrokeList::UndoStroke()
{
    // Back to and including the last stroke start, but never record 0:
    // undoing the first stroke leaves its start point.
    while (Records.size() > 1) {
        const BYTE kind = Records.back().Type;
        Records.pop_back();
        if (kind == STROKE_START) {
            break;
        }
    }
}

// Works in three passes: map the points and copy the kinds, mark short strokes in that copy, then
// rebuild the list from what is unmarked. Records stays untouched until the final swap.
void CStrokeList::RemoveOrphans(int threshold)
{
    const int n = GetCount();
    const RECT square = {0, 0, 1000, 1000};
    std::vector<CPoint> pos(static_cast<size_t>(n));
    std::vector<BYTE> kinds(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        pos[i] = MapPoint(i, square);
        kinds[i] = Records[i].Type;
    }
    // Squares are summed, not lengths, so one long step outweighs many short ones. With threshold
    // 10 the limit is 100: three steps of 5 sum to 75 and the stroke goes, a single step of 10
    // reaches 100 and it stays.
    const long long limit = static_cast<long long>(threshold) * threshold;

    // Walk state: the kind class of the last point (0 none, 2 line, 4 cubic,
    // 6 start), the first step point of the current stroke, the summed
    // squared step lengths and the previous position.
    int last = 0;
    int start = -1;
    long long sum = 0;
    bool havePrevious = false;
    CPoint previous;
    auto markIfOrphan = [&](int end) {
        // Decided when the next start or the end of the list is reached. A start without steps
        // leaves last at 6 and is kept; steps before any start leave start at -1 and are kept too.
        if ((last == STROKE_LINE || last == STROKE_CUBIC) && sum < limit && start >= 0) {
            std::fill(kinds.begin() + start, kinds.begin() + end, kOrphan);
            // The start of the first stroke (record 0) always survives.
            if (start - 1 >= 1 && kinds[start - 1] == STROKE_START) {
                kinds[start - 1] = kOrphan;
            }
        }
    };
    for (int i = 0; i < n; ++i) {
        const int kind = kinds[i];
        if (IsLineKind(kind) || IsCubicKind(kind)) {
            if (last == STROKE_START) {
                start = i;
            }
            if (havePrevious) {
                const long long dx = pos[i].x - previous.x;
                const long long dy = pos[i].y - previous.y;
                sum += dx * dx + dy * dy;
            }
            previous = pos[i];
            havePrevious = true;
            last = IsLineKind(kind) ? STROKE_LINE : STROKE_CUBIC;
        } else if (kind == STROKE_START) {
            // The start becomes the previous position, so the first step is measured from it and
            // not from the end of the stroke before.
            previous = pos[i];
            havePrevious = true;
            markIfOrphan(i);
            last = STROKE_START;
            start = i;
            sum = 0;
        }
        // Kinds 0, 1 and above 6 add nothing: a cubic's second control and
        // end point do not count as steps.
    }
    markIfOrphan(n);

    // Coordinates come from Records, not from the rounded positions, so surviving points keep
    // their exact values. Closing kinds are written back as plain line or cubic.
    std::vector<StrokePoint> rebuilt;
    for (int i = 0; i < n; ++i) {
        const int kind = kinds[i];
        if (IsLineKind(kind)) {
            rebuilt.push_back({Records[i].X, Records[i].Y, STROKE_LINE});
        } else if (IsCubicKind(kind)) {
            rebuilt.push_back({Records[i].X, Records[i].Y, STROKE_CUBIC});
            // The two records after a cubic belong to it whatever their kind, and the bound on i
            // covers a list that ends mid-curve. Such records without a leading cubic are dropped.
            for (int k = 1; k <= 2 && i + 1 < n; ++k) {
                ++i;
                rebuilt.push_back({Records[i].X, Records[i].Y, STROKE_CUBIC_REST});
            }
        } else if (kind == STROKE_START) {
            rebuilt.push_back({Records[i].X, Records[i].Y, STROKE_START});
        }
    }
    Records.swap(rebuilt);
}

void CStrokeList::SetAspect(int width, int height)
{
    // The cast avoids integer division: 400 × 300 gives 0.75, not 0. A zero width falls back to a
    // square.
    Aspect = width == 0 ? 1.0 : static_cast<double>(height) / width;
}

std::vector<POINT> CStrokeList::Flatten(const POINT* points, int count) { return CBezier::Flatten(points, count); }
