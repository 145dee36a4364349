/*
 * Holds an optional easing table and the control points behind it, evaluates the table at a given
 * time and reads or writes both. The table decides what counts: without one, Evaluate returns its
 * base value, and copying or storing leaves the points out.
 */
#include "objects/MotionProfile.h"

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"

#include <algorithm>
#include <cstring>

// entries must supply kTableSize bytes. The control points stay as they are.
void CMotionProfile::SetTable(const BYTE* entries)
{
    if (!table) table.emplace();
    std::memcpy(table->data(), entries, kTableSize);
}

void CMotionProfile::AddPoint(double x, double y) { points.push_back({x, y}); }

BOOL CMotionProfile::GetPoint(int index, double& x, double& y) const
{
    if (index < 0 || index >= GetPointCount()) return FALSE;
    x = points[static_cast<size_t>(index)].x;
    y = points[static_cast<size_t>(index)].y;
    return TRUE;
}

void CMotionProfile::RemovePoints() { points.clear(); }

void CMotionProfile::Clear()
{
    points.clear();
    table.reset();
}

void CMotionProfile::CopyFrom(const CMotionProfile& source)
{
    if (&source == this) return;
    if (!source.table) {
        Clear();
        return;
    }
    table = source.table;
    points = source.points;
}

float CMotionProfile::Evaluate(double t, double a, double c) const
{
    if (!table) return static_cast<float>(a);
    // Written so that a NaN time falls to the start rather than into the index.
    if (!(t >= 0.0)) t = 0.0;
    if (t > 1.0) t = 1.0;
    const double x = t * 255.0;
    // Nearest entry: t = 0.5 gives x = 127.5 and i = 128. With entries 130 and 134 at 128 and 129,
    // v = 130 + 4 × (−0.5) = 128.
    const int i = std::clamp(static_cast<int>(x + 0.5), 0, kTableSize - 1);
    // At the last entry both indices are 255, so the slope is zero and the value stays flat.
    const int j = std::min(i + 1, kTableSize - 1);
    const double first = (*table)[static_cast<size_t>(i)];
    const double next = (*table)[static_cast<size_t>(j)];
    // x − i lies in [−0.5, 0.5): between entries the value follows the slope
    // from entry i towards entry i + 1, also backwards.
    const double v = first + (next - first) * (x - i);
    // With v = 178, t = 0.4, c = 100 and a = 10, the result is (0.2 + 0.4) × 100 + 10 = 70.
    return static_cast<float>(((v - 127.0) / 255.0 + t) * c + a);
}

void CMotionProfile::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!table) {
            ar << static_cast<LONG>(0);
            return;
        }
        ar << static_cast<LONG>(1);
        ar.Write(table->data(), kTableSize);
        ar << static_cast<LONG>(points.size());
        for (const Point& point : points) ar << point.x << point.y;
        return;
    }

    LONG flag = 0;
    ar >> flag;
    if (flag == 0) {
        Clear();
        return;
    }
    // Read into a local first, so the old table is replaced only after ReadExact has returned.
    std::array<BYTE, kTableSize> entries;
    ar.ReadExact(entries.data(), kTableSize);
    table = entries;
    points.clear();
    LONG count = 0;
    ar >> count;
    // A damaged count must not size an allocation: every point takes 16 bytes.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badSchema);
    ar.CheckCount(static_cast<ULONGLONG>(count), kPointRecordBytes);
    points.reserve(static_cast<size_t>(count));
    for (LONG i = 0; i < count; ++i) {
        Point point{};
        ar >> point.x >> point.y;
        points.push_back(point);
    }
}
