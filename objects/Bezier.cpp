/*
 * Keeps the point list of a path and the closed flag that says how to read it: storing, loading,
 * copying, comparing, stepping between neighbours and switching between open and closed form. The
 * path owns its points, so copies are deep and pointers from GetItem last only while the point
 * stays in the list. Edits here add or remove points in ways that keep the anchor and control
 * pattern, which depends on position alone.
 */
#include "objects/Bezier.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CBezier, CObject)

namespace {

constexpr int kEndMarker = -1;
// Two doubles and a 32-bit integer; it has to follow any change to the fields
// CBezierItem::Serialize writes.
constexpr ULONGLONG kItemRecordBytes = 20;

} // namespace

void CBezierItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << X << Y << Flag;
    } else {
        ar >> X >> Y >> Flag;
    }
}

CBezier::CBezier() = default;

CBezier::~CBezier() = default;

void CBezier::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Closed << GetCount();
        for (const auto& item : Points) {
            item->Serialize(ar);
        }
        ar << LineWidth << kEndMarker;
        return;
    }
    // Read into locals first: a damaged record leaves the path as it was.
    int closed = 0;
    int count = 0;
    ar >> closed >> count;
    // Checked before the reserve, so a damaged count cannot ask for a huge allocation: with 100
    // bytes left, a count of 6 is refused.
    if (count < 0 || static_cast<ULONGLONG>(count) > ar.BytesRemaining() / kItemRecordBytes) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    std::vector<std::unique_ptr<CBezierItem>> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<CBezierItem>();
        item->Serialize(ar);
        points.push_back(std::move(item));
    }
    int lineWidth = 0;
    int marker = 0;
    ar >> lineWidth >> marker;
    Closed = closed;
    // The old points are freed when the local vector goes out of scope. Modified is not in the
    // record and keeps its value.
    Points.swap(points);
    LineWidth = lineWidth;
}

void CBezier::CopyFrom(const CBezier& other)
{
    // Without this test RemoveAll would destroy the very points about to be copied.
    if (&other == this) {
        return;
    }
    Closed = other.Closed;
    Modified = other.Modified;
    RemoveAll();
    Points.reserve(other.Points.size());
    for (const auto& item : other.Points) {
        Points.push_back(std::make_unique<CBezierItem>(item->X, item->Y, item->Flag));
    }
    LineWidth = other.LineWidth;
}

void CBezier::RemoveAll() { Points.clear(); }

CBezierItem* CBezier::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? Points[static_cast<size_t>(index)].get() : nullptr;
}

void CBezier::AppendPoint(double x, double y) { Append(x, y); }

void CBezier::InsertPointsAfter(int index, double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Also guards the iterator arithmetic below. The last index is valid and appends.
    if (GetItem(index) == nullptr) {
        return;
    }
    std::unique_ptr<CBezierItem> added[3] = {std::make_unique<CBezierItem>(x1, y1),
                                             std::make_unique<CBezierItem>(x2, y2),
                                             std::make_unique<CBezierItem>(x3, y3)};
    // Three at a time keeps later anchors on multiples of 3: after inserting behind index 1, old
    // point 3 is point 6. The pointers are moved because unique_ptr cannot be copied.
    Points.insert(Points.begin() + index + 1, std::make_move_iterator(std::begin(added)),
                  std::make_move_iterator(std::end(added)));
}

int CBezier::GetSegmentPointCount() const
{
    const int count = GetCount();
    if (count == 0) {
        return 0;
    }
    // Integer division drops points that complete no segment: an open path of 7 gives 7, one of 8
    // also 7, and a closed path of 8 gives 6.
    return count / 3 * 3 + (Closed ? 0 : 1);
}

// Coordinates are compared exactly, without tolerance, and Modified and LastBrushAngle play no
// part. Equal counts are established first, so the loop can index both lists.
int CBezier::IsEqual(const CBezier* other) const
{
    if (other == nullptr || Closed != other->Closed || LineWidth != other->LineWidth ||
        GetCount() != other->GetCount()) {
        return 0;
    }
    for (size_t i = 0; i < Points.size(); ++i) {
        const CBezierItem& a = *Points[i];
        const CBezierItem& b = *other->Points[i];
        if (!(a.X == b.X && a.Y == b.Y && a.Flag == b.Flag)) {
            return 0;
        }
    }
    return 1;
}

void CBezier::SetLineWidth(int width) { LineWidth = std::max(width, 1); }

// Reading clears the flag, so a second call returns 0 until something sets it again.
int CBezier::TakeModified()
{
    const int modified = Modified;
    Modified = 0;
    return modified;
}

// An invalid index gives -1 again, so calls can be chained without checks between them. On a
// closed path of 6 points, 5 is followed by 0.
int CBezier::Next(int index) const
{
    const int n = GetCount();
    if (index < 0 || index >= n) {
        return -1;
    }
    if (index == n - 1) {
        return Closed ? 0 : -1;
    }
    return index + 1;
}

// Mirror of Next: on a closed path, point 0 is preceded by the last control of the closing
// segment.
int CBezier::Prev(int index) const
{
    const int n = GetCount();
    if (index < 0 || index >= n) {
        return -1;
    }
    if (index == 0) {
        return Closed ? n - 1 : -1;
    }
    return index - 1;
}

void CBezier::OpenPath()
{
    if (Closed && !Points.empty()) {
        const CBezierItem& first = *Points[0];
        // The closing segment ended on point 0 implicitly; once open it needs that end as a point
        // of its own, so 6 points become 7 and the curve looks the same.
        Points.push_back(std::make_unique<CBezierItem>(first.X, first.Y, first.Flag));
        Closed = 0;
    }
}

void CBezier::ClosePath()
{
    if (!Closed && !Points.empty()) {
        // Undoes OpenPath: the final anchor goes, 7 points become 6, and the two controls before
        // it now lead to point 0. Its position is not compared with point 0, so an end lying
        // elsewhere moves there.
        Points.pop_back();
        Closed = 1;
    }
}
